// Chart wheels: symbols on their rings for a cast chart, the overlap walk of
// planets in one degree, aspect lines between the ticks of their planets,
// what the prediction and compatibility wheels do differently, and the parts
// left out without a glyph menu or a symbol.
#include "wheel_fixture.h"

#include "chartlib/screens/chartwheel.h"

#include <numbers>
#include <vector>

namespace {

constexpr std::uint32_t rgb(const WheelLine& l) {
    return (static_cast<std::uint32_t>(l.red) << 16) | (static_cast<std::uint32_t>(l.green) << 8) |
           static_cast<std::uint32_t>(l.blue);
}

TPoint start(const WheelLine& l) {
    return TPoint(l.x1, l.y1);
}

// Wheel angle of an ecliptic longitude for a rotation: the signs run
// counter-clockwise from Aries at 330 degrees before rotation.
float angleOf(float longitude, int rotation) {
    float a = 330.0f - static_cast<float>(rotation) - longitude;
    while (a < 0)
        a += 360;
    while (a >= 360)
        a -= 360;
    return a;
}

// The position at wheel angle a (whole degrees) for a rotation.
SignPosition atAngle(int a, int rotation) {
    const int lon = ((330 - rotation - a) % 360 + 360) % 360;
    return {static_cast<std::int16_t>(lon / 30 + 1), static_cast<std::int16_t>(lon % 30), 0};
}

} // namespace

class Wheels : public ChartWindows {
protected:
    void build(const std::set<std::string>& omit = {}) {
        buildBase(glyphs(omit) + menu("WMENU", 0, 0, 460, 460) +
                  wheel("TMyPersGorWindow", "WPERS", "\"WMENU\"") +
                  wheel("TMyPredictGorWindow", "WPRED", "\"WMENU\"") +
                  wheel("TMyCompatGorWindow", "WCOMP", "\"WMENU\"") +
                  wheel("TMyPersGorWindow", "WBARE", "0") + wheel("TMyPersGorWindow", "WWRONG", "\"BPL01\""));
    }
    static std::string wheel(const char* cls, const char* name, const char* menuName) {
        return std::string(cls) + " " + name + " = 0, 0, 460, 460, 1, 0, 0, 0, 0x1, 0, 0, 0, 0, 0, 0, " +
               menuName + ";\n";
    }
    void repaint(TWindow* w) {
        w->Invalidate(false);
        driver_->pumpUntilIdle();
    }
};

TEST_F(Wheels, PersonalSymbolsTicksAndCuspsSitOnTheirRings) {
    build();
    castLisbon();
    auto* w = open<TMyPersGorWindow>("WPERS");
    ASSERT_TRUE(w && w->menu);
    EXPECT_EQ(w->menuName, "WMENU");
    w->Calculate(0);

    // The Ascendant (Pisces 7 55) turns the wheel by its sign start minus 180.
    EXPECT_EQ(w->rotation, -180);
    // 12 houses, 4 angles, 10 planets, 12 signs.
    EXPECT_EQ(symbolCount(w->menu), 38);
    short s, d, m;
    for (int k = 1; k <= 12; ++k) {
        getCuspSignPos(static_cast<short>(k), &s, &d, &m);
        const float a = angleOf(longitude(s, d, m), w->rotation);
        SCOPED_TRACE("cusp " + std::to_string(k));
        const TMyButton* house = symbol(w->menu, HouseGlyphNames[static_cast<std::size_t>(k)]);
        ASSERT_TRUE(house);
        EXPECT_EQ(centre(*house), ring(a, 116, 111));
        const bool angular = k == 1 || k == 4 || k == 7 || k == 10;
        const WheelLine& line = w->cuspLines[static_cast<std::size_t>(k - 1)];
        EXPECT_EQ(start(line), angular ? ring(a, 12, 214) : ring(a, 48, 178));
        EXPECT_EQ(TPoint(line.x2, line.y2), ring(a, 137, 89));
        EXPECT_EQ(rgb(line), 0x7C6645u);
        if (angular) {
            const TMyButton* mark = symbol(w->menu, AngleGlyphNames[static_cast<std::size_t>((k - 1) / 3)]);
            ASSERT_TRUE(mark);
            EXPECT_EQ(centre(*mark), ring(a, 9, 217));
        }
    }
    // No two planets of this chart are close enough to move.
    for (int p = 0; p < 10; ++p) {
        getObjectSignPos(static_cast<short>(p + 1), &s, &d, &m);
        const float a = angleOf(longitude(s, d, m), w->rotation);
        SCOPED_TRACE("planet " + std::to_string(p));
        const TMyButton* planet = symbol(w->menu, PlanetGlyphNames[static_cast<std::size_t>(p)]);
        ASSERT_TRUE(planet);
        EXPECT_EQ(centre(*planet), ring(a, 82, 144));
        const WheelLine& inner = w->innerTicks[static_cast<std::size_t>(p)];
        const WheelLine& outer = w->outerTicks[static_cast<std::size_t>(p)];
        EXPECT_EQ(start(inner), ring(a, 137, 89));
        EXPECT_EQ(TPoint(inner.x2, inner.y2), ring(a, 126, 100));
        EXPECT_EQ(start(outer), ring(a, 67, 159));
        EXPECT_EQ(TPoint(outer.x2, outer.y2), ring(a, 56, 170));
        EXPECT_EQ(rgb(inner), 0xFFFFAFu);
    }
    // Signs in the middle of their 30 degrees: Aries from 330 + 180.
    for (int sign = 1; sign <= 12; ++sign) {
        const TMyButton* g = symbol(w->menu, SignGlyphNames[static_cast<std::size_t>(sign)]);
        ASSERT_TRUE(g);
        EXPECT_EQ(centre(*g), ring(angleOf(30.0f * static_cast<float>(sign - 1) + 15, w->rotation), 39, 187));
    }
    // The cusp lines are on the screen, between the glyph rings.
    repaint(w);
    const WheelLine& c2 = w->cuspLines[1];
    EXPECT_TRUE(colourNear((c2.x1 + c2.x2) / 2, (c2.y1 + c2.y2) / 2, 0x7C6645));

    // A second calculation replaces the symbols rather than adding to them.
    w->Calculate(0);
    EXPECT_EQ(symbolCount(w->menu), 38);
}

TEST_F(Wheels, AscendantLiesWithinFifteenDegreesOfTheLeftSide) {
    build();
    auto* w = open<TMyPersGorWindow>("WPERS");
    ASSERT_TRUE(w);
    // Hours of one day: Ascendants early and late in their signs.
    for (double time : {0.0, 3.0, 6.0, 9.0, 12.0, 15.0, 18.0, 21.0}) {
        castLisbon(time);
        short s, d, m;
        getCuspSignPos(1, &s, &d, &m);
        w->Calculate(0);
        ASSERT_EQ(w->cuspLines.size(), 12u);
        const WheelLine& asc = w->cuspLines[0];
        const double a = std::atan2(asc.y1 - 226.0, asc.x1 - 226.0) * 180.0 / std::numbers::pi;
        const double fromLeft = (a < 0 ? a + 360 : a) - 180;
        SCOPED_TRACE("hour " + std::to_string(time) + ", degree " + std::to_string(d));
        // Up to 15 degrees into its sign the Ascendant lies that far below the
        // left side (Aries 10: at 170 degrees), beyond 15 the rest of the sign
        // above it (Aries 20: at 190).
        const double inSign = d + m / 60.0;
        EXPECT_NEAR(fromLeft, d > 15 ? 30 - inSign : -inSign, 0.5);
    }
}

TEST_F(Wheels, PlanetsInOneDegreeWalkAroundEachOther) {
    build();
    castLisbon();
    auto* w = open<TMyCompatGorWindow>("WCOMP");
    ASSERT_TRUE(w && w->menu);
    w->Calculate(0); // the rotation of the chart
    struct Placed {
        int turn;    // degrees from the planet's own angle
        bool inward; // on the ring 18 units further in, about the same centre
    };
    struct Case {
        const char* what;
        int screenAngle;              // where the first planet lies on the screen
        std::vector<int> minutes;     // the first person's planets: minutes after that degree's start
        std::vector<Placed> expected; // the last planet's place
    };
    // At 0 and 90 degrees a step of 2 degrees moves a symbol 5 units along
    // the rim: 10 x 10 symbols are free again after two steps.
    const Case cases[] = {
        {"one", 0, {0}, {{0, false}}},
        {"two in one degree", 0, {0, 0}, {{0, false}, {0, true}}},
        {"two minutes apart", 0, {0, 40}, {{0, false}, {0, true}}},
        {"three", 0, {0, 0, 0}, {{0, false}, {0, true}, {4, false}}},
        {"four", 0, {0, 0, 0, 0}, {{0, false}, {0, true}, {4, false}, {8, false}}},
        {"five: the other side",
         0,
         {0, 0, 0, 0, 0},
         {{0, false}, {0, true}, {4, false}, {8, false}, {-4, false}}},
        {"six",
         90,
         {0, 0, 0, 0, 0, 0},
         {{0, false}, {0, true}, {4, false}, {8, false}, {-4, false}, {-8, false}}},
        {"seven: no place is free",
         0,
         {0, 0, 0, 0, 0, 0, 0},
         {{0, false}, {0, true}, {4, false}, {8, false}, {-4, false}, {-8, false}, {-2, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w->clearDrawLine();
        w->first = {};
        w->second = {};
        const SignPosition at = atAngle(c.screenAngle, w->rotation);
        for (std::size_t p = 0; p < c.minutes.size(); ++p)
            w->first[p] = {at.sign, at.degree, static_cast<std::int16_t>(c.minutes[p])};
        w->Calculate(0);
        for (std::size_t p = 0; p < c.expected.size(); ++p) {
            SCOPED_TRACE("planet " + std::to_string(p));
            const TMyButton* b = symbol(w->menu, PlanetGlyphNames[p]);
            ASSERT_TRUE(b);
            const float own = static_cast<float>(c.screenAngle) - static_cast<float>(c.minutes[p]) / 60.0f;
            const float a = own + static_cast<float>(c.expected[p].turn);
            EXPECT_EQ(centre(*b), c.expected[p].inward ? ring(a, 100, 126) : ring(a, 82, 144));
        }
    }
    // The partner's planets come after the first person's and avoid them.
    w->first = {};
    w->second = {};
    w->first[0] = w->second[0] = atAngle(0, w->rotation);
    w->Calculate(0);
    const TMyButton* partner = symbol(w->menu, PartnerGlyphNames[0]);
    ASSERT_TRUE(partner);
    EXPECT_EQ(centre(*partner), ring(0, 100, 126));
}

TEST_F(Wheels, AspectLinesJoinTheTicksOfTheirPlanets) {
    build();
    castLisbon();
    auto* w = open<TMyPersGorWindow>("WPERS");
    ASSERT_TRUE(w);
    // Sun square Mars, Moon conjunct Mercury, Mercury semi-square Jupiter,
    // Venus opposite Pluto.
    const std::int16_t kind[] = {3, 0, 7, 6}, first[] = {0, 1, 2, 3}, second[] = {4, 2, 5, 9};
    w->aspectKind = kind;
    w->aspectFirst = first;
    w->aspectSecond = second;
    w->Calculate(4);
    ASSERT_EQ(w->aspectCount, 4);
    ASSERT_EQ(w->aspectLines.size(), 4u);
    const std::uint32_t colour[] = {0x164BB2, 0, 0xBA1F1F, 0x00660B};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE("aspect " + std::to_string(i));
        const WheelLine& l = w->aspectLines[i];
        if (kind[i] == 0) {
            EXPECT_TRUE(l.empty()); // a conjunction draws no line
            continue;
        }
        EXPECT_EQ(start(l), start(w->innerTicks[static_cast<std::size_t>(first[i])]));
        EXPECT_EQ(TPoint(l.x2, l.y2), start(w->innerTicks[static_cast<std::size_t>(second[i])]));
        EXPECT_EQ(rgb(l), colour[i]);
        EXPECT_EQ(l.width, 1);
    }
    repaint(w);
    for (std::size_t i : {0u, 2u, 3u}) {
        const WheelLine& l = w->aspectLines[i];
        EXPECT_TRUE(colourNear((l.x1 + l.x2) / 2, (l.y1 + l.y2) / 2, colour[i])) << i;
    }
    // Entries that name no planet of the wheel are skipped.
    const std::int16_t badFirst[] = {0, -1, 10, 3}, badKind[] = {3, 3, 3, 9};
    w->aspectFirst = badFirst;
    w->aspectKind = badKind;
    w->Calculate(4);
    ASSERT_EQ(w->aspectLines.size(), 4u);
    EXPECT_FALSE(w->aspectLines[0].empty());
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_TRUE(w->aspectLines[i].empty()) << i;
}

TEST_F(Wheels, AMissingPlanetSymbolLeavesItsTicksAndAspectLinesOut) {
    build({"BPL05"}); // no Mars
    castLisbon();
    auto* w = open<TMyPersGorWindow>("WPERS");
    ASSERT_TRUE(w);
    const std::int16_t kind[] = {3, 6}, first[] = {0, 4}, second[] = {4, 9};
    w->aspectKind = kind;
    w->aspectFirst = first;
    w->aspectSecond = second;
    w->Calculate(2);
    EXPECT_EQ(symbol(w->menu, "BPL05"), nullptr);
    EXPECT_TRUE(w->innerTicks[4].empty());
    EXPECT_TRUE(w->outerTicks[4].empty());
    EXPECT_FALSE(w->innerTicks[0].empty());
    ASSERT_EQ(w->aspectLines.size(), 2u);
    EXPECT_TRUE(w->aspectLines[0].empty());
    EXPECT_TRUE(w->aspectLines[1].empty());
    // Nothing runs from the Sun's tick toward the window's corner.
    repaint(w);
    const TPoint sun = start(w->innerTicks[0]);
    EXPECT_FALSE(colourNear(sun.x / 2, sun.y / 2, 0x164BB2));
}

TEST_F(Wheels, PredictionWheelShowsTransitsAgainstNatalPoints) {
    build();
    castLisbon();
    auto* w = open<TMyPredictGorWindow>("WPRED");
    ASSERT_TRUE(w && w->menu);
    w->Calculate(0); // the rotation of the chart
    for (std::size_t p = 0; p < 10; ++p)
        w->natal[p] = atAngle(static_cast<int>(36 * p), w->rotation);
    for (std::size_t t = 0; t < 9; ++t)
        w->transit[t] = atAngle(static_cast<int>(36 * t + 18), w->rotation);
    // Transit Sun trine natal Sun, transit Mars square the Ascendant, transit
    // Saturn opposite the Midheaven, the transit Moon sextile natal Venus.
    const std::int16_t kind[] = {4, 3, 6, 2}, transit[] = {0, 4, 6, 1}, natal[] = {0, 10, 11, 3};
    w->aspectKind = kind;
    w->aspectTransit = transit;
    w->aspectNatal = natal;
    w->Calculate(4);

    ASSERT_EQ(w->innerTicks.size(), 19u);
    EXPECT_EQ(symbol(w->menu, "BPT02"), nullptr); // the Moon is not shown
    EXPECT_TRUE(w->innerTicks[11].empty());
    for (std::size_t t : {0u, 2u, 8u}) {
        const TMyButton* b = symbol(w->menu, TransitGlyphNames[t]);
        ASSERT_TRUE(b) << t;
        EXPECT_EQ(rgb(w->innerTicks[10 + t]), 0xCEDEE7u);
    }
    EXPECT_TRUE(symbol(w->menu, "BPL10"));
    EXPECT_EQ(rgb(w->innerTicks[9]), 0xFFFFAFu);
    ASSERT_EQ(w->aspectLines.size(), 4u);
    EXPECT_EQ(start(w->aspectLines[0]), start(w->innerTicks[0]));
    EXPECT_EQ(TPoint(w->aspectLines[0].x2, w->aspectLines[0].y2), start(w->innerTicks[10]));
    // The Ascendant and Midheaven points are the inner ends of cusps 1 and 10.
    EXPECT_EQ(start(w->aspectLines[1]), TPoint(w->cuspLines[0].x2, w->cuspLines[0].y2));
    EXPECT_EQ(TPoint(w->aspectLines[1].x2, w->aspectLines[1].y2), start(w->innerTicks[14]));
    EXPECT_EQ(start(w->aspectLines[2]), TPoint(w->cuspLines[9].x2, w->cuspLines[9].y2));
    EXPECT_TRUE(w->aspectLines[3].empty()); // no Moon tick to end on
    EXPECT_EQ(w->GetMyAspectForPlanets(6, 11), 6);
    EXPECT_EQ(w->GetMyAspectForPlanets(6, 10), 0);

    // What the page gave survives the calculation; clearDrawLine forgets it.
    EXPECT_EQ(w->natal[3].sign, atAngle(108, w->rotation).sign);
    w->clearDrawLine();
    EXPECT_TRUE(w->aspectLines.empty());
    EXPECT_EQ(w->aspectTransit, nullptr);
    EXPECT_EQ(w->natal[3].sign, 0);
    EXPECT_EQ(w->GetMyAspectForPlanets(6, 11), 0);
}

TEST_F(Wheels, CompatibilityWheelShowsBothPersonsPlanets) {
    build();
    castLisbon();
    auto* w = open<TMyCompatGorWindow>("WCOMP");
    ASSERT_TRUE(w && w->menu);
    w->Calculate(0); // the rotation of the chart
    for (std::size_t p = 0; p < 10; ++p) {
        w->first[p] = atAngle(static_cast<int>(36 * p), w->rotation);
        w->second[p] = atAngle(static_cast<int>(36 * p + 18), w->rotation);
    }
    w->second[7].sign = 0; // not cast: left out
    const std::int16_t kind[] = {5, 1}, first[] = {2, 0}, second[] = {3, 7};
    w->aspectKind = kind;
    w->aspectFirst = first;
    w->aspectSecond = second;
    w->Calculate(2);
    ASSERT_EQ(w->innerTicks.size(), 20u);
    EXPECT_EQ(symbolCount(w->menu), 12 + 4 + 19 + 12);
    EXPECT_TRUE(symbol(w->menu, "BPP01"));
    EXPECT_EQ(symbol(w->menu, "BPP08"), nullptr);
    EXPECT_EQ(rgb(w->innerTicks[13]), 0xCEDEE7u);
    EXPECT_EQ(start(w->aspectLines[0]), start(w->innerTicks[2]));
    EXPECT_EQ(TPoint(w->aspectLines[0].x2, w->aspectLines[0].y2), start(w->innerTicks[13]));
    EXPECT_EQ(rgb(w->aspectLines[0]), 0x6CA270u);
    EXPECT_TRUE(w->aspectLines[1].empty());
    EXPECT_EQ(w->GetMyAspectForPlanets(2, 3), 5);
    EXPECT_EQ(w->GetMyAspectForPlanets(3, 2), 0);
}

TEST_F(Wheels, WithoutAGlyphMenuOnlyTheCuspLinesAreDrawn) {
    build();
    castLisbon();
    // Painted before any calculation: the background only.
    auto* bare = open<TMyPersGorWindow>("WBARE");
    auto* wrong = open<TMyPersGorWindow>("WWRONG"); // its menu name is a button's
    ASSERT_TRUE(bare && wrong);
    EXPECT_EQ(bare->menu, nullptr);
    EXPECT_EQ(wrong->menu, nullptr);
    EXPECT_TRUE(bare->cuspLines.empty());
    EXPECT_TRUE(colourNear(226, 226, 0));

    const std::int16_t kind[] = {3}, first[] = {0}, second[] = {4};
    bare->aspectKind = kind;
    bare->aspectFirst = first;
    bare->aspectSecond = second;
    bare->Calculate(1);
    EXPECT_EQ(bare->cuspLines.size(), 12u);
    EXPECT_TRUE(bare->innerTicks.empty());
    EXPECT_TRUE(bare->outerTicks.empty());
    EXPECT_TRUE(bare->aspectLines.empty());
    EXPECT_EQ(bare->aspectCount, 0);
    repaint(bare);
    const WheelLine& c5 = bare->cuspLines[4];
    EXPECT_TRUE(colourNear((c5.x1 + c5.x2) / 2, (c5.y1 + c5.y2) / 2, 0x7C6645));

    // Without an object base a calculation leaves everything out.
    programState().BASE.reset();
    bare->Calculate(1);
    EXPECT_TRUE(bare->cuspLines.empty());
    repaint(bare);
}

TEST_F(Wheels, AClickDismissesThePopUpHelp) {
    build();
    auto* w = open<TMyPersGorWindow>("WBARE");
    ASSERT_TRUE(w);
    page_->commands.clear();
    TPoint p(10, 10);
    w->EvLButtonDown(0, p);
    driver_->pumpUntilIdle();
    EXPECT_EQ(page_->commands, std::vector<unsigned>{24187});
}
