// The chart glyphs: the symbols of the planets (in three colours: the
// natal chart's, the transits' and the partner's), the signs (on the wheel
// and in the tables), the house numbers, the four angles and the aspects.
// Each is a masked picture: the symbol from DejaVu Sans, rendered through
// FreeType, in its colour with a dark rim one pixel wide, on pure black (the
// transparent colour). Also the pictures behind them: the wheel and the
// personal table.

#include "demo/gen/figures.h"

#include "demo/gen/canvas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace demo {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

std::string img(const std::string& name) {
    return "G:\\data\\img\\" + name;
}

std::string twoDigits(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// Ink coverage 0..1, tightly boxed.
struct Ink {
    int w = 0, h = 0;
    std::vector<float> a;
    float at(int x, int y) const {
        return x < 0 || y < 0 || x >= w || y >= h ? 0.0f : a[static_cast<std::size_t>(y) * w + x];
    }
};

// One font file opened through FreeType; throws when it cannot be read.
class Font {
public:
    explicit Font(const char* file) {
        if (FT_Init_FreeType(&lib_))
            throw std::runtime_error("FreeType does not start");
        if (FT_New_Face(lib_, file, 0, &face_)) {
            FT_Done_FreeType(lib_);
            throw std::runtime_error(std::string("cannot read the font ") + file);
        }
    }
    ~Font() {
        FT_Done_Face(face_);
        FT_Done_FreeType(lib_);
    }
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The code points set on one line at `px` pixels, cropped to their ink.
    Ink render(const std::u32string& text, int px) const {
        FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(px));
        struct Piece {
            int x, y, w, h, pitch;
            std::vector<unsigned char> bits;
        };
        std::vector<Piece> pieces;
        int pen = 0;
        for (char32_t c : text) {
            if (FT_Get_Char_Index(face_, c) == 0)
                throw std::runtime_error("the font has no symbol U+" + hex(c));
            if (FT_Load_Char(face_, c, FT_LOAD_RENDER))
                throw std::runtime_error("cannot render U+" + hex(c));
            const FT_GlyphSlot g = face_->glyph;
            const FT_Bitmap& b = g->bitmap;
            Piece p{pen + g->bitmap_left,     -g->bitmap_top, static_cast<int>(b.width),
                    static_cast<int>(b.rows), b.pitch,        {}};
            for (unsigned r = 0; r < b.rows; ++r)
                p.bits.insert(p.bits.end(), b.buffer + static_cast<std::ptrdiff_t>(r) * b.pitch,
                              b.buffer + static_cast<std::ptrdiff_t>(r) * b.pitch + b.width);
            pen += static_cast<int>(g->advance.x >> 6);
            pieces.push_back(std::move(p));
        }
        int x0 = 1 << 20, y0 = 1 << 20, x1 = -(1 << 20), y1 = -(1 << 20);
        for (const Piece& p : pieces)
            for (int y = 0; y < p.h; ++y)
                for (int x = 0; x < p.w; ++x)
                    if (p.bits[static_cast<std::size_t>(y) * p.w + x]) {
                        x0 = std::min(x0, p.x + x), x1 = std::max(x1, p.x + x);
                        y0 = std::min(y0, p.y + y), y1 = std::max(y1, p.y + y);
                    }
        Ink ink;
        if (x1 < x0)
            return ink;
        ink.w = x1 - x0 + 1;
        ink.h = y1 - y0 + 1;
        ink.a.assign(static_cast<std::size_t>(ink.w) * ink.h, 0.0f);
        for (const Piece& p : pieces)
            for (int y = 0; y < p.h; ++y)
                for (int x = 0; x < p.w; ++x)
                    // Blank pixels may lie outside the ink's box.
                    if (const unsigned char b = p.bits[static_cast<std::size_t>(y) * p.w + x]) {
                        float& v = ink.a[static_cast<std::size_t>(p.y + y - y0) * ink.w + (p.x + x - x0)];
                        v = std::min(1.0f, v + b / 255.0f);
                    }
        return ink;
    }

    // The largest rendering whose ink fits w x h.
    Ink fit(const std::u32string& text, int w, int h) const {
        for (int px = 3 * std::max(w, h); px > 4; --px) {
            Ink ink = render(text, px);
            if (ink.w <= w && ink.h <= h)
                return ink;
        }
        throw std::runtime_error("a symbol does not fit its picture");
    }

private:
    static std::string hex(char32_t c) {
        char s[16];
        std::snprintf(s, sizeof s, "%04X", static_cast<unsigned>(c));
        return s;
    }
    FT_Library lib_ = nullptr;
    FT_Face face_ = nullptr;
};

const Rgb kRim{18, 14, 38};

// Draws the ink centred on (cx, cy) in `color` with a dark rim: the rim is
// the ink grown by one pixel. Covers only where the ink or its rim lies.
void stamp(Canvas& c, const Ink& ink, double cx, double cy, Rgb color) {
    const int ox = static_cast<int>(std::lround(cx - ink.w / 2.0));
    const int oy = static_cast<int>(std::lround(cy - ink.h / 2.0));
    for (int y = -1; y <= ink.h; ++y)
        for (int x = -1; x <= ink.w; ++x) {
            float rim = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    rim = std::max(rim, ink.at(x + dx, y + dy));
            if (rim < 0.3f)
                continue;
            c.set(ox + x, oy + y, mix(kRim, color, ink.at(x, y)));
        }
}

// A glyph picture of w x h: the ink centred, pure black around it; the rim
// keeps the symbol off pure black.
void glyph(const std::string& file, int w, int h, const Ink& ink, Rgb color) {
    Canvas c(w, h);
    stamp(c, ink, w / 2.0, h / 2.0, color);
    c.save(img(file));
}

// Sun..Pluto.
const std::u32string kPlanets[10] = {U"\u2609", U"\u263D", U"\u263F", U"\u2640", U"\u2642",
                                     U"\u2643", U"\u2644", U"\u2645", U"\u2646", U"\u2647"};
// Aries..Pisces.
std::u32string signSymbol(int s) {
    return std::u32string(1, static_cast<char32_t>(0x2648 + s));
}
// Fire, earth, air, water, in the signs' order.
const Rgb kElements[4] = {{255, 116, 80}, {140, 214, 96}, {255, 226, 110}, {110, 176, 255}};
const Rgb kGold{226, 186, 92}, kCream{250, 240, 214};
// The planets of the natal chart, of the transits and of the partner.
const Rgb kNatalGlyph{255, 214, 120}, kTransitGlyph{130, 214, 255}, kPartnerGlyph{255, 140, 200};

// The wheel, 452 x 452 around (226, 226): the sign band (172 to 204) with
// its 30-degree sectors and degree marks (the rotation of a chart is always
// a whole number of signs, so the sectors stay where the signs begin), the
// ring of the inner ticks (89 to 100) and the dark middle.
void wheelPicture() {
    constexpr double c = 226;
    Canvas w(452, 452);
    w.roundRect(
        0, 0, 452, 452, 18,
        [](double fy) {
            return mix(Rgb{30, 22, 70}, Rgb{44, 24, 80}, fy);
        },
        2, Rgb{150, 124, 70});
    w.glow(c, c, 300, Rgb{70, 50, 130}, 0.25);
    w.disk(c, c, 214, Rgb{20, 18, 54});
    w.ring(c, c, 188, 32, Rgb{38, 30, 88});
    w.disk(c, c, 100, Rgb{28, 24, 70});
    w.disk(c, c, 89, Rgb{14, 12, 38});
    for (int deg = 0; deg < 360; ++deg) {
        const double t = deg * kPi / 180;
        const double len = deg % 30 == 0 ? 0 : deg % 10 == 0 ? 7 : deg % 5 == 0 ? 5 : 2.5;
        if (deg % 30 == 0)
            w.line(c + 172 * std::cos(t), c + 172 * std::sin(t), c + 204 * std::cos(t), c + 204 * std::sin(t),
                   1.5, kGold);
        else
            w.line(c + 172 * std::cos(t), c + 172 * std::sin(t), c + (172 + len) * std::cos(t),
                   c + (172 + len) * std::sin(t), 1, scale(kGold, 0.8));
    }
    w.ring(c, c, 214, 1, scale(kGold, 0.6));
    w.ring(c, c, 204, 2, kGold);
    w.ring(c, c, 172, 1.5, kGold);
    w.ring(c, c, 100, 1, scale(kGold, 0.7));
    w.ring(c, c, 89, 1.5, kGold);
    w.save(img("roda.bmp"));
}

// The personal table's picture, 340 x 262; its glyph menus and labels lie
// over it where 64-chart.kd places them. A position row (planet or cusp)
// is, from the menu's left: the planet symbol or house number (0 to 16),
// the sign glyph (17), the degree (34 to 48), a degree mark, the minute (53
// to 67) and a minute mark. The rows are the program's table rows.
constexpr int kRowY[13] = {2, 20, 38, 56, 74, 92, 110, 128, 146, 164, 184, 202, 220};
constexpr int kColumnX[10] = {1, 19, 37, 55, 73, 91, 109, 127, 145, 163};
constexpr int kPlanetsX = 4, kMenuY = 22, kGridX = 100, kAnglesX = 82, kAnglesY = 204;
constexpr int kCuspsX = 268, kCusps2Y = 130;

void tablePicture(const Font& sans, const Font& bold) {
    Canvas t(340, 262);
    t.roundRect(
        0, 0, 340, 262, 10,
        [](double fy) {
            return mix(Rgb{30, 26, 72}, Rgb{24, 18, 56}, fy);
        },
        2, Rgb{150, 124, 70});
    const Rgb band{40, 34, 92}, cell{70, 60, 130};
    auto rowBand = [&](int x0, int x1, int y) {
        t.roundRect(x0, y - 1, x1, y + 17, 3, [&](double) { return band; });
    };
    auto cellBox = [&](int x, int y) {
        t.roundRect(
            x, y, x + 16, y + 16, 2,
            [&](double) {
                return Rgb{34, 28, 80};
            },
            1, cell);
    };
    auto marks = [&](int x, int y) {
        t.text({"\u00b0", x + 48, y, "Arial", 11, 400, scale(kCream, 0.8)});
        t.text({"'", x + 67, y, "Arial", 11, 400, scale(kCream, 0.8)});
    };
    t.text({"Planetas", kPlanetsX + 36, 11, "Arial", 12, 700, kGold, true});
    t.text({"Aspectos", kGridX + 90, 11, "Arial", 12, 700, kGold, true});
    t.text({"Casas", kCuspsX + 35, 11, "Arial", 12, 700, kGold, true});
    // Planets, then the Ascendant, the Midheaven and the node.
    const std::u32string extra[3] = {U"AC", U"MC", U"\u260A"};
    for (int r = 0; r < 13; ++r) {
        const int y = kMenuY + kRowY[r];
        rowBand(kPlanetsX - 2, kPlanetsX + 72, y);
        const Ink ink = r < 10 ? sans.fit(kPlanets[r], 14, 14) : bold.fit(extra[r - 10], 16, 12);
        stamp(t, ink, kPlanetsX + 8, y + 8, kNatalGlyph);
        marks(kPlanetsX, y);
    }
    // The aspect grid: first planet by row, second by column (Moon..Pluto),
    // each column's planet on the diagonal under its first cell; the aspects
    // to the angles in the Ascendant, Midheaven and node rows, a column per
    // planet (Sun..Pluto) under the grid's columns.
    for (int i = 0; i < 9; ++i)
        for (int j = i; j < 9; ++j)
            cellBox(kGridX + kColumnX[j], kMenuY + kRowY[i]);
    for (int j = 0; j < 9; ++j)
        stamp(t, sans.fit(kPlanets[j + 1], 12, 12), kGridX + kColumnX[j] + 8, kMenuY + kRowY[j + 1] + 8,
              kNatalGlyph);
    stamp(t, sans.fit(kPlanets[0], 12, 12), kAnglesX + kColumnX[0] + 8, kMenuY + kRowY[0] + 8, kNatalGlyph);
    for (int a = 0; a < 3; ++a)
        for (int p = 0; p < 10; ++p)
            cellBox(kAnglesX + kColumnX[p], kAnglesY + kRowY[a]);
    // The cusps 1 to 6 and 7 to 12.
    for (int k = 0; k < 12; ++k) {
        const int y = (k < 6 ? kMenuY : kCusps2Y) + kRowY[k % 6];
        rowBand(kCuspsX - 2, kCuspsX + 72, y);
        std::u32string digits;
        for (char d : std::to_string(k + 1))
            digits += static_cast<char32_t>(d);
        stamp(t, bold.fit(digits, 14, 10), kCuspsX + 8, y + 8, Rgb{230, 220, 250});
        marks(kCuspsX, y);
    }
    t.save(img("tabela.bmp"));
}

} // namespace

void writeGlyphs() {
    const Font sans(kSans), bold(kSansBold);
    // Planets, 20 x 20: the natal chart's gold, the transits' sky blue, the
    // partner's rose.
    const struct {
        const char* stem;
        Rgb color;
    } planetSets[] = {{"g_pl", kNatalGlyph}, {"g_pt", kTransitGlyph}, {"g_pp", kPartnerGlyph}};
    for (const auto& set : planetSets)
        for (int p = 0; p < 10; ++p)
            glyph(set.stem + twoDigits(p + 1) + ".bmp", 20, 20, sans.fit(kPlanets[p], 16, 16), set.color);
    // Signs in their element's colour: 24 x 24 on the wheel, 16 x 16 in the
    // tables.
    for (int s = 0; s < 12; ++s) {
        glyph("g_cs" + twoDigits(s + 1) + ".bmp", 24, 24, sans.fit(signSymbol(s), 20, 20), kElements[s % 4]);
        glyph("g_si" + twoDigits(s + 1) + ".bmp", 16, 16, sans.fit(signSymbol(s), 12, 12), kElements[s % 4]);
    }
    // House numbers, 16 x 16.
    for (int k = 1; k <= 12; ++k) {
        std::u32string digits;
        for (char d : std::to_string(k))
            digits += static_cast<char32_t>(d);
        glyph("g_ho" + twoDigits(k) + ".bmp", 16, 16, bold.fit(digits, 12, 10), Rgb{230, 220, 250});
    }
    // The angles, 18 x 16: Ascendant, lowest point, Descendant, Midheaven
    // (the angle glyph names in the order of the cusps 1, 4, 7, 10 are
    // 1, 4, 2, 3).
    const char32_t* angles[4] = {U"AC", U"DC", U"MC", U"IC"};
    for (int k = 0; k < 4; ++k)
        glyph("g_asc" + std::to_string(k + 1) + ".bmp", 18, 16, bold.fit(angles[k], 16, 10),
              Rgb{255, 240, 200});
    // Aspects, 16 x 16, in their lines' colours (the conjunction, which has
    // no line, in gold). The font has no semi-sextile, quincunx or
    // sesquiquadrate: the first two are the logic symbols of their shape.
    // The conjunction and the opposition, small in the font, and the
    // sesquiquadrate (a right angle over a square) are drawn.
    const struct {
        std::u32string symbol;
        Rgb color;
    } aspects[8] = {{U"", {255, 214, 120}},      {U"\u22BB", {230, 130, 130}}, {U"\u2736", {210, 110, 220}},
                    {U"\u25A1", {90, 150, 255}}, {U"\u25B3", {110, 190, 230}}, {U"\u22BC", {150, 220, 150}},
                    {U"", {60, 200, 90}},        {U"\u2220", {240, 80, 80}}};
    for (int k = 0; k < 8; ++k)
        if (!aspects[k].symbol.empty())
            glyph("g_as" + twoDigits(k + 1) + ".bmp", 16, 16, sans.fit(aspects[k].symbol, 12, 12),
                  aspects[k].color);
    // Dark wide strokes first (the rim), then the symbol's.
    auto drawn = [](const std::string& file, Rgb color, auto&& strokes) {
        Canvas c(16, 16);
        strokes(c, 3.2, kRim);
        strokes(c, 1.4, color);
        c.save(img(file));
    };
    drawn("g_as01.bmp", aspects[0].color, [](Canvas& c, double width, Rgb color) {
        c.ring(6.5, 10, 3.8, width, color);
        c.line(9.2, 7.3, 13.5, 2, width, color);
    });
    drawn("g_as07.bmp", aspects[6].color, [](Canvas& c, double width, Rgb color) {
        c.ring(4.5, 11.5, 2.8, width, color);
        c.ring(11.5, 4.5, 2.8, width, color);
        c.line(6.5, 9.5, 9.5, 6.5, width, color);
    });
    drawn("g_as09.bmp", Rgb{200, 160, 255}, [](Canvas& c, double width, Rgb color) {
        c.line(3.5, 6, 12.5, 6, width, color);
        c.line(3.5, 6, 11, 1.5, width, color);
        c.line(4.5, 8.5, 11.5, 8.5, width, color);
        c.line(11.5, 8.5, 11.5, 14.5, width, color);
        c.line(11.5, 14.5, 4.5, 14.5, width, color);
        c.line(4.5, 14.5, 4.5, 8.5, width, color);
    });
    wheelPicture();
    tablePicture(sans, bold);
}

} // namespace demo
