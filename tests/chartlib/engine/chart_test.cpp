// The entry points, the order of a cast and the read-back functions.
#include "chartlib/engine/chart.h"

#include "chartlib/engine/angles.h"
#include "chartlib/engine/chart_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace chart {
namespace {

// Covers the path from setting the input, through a cast, to reading positions back as sign,
// degree and minute. Some tests go through the free functions, which work on one shared engine;
// the others build their own ChartEngine and look into its state. calc and castChart both read
// what setInput stored. Times, zones, longitudes and latitudes are packed, with minutes in the two
// decimals, and longitude counts west as positive.
struct SignPos {
    short sign, degree, minute;
    bool operator==(const SignPos&) const = default;
};
// Lets a failed comparison print a readable position instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const SignPos& p) {
    return os << p.sign << " " << p.degree << "°" << p.minute << "'";
}

SignPos signPos(double lon) {
    SignPos p{};
    toSignDegMin(lon, &p.sign, &p.degree, &p.minute);
    return p;
}

// Rounding has to carry through minute, degree and sign. 29.995 is 29 degrees 59.7 minutes, which
// becomes 0 degrees of sign 2, and 359.995 wraps to sign 1. 12.9916 has 59.496 minutes and stays
// at 59, while 12.9917 has 59.502 and moves on to 13 degrees.
TEST(SignPosition, RoundsToTheNearestMinute) {
    struct Case {
        double lon;
        SignPos pos;
    } cases[] = {
        {29.995, {2, 0, 0}},    {359.995, {1, 0, 0}},   {359.99, {12, 29, 59}}, {0, {1, 0, 0}},
        {29.99, {1, 29, 59}},   {45.5, {2, 15, 30}},    {-0.5, {12, 29, 30}},   {360.0, {1, 0, 0}},
        {123.4567, {5, 3, 27}}, {12.9916, {1, 12, 59}}, {12.9917, {1, 13, 0}},
    };
    for (auto c : cases)
        EXPECT_EQ(signPos(c.lon), c.pos) << c.lon;
}

TEST(EntryPoints, ReadBackOutsideTheRangesGivesZero) {
    setChartInput(1981, 12, 31, 11.01, -8, 0, -35.3, 48.3);
    calcChart();
    for (short object : {0, 41, -1, 1000}) {
        // The nines show that the function writes its three outputs even for a bad index:
        // longitude 0, which reads as sign 1, 0 degrees, 0 minutes.
        SignPos p{9, 9, 9};
        getObjectSignPos(object, &p.sign, &p.degree, &p.minute);
        EXPECT_EQ(p, (SignPos{1, 0, 0})) << object;
        EXPECT_EQ(getObjectHouse(object), 0) << object;
    }
    for (short cusp : {0, 13, -5}) {
        SignPos p{9, 9, 9};
        getCuspSignPos(cusp, &p.sign, &p.degree, &p.minute);
        EXPECT_EQ(p, (SignPos{1, 0, 0})) << cusp;
    }
}

TEST(EntryPoints, ReadBackMatchesTheState) {
    setChartInput(1964, 2, 25, 18.35, 1, 0, -13.24, 52.31);
    calcChart();
    const ChartState& s = theChartEngine().state;
    for (short k = 1; k <= 40; ++k) {
        SignPos p{};
        getObjectSignPos(k, &p.sign, &p.degree, &p.minute);
        EXPECT_EQ(p, signPos(s.objectLon[k])) << k;
        EXPECT_EQ(getObjectHouse(k), s.objectHouse[k]) << k;
    }
    for (short c = 1; c <= 12; ++c) {
        SignPos p{};
        getCuspSignPos(c, &p.sign, &p.degree, &p.minute);
        EXPECT_EQ(p, signPos(s.cuspLon[c])) << c;
    }
    freeAspectGrid();
}

TEST(Cast, RestoresTheInputAndRepeatsExactly) {
    ChartEngine e;
    e.setInput(1977, 7, 7, 7.07, 2, 1, -21.3, 38.2);
    ChartInput before = e.input;
    EXPECT_EQ(before.zone, -2.0); // held west-positive
    e.calc();
    ChartInput after = e.input;
    // A cast works on converted input, so it must put the original back; otherwise the second calc
    // below would convert values that are already converted.
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
    ChartState first = e.state;
    e.calc();
    EXPECT_EQ(std::memcmp(&first, &e.state, sizeof first), 0);
}

TEST(Cast, ObjectsTakenFromAnglesAndCusps) {
    ChartEngine e;
    e.setInput(1990, 10, 3, 16.45, -3, 0, 46.38, -23.33);
    double t = e.castChart(1);
    const ChartState& s = e.state;
    EXPECT_EQ(t, s.centuries);
    EXPECT_EQ(s.objectLon[kAscendantObject], s.asc);
    EXPECT_EQ(s.objectLon[kMidheavenObject], s.mc);
    EXPECT_DOUBLE_EQ(s.objectLon[kDescendant], mod360(s.asc + 180));
    EXPECT_DOUBLE_EQ(s.objectLon[kNadir], mod360(s.mc + 180));
    EXPECT_DOUBLE_EQ(s.objectLon[kLilith], mod360(s.objectLon[kNode] + 180));
    // Cusps 1, 4, 7 and 10 are left out because the angles have objects of their own, checked
    // above.
    for (int i : {2, 3, 5, 6, 8, 9, 11, 12})
        EXPECT_EQ(s.objectLon[20 + i], s.cuspLon[i]) << i;
    EXPECT_DOUBLE_EQ(s.objectLon[kFortune], mod360(s.objectLon[kMoon] - s.objectLon[kSun] + s.asc));
    // The East Point is the Ascendant at the equator.
    ChartEngine eq;
    eq.setInput(1990, 10, 3, 16.45, -3, 0, 46.38, 0);
    eq.castChart(1);
    EXPECT_NEAR(eq.state.objectLon[kEastPoint], eq.state.asc, 1e-9);
    // The Vertex is the Ascendant of the co-latitude at the opposite sidereal time.
    for (double latitude : {51.3, -23.33}) {
        ChartEngine v;
        v.setInput(1990, 10, 3, 16.45, -3, 0, 46.38, latitude);
        v.castChart(1);
        double r = v.state.ramc + kPi, eps = v.state.obliquity;
        // The co-latitude is 90 degrees minus the unpacked latitude, negated in the south: 51.3
        // means 51.5 and gives 38.5, while -23.33 means -23.55 and gives -66.45.
        double colat = kHalfPi - degMinToDegrees(std::fabs(latitude)) / kDegPerRad;
        if (latitude < 0)
            colat = -colat;
        // This is the Ascendant formula with the turned sidereal time and the co-latitude put in.
        // Passing atan2 both parts keeps the quadrant, which a plain quotient would lose.
        double expected =
            mod360(std::atan2(std::cos(r), -std::sin(r) * std::cos(eps) - std::tan(colat) * std::sin(eps)) *
                   kDegPerRad);
        EXPECT_NEAR(v.state.objectLon[kVertex], expected, 1e-9) << latitude;
    }
}

// A zone of 24 stands for local mean time: the offset comes from the longitude, at 15 degrees to
// the hour. The comparisons use the returned centuries, where 1e-15 is about three microseconds.
TEST(Cast, LocalMeanTimeWithAZoneOf24Hours) {
    auto centuries = [](double zoneEast, double longitude) {
        ChartEngine e;
        e.setInput(1930, 5, 5, 10.00, zoneEast, 0, longitude, 45);
        return e.castChart(1);
    };
    // 15 degrees west: one hour is added to the clock time, whichever sign the 24 carries.
    double oneHourWest = centuries(-1, 15.0);
    EXPECT_DOUBLE_EQ(centuries(24, 15.0), oneHourWest);
    EXPECT_DOUBLE_EQ(centuries(-24, 15.0), oneHourWest);
    // 7 degrees 30 minutes east: half an hour is taken off.
    EXPECT_NEAR(centuries(24, -7.30), centuries(0.30, 0), 1e-15);
    // 23 hours 59 minutes is an ordinary zone.
    EXPECT_NE(centuries(23.59, 15.0), oneHourWest);
    // With an ordinary zone the longitude must have no influence on the time.
    EXPECT_DOUBLE_EQ(centuries(23.59, 15.0), centuries(23.59, 0));
}

TEST(Cast, LocalMeanTimeCastsRepeatIdentically) {
    ChartEngine e;
    // The offset is derived from the longitude during the cast. If it stayed in the input, the
    // second calc would start from a different zone.
    e.setInput(1930, 5, 5, 10.00, 24, 0, 12.34, 45);
    e.calc();
    ChartState first = e.state;
    e.calc();
    EXPECT_EQ(std::memcmp(&first, &e.state, sizeof first), 0);
}

TEST(Cast, LatitudeOfThePoleDoesNotFlipTheAscendant) {
    // Just short of the pole and at it, the Ascendant must agree closely.
    ChartEngine nearPole, pole;
    nearPole.setInput(1985, 1, 15, 12.0, 0, 0, 0, 89.59);
    pole.setInput(1985, 1, 15, 12.0, 0, 0, 0, 90.0);
    nearPole.castChart(1);
    pole.castChart(1);
    double d = std::fabs(nearPole.state.asc - pole.state.asc);
    // Taking the shorter way round keeps two Ascendants on either side of 0 Aries from looking far
    // apart. A flip would show as a gap near 180, far over the bound.
    EXPECT_LT(std::fmin(d, 360 - d), 5.0);
    for (int i = 1; i <= 12; ++i)
        EXPECT_TRUE(std::isfinite(pole.state.cuspLon[i]));
}

} // namespace
} // namespace chart
