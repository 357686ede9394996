// The sample pictures: page backgrounds, the menu bar, button faces in their
// four states (with black outside their outline, so that their masks leave
// the page visible there), the help panel and its pop-up menu frames, the
// twinkling star and the three palette bitmaps of 256-colour screens.

#include "demo/gen/figures.h"

#include "demo/gen/canvas.h"
#include "platform/owl/dib.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace demo {

namespace {

constexpr double kPi = 3.14159265358979323846;

const Rgb kNightTop{10, 14, 44}, kNightBottom{46, 22, 78};
const Rgb kGold{226, 186, 92}, kCream{250, 240, 214}, kInk{40, 28, 22};

std::string img(const std::string& name) {
    return "G:\\data\\img\\" + name;
}

// The frame every page shares: night sky, the title plate and the content
// panel; the menu bar covers the bottom 70 pixels.
Canvas pageBase(const char* title, unsigned seed) {
    Canvas c(800, 600);
    c.verticalGradient(kNightTop, kNightBottom);
    c.stars(seed, 260, 0, 530);
    c.glow(640, 120, 260, Rgb{60, 40, 120}, 0.35);
    c.roundRect(
        150, 14, 650, 72, 18,
        [](double fy) {
            return mix(Rgb{70, 46, 120}, Rgb{28, 18, 60}, fy);
        },
        3, kGold);
    if (*title)
        c.text({title, 400, 43, "Times New Roman", 34, 700, kCream, true, true});
    return c;
}

void contentPanel(Canvas& c, double x0, double y0, double x1, double y1) {
    c.roundRect(
        x0, y0, x1, y1, 14,
        [](double fy) {
            return mix(Rgb{22, 24, 64}, Rgb{34, 20, 62}, fy);
        },
        2, Rgb{150, 124, 70});
}

const char* const kSigns[12] = {"Áries", "Touro",     "Gêmeos",    "Câncer",      "Leão",    "Virgem",
                                "Libra", "Escorpião", "Sagitário", "Capricórnio", "Aquário", "Peixes"};
const char* const kSignDates[12] = {"21/3 – 20/4",   "21/4 – 20/5",  "21/5 – 20/6",  "21/6 – 22/7",
                                    "23/7 – 22/8",   "23/8 – 22/9",  "23/9 – 22/10", "23/10 – 21/11",
                                    "22/11 – 21/12", "22/12 – 20/1", "21/1 – 19/2",  "20/2 – 20/3"};
const char* const kSignMarks[12] = {"Ár", "To", "Gê", "Ca", "Le", "Vi", "Li", "Es", "Sa", "Cp", "Aq", "Pe"};
// Fire, earth, air, water, in the signs' order.
const Rgb kElements[4] = {{214, 84, 52}, {112, 160, 70}, {226, 200, 90}, {64, 130, 210}};
const char* const kElementNames[4] = {"fogo", "terra", "ar", "água"};

// A wheel of twelve sectors: rings, spokes and the sign initials around it.
void wheel(Canvas& c, double cx, double cy, double r, bool signNames) {
    c.glow(cx, cy, r * 1.5, Rgb{90, 70, 150}, 0.35);
    c.disk(cx, cy, r, Rgb{24, 22, 60});
    for (int i = 0; i < 12; ++i) {
        // Each sector's element tint in the band between the rings.
        const Rgb tint = scale(kElements[i % 4], 0.55);
        for (double a = i * 30 + 0.5; a < (i + 1) * 30 - 0.5; a += 0.25) {
            const double t = (180 + a) * kPi / 180;
            c.line(cx + std::cos(t) * r * 0.78, cy - std::sin(t) * r * 0.78, cx + std::cos(t) * r * 0.97,
                   cy - std::sin(t) * r * 0.97, 2.2, tint);
        }
    }
    c.ring(cx, cy, r, 3, kGold);
    c.ring(cx, cy, r * 0.76, 2, kGold);
    c.ring(cx, cy, r * 0.3, 2, kGold);
    for (int i = 0; i < 12; ++i) {
        const double t = (180 + i * 30) * kPi / 180;
        c.line(cx + std::cos(t) * r * 0.3, cy - std::sin(t) * r * 0.3, cx + std::cos(t) * r,
               cy - std::sin(t) * r, 1.5, scale(kGold, 0.8));
        if (signNames) {
            const double m = (180 + i * 30 + 15) * kPi / 180;
            c.text({kSignMarks[i], static_cast<int>(cx + std::cos(m) * r * 0.875),
                    static_cast<int>(cy - std::sin(m) * r * 0.875), "Times New Roman",
                    static_cast<int>(r / 9), 700, kCream, true, true});
        }
    }
    c.sphere(cx, cy, r * 0.16, Rgb{250, 190, 60});
}

void homePage() {
    Canvas c = pageBase("Korvelanta", 7);
    wheel(c, 400, 300, 190, true);
    c.text({"Horóscopo ilustrado", 400, 505, "Times New Roman", 22, 400, kGold, true, true});
    c.save(img("pg_ini.bmp"));
}

void signsPage() {
    Canvas c = pageBase("Os doze signos", 11);
    contentPanel(c, 20, 86, 780, 522);
    for (int i = 0; i < 12; ++i) {
        const int col = i % 4, row = i / 4;
        const double x0 = 36 + col * 186, y0 = 100 + row * 140;
        const Rgb e = kElements[i % 4];
        c.roundRect(
            x0, y0, x0 + 174, y0 + 126, 12, [&](double fy) { return mix(scale(e, 0.5), scale(e, 0.22), fy); },
            2, scale(e, 1.2));
        c.sphere(x0 + 34, y0 + 40, 20, e);
        c.text({kSigns[i], static_cast<int>(x0 + 62), static_cast<int>(y0 + 26), "Times New Roman", 19, 700,
                kCream, false, true});
        c.text({kSignDates[i], static_cast<int>(x0 + 87), static_cast<int>(y0 + 84), "Arial", 15, 400, kCream,
                true, false});
        c.text({std::string("signo de ") + kElementNames[i % 4], static_cast<int>(x0 + 87),
                static_cast<int>(y0 + 106), "Arial", 13, 400, scale(kCream, 0.8), true, false});
    }
    c.save(img("pg_sig.bmp"));
}

void planetsPage() {
    Canvas c = pageBase("Os planetas", 23);
    struct Body {
        const char* name;
        Rgb color;
        double r;
    } const bodies[] = {{"Sol", {255, 196, 60}, 44},       {"Lua", {210, 210, 220}, 18},
                        {"Mercúrio", {170, 150, 130}, 12}, {"Vênus", {236, 200, 130}, 18},
                        {"Marte", {214, 90, 60}, 15},      {"Júpiter", {210, 160, 110}, 34},
                        {"Saturno", {220, 196, 130}, 28},  {"Urano", {130, 210, 220}, 22},
                        {"Netuno", {70, 110, 230}, 22},    {"Plutão", {170, 140, 120}, 10}};
    auto arc = [](double x) { return 240 + 110 * std::cos((x - 80) / 640 * kPi); };
    for (double x = 40; x < 770; x += 0.5)
        c.blend(static_cast<int>(x), static_cast<int>(arc(x)), scale(kGold, 0.7), 0.7);
    c.glow(80, arc(80), 170, Rgb{255, 160, 50}, 0.6);
    for (int i = 0; i < 10; ++i) {
        const Body& b = bodies[i];
        const double x = 80 + i * 71, y = arc(x);
        // Saturn's rings: the far half behind the ball, the near half in front.
        auto rings = [&](bool nearHalf) {
            for (double a = 0; a < 360; a += 2) {
                const double t = a * kPi / 180, u = (a + 2) * kPi / 180;
                if ((std::sin(t) > 0) == nearHalf)
                    c.line(x + std::cos(t) * b.r * 1.8,
                           y + std::sin(t) * b.r * 0.45 - std::cos(t) * b.r * 0.25,
                           x + std::cos(u) * b.r * 1.8,
                           y + std::sin(u) * b.r * 0.45 - std::cos(u) * b.r * 0.25, 3, Rgb{210, 190, 140});
            }
        };
        if (i == 6)
            rings(false);
        c.sphere(x, y, b.r, b.color);
        if (i == 6)
            rings(true);
        c.text({b.name, static_cast<int>(x), static_cast<int>(y + b.r + 16), "Arial", 15, 700, kCream, true,
                true});
    }
    contentPanel(c, 60, 440, 740, 512);
    c.text({"O Sol, a Lua e os oito planetas: cada um rege uma parte da vida.", 400, 476, "Times New Roman",
            19, 400, kCream, true, false});
    c.save(img("pg_pla.bmp"));
}

void housesPage() {
    Canvas c = pageBase("As doze casas", 31);
    const char* const roman[12] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};
    const char* const themes[12] = {"a pessoa",   "os bens",    "a comunicação", "o lar",
                                    "a criação",  "o trabalho", "as parcerias",  "as mudanças",
                                    "as viagens", "a carreira", "os amigos",     "o íntimo"};
    const double cx = 250, cy = 300, r = 200;
    c.glow(cx, cy, r * 1.4, Rgb{80, 60, 140}, 0.35);
    for (int i = 0; i < 12; ++i) {
        // Houses run counter-clockwise from the ascendant on the left.
        const Rgb tint = i % 2 ? Rgb{44, 36, 96} : Rgb{30, 28, 74};
        for (double a = i * 30 + 0.3; a < (i + 1) * 30 - 0.3; a += 0.25) {
            const double t = (180 + a) * kPi / 180;
            c.line(cx + std::cos(t) * r * 0.25, cy - std::sin(t) * r * 0.25, cx + std::cos(t) * r,
                   cy - std::sin(t) * r, 2.4, tint);
        }
        const double m = (180 + i * 30 + 15) * kPi / 180;
        c.text({roman[i], static_cast<int>(cx + std::cos(m) * r * 0.68),
                static_cast<int>(cy - std::sin(m) * r * 0.68), "Times New Roman", 22, 700, kGold, true,
                true});
    }
    c.ring(cx, cy, r, 3, kGold);
    c.ring(cx, cy, r * 0.25, 2, kGold);
    for (int i = 0; i < 12; ++i) {
        const double t = (180 + i * 30) * kPi / 180;
        c.line(cx + std::cos(t) * r * 0.25, cy - std::sin(t) * r * 0.25, cx + std::cos(t) * r,
               cy - std::sin(t) * r, i % 3 ? 1.2 : 2.5, scale(kGold, 0.8));
    }
    contentPanel(c, 470, 96, 780, 512);
    for (int i = 0; i < 12; ++i) {
        c.text({roman[i], 500, 112 + i * 33, "Times New Roman", 20, 700, kGold, false, true});
        c.text({themes[i], 560, 114 + i * 33, "Arial", 17, 400, kCream, false, false});
    }
    c.save(img("pg_cas.bmp"));
}

void menuBar() {
    Canvas c(800, 70);
    c.verticalGradient(Rgb{52, 34, 86}, Rgb{16, 10, 34});
    for (int x = 0; x < 800; ++x) {
        c.set(x, 0, kGold);
        c.set(x, 1, scale(kGold, 0.6));
        c.set(x, 2, Rgb{20, 12, 40});
    }
    c.save(img("menu.bmp"));
}

// One button face: a stadium with a glossy gradient, its label centred.
struct Face {
    Rgb top, bottom, edge, label;
    double glow = 0;
    int dy = 0;
};

void button(const std::string& file, const char* label, int w, int h, const Face& f) {
    Canvas c(w, h);
    const double r = h / 2.0 - 1;
    c.roundRect(
        1, 1, w - 1, h - 1, r, [&](double fy) { return mix(f.top, f.bottom, fy); }, 2, f.edge);
    // The gloss on the upper half.
    c.roundRect(
        5, 4, w - 5, h / 2.0, r - 4,
        [&](double) {
            return mix(f.top, Rgb{255, 255, 255}, 0.25);
        },
        0);
    if (f.glow > 0)
        c.glow(w / 2.0, h / 2.0, w / 1.6, Rgb{255, 220, 140}, f.glow);
    c.text({label, w / 2, h / 2 + f.dy, "Arial", w < 80 ? 13 : h > 40 ? 16 : 14, 700, f.label, true, true});
    c.cutOut(r + 1);
    c.save(img(file));
}

// The four faces of a button: normal, pressed (down), selected (hot) and
// disabled, named <stem>_n, _p, _s and _d.
void buttonFaces(const std::string& stem, const char* label, int w, int h) {
    button(stem + "_n.bmp", label, w, h, {{70, 60, 140}, {30, 24, 80}, kGold, kCream});
    button(stem + "_p.bmp", label, w, h,
           {{120, 80, 30}, {200, 150, 60}, Rgb{255, 230, 150}, Rgb{255, 250, 230}, 0, 1});
    button(stem + "_s.bmp", label, w, h,
           {{100, 90, 190}, {50, 40, 120}, Rgb{255, 220, 130}, Rgb{255, 255, 255}, 0.25});
    button(stem + "_d.bmp", label, w, h,
           {{80, 78, 90}, {50, 48, 60}, Rgb{120, 116, 120}, Rgb{150, 146, 150}});
}

// The map's panels: the city list (rows in dark ink), the read-out with its
// captions and the confirmation panel; light parchment with a brown edge.
void parchment(Canvas& c, double radius) {
    c.roundRect(
        0, 0, c.width(), c.height(), radius,
        [](double fy) {
            return mix(Rgb{250, 242, 220}, Rgb{228, 212, 176}, fy);
        },
        2, Rgb{130, 96, 40});
}

void mapPanels() {
    Canvas list(190, 176);
    parchment(list, 8);
    list.save(img("lista.bmp"));

    Canvas readOut(200, 66);
    parchment(readOut, 8);
    const Rgb ink{54, 47, 47};
    readOut.text({"País", 8, 5, "Arial", 12, 700, ink});
    readOut.text({"Latitude", 8, 25, "Arial", 12, 700, ink});
    readOut.text({"Longitude", 8, 45, "Arial", 12, 700, ink});
    readOut.save(img("leitura.bmp"));

    Canvas panel(240, 140);
    parchment(panel, 6);
    panel.save(img("pokdial.bmp"));

    const struct {
        const char* stem;
        const char* label;
    } paging[] = {{"b_lpa", "«"}, {"b_lla", "‹"}, {"b_lls", "›"}, {"b_lps", "»"}};
    for (const auto& b : paging)
        buttonFaces(b.stem, b.label, 40, 18);
}

// The personal page's person panel: parchment with the fields' captions
// and marks where the program places the fields (the combo box of names
// from x 92 at y 4, the fields from x 118 to 302 in rows 26 pixels apart
// from y 32), the place's name at y 188 and the row of buttons from y 210.
void personPanel() {
    Canvas c(340, 248);
    parchment(c, 8);
    const Rgb ink{54, 47, 47}, hint{120, 96, 70};
    const struct {
        const char* caption;
        int y;
    } rows[] = {{"Nome", 8},   {"Data", 36},      {"Hora", 62},      {"Horário de verão", 88},
                {"Fuso", 114}, {"Latitude", 140}, {"Longitude", 166}};
    for (const auto& r : rows)
        c.text({r.caption, 8, r.y, "Arial", 13, 700, ink});
    auto mark = [&](const char* t, int x, int y) { c.text({t, x, y, "Arial", 13, 400, hint}); };
    for (int x : {197, 242})
        mark("/", x, 36);
    for (int x : {202, 247})
        mark(":", x, 62);
    mark("h", 158, 88);
    mark("h", 242, 114);
    mark("(+ a leste)", 256, 114);
    for (int y : {140, 166}) {
        mark("°", 223, y);
        mark("'", 258, y);
    }
    mark("(+ norte)", 266, 140);
    mark("(+ oeste)", 266, 166);
    c.save(img("ppers.bmp"));
}

// The compatibility page: its background with the place of the names, the
// table (the first person's planets by row, the partner's by column), the
// panel of two persons with its captions (the program places the fields
// beside them), the text pane, and the buttons of the page and the panel.
void compatibilityPictures() {
    Canvas c = pageBase("Compatibilidade", 23);
    contentPanel(c, 466, 78, 794, 124);
    c.save(img("pg_cmp.bmp"));

    // Row r and column j of the grid as the program places the glyphs (menus
    // at 21, 22 and 100, 22 in the table).
    constexpr int kRowY[10] = {2, 20, 38, 56, 74, 92, 110, 128, 146, 164};
    constexpr int kColumnX[10] = {1, 19, 37, 55, 73, 91, 109, 127, 145, 163};
    const char* const planets[10] = {"So", "Lu", "Me", "Vê", "Ma", "Jú", "Sa", "Ur", "Ne", "Pl"};
    const Rgb partner{236, 140, 170};
    Canvas t(300, 212);
    t.roundRect(
        0, 0, 300, 212, 10,
        [](double fy) {
            return mix(Rgb{30, 26, 72}, Rgb{24, 18, 56}, fy);
        },
        2, Rgb{150, 124, 70});
    for (int r = 0; r < 10; ++r) {
        const int y = 22 + kRowY[r];
        t.roundRect(2, y - 1, 76, y + 17, 3, [](double) { return Rgb{40, 34, 92}; });
        t.text({planets[r], 4, y + 2, "Arial", 11, 700, kGold});
        t.text({"\u00b0", 52, y + 2, "Arial", 11, 400, scale(kCream, 0.8)});
        t.text({"'", 71, y + 2, "Arial", 11, 400, scale(kCream, 0.8)});
        for (int j = 0; j < 10; ++j)
            t.roundRect(
                100 + kColumnX[j], y, 116 + kColumnX[j], y + 16, 2,
                [](double) {
                    return Rgb{34, 28, 80};
                },
                1, Rgb{70, 60, 130});
    }
    for (int j = 0; j < 10; ++j)
        t.text({planets[j], 108 + kColumnX[j], 12, "Arial", 10, 700, partner, true, true});
    t.save(img("ctabela.bmp"));

    Canvas panel(440, 420);
    parchment(panel, 10);
    const Rgb ink{54, 47, 47};
    const struct {
        const char* caption;
        int y;
    } captions[] = {{"Pessoa", 6},       {"Nascimento", 32}, {"Hora", 58},       {"Verão", 84},
                    {"Fuso", 110},       {"Latitude", 136},  {"Longitude", 162}, {"Parceiro(a)", 191},
                    {"Nascimento", 217}, {"Hora", 243},      {"Verão", 269},     {"Fuso", 295},
                    {"Latitude", 319},   {"Longitude", 347}};
    for (const auto& k : captions)
        panel.text({k.caption, 8, k.y + 2, "Arial", 12, 700, ink});
    for (int x = 8; x < 432; ++x)
        panel.set(x, 183, Rgb{130, 96, 40});
    panel.cutOut(10);
    panel.save(img("p_comp.bmp"));

    // Above the page's buttons at y 488.
    Canvas pane(600, 400);
    parchment(pane, 12);
    pane.cutOut(12);
    pane.save(img("p_ctexto.bmp"));

    const struct {
        const char* stem;
        const char* label;
        int w, h;
    } faces[] = {{"b_cpes", "Pessoas", 104, 28}, {"b_ctxa", "Texto", 104, 28}, {"b_ctxf", "Fechar", 104, 28},
                 {"b_cpga", "‹", 28, 24},        {"b_cpgp", "›", 28, 24},      {"b_cok", "OK", 80, 24}};
    for (const auto& f : faces)
        buttonFaces(f.stem, f.label, f.w, f.h);
}

// The prediction page: its background with the table's place, the person
// panel with its captions (the program places the fields beside them), the
// date panel and the text pane; the buttons of the date panel and the text
// menu (the panel's are the personal panel's).
void predictionPictures() {
    Canvas c = pageBase("Previsão do dia", 17);
    contentPanel(c, 466, 114, 794, 438);
    c.text({"Trânsito", 478, 118, "Arial", 13, 700, kGold});
    c.text({"Natal", 594, 118, "Arial", 13, 700, kGold});
    c.text({"Horas", 680, 118, "Arial", 13, 700, kGold});
    c.save(img("pg_pre.bmp"));

    Canvas panel(340, 330);
    parchment(panel, 10);
    const Rgb ink{54, 47, 47};
    const struct {
        const char* caption;
        int y;
    } captions[] = {{"Nome", 6},   {"Nascimento", 34}, {"Hora", 60},       {"Horário de verão", 86},
                    {"Fuso", 112}, {"Latitude", 138},  {"Longitude", 164}, {"No dia: verão", 190},
                    {"Fuso", 216}, {"Latitude", 242},  {"Longitude", 268}};
    for (const auto& k : captions)
        panel.text({k.caption, 8, k.y + 2, "Arial", 12, 700, ink});
    panel.cutOut(10);
    panel.save(img("p_pred.bmp"));

    Canvas date(320, 80);
    parchment(date, 8);
    date.cutOut(8);
    date.save(img("p_data.bmp"));

    Canvas pane(460, 420);
    parchment(pane, 12);
    pane.cutOut(12);
    pane.save(img("p_texto.bmp"));

    const struct {
        const char* stem;
        const char* label;
        int w, h;
    } faces[] = {{"b_pes", "Pessoa", 104, 28}, {"b_cal", "Calcular", 90, 28}, {"b_prx", "Próximo", 90, 28},
                 {"b_txa", "Texto", 104, 28},  {"b_txf", "Fechar", 104, 28},  {"b_dme", "‹", 18, 18},
                 {"b_dma", "›", 18, 18}};
    for (const auto& f : faces)
        buttonFaces(f.stem, f.label, f.w, f.h);
}

// The personal page: its background (a panel under the person's name and
// the buttons, right of the wheel), the text pane's parchment with a rule
// over its page buttons, and the pop-up of the print and copy buttons.
void personalPage() {
    Canvas c = pageBase("Horóscopo pessoal", 29);
    contentPanel(c, 456, 346, 796, 526);
    c.save(img("pg_pes.bmp"));

    Canvas pane(446, 452);
    parchment(pane, 12);
    pane.line(20, 414, 426, 414, 1, Rgb{150, 124, 70});
    pane.save(img("ptpes.bmp"));

    Canvas popup(340, 50);
    popup.roundRect(
        0, 0, 340, 50, 10,
        [](double fy) {
            return mix(Rgb{40, 30, 80}, Rgb{18, 12, 40}, fy);
        },
        2, kGold);
    popup.cutOut(10);
    popup.save(img("pppes.bmp"));
}

void helpPanel() {
    Canvas c(520, 400);
    c.roundRect(
        0, 0, 520, 400, 16,
        [](double fy) {
            return mix(Rgb{250, 242, 220}, Rgb{232, 216, 182}, fy);
        },
        4, Rgb{130, 96, 40});
    c.roundRect(
        12, 10, 508, 50, 10,
        [](double fy) {
            return mix(Rgb{120, 84, 40}, Rgb{90, 60, 28}, fy);
        },
        0);
    c.text({"Ajuda", 260, 30, "Times New Roman", 26, 700, kCream, true, true});
    c.cutOut(16);
    c.save(img("ajuda.bmp"));
    // The chart pages' pop-up help: the window takes its picture's size,
    // caption and edges included (2 x 21 more than its 360 x 220 client
    // area), and draws it in the client area, where the parchment fills it.
    Canvas pop(362, 241);
    pop.roundRect(
        0, 0, 360, 220, 0,
        [](double fy) {
            return mix(Rgb{250, 242, 220}, Rgb{228, 212, 176}, fy);
        },
        2, Rgb{130, 96, 40});
    pop.save(img("ajudap.bmp"));
}

// The help pop-up menu: three frames, the panel's light growing as it opens.
void helpPopupFrames() {
    for (int k = 0; k < 3; ++k) {
        Canvas c(128, 148);
        c.roundRect(
            0, 0, 128, 148, 12,
            [&](double fy) {
                return mix(Rgb{40, 30, 80}, Rgb{18, 12, 40}, fy);
            },
            2, scale(kGold, 0.5 + 0.25 * k));
        c.glow(64, 74, 90, Rgb{120, 90, 200}, 0.12 * k);
        c.save(img("pajd0" + std::to_string(k) + ".bmp"));
    }
}

// A four-pointed star that swells and fades over eight frames.
void twinklingStar() {
    for (int k = 0; k < 8; ++k) {
        Canvas c(40, 40);
        const double s = 0.55 + 0.45 * std::sin(k / 8.0 * kPi);
        c.glow(20, 20, 18 * s, Rgb{255, 240, 200}, 0.9);
        c.line(20 - 18 * s, 20, 20 + 18 * s, 20, 2, Rgb{255, 250, 230});
        c.line(20, 20 - 18 * s, 20, 20 + 18 * s, 2, Rgb{255, 250, 230});
        c.disk(20, 20, 3.5 * s, Rgb{255, 255, 255});
        // Outside the star's light the frame stays black: the mask's transparent part.
        c.save(img("estr0" + std::to_string(k) + ".bmp"));
    }
}

// A palette bitmap: 16 x 16 pixels of 8 bits whose colour table holds a
// 6 x 6 x 6 colour cube and a grey ramp (236 colours), then black.
void palette(const std::string& file, double warmth) {
    TDib dib(16, 16, 256);
    RGBQUAD* colors = dib.GetColors();
    int n = 0;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                colors[n++] = RGBQUAD{static_cast<BYTE>(b * 51), static_cast<BYTE>(g * 51),
                                      static_cast<BYTE>(std::min(255.0, r * 51 * warmth)), 0};
    for (int i = 0; i < 20; ++i) {
        const BYTE v = static_cast<BYTE>(12 + i * 12);
        colors[n++] = RGBQUAD{v, v, v, 0};
    }
    auto* bits = static_cast<BYTE*>(dib.GetBits());
    for (int i = 0; i < 256; ++i)
        bits[i] = static_cast<BYTE>(i < n ? i : 0);
    if (!dib.WriteFile(img(file).c_str()))
        throw std::runtime_error("cannot write " + file);
}

// The information page: its background (the title plate is left empty for
// the topic's title line, the panels of the text, the pictures and the
// clips), the text pane's parchment and two backgrounds drawn into it, the
// pictures of the objects and an enlarged one.
void infoPage() {
    Canvas c = pageBase("", 43);
    // A light plate: the title lines are dark ink.
    c.roundRect(
        150, 14, 650, 72, 18,
        [](double fy) {
            return mix(Rgb{250, 242, 220}, Rgb{228, 212, 176}, fy);
        },
        3, kGold);
    contentPanel(c, 448, 84, 784, 296);
    contentPanel(c, 448, 304, 784, 526);
    c.save(img("pg_inf.bmp"));
}

Canvas infoParchment() {
    Canvas c(420, 340);
    parchment(c, 12);
    return c;
}

void infoPanes() {
    infoParchment().save(img("pinfo.bmp"));
    // A faint Sun and a faint crescent Moon in the lower right corner.
    Canvas sun = infoParchment();
    sun.glow(330, 250, 140, Rgb{250, 170, 60}, 0.35);
    sun.disk(330, 250, 46, Rgb{248, 214, 150});
    sun.save(img("fsol.bmp"));
    Canvas moon = infoParchment();
    moon.disk(330, 250, 50, Rgb{214, 214, 226});
    moon.disk(350, 236, 46, Rgb{238, 228, 200});
    moon.save(img("flua.bmp"));
}

void sunPicture(Canvas& c, double spots) {
    c.verticalGradient(Rgb{8, 10, 36}, Rgb{30, 14, 50});
    const double cx = c.width() / 2.0, cy = c.height() / 2.0, r = c.height() * 0.32;
    c.glow(cx, cy, r * 2.4, Rgb{255, 150, 40}, 0.8);
    for (int i = 0; i < 16; ++i) {
        const double t = i * kPi / 8;
        c.line(cx + std::cos(t) * r * 1.1, cy + std::sin(t) * r * 1.1, cx + std::cos(t) * r * 1.5,
               cy + std::sin(t) * r * 1.5, r / 20, Rgb{255, 210, 90});
    }
    c.sphere(cx, cy, r, Rgb{255, 190, 60});
    for (int i = 0; i < static_cast<int>(spots); ++i)
        c.disk(cx - r * 0.4 + i * r * 0.22, cy + r * (0.1 * (i % 3) - 0.1), r * 0.06, Rgb{150, 80, 20});
}

void infoPictures() {
    Canvas sun1(240, 150);
    sunPicture(sun1, 0);
    sun1.text({"O Sol", 120, 136, "Arial", 14, 700, kCream, true, true});
    sun1.save(img("i_sol1.bmp"));
    Canvas sun2(240, 150);
    sunPicture(sun2, 5);
    sun2.text({"Manchas solares", 120, 136, "Arial", 14, 700, kCream, true, true});
    sun2.save(img("i_sol2.bmp"));
    Canvas big(560, 350);
    sunPicture(big, 5);
    big.text({"O Sol: clique para fechar", 280, 330, "Arial", 18, 700, kCream, true, true});
    big.save(img("z_sol.bmp"));

    Canvas moon(240, 150);
    moon.verticalGradient(Rgb{8, 10, 36}, Rgb{30, 14, 50});
    moon.stars(3, 40);
    const char* const phases[4] = {"nova", "crescente", "cheia", "minguante"};
    for (int i = 0; i < 4; ++i) {
        const double x = 36 + i * 56;
        moon.disk(x, 62, 20, Rgb{60, 60, 80});
        if (i == 1 || i == 2)
            moon.sphere(x, 62, 20, Rgb{214, 214, 226});
        if (i == 1)
            moon.disk(x - 10, 62, 18, Rgb{60, 60, 80});
        if (i == 3) {
            moon.sphere(x, 62, 20, Rgb{214, 214, 226});
            moon.disk(x + 10, 62, 18, Rgb{60, 60, 80});
        }
        moon.text({phases[i], static_cast<int>(x), 100, "Arial", 12, 400, kCream, true, false});
    }
    moon.text({"As fases da Lua", 120, 136, "Arial", 14, 700, kCream, true, true});
    moon.save(img("i_lua1.bmp"));

    Canvas zodiac(240, 150);
    zodiac.verticalGradient(Rgb{8, 10, 36}, Rgb{30, 14, 50});
    wheel(zodiac, 120, 70, 62, true);
    zodiac.text({"O zodíaco", 120, 140, "Arial", 14, 700, kCream, true, true});
    zodiac.save(img("i_zod1.bmp"));
}

void infoButtons() {
    const struct {
        const char* stem;
        const char* label;
        int w, h;
    } faces[] = {{"b_vol", "Voltar", 100, 32},    {"b_idx", "Índice", 100, 32}, {"b_ouv", "Ouvir", 100, 32},
                 {"b_ant", "Anterior", 64, 28},   {"b_pro", "Próxima", 64, 28}, {"b_ver", "Ver", 88, 28},
                 {"b_pau", "Pausa", 88, 28},      {"b_rsol", "O Sol", 128, 40}, {"b_rlua", "A Lua", 128, 40},
                 {"b_rzod", "O zodíaco", 128, 40}};
    for (const auto& f : faces)
        buttonFaces(f.stem, f.label, f.w, f.h);
}
} // namespace

void writePictures() {
    homePage();
    signsPage();
    planetsPage();
    housesPage();
    menuBar();
    const struct {
        const char* stem;
        const char* label;
    } bar[] = {{"b_ini", "Início"},  {"b_sig", "Signos"},   {"b_pla", "Planetas"}, {"b_cas", "Casas"},
               {"b_hpe", "Pessoal"}, {"b_pre", "Previsão"}, {"b_cmp", "Casal"},    {"b_inf", "Info"},
               {"b_aju", "Ajuda"},   {"b_mus", "Música"},   {"b_sai", "Sair"}};
    for (const auto& b : bar)
        buttonFaces(b.stem, b.label, 66, 44);
    const struct {
        const char* stem;
        const char* label;
    } help[] = {{"b_sob", "Sobre"}, {"b_con", "Conteúdo"}, {"b_int", "Introdução"}};
    for (const auto& b : help)
        buttonFaces(b.stem, b.label, 104, 36);
    helpPanel();
    infoPage();
    infoPanes();
    infoPictures();
    infoButtons();
    mapPanels();
    personPanel();
    const struct {
        const char* stem;
        const char* label;
    } panel[] = {{"b_pat", "Atlas"}, {"b_pma", "Mapa"}, {"b_pok", "Calcular"}};
    for (const auto& b : panel)
        buttonFaces(b.stem, b.label, 100, 28);
    compatibilityPictures();
    predictionPictures();
    personalPage();
    const struct {
        const char* stem;
        const char* label;
    } personal[] = {{"b_pdd", "Pessoa"},   {"b_ptx", "Ler texto"},   {"b_ptf", "Fechar texto"},
                    {"b_pim", "Imprimir"}, {"b_pcr", "Copiar roda"}, {"b_pct", "Copiar texto"}};
    for (const auto& b : personal)
        buttonFaces(b.stem, b.label, 104, 36);
    writeGlyphs();
    helpPopupFrames();
    twinklingStar();
    palette("palpers.bmp", 1.0);
    palette("palinfo.bmp", 0.9);
    palette("palintr.bmp", 1.0);
}

} // namespace demo
