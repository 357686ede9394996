#include "chartlib/screens/aspectsearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <span>
#include <string>
#include <vector>

void PrintTo(const AspectHit& h, std::ostream* os) {
    *os << "{" << h.aspect << ", " << h.first << ", " << h.second << "}";
}

namespace {

// A position from an ecliptic longitude in degrees and minutes.
SignPosition at(int degrees, int minutes) {
    return {static_cast<std::int16_t>(degrees / 30 + 1), static_cast<std::int16_t>(degrees % 30),
            static_cast<std::int16_t>(minutes)};
}

// The aspect the strict test finds for a separation, or -1.
int strictAspect(std::int16_t d) {
    int found = -1;
    for (int k = 0; k < AspectCount; ++k)
        if (aspectHolds(d, k)) {
            EXPECT_EQ(found, -1) << "two aspects hold at " << d;
            found = k;
        }
    return found;
}

TEST(AspectSearch, SeparationAndStrictTestOnPairs) {
    struct Case {
        SignPosition a, b;
        int separation;
        int aspect;
    };
    const Case cases[] = {
        {at(10, 50), at(70, 30), 59, 2},  // the larger position has fewer minutes: one degree less
        {at(70, 30), at(10, 50), 59, 2},  // either order
        {at(100, 10), at(10, 20), 89, 3}, // borrow below a square
        {at(5, 40), at(5, 10), 0, 0},     // same degree: minutes ignored
        {at(5, 10), at(5, 59), 0, 0},
        {at(350, 0), at(10, 0), 20, -1}, // folded: 340 becomes 20
        {at(0, 0), at(9, 59), 9, 0},     // below the conjunction's orb
        {at(0, 0), at(10, 0), 10, -1},   // at the orb: no aspect
        {at(0, 0), at(33, 59), 33, 1},   // semi-sextile, orb 4
        {at(0, 0), at(34, 0), 34, -1},
        {at(0, 0), at(26, 59), 26, -1},
        {at(0, 0), at(55, 0), 55, 2}, // sextile window 55..65
        {at(0, 0), at(65, 59), 65, 2},
        {at(0, 0), at(66, 0), 66, -1},
        {at(20, 0), at(200, 0), 180, 6},
        {at(0, 0), at(187, 0), 173, 6}, // folded into the opposition's window
        {at(0, 0), at(188, 0), 172, -1},
        {at(0, 0), at(180, 30), 180, 6},  // no borrow: 180, although the shorter arc is 179 30
        {at(350, 10), at(80, 20), 91, 3}, // 269 folded: 91, although the arc is 90 10
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << wholeDegrees(c.a) << "'" << c.a.minute << " / "
                                        << wholeDegrees(c.b) << "'" << c.b.minute);
        const std::int16_t d = aspectSeparation(c.a, c.b);
        EXPECT_EQ(d, c.separation);
        EXPECT_EQ(strictAspect(d), c.aspect);
    }
}

// The borrow comes before the fold: an arc of 9 48 across 0 Aries counts as
// 10 degrees (no conjunction), the same arc elsewhere as 9.
TEST(AspectSearch, BorrowComesBeforeTheFoldAcrossZeroAries) {
    EXPECT_EQ(aspectSeparation(at(359, 0), at(8, 48)), 10);
    EXPECT_EQ(aspectSeparation(at(8, 48), at(359, 0)), 10);
    EXPECT_EQ(aspectSeparation(at(100, 0), at(109, 48)), 9);
    EXPECT_EQ(aspectSeparation(at(330, 30), at(0, 0)), 30);
    EXPECT_EQ(aspectSeparation(at(10, 0), at(260, 30)), 110);
}

TEST(AspectSearch, OutOfRangeInputStaysInRange) {
    const SignPosition odd[] = {{0, 0, 0}, {13, 29, 59}, {-5, 40, 70}, {32767, 32767, 32767}};
    for (const SignPosition& a : odd)
        for (const SignPosition& b : odd) {
            const std::int16_t d = aspectSeparation(a, b);
            EXPECT_GE(d, 0);
            EXPECT_LE(d, 180);
        }
    EXPECT_FALSE(aspectHolds(0, -1));
    EXPECT_FALSE(aspectHolds(0, AspectCount));
}

// Each whole-degree separation matches at most one aspect; the windows are
// 0..9, 27..33, 42..48, 55..65, 85..95, 115..125, 132..138, 147..153, 173..180.
TEST(AspectSearch, AspectWindowsOverTheHalfCircle) {
    struct Window {
        int from, to, aspect;
    };
    const Window windows[] = {{0, 9, 0},     {27, 33, 1},   {42, 48, 7},   {55, 65, 2},  {85, 95, 3},
                              {115, 125, 4}, {132, 138, 8}, {147, 153, 5}, {173, 180, 6}};
    for (int d = 0; d <= 180; ++d) {
        int expected = -1;
        for (const Window& w : windows)
            if (d >= w.from && d <= w.to)
                expected = w.aspect;
        EXPECT_EQ(strictAspect(static_cast<std::int16_t>(d)), expected) << "separation " << d;
    }
}

TEST(AspectSearch, TransitTestIncludesItsOrb) {
    enum { Sun = 0, Jupiter = 5, Saturn = 6, Pluto = 9 };
    struct Case {
        int separation, aspect, planet;
        bool holds;
    };
    const Case cases[] = {
        {60, 2, Sun, true},     {59, 2, Sun, false},    {61, 2, Sun, false}, // orb 0: exact degree
        {59, 2, Jupiter, true}, {61, 2, Jupiter, true}, {58, 2, Jupiter, false}, {88, 3, Saturn, true},
        {92, 3, Saturn, true},  {87, 3, Saturn, false}, {178, 6, Pluto, true},   {0, 0, Sun, true},
        {1, 0, Sun, false},     {60, 9, Sun, false},    {60, -1, Sun, false},    {60, 2, 10, false},
        {60, 2, -1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(transitAspectHolds(static_cast<std::int16_t>(c.separation), c.aspect, c.planet), c.holds)
            << c.separation << " aspect " << c.aspect << " planet " << c.planet;
}

// Planets of the one-chart fixture (Sun..Pluto), with the arcs that make aspects.
const std::array<SignPosition, PlanetCount> kPlanets = {at(303, 53), at(75, 9),   at(226, 17), at(147, 35),
                                                        at(97, 59),  at(292, 26), at(276, 59), at(62, 49),
                                                        at(252, 24), at(133, 21)};

TEST(AspectSearch, PlanetsOfOneChartInLoopOrder) {
    const std::vector<AspectHit> expected = {
        {8, 0, 1}, // 228 folded: 132 (the arc is 131 16)
        {4, 0, 7}, // 241 folded: 119 (the arc is 118 56), trine
        {5, 1, 2}, // 151 08, quincunx
        {6, 1, 8}, // 177 15
        {2, 1, 9}, // 58 12
        {3, 2, 9}, // 92 56
        {6, 4, 6}, // 179 00
        {4, 8, 9}, // 119 03
    };
    EXPECT_EQ(findPlanetAspects(kPlanets), expected);
}

TEST(AspectSearch, AnglePointsAgainstPlanets) {
    const std::array<SignPosition, 3> angles = {at(21, 0), at(147, 0), at(353, 0)};
    const std::vector<AspectHit> expected = {
        {3, 0, 5}, // Ascendant square Jupiter: 88 34
        {0, 1, 3}, // Midheaven in Venus's degree
        {2, 2, 5}, // node sextile Jupiter: 60 34
    };
    EXPECT_EQ(findAngleAspects(angles, kPlanets), expected);
}

TEST(AspectSearch, TwoChartsTakeEveryOrderedPair) {
    std::array<SignPosition, PlanetCount> partner = kPlanets;
    partner[0] = at(10, 20); // Sun
    partner[1] = at(303, 0); // Moon: the first Sun's degree
    const std::vector<AspectHit> hits = findChartAspects(kPlanets, partner);
    const std::vector<AspectHit> swapped = findChartAspects(partner, kPlanets);

    // The same planet on both sides is a conjunction; the Moons take part.
    for (std::int16_t p = 2; p < PlanetCount; ++p)
        EXPECT_NE(std::find(hits.begin(), hits.end(), AspectHit{0, p, p}), hits.end()) << p;
    EXPECT_NE(std::find(hits.begin(), hits.end(), AspectHit{0, 0, 1}), hits.end());

    ASSERT_EQ(hits.size(), swapped.size());
    for (const AspectHit& h : hits)
        EXPECT_NE(std::find(swapped.begin(), swapped.end(), AspectHit{h.aspect, h.second, h.first}),
                  swapped.end());
    for (std::size_t n = 1; n < hits.size(); ++n)
        EXPECT_TRUE(hits[n - 1].first < hits[n].first ||
                    (hits[n - 1].first == hits[n].first && hits[n - 1].second < hits[n].second));
}

TEST(AspectSearch, TransitsSkipTheMoonAndTryFiveAspects) {
    std::array<SignPosition, TransitPlanetCount> transits;
    transits.fill(at(0, 0));
    transits[0] = at(10, 50);  // Sun: 59 from the natal Sun, short of an exact sextile
    transits[1] = at(70, 30);  // Moon on the natal Sun
    transits[5] = at(10, 50);  // Jupiter, orb 1: the sextile holds
    transits[6] = at(100, 30); // Saturn: 30 from the natal Sun, no semi-sextile tried
    std::array<SignPosition, 12> natal;
    natal.fill(at(200, 0)); // far from every transit but the ones below
    natal[0] = at(70, 30);  // Sun
    natal[10] = at(2, 0);   // Ascendant: 2 from the transits parked at 0 00

    // The transits parked at 0 00 are Mercury, Venus, Mars, Uranus, Neptune.
    const std::vector<AspectHit> all = findTransitAspects(transits, natal);
    const std::vector<AspectHit> expected = {
        {2, 5, 0},  // Jupiter sextile natal Sun
        {0, 7, 10}, // Uranus (orb 2) on the Ascendant at 2 degrees
        {0, 8, 10}, // Neptune (orb 2)
    };
    EXPECT_EQ(all, expected);

    // Natal planets only: the Ascendant entries go.
    const std::vector<AspectHit> planetsOnly =
        findTransitAspects(transits, std::span<const SignPosition>(natal).first(PlanetCount));
    EXPECT_EQ(planetsOnly, std::vector<AspectHit>{expected[0]});
}

TEST(TopicKeys, TwoDigitFieldsWithZeros) {
    struct Case {
        std::string key, expected;
    };
    const Case cases[] = {
        {personSignKey(0, 5), "HGP01S05"},
        {personSignKey(9, 12), "HGP10S12"},
        {personHouseKey(9, 12), "HGP10H12"},
        {personHouseKey(1, 1), "HGP02H01"},
        {personAspectKey(0, 4, 2), "HPP01A05P03"},
        {transitAspectKey(5, 4, 0), "HAP06A05P01"},
        {transitAspectKey(8, 6, 11), "HAP09A07P12"},
        {sunSignsKey(7, 3), "HCS03S07"},
        {sunSignsKey(3, 7), "HCS03S07"},
        {sunSignsKey(5, 5), "HCS05S05"},
        {compatAspectKey(3, 3, 4), "HCP04A04P05"},
        {personAspectKey(99, 99, 99), "HPP100A100P100"}, // wider fields are kept whole
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.key, c.expected);
}

} // namespace
