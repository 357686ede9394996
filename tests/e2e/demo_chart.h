#pragma once
// The personal page's chart windows of the sample data set (the wheel WPERS,
// the table TPERS and the person panel PPERS) on a page of 800 x 530, for a
// known birth: 1 January 1970, 12:00, Lisbon (38 43 N, 9 08 W, zone +1:00).
// The page casts the chart, finds its aspects and gives them to the wheel
// and the table as the personal page does; the checks then compare what the
// windows hold and what the screen shows with the engine's chart. Shared by
// the headless test and the one in a real window under Xvfb; the caller
// gives the screen's pixels and runs the messages.
//
// Needs the built sample data set as drives C: (program) and D: (data), the
// program's state reset, and a backend installed.

#include "chartlib/engine/chart.h"
#include "chartlib/register.h"
#include "chartlib/screens/aspectsearch.h"
#include "chartlib/screens/charttable.h"
#include "chartlib/screens/charttables.h"
#include "chartlib/screens/chartwheel.h"
#include "chartlib/screens/personpanel.h"
#include "platform/gdi/dib.h"
#include "platform/rtl/file.h"
#include "platform/win/styles.h"
#include "screenlib/base/base.h"
#include "screenlib/base/programstate.h"
#include "screenlib/base/userinfo.h"
#include "screenlib/register.h"
#include "screenlib/screens/mybutton.h"
#include "screenlib/screens/myedit.h"
#include "screenlib/screens/mymenu.h"
#include "screenlib/screens/textlabel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace demo_chart {

using Pixel = std::function<std::uint32_t(int x, int y)>; // 0x00RRGGBB on the screen

constexpr int kPageW = 800, kPageH = 530;
// Where the test page shows the three windows: the panel below the table
// (the personal page shows it in the table's place instead).
constexpr int kWheelX = 6, kWheelY = 40, kTableX = 456, kTableY = 8, kPanelX = 456, kPanelY = 276;

// A black page that hosts the windows (a page hosts their balloons).
class Page : public TMyWindow {
public:
    Page() : TMyWindow(nullptr) {
        Attr.W = kPageW;
        Attr.H = kPageH;
    }
    bool hostsBalloons() const override { return true; }
};

struct Windows {
    TMyPersGorWindow* wheel = nullptr; // children of the page
    TMyPersTableWindow* table = nullptr;
    TMyPersonDialog* panel = nullptr;
    std::vector<AspectHit> aspects, angleAspects;
    // The page's arrays that the wheel and the table read.
    std::vector<std::int16_t> kind, first, second, angleKind, angle, anglePlanet;
};

// The stored window `name` of the base at x, y, a child of `page`, created.
template <class T> T* openAt(TWindow* page, const char* name, int x, int y) {
    std::unique_ptr<TWindow> w(programState().BASE->getObject(name));
    T* t = dynamic_cast<T*>(w.get());
    EXPECT_TRUE(t) << name;
    if (!t)
        return nullptr;
    w.release();
    t->Attr.X = x;
    t->Attr.Y = y;
    t->SetParent(page);
    EXPECT_TRUE(t->Create());
    return t;
}

inline SignPosition objectAt(int object) {
    SignPosition p;
    getObjectSignPos(static_cast<short>(object), &p.sign, &p.degree, &p.minute);
    return p;
}
inline SignPosition cuspAt(int cusp) {
    SignPosition p;
    getCuspSignPos(static_cast<short>(cusp), &p.sign, &p.degree, &p.minute);
    return p;
}

// The birth as the panel shows it: 1 January 1970, 12:00:00, Lisbon.
inline TMyUserInfo lisbon() {
    TMyUserInfo p;
    p.name = "Lisboa 1970";
    p.day = 1, p.month = 1, p.year = 1970, p.hour = 12;
    p.timZon = 60, p.latit = 38 * 60 + 43, p.longit = 9 * 60 + 8;
    p.place = "Lisboa";
    return p;
}

// Opens the three windows on `page` (created); `pump` runs the messages
// until the windows have loaded their children.
inline Windows open(TWindow* page, const std::function<void()>& pump) {
    Windows w;
    w.wheel = openAt<TMyPersGorWindow>(page, "WPERS", kWheelX, kWheelY);
    w.table = openAt<TMyPersTableWindow>(page, "TPERS", kTableX, kTableY);
    w.panel = openAt<TMyPersonDialog>(page, "PPERS", kPanelX, kPanelY);
    pump();
    return w;
}

// Casts the birth (by default the one in Lisbon, shown on the panel), and
// gives the wheel and the table the chart with its aspects, as the personal
// page does.
inline void calculate(Windows& w, int year = 1970, int month = 1, int day = 1) {
    TMyUserInfo p = lisbon();
    if (w.panel && year == 1970)
        w.panel->setData(&p);
    setChartInput(static_cast<short>(year), static_cast<short>(month), static_cast<short>(day), 12.0, 1, 0,
                  9.08, 38.43);
    calcChart();
    w.kind.clear(), w.first.clear(), w.second.clear();
    w.angleKind.clear(), w.angle.clear(), w.anglePlanet.clear();
    std::array<SignPosition, PlanetCount> planets;
    for (int i = 0; i < PlanetCount; ++i)
        planets[static_cast<std::size_t>(i)] = objectAt(i + 1);
    const std::array<SignPosition, 3> angles = {cuspAt(1), cuspAt(10), objectAt(16)};
    w.aspects = findPlanetAspects(planets);
    w.angleAspects = findAngleAspects(angles, planets);
    for (const AspectHit& h : w.aspects) {
        w.kind.push_back(h.aspect);
        w.first.push_back(h.first);
        w.second.push_back(h.second);
    }
    for (const AspectHit& h : w.angleAspects) {
        w.angleKind.push_back(h.aspect);
        w.angle.push_back(h.first);
        w.anglePlanet.push_back(h.second);
    }
    const auto count = static_cast<std::int16_t>(w.aspects.size());
    if (w.table) {
        w.table->aspectKind = w.kind.data();
        w.table->aspectFirst = w.first.data();
        w.table->aspectSecond = w.second.data();
        w.table->angleAspectCount = static_cast<std::int16_t>(w.angleAspects.size());
        w.table->angleAspectKind = w.angleKind.data();
        w.table->angleAspectAngle = w.angle.data();
        w.table->angleAspectPlanet = w.anglePlanet.data();
        w.table->Calculate(count);
        w.table->Invalidate(false);
    }
    if (w.wheel) {
        w.wheel->aspectKind = w.kind.data();
        w.wheel->aspectFirst = w.first.data();
        w.wheel->aspectSecond = w.second.data();
        w.wheel->Calculate(count);
        w.wheel->Invalidate(false);
    }
}

// A picture of the data folder, decoded; empty when unreadable.
inline platform::gdi::DibPixels picture(const std::string& file) {
    auto bytes = platform::rtl::readWholeFile("D:\\" + file, platform::gdi::kMaxBmpFileSize);
    if (!bytes)
        return {};
    auto packed = platform::gdi::packedFromBmpFile(*bytes);
    if (!packed)
        return {};
    auto layout = platform::gdi::parsePackedDib(packed->data(), packed->size());
    if (!layout)
        return {};
    auto px = platform::gdi::decodeDib(*layout);
    return px ? *px : platform::gdi::DibPixels{};
}

inline bool near(std::uint32_t a, std::uint32_t b, int tol) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tol)
            return false;
    return true;
}

// Share of a glyph's symbol pixels (those its mask keeps) that the screen
// shows at (x, y), its top left corner on the screen.
inline double glyphShown(const Pixel& screen, const TMyButton& b, int x, int y) {
    static std::map<std::string, platform::gdi::DibPixels> pictures;
    auto it = pictures.find(b.bitmapFile);
    if (it == pictures.end())
        it = pictures.emplace(b.bitmapFile, picture(b.bitmapFile)).first;
    const platform::gdi::DibPixels& px = it->second;
    if (px.width != b.Attr.W || px.height != b.Attr.H)
        return 0;
    int ink = 0, shown = 0;
    for (int j = 0; j < px.height; ++j)
        for (int i = 0; i < px.width; ++i) {
            const std::uint32_t c = px.rgb[static_cast<std::size_t>(j) * px.width + i];
            if (c == 0)
                continue;
            ++ink;
            shown += near(screen(x + i, y + j), c, 12);
        }
    return ink ? static_cast<double>(shown) / ink : 0;
}

inline const TMyButton* findGlyph(TMyMenu* m, const char* name) {
    for (TMyButton* b = m ? m->firstButton : nullptr; b; b = m->NextButton(b))
        if (b->objectName == name)
            return b;
    return nullptr;
}

// Wheel angle in degrees (0..360) of a position read back from the engine,
// computed apart from the wheel: the signs run counter-clockwise from Aries
// at 330 degrees, turned by the rotation.
inline double wheelAngle(const SignPosition& p, int rotation) {
    double a = 330.0 - 30.0 * (p.sign - 1) - rotation - (p.degree + p.minute / 60.0);
    while (a < 0)
        a += 360;
    while (a >= 360)
        a -= 360;
    return a;
}
inline double angleBetween(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180 ? 360 - d : d;
}

// The wheel: the rotation from the Ascendant, every planet's glyph near its
// longitude on the planets' ring (the overlap walk moves a glyph at most 10
// degrees and 18 units inward) and shown on the screen, every house number
// on its cusp, every sign in the middle of its sector, and the aspect lines
// between the right ticks.
inline void checkWheel(const Pixel& screen, const Windows& w) {
    TMyPersGorWindow* wheel = w.wheel;
    ASSERT_TRUE(wheel && wheel->menu);
    const SignPosition asc = cuspAt(1);
    EXPECT_EQ(wheel->rotation, 330 - 30 * (asc.sign - 1) - (asc.degree > 15 ? 210 : 180));
    const double cx = 226, cy = 226;
    auto polar = [&](const TMyButton& b, double& angle, double& radius) {
        const double x = b.Attr.X + b.Attr.W / 2.0 - cx, y = b.Attr.Y + b.Attr.H / 2.0 - cy;
        angle = std::atan2(y, x) * 180 / 3.14159265358979323846;
        if (angle < 0)
            angle += 360;
        radius = std::hypot(x, y);
    };
    auto shown = [&](const TMyButton& b) {
        // Lines may cross a glyph; most of it shows.
        EXPECT_GT(glyphShown(screen, b, kWheelX + b.Attr.X, kWheelY + b.Attr.Y), 0.75) << b.objectName;
    };
    for (int p = 0; p < PlanetCount; ++p) {
        SCOPED_TRACE(PlanetGlyphNames[static_cast<std::size_t>(p)]);
        const SignPosition pos = objectAt(p + 1);
        const double a = wheelAngle(pos, wheel->rotation);
        const TMyButton* b = findGlyph(wheel->menu, PlanetGlyphNames[static_cast<std::size_t>(p)]);
        ASSERT_TRUE(b);
        double angle, radius;
        polar(*b, angle, radius);
        EXPECT_LE(angleBetween(angle, a), 10.5);
        EXPECT_NEAR(radius, 135, 11);
        shown(*b);
        // Its tick on the inner ring, at its longitude, in the first chart's colour.
        ASSERT_LT(static_cast<std::size_t>(p), wheel->innerTicks.size());
        const WheelLine& tick = wheel->innerTicks[static_cast<std::size_t>(p)];
        const double t = std::atan2(tick.y1 - cy + 0.5, tick.x1 - cx + 0.5) * 180 / 3.14159265358979323846;
        EXPECT_LE(angleBetween(t < 0 ? t + 360 : t, a), 1.0);
        EXPECT_NEAR(std::hypot(tick.x1 - cx + 0.5, tick.y1 - cy + 0.5), 89, 1.5);
    }
    for (int k = 1; k <= 12; ++k) {
        SCOPED_TRACE("house " + std::to_string(k));
        const TMyButton* b = findGlyph(wheel->menu, HouseGlyphNames[static_cast<std::size_t>(k)]);
        ASSERT_TRUE(b);
        double angle, radius;
        polar(*b, angle, radius);
        EXPECT_LE(angleBetween(angle, wheelAngle(cuspAt(k), wheel->rotation)), 1.0);
        shown(*b);
    }
    for (int s = 1; s <= 12; ++s) {
        SCOPED_TRACE("sign " + std::to_string(s));
        const TMyButton* b = findGlyph(wheel->menu, SignGlyphNames[static_cast<std::size_t>(s)]);
        ASSERT_TRUE(b);
        double angle, radius;
        polar(*b, angle, radius);
        EXPECT_LE(angleBetween(angle, wheelAngle({static_cast<std::int16_t>(s), 15, 0}, wheel->rotation)),
                  1.0);
        EXPECT_NEAR(radius, 187, 2);
        shown(*b);
    }
    for (const char* name : AngleGlyphNames) {
        const TMyButton* b = findGlyph(wheel->menu, name);
        ASSERT_TRUE(b) << name;
        shown(*b);
    }
    // The Ascendant's glyph on the left, within 15 degrees of it.
    const TMyButton* ac = findGlyph(wheel->menu, AngleGlyphNames[0]);
    double acAngle, acRadius;
    polar(*ac, acAngle, acRadius);
    EXPECT_LE(angleBetween(acAngle, 180), 15.5);
    // Each aspect but the conjunctions: a line from one planet's tick to the
    // other's, drawn in its colour halfway along it.
    ASSERT_EQ(wheel->aspectLines.size(), w.aspects.size());
    int drawn = 0;
    for (std::size_t i = 0; i < w.aspects.size(); ++i) {
        const AspectHit& h = w.aspects[i];
        const WheelLine& l = wheel->aspectLines[i];
        if (h.aspect == 0) {
            EXPECT_TRUE(l.empty());
            continue;
        }
        const WheelLine& from = wheel->innerTicks[static_cast<std::size_t>(h.first)];
        const WheelLine& to = wheel->innerTicks[static_cast<std::size_t>(h.second)];
        EXPECT_EQ(std::pair(l.x1, l.y1), std::pair(from.x1, from.y1));
        EXPECT_EQ(std::pair(l.x2, l.y2), std::pair(to.x1, to.y1));
        const auto k = static_cast<std::size_t>(h.aspect);
        const std::uint32_t colour = (static_cast<std::uint32_t>(AspectLineRed[k]) << 16) |
                                     (static_cast<std::uint32_t>(AspectLineGreen[k]) << 8) |
                                     static_cast<std::uint32_t>(AspectLineBlue[k]);
        bool found = false;
        const int mx = kWheelX + (l.x1 + l.x2) / 2, my = kWheelY + (l.y1 + l.y2) / 2;
        for (int dy = -1; dy <= 1 && !found; ++dy)
            for (int dx = -1; dx <= 1 && !found; ++dx)
                found = near(screen(mx + dx, my + dy), colour, 8);
        // Another line may cross there; most aspects' midpoints are clear.
        drawn += found;
    }
    int lines = 0;
    for (const AspectHit& h : w.aspects)
        lines += h.aspect != 0;
    EXPECT_GT(lines, 0);
    EXPECT_GE(drawn * 4, lines * 3);
}

inline TMyStaticTextWindow* label(TMyChartTable* t, std::int16_t id) {
    for (TWindow* c : t->Children())
        if (auto* l = dynamic_cast<TMyStaticTextWindow*>(c); l && l->textId == id)
            return l;
    return nullptr;
}

// The text a table label holds, and whether the screen shows letters in its
// place (pixels near its colour).
inline std::string labelText(TMyChartTable* t, std::int16_t id) {
    const TMyStaticTextWindow* l = label(t, id);
    return l ? l->text : "?";
}
inline int labelInk(const Pixel& screen, TMyChartTable* t, std::int16_t id) {
    const TMyStaticTextWindow* l = label(t, id);
    if (!l)
        return 0;
    const std::uint32_t colour = (static_cast<std::uint32_t>(l->red) << 16) |
                                 (static_cast<std::uint32_t>(l->green) << 8) |
                                 static_cast<std::uint32_t>(l->blue);
    int n = 0;
    for (int y = 0; y < l->Attr.H; ++y)
        for (int x = 0; x < l->Attr.W; ++x)
            n += near(screen(kTableX + l->Attr.X + x, kTableY + l->Attr.Y + y), colour, 60);
    return n;
}

// The table: each planet's, angle's and cusp's sign glyph in its row and
// shown, its degree and minute in the labels; each aspect's glyph in the
// grid cell of its two planets, shown.
inline void checkTable(const Pixel& screen, const Windows& w) {
    TMyPersTableWindow* t = w.table;
    ASSERT_TRUE(t && t->planetMenu && t->aspectMenu && t->cuspMenu && t->cusp2Menu && t->angleAspectMenu);
    auto row = [&](TMyMenu* menu, const SignPosition& pos, int r, std::int16_t degreeId,
                   std::int16_t minuteId) {
        const char* name = TableSignGlyphNames[static_cast<std::size_t>(pos.sign)];
        SCOPED_TRACE(name);
        const TMyButton* b = nullptr;
        for (TMyButton* g = menu->firstButton; g; g = menu->NextButton(g))
            if (g->objectName == name && g->Attr.Y == TableRowY[static_cast<std::size_t>(r)])
                b = g;
        ASSERT_TRUE(b) << "row " << r;
        EXPECT_GT(
            glyphShown(screen, *b, kTableX + menu->Attr.X + b->Attr.X, kTableY + menu->Attr.Y + b->Attr.Y),
            0.9);
        EXPECT_EQ(labelText(t, degreeId), std::to_string(pos.degree));
        EXPECT_EQ(labelText(t, minuteId), std::to_string(pos.minute));
        EXPECT_GE(labelInk(screen, t, degreeId), 4);
        EXPECT_GE(labelInk(screen, t, minuteId), 4);
    };
    for (int p = 0; p < PlanetCount; ++p)
        row(t->planetMenu, objectAt(p + 1), p, static_cast<std::int16_t>(ID_PLANET_DEG + p),
            static_cast<std::int16_t>(ID_PLANET_MIN + p));
    row(t->planetMenu, cuspAt(1), 10, ID_ANGLE_DEG, ID_ANGLE_MIN);
    row(t->planetMenu, cuspAt(10), 11, ID_ANGLE_DEG + 1, ID_ANGLE_MIN + 1);
    row(t->planetMenu, objectAt(16), 12, ID_ANGLE_DEG + 2, ID_ANGLE_MIN + 2);
    for (int c = 0; c < 12; ++c)
        row(c < 6 ? t->cuspMenu : t->cusp2Menu, cuspAt(c + 1), c % 6,
            static_cast<std::int16_t>(ID_CUSP_DEG + c), static_cast<std::int16_t>(ID_CUSP_MIN + c));
    auto cell = [&](TMyMenu* menu, const AspectHit& h, int r, int column) {
        const char* name = AspectGlyphNames[static_cast<std::size_t>(h.aspect)];
        const TMyButton* b = nullptr;
        for (TMyButton* g = menu->firstButton; g; g = menu->NextButton(g))
            if (g->objectName == name && g->Attr.Y == TableRowY[static_cast<std::size_t>(r)] &&
                g->Attr.X == TableColumnX[static_cast<std::size_t>(column)])
                b = g;
        ASSERT_TRUE(b) << name << " at " << r << ", " << column;
        EXPECT_GT(
            glyphShown(screen, *b, kTableX + menu->Attr.X + b->Attr.X, kTableY + menu->Attr.Y + b->Attr.Y),
            0.9)
            << name;
    };
    ASSERT_FALSE(w.aspects.empty());
    for (const AspectHit& h : w.aspects)
        cell(t->aspectMenu, h, h.first, h.second - 1);
    for (const AspectHit& h : w.angleAspects)
        cell(t->angleAspectMenu, h, h.first, h.second);
}

inline std::string fieldText(TMyPersonDialog* p, PanelField f) {
    TMyEdit* e = p->field(0, f);
    if (!e || !e->HWindow)
        return "?";
    char text[64] = {};
    e->GetText(text, sizeof text);
    return text;
}

// The panel: the birth in its fields, the place's name in its label, its
// picture around them.
inline void checkPanel(const Pixel& screen, const Windows& w) {
    TMyPersonDialog* p = w.panel;
    ASSERT_TRUE(p);
    EXPECT_EQ(fieldText(p, PanelField::Day), "1");
    EXPECT_EQ(fieldText(p, PanelField::Month), "1");
    EXPECT_EQ(fieldText(p, PanelField::Year), "1970");
    EXPECT_EQ(fieldText(p, PanelField::Hour), "12");
    EXPECT_EQ(fieldText(p, PanelField::LatitDegrees), "38");
    EXPECT_EQ(fieldText(p, PanelField::LatitMinutes), "43");
    EXPECT_EQ(fieldText(p, PanelField::LongitDegrees), "9");
    EXPECT_EQ(fieldText(p, PanelField::LongitMinutes), "8");
    EXPECT_EQ(fieldText(p, PanelField::ZoneHours), "1");
    EXPECT_EQ(p->placeName, "Lisboa");
    // The panel's picture where nothing lies over it (right of the captions,
    // left of the fields).
    const platform::gdi::DibPixels px = picture("data\\img\\ppers.bmp");
    ASSERT_EQ(px.width, p->Attr.W);
    int same = 0, n = 0;
    for (int y = 30; y < 180; y += 5)
        for (int x = 100; x < 114; x += 3, ++n)
            same += near(screen(kPanelX + x, kPanelY + y), px.rgb[static_cast<std::size_t>(y) * px.width + x],
                         10);
    EXPECT_GT(same, n * 9 / 10);
}

} // namespace demo_chart
