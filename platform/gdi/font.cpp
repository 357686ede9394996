/*
 * Turns a LOGFONT into a face with Windows-style metrics and one-bit glyph pictures.
 * FontFace::open replaces familiar Windows names, lets fontconfig find a file, loads it with
 * FreeType and derives the text metrics; finished faces stay in a cache keyed by the request.
 * Glyphs are rendered on first use and kept in the face, where advance and forEachPixel read them.
 * If no scalable font can be loaded, the same path continues with outlined boxes, so callers still
 * receive metrics and pixels.
 */
#include "platform/gdi/font.h"

#include "platform/debug.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <strings.h>
#include <tuple>

namespace platform::gdi {

namespace {

FT_Library library() {
    // Started once, on first use, and a failure is remembered as null. The library is left open on
    // purpose of order: cached faces call FT_Done_Face when statics are destroyed, which needs it
    // alive.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) {
            warning("FreeType could not start; text is drawn as boxes");
            return static_cast<FT_Library>(nullptr);
        }
        return l;
    }();
    return lib;
}

// Windows-1252 to Unicode; bytes without a character keep their value.
char32_t toUnicode(BYTE c) {
    static constexpr char16_t high[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                          0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                          0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                          0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    // Only 0x80 to 0x9F differ from Unicode, so 0x80 becomes 0x20AC while 0xE9 stays 0xE9.
    if (c >= 0x80 && c < 0xA0)
        return high[c - 0x80];
    return c;
}

// Rounds to nearest with halves away from zero, for a positive b: 7 / 2 gives 4 and -7 / 2 gives
// -4. A zero divisor gives 0.
long roundDiv(long a, long b) {
    return b ? (a >= 0 ? (2 * a + b) / (2 * b) : -((-2 * a + b) / (2 * b))) : 0;
}

} // namespace

std::string substituteFamily(const char* faceName, BYTE pitchAndFamily) {
    static const std::pair<const char*, const char*> table[] = {
        {"Times New Roman", "Liberation Serif"}, {"Times", "Liberation Serif"},
        {"Tms Rmn", "Liberation Serif"},         {"Arial", "Liberation Sans"},
        {"MS Sans Serif", "Liberation Sans"},    {"Helv", "Liberation Sans"},
        {"Helvetica", "Liberation Sans"},        {"System", "Liberation Sans"},
        {"Courier New", "Liberation Mono"},      {"Courier", "Liberation Mono"},
    };
    // A name outside the table is passed on unchanged for fontconfig to match. The family and
    // pitch bits decide only when no name is given.
    if (faceName && *faceName) {
        for (const auto& [from, to] : table)
            if (strcasecmp(faceName, from) == 0)
                return to;
        return faceName;
    }
    switch (pitchAndFamily & 0xF0) {
    case FF_ROMAN:
        return "Liberation Serif";
    case FF_MODERN:
        return "Liberation Mono";
    default:
        return (pitchAndFamily & 0x03) == FIXED_PITCH ? "Liberation Mono" : "Liberation Sans";
    }
}

struct FontFace::Impl {
    FT_Face face = nullptr;
    int boxWidth = 8; // stand-in glyph width without FreeType
    ~Impl() {
        if (face)
            FT_Done_Face(face);
    }
};

// Defined here, where Impl is complete, because destroying impl_ runs Impl's destructor and so
// closes the FreeType face.
FontFace::~FontFace() = default;

namespace {

struct Match {
    std::string file, family;
    int index = 0;
};

Match matchFont(const std::string& family, int weight, bool italic, BYTE pitchAndFamily) {
    Match m;
    // fontconfig keeps its parsed configuration until FcFini.
    static const bool ready = [] {
        if (!FcInit())
            return false;
        std::atexit([] { FcFini(); });
        return true;
    }();
    if (!ready)
        return m;
    FcPattern* p = FcPatternCreate();
    FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Behind the named family, the generic one its pitch and family ask for.
    const char* generic = (pitchAndFamily & 0xF0) == FF_ROMAN ? "serif"
                          : ((pitchAndFamily & 0xF0) == FF_MODERN || (pitchAndFamily & 3) == FIXED_PITCH)
                              ? "monospace"
                              : "sans-serif";
    FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(generic));
    // fontconfig has its own weight scale, so the Windows value is converted first; 400 becomes
    // 80.
    FcPatternAddInteger(p, FC_WEIGHT, FcWeightFromOpenType(weight > 0 ? weight : FW_NORMAL));
    FcPatternAddInteger(p, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(p, FC_SCALABLE, FcTrue);
    // Both substitutions have to run before FcFontMatch, which expects a pattern with the
    // configuration's rules and the defaults filled in.
    FcConfigSubstitute(nullptr, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult res;
    FcPattern* found = FcFontMatch(nullptr, p, &res);
    // The strings belong to the found pattern, so they are copied before it is destroyed. The
    // index picks a face inside a collection file. If nothing is found, file stays empty and open
    // falls back to boxes.
    if (found) {
        FcChar8* file = nullptr;
        FcChar8* fam = nullptr;
        if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch)
            m.file = reinterpret_cast<const char*>(file);
        if (FcPatternGetString(found, FC_FAMILY, 0, &fam) == FcResultMatch)
            m.family = reinterpret_cast<const char*>(fam);
        FcPatternGetInteger(found, FC_INDEX, 0, &m.index);
        FcPatternDestroy(found);
    }
    FcPatternDestroy(p);
    return m;
}

} // namespace

std::shared_ptr<const FontFace> FontFace::open(const LOGFONT& lf) {
    std::string family = substituteFamily(lf.lfFaceName, lf.lfPitchAndFamily);
    int weight = lf.lfWeight > 0 ? lf.lfWeight : FW_NORMAL;
    bool italic = lf.lfItalic != 0;
    // Underline and strike-out are part of the metrics that drawing reads.
    using Key = std::tuple<std::string, int, int, bool, BYTE, bool, bool>;
    static std::map<Key, std::shared_ptr<const FontFace>> cache;
    // The key uses the substituted family, so "Arial" and "Helv" share an entry when the rest
    // agrees. The height keeps its sign, because 16 and -16 ask for different sizes.
    Key key{
        family, lf.lfHeight, weight, italic, lf.lfPitchAndFamily, lf.lfUnderline != 0, lf.lfStrikeOut != 0};
    if (auto it = cache.find(key); it != cache.end())
        return it->second;

    std::shared_ptr<FontFace> f(new FontFace);
    f->impl_ = std::make_unique<Impl>();
    Match m = matchFont(family, weight, italic, lf.lfPitchAndFamily);
    f->file_ = m.file;
    f->family_ = m.family.empty() ? family : m.family;
    FT_Face face = nullptr;
    // A face that opens but is not scalable is closed again, since the metrics below are scaled
    // from font units.
    if (library() && !m.file.empty() && FT_New_Face(library(), m.file.c_str(), m.index, &face) == 0 &&
        FT_IS_SCALABLE(face))
        f->impl_->face = face;
    else if (face)
        FT_Done_Face(face);

    TEXTMETRIC& tm = f->tm_;
    tm.tmWeight = weight;
    tm.tmItalic = italic ? 1 : 0;
    tm.tmUnderlined = lf.lfUnderline;
    tm.tmStruckOut = lf.lfStrikeOut;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmCharSet = ANSI_CHARSET;
    tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = 96;

    if (!f->impl_->face) {
        warning("no font for \"%s\"; drawing boxes", family.c_str());
        // Without a font both signs of the height mean the cell height. The default of 16 gives
        // ascent 12, descent 4 and boxes 8 wide.
        int h = lf.lfHeight == 0 ? 16 : std::abs(static_cast<int>(lf.lfHeight));
        tm.tmHeight = h;
        tm.tmAscent = h * 4 / 5;
        tm.tmDescent = h - tm.tmAscent;
        tm.tmAveCharWidth = tm.tmMaxCharWidth = f->impl_->boxWidth = std::max(1, h / 2);
        cache[key] = f;
        return f;
    }
    face = f->impl_->face;
    long upem = face->units_per_EM ? face->units_per_EM : 2048;
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    // FreeType reports the descender as negative below the baseline, while usWinDescent is
    // positive, hence the sign change in the fallback.
    long winAsc = os2 ? os2->usWinAscent : face->ascender;
    long winDesc = os2 ? os2->usWinDescent : -face->descender;
    if (winAsc + winDesc <= 0) {
        winAsc = upem * 4 / 5;
        winDesc = upem - winAsc;
    }
    // Negative heights give the character (em) height, positive ones the cell height.
    long h = lf.lfHeight == 0 ? 16 : lf.lfHeight;
    // With 2048 units per em, winAsc 1854 and winDesc 434, a height of 16 gives 16 * 2048 / 2288,
    // rounded to 14 pixels per em, with ascent 13 and descent 3. A height of -16 gives 16 pixels
    // per em, ascent 14 and descent 3, so the cell is 17 high.
    long ppem = h < 0 ? -h : std::max(1L, roundDiv(h * upem, winAsc + winDesc));
    ppem = std::min(ppem, 2000L);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(ppem));
    if (h < 0) {
        tm.tmAscent = roundDiv(winAsc * ppem, upem);
        tm.tmDescent = roundDiv(winDesc * ppem, upem);
    } else {
        // The cell is exactly the height asked for.
        tm.tmAscent = roundDiv(winAsc * h, winAsc + winDesc);
        tm.tmDescent = h - tm.tmAscent;
    }
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = std::max(0L, tm.tmHeight - ppem);
    if (hhea) {
        // The line gap is reduced by whatever the win cell already exceeds the hhea ascent and
        // descent by, and a negative rest counts as 0.
        long gap = hhea->Line_Gap - ((winAsc + winDesc) - (hhea->Ascender - hhea->Descender));
        tm.tmExternalLeading = std::max(0L, roundDiv(gap * ppem, upem));
    }
    tm.tmAveCharWidth = os2 ? roundDiv(os2->xAvgCharWidth * ppem, upem) : ppem / 2;
    tm.tmMaxCharWidth = roundDiv(face->max_advance_width * ppem, upem);
    bool fixed = FT_IS_FIXED_WIDTH(face);
    // TMPF_FIXED_PITCH set means variable pitch; TrueType and vector bits.
    tm.tmPitchAndFamily = static_cast<BYTE>((fixed ? 0 : 1) | 2 | 4 | (lf.lfPitchAndFamily & 0xF0));
    cache[key] = f;
    return f;
}

// Fills the slot on first use and returns a reference into glyphs_. This relies on the face
// keeping the pixel size that open set. A glyph that fails to load is stored as well, so the
// attempt is not repeated.
const FontFace::Glyph& FontFace::glyph(BYTE ch) const {
    auto& slot = glyphs_[ch];
    if (slot)
        return *slot;
    Glyph g;
    FT_Face face = impl_->face;
    if (!face) {
        int w = impl_->boxWidth;
        g.advance = w;
        g.left = 0;
        g.top = tm_.tmAscent;
        // One column less than the advance leaves a gap between neighbouring boxes. Blanks and
        // control characters keep their width but have no outline.
        g.width = std::max(1, w - 1);
        g.rows = std::max(1, static_cast<int>(tm_.tmAscent));
        g.bits.assign(static_cast<size_t>(g.width) * g.rows, 0);
        for (int y = 0; y < g.rows; ++y)
            for (int x = 0; x < g.width; ++x)
                if (ch > 0x20 && (y == 0 || x == 0 || y == g.rows - 1 || x == g.width - 1))
                    g.bits[static_cast<size_t>(y) * g.width + x] = 1;
        slot = std::move(g);
        return *slot;
    }
    FT_UInt index = FT_Get_Char_Index(face, toUnicode(ch));
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0) {
        FT_GlyphSlot s = face->glyph;
        // The unhinted advance, rounded: the design widths that the metric-compatible
        // faces share with the faces they stand in for.
        g.advance = static_cast<int>((s->linearHoriAdvance + 0x8000) >> 16);
        g.left = s->bitmap_left;
        g.top = s->bitmap_top;
        g.width = static_cast<int>(s->bitmap.width);
        g.rows = static_cast<int>(s->bitmap.rows);
        g.bits.assign(static_cast<size_t>(g.width) * g.rows, 0);
        for (int y = 0; y < g.rows; ++y) {
            // Rows are stepped by pitch rather than width, because they can be padded and the
            // pitch can be negative; the signed cast keeps that sign.
            const unsigned char* row = s->bitmap.buffer + static_cast<long>(y) * s->bitmap.pitch;
            for (int x = 0; x < g.width; ++x) {
                bool on = s->bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] >> (7 - (x & 7))) & 1
                                                                     : row[x] >= 128;
                g.bits[static_cast<size_t>(y) * g.width + x] = on ? 1 : 0;
            }
        }
    }
    slot = std::move(g);
    return *slot;
}

int FontFace::advance(BYTE ch) const {
    return glyph(ch).advance;
}

// x and y name the top left of the character cell. With ascent 13, y 100 and a glyph top of 9, the
// first row is plotted at 104. A negative left plots before x, so plot must cope with positions
// outside the cell.
void FontFace::forEachPixel(BYTE ch, int x, int y, const std::function<void(int, int)>& plot) const {
    const Glyph& g = glyph(ch);
    int baseline = y + tm_.tmAscent;
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.width; ++c)
            if (g.bits[static_cast<size_t>(r) * g.width + c])
                plot(x + g.left + c, baseline - g.top + r);
}

} // namespace platform::gdi
