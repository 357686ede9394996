// House cusps and house placement.
#include "chartlib/engine/angles.h"
#include "chartlib/engine/chart_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace chart {
namespace {

// Checks the twelve cusps and the search that puts a longitude into a house. Cusps come from a
// full cast, from values written straight into the state, or from computeHouses called by hand
// after the steps it depends on. Cusps are numbered from 1, and a gap between neighbours is
// measured forward, so that the step from cusp 12 to cusp 1 and the crossing of 0 Aries need no
// special case.
ChartEngine castAt(double latitude, double longitude = 0.0, double time = 12.0) {
    ChartEngine e;
    e.setInput(1975, 6, 15, time, 0, 0, longitude, latitude);
    e.castChart(1);
    return e;
}

// Angular gap from a to b, going forward in longitude.
double forward(double a, double b) {
    // From 350 to 10 this gives 20, not -340.
    return mod360(b - a);
}

// Latitudes are packed, so the switch lies between 66 degrees 33 minutes and 66 degrees 34
// minutes, on both sides of the equator. Beyond it cusp 10 is no longer the Midheaven, but the
// Midheaven object still has to follow the real angle.
TEST(Houses, PlacidusBelowThePolarCircleEqualBeyond) {
    struct Case {
        double latitude;
        bool equal;
    } cases[] = {{66.33, false}, {-66.33, false}, {66.34, true}, {-66.34, true}, {89.59, true}};
    for (auto c : cases) {
        ChartEngine e = castAt(c.latitude, 20.0, 3.0);
        const double* cusp = e.state.cuspLon;
        EXPECT_DOUBLE_EQ(cusp[1], e.state.asc) << c.latitude;
        EXPECT_DOUBLE_EQ(e.state.objectLon[kMidheavenObject], e.state.mc) << c.latitude;
        bool equalSpacing = true;
        for (int i = 1; i <= 12; ++i)
            equalSpacing &= std::fabs(forward(cusp[i], cusp[i % 12 + 1]) - 30.0) < 1e-9;
        EXPECT_EQ(equalSpacing, c.equal) << c.latitude;
        if (c.equal) {
            EXPECT_GT(std::fabs(cusp[10] - e.state.mc), 0.01) << c.latitude;
        } else {
            EXPECT_NEAR(cusp[10], e.state.mc, 1e-9) << c.latitude;
        }
    }
}

TEST(Houses, PlacidusCuspsRunInOrderAndOpposite) {
    // Latitude 0 uses the tangent guard; the rest span both hemispheres.
    for (double latitude : {0.0, 0.01, -0.01, 33.52, -33.52, 51.3, 60.0, -60.0, 66.33}) {
        for (double time : {0.0, 5.17, 11.41, 18.05}) {
            ChartEngine e = castAt(latitude, -8.0, time);
            const double* cusp = e.state.cuspLon;
            double total = 0;
            for (int i = 1; i <= 12; ++i) {
                ASSERT_TRUE(std::isfinite(cusp[i]));
                double gap = forward(cusp[i], cusp[i % 12 + 1]);
                EXPECT_GT(gap, 0.0) << latitude << " " << time << " cusp " << i;
                total += gap;
                if (i <= 6) {
                    EXPECT_NEAR(forward(cusp[i], cusp[i + 6]), 180.0, 1e-9);
                }
            }
            // Forward gaps are positive even when cusps are out of order, so the sum is what
            // proves the order: a sequence that doubles back adds up to 720 or more.
            EXPECT_NEAR(total, 360.0, 1e-9) << latitude << " " << time;
        }
    }
}

// The result stays within 1 to 12, with 0 meaning the twelfth: -1 goes to 11, and 25 loses two
// full turns to reach 1.
TEST(Houses, HouseWrap) {
    struct Case {
        short in, out;
    } cases[] = {{13, 1}, {12, 12}, {0, 12}, {-1, 11}, {25, 1}, {1, 1}};
    for (auto c : cases)
        EXPECT_EQ(houseWrap(c.in), c.out) << c.in;
}

struct Placement {
    ChartEngine e;
    // Fills the state without a cast, starting at index 1. The list must give twelve values,
    // because the search works on the whole circle.
    explicit Placement(std::initializer_list<double> cusps) {
        int i = 1;
        for (double c : cusps)
            e.state.cuspLon[i++] = c;
    }
};

// The search accepts a longitude slightly short of a cusp as already in the next house. The limit
// lies between half an arc-second and one arc-second.
TEST(Houses, PlacementOnAndAroundCusps) {
    Placement p({10, 40, 70, 100, 130, 160, 190, 220, 250, 280, 310, 350});
    struct Case {
        double lon;
        short house;
    } cases[] = {
        {10, 1},              // exactly on a cusp: the house that begins there
        {40 - 0.5 / 3600, 2}, // half an arc-second before the cusp
        {40 - 1.0 / 3600, 1}, // one arc-second before stays in the house before
        {355, 12},            // the house spanning 0 Aries
        {5, 12},
        {349.99, 11},
        {200, 7},
    };
    for (auto c : cases)
        EXPECT_EQ(p.e.houseOfLongitude(c.lon), c.house) << c.lon;

    // A first house that spans 0 Aries.
    Placement q({350, 20, 50, 80, 110, 140, 170, 200, 230, 260, 290, 320});
    EXPECT_EQ(q.e.houseOfLongitude(355), 1);
    EXPECT_EQ(q.e.houseOfLongitude(5), 1);
    EXPECT_EQ(q.e.houseOfLongitude(330), 12);
}

TEST(Houses, NoMatchingHouseFallsToTheTwelfth) {
    // Equal cusps match neither test; a state that was never cast has all cusps 0.
    Placement same({50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50});
    ChartEngine uncast;
    for (double lon : {0.0, 50.0, 120.0, 359.9}) {
        EXPECT_EQ(same.e.houseOfLongitude(lon), 12) << lon;
        EXPECT_EQ(uncast.houseOfLongitude(lon), 12) << lon;
    }
}

TEST(Houses, EveryObjectGetsAHouse) {
    ChartEngine e = castAt(48.51, -2.2, 9.3);
    for (short i = 1; i <= 40; ++i) {
        EXPECT_GE(e.state.objectHouse[i], 1) << i;
        EXPECT_LE(e.state.objectHouse[i], 12) << i;
        EXPECT_EQ(e.state.objectHouse[i], e.houseOfLongitude(e.state.objectLon[i]));
    }
    EXPECT_EQ(e.state.objectHouse[kAscendantObject], 1);
    // Cusp 10 and the Midheaven may differ by a rounding error. The tolerance before a cusp, far
    // larger than that, keeps the Midheaven from dropping into the ninth house.
    EXPECT_EQ(e.state.objectHouse[kMidheavenObject], 10);
}

// The other systems are never chosen by the program, but stay selectable.
TEST(Houses, OtherSystemsGiveTwelveCusps) {
    // The house functions run inside a cast, on the converted input.
    ChartEngine e;
    e.setInput(1975, 6, 15, 7.0, 0, 0, 10.0, 45.0);
    // The order matters: time first, then sidereal time, then the two angles. Those are returned
    // rather than stored, so they must be put into the state before computeHouses uses them.
    e.prepareTime(1);
    double vertex;
    e.computeSiderealTime(&vertex);
    e.state.mc = e.computeMidheaven();
    e.state.asc = e.computeAscendant();
    for (short system = 1; system <= 12; ++system) {
        e.computeHouses(system);
        for (int i = 1; i <= 12; ++i) {
            EXPECT_TRUE(e.state.cuspLon[i] >= 0 && e.state.cuspLon[i] < 360) << system << " " << i;
        }
        for (int i = 1; i <= 6; ++i)
            EXPECT_NEAR(forward(e.state.cuspLon[i], e.state.cuspLon[i + 6]), 180.0, 1e-6)
                << system << " " << i;
    }
    // The loop left only the last system's cusps in the state, so a system has to be computed
    // again before its own checks. System 12 starts at 0 Aries, which puts cusp 4 at 3 times 30,
    // or 90.
    e.computeHouses(12);
    EXPECT_EQ(e.state.cuspLon[4], 90.0);
    e.computeHouses(11);
    // System 11 begins at the start of the Ascendant's sign: an Ascendant of 195 would give a
    // first cusp of 180.
    EXPECT_EQ(std::fmod(e.state.cuspLon[1], 30.0), 0.0);
    EXPECT_LE(forward(e.state.cuspLon[1], e.state.asc), 30.0);
    for (short system : {1, 3, 5, 6, 8}) {
        e.computeHouses(system);
        EXPECT_NEAR(e.state.cuspLon[1], e.state.asc, 1e-5) << system;
    }
    for (short system : {4, 5, 6}) {
        e.computeHouses(system);
        EXPECT_NEAR(e.state.cuspLon[10], e.state.mc, 1e-6) << system;
    }
    e.computeHouses(9);
    EXPECT_NEAR(e.state.cuspLon[10], e.state.mc, 1e-9);
}

} // namespace
} // namespace chart

namespace chart {
namespace {

// The systems made from the two angles alone, on an Ascendant and Midheaven
// 120 degrees apart, where trisection and equal spacing part ways.
TEST(Houses, SystemsFromTheAnglesAlone) {
    ChartEngine e;
    e.input.latitude = 0.8; // radians, as within a cast
    e.state.asc = 130.0;
    e.state.mc = 10.0;
    struct Case {
        short system;
        const char* name;
        double cusps[12];
    } cases[] = {
        {6, "Porphyry", {130, 150, 170, 190, 230, 270, 310, 330, 350, 10, 50, 90}},
        {9, "Equal (MC)", {100, 130, 160, 190, 220, 250, 280, 310, 340, 10, 40, 70}},
        {10, "Neo-Porphyry", {130, 152.5, 167.5, 190, 227.5, 272.5, 310, 332.5, 347.5, 10, 47.5, 92.5}},
        {11, "Whole", {120, 150, 180, 210, 240, 270, 300, 330, 0, 30, 60, 90}},
        {12, "Null", {0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330}},
        {2, "Equal", {130, 160, 190, 220, 250, 280, 310, 340, 10, 40, 70, 100}},
    };
    for (const auto& c : cases) {
        e.computeHouses(c.system);
        for (int i = 1; i <= 12; ++i)
            EXPECT_NEAR(e.state.cuspLon[i], c.cusps[i - 1], 1e-9) << c.name << " cusp " << i;
    }
}

// An engine with the converted input and the frame of a cast, as the house
// functions see them inside one (a finished cast has put the input back).
void frame(ChartEngine& e, double latitude) {
    e.setInput(1975, 6, 15, 7.0, 0, 0, 10.0, latitude);
    e.prepareTime(1);
    double vertex;
    e.computeSiderealTime(&vertex);
    e.state.mc = e.computeMidheaven();
    e.state.asc = e.computeAscendant();
}

double difference(double a, double b) {
    return mod360(a - b + 180.0) - 180.0;
}

// Meridian cusps lie 30 degrees apart in right ascension from the Midheaven,
// Morinus cusps in the ecliptic longitude of points 30 degrees apart on the
// equator; Koch, Campanus, Regiomontanus and Topocentric keep the four angles
// as cusps 1, 4, 7, 10.
TEST(Houses, EquatorialSystemsKeepTheirDivisions) {
    for (double latitude : {40.0, -33.52, 0.0}) {
        ChartEngine e;
        frame(e, latitude);
        const double eps = e.state.obliquity, ramc = e.state.ramc * kDegPerRad;
        e.computeHouses(4);
        for (int i = 1; i <= 12; ++i) {
            double lon = e.state.cuspLon[i] / kDegPerRad;
            double ra = mod360(std::atan2(std::sin(lon) * std::cos(eps), std::cos(lon)) * kDegPerRad);
            EXPECT_NEAR(difference(ra, ramc + 30.0 * i + 60.0), 0.0, 1e-9)
                << "Meridian " << latitude << " cusp " << i;
        }
        e.computeHouses(7);
        for (int i = 1; i <= 12; ++i) {
            double d = (ramc + 30.0 * i + 60.0) / kDegPerRad;
            double lon = mod360(std::atan2(std::sin(d) * std::cos(eps), std::cos(d)) * kDegPerRad);
            EXPECT_NEAR(difference(e.state.cuspLon[i], lon), 0.0, 1e-9)
                << "Morinus " << latitude << " cusp " << i;
        }
        for (short system : {1, 3, 5, 8}) {
            e.computeHouses(system);
            EXPECT_NEAR(e.state.cuspLon[1], e.state.asc, 1e-5) << system << " " << latitude;
            EXPECT_NEAR(e.state.cuspLon[10], e.state.mc, 1e-5) << system << " " << latitude;
            EXPECT_NEAR(forward(e.state.cuspLon[4], e.state.cuspLon[10]), 180.0, 1e-9);
        }
    }
}

// Beyond the polar circle Koch gives way to Equal houses as Placidus does; the
// systems from 2 on are kept.
TEST(Houses, PolarFallbackTakesPlacidusAndKochOnly) {
    ChartEngine e;
    frame(e, 70.0);
    e.computeHouses(2);
    double equal[13];
    std::copy(e.state.cuspLon, e.state.cuspLon + 13, equal);
    for (short system : {0, 1}) {
        e.computeHouses(system);
        for (int i = 1; i <= 12; ++i)
            EXPECT_EQ(e.state.cuspLon[i], equal[i]) << system << " cusp " << i;
    }
    e.computeHouses(5);
    EXPECT_NEAR(e.state.cuspLon[10], e.state.mc, 1e-5);
    EXPECT_NE(e.state.cuspLon[10], equal[10]);
}

} // namespace
} // namespace chart
