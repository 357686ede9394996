// Sun, planets, Moon and node.
#include "chartlib/engine/angles.h"
#include "chartlib/engine/chart_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace chart {
namespace {

// Checks the Moon and node series, the turning of an orbit into the ecliptic, and the positions,
// latitudes and speeds left in the state by a cast. The Moon tests set the centuries by hand and
// call computeMoonAndNode directly, which needs no input. The planet tests go through the helper
// cast, with zone 0, and read the object arrays. They check physical limits, fixed values and
// exact repetition, not reference positions.
TEST(Moon, MeanLongitudeAndNodeAtTheEpoch) {
    ChartEngine e;
    e.state.centuries = 0.0;
    double moonLon, moonLat, nodeLon, nodeLat;
    e.computeMoonAndNode(&moonLon, &moonLat, &nodeLon, &nodeLat);
    // Mean node 933060 arc-seconds; the Moon within its largest terms of 973563 (270.434 degrees).
    EXPECT_DOUBLE_EQ(nodeLon, 933060.0 / 3600);
    EXPECT_EQ(nodeLat, 0.0);
    // The tolerance adds five amplitudes in arc-seconds, 31033.9 in total, or about 8.6 degrees.
    EXPECT_NEAR(moonLon, 973563.0 / 3600,
                22639.6 / 3600 + 4586.4 / 3600 + 2369.9 / 3600 + 769.0 / 3600 + 669.0 / 3600);
    EXPECT_LE(std::fabs(moonLat), 5.4);
}

TEST(Moon, LatitudeKeepsTheSignOfItsSeries) {
    ChartEngine e;
    int north = 0, south = 0;
    // 28 daily steps cover a little more than one passage from node to node, so the Moon spends
    // about half of them on either side. A latitude that lost its sign would leave the south count
    // at 0.
    for (int day = 0; day < 28; ++day) {
        e.state.centuries = 0.9 + day / 36525.0;
        double moonLon, moonLat, nodeLon, nodeLat;
        e.computeMoonAndNode(&moonLon, &moonLat, &nodeLon, &nodeLat);
        EXPECT_LE(std::fabs(moonLat), 5.4);
        (moonLat > 0 ? north : south)++;
    }
    // One month crosses the node twice.
    EXPECT_GT(north, 5);
    EXPECT_GT(south, 5);
}

TEST(Orbit, OrientOrbitTurnsThePlaneOntoTheEcliptic) {
    // A unit vector at the node direction of an inclined orbit lies in the ecliptic.
    double x = 1.0, y = 0.0, z = 0.0;
    // The angles are in radians: the node at 1.0 and the inclination 0.2. The vector is turned in
    // place, which is why it is set afresh before the second call.
    orientOrbit(0.0, 1.0, 0.2, &x, &y, &z);
    EXPECT_NEAR(std::atan2(y, x), 1.0, 1e-8);
    EXPECT_NEAR(z, 0.0, 1e-8);
    // Ninety degrees past the node it rises by the inclination.
    x = 0.0, y = 1.0, z = 0.0;
    orientOrbit(0.0, 1.0, 0.2, &x, &y, &z);
    EXPECT_NEAR(std::asin(z), 0.2, 1e-8);
    // A rotation must not change the length.
    EXPECT_NEAR(std::sqrt(x * x + y * y + z * z), 1.0, 1e-12);
}

ChartEngine cast(short year, short month, short day, double time, double lon, double lat) {
    ChartEngine e;
    e.setInput(year, month, day, time, 0, 0, lon, lat);
    e.castChart(1);
    return e;
}

TEST(Planets, LatitudesInRangeAndTheSunOnTheEcliptic) {
    for (short year = 1900; year <= 2000; year += 7) {
        ChartEngine e = cast(year, 3, 21, 6.3, 0, 40);
        // Exactly zero, because the Sun's latitude must not carry a rounding remainder.
        EXPECT_EQ(e.state.objectLat[kSun], 0.0) << year;
        for (int k = 1; k <= 40; ++k) {
            EXPECT_TRUE(std::isfinite(e.state.objectLon[k])) << year << " " << k;
            EXPECT_GE(e.state.objectLat[k], -90.0) << year << " " << k;
            EXPECT_LE(e.state.objectLat[k], 90.0) << year << " " << k;
            EXPECT_GE(e.state.objectLon[k], 0.0);
            EXPECT_LT(e.state.objectLon[k], 360.0);
        }
        // Pluto's orbit is the steepest; the computed planets lie near the ecliptic.
        for (int k = 3; k <= 9; ++k)
            EXPECT_LT(std::fabs(e.state.objectLat[k]), 9.0) << year << " " << k;
        EXPECT_LT(std::fabs(e.state.objectLat[10]), 18.0);
    }
}

TEST(Planets, UncomputedObjectsStayAtZero) {
    ChartEngine e = cast(1987, 8, 17, 14.2, 43.1, -22.54);
    EXPECT_EQ(e.state.objectLon[kEarth], 0.0);
    for (int k = 33; k <= 40; ++k) {
        EXPECT_EQ(e.state.objectLon[k], 0.0) << k;
        EXPECT_EQ(e.state.objectLat[k], 0.0) << k;
    }
}

TEST(Planets, InnerPlanetsStayNearTheSun) {
    for (short year = 1901; year <= 1999; year += 3) {
        ChartEngine e = cast(year, 11, 2, 20.0, 0, 0);
        auto elongation = [&](int k) {
            double d = std::fabs(e.state.objectLon[k] - e.state.objectLon[kSun]);
            // Folds the difference to the shorter arc: 350 against 10 is 20, not 340.
            return d > 180 ? 360 - d : d;
        };
        // The limits lie just above the greatest elongations of Mercury and Venus, about 28 and 47
        // degrees, so a mistake in moving from the Sun's centre to the Earth's would soon break
        // them.
        EXPECT_LT(elongation(3), 28.5) << year;
        EXPECT_LT(elongation(4), 47.9) << year;
    }
}

TEST(Planets, FixedDailyMotions) {
    ChartEngine e = cast(1955, 2, 2, 1.0, 0, 10);
    // Speeds are in radians a day. The Moon's is 12.5 degrees, the node's -0.053 degrees because
    // it runs backwards, and the points from kFortune to 32 make one full turn a day.
    EXPECT_EQ(e.state.objectSpeed[kMoon], 0.2181661564992912);
    EXPECT_EQ(e.state.objectSpeed[kNode], -0.0009250245035569946);
    EXPECT_EQ(e.state.objectSpeed[kLilith], -0.0009250245035569946);
    for (int k = kFortune; k <= 32; ++k)
        EXPECT_EQ(e.state.objectSpeed[k], kTwoPi) << k;
    // The Sun keeps the Earth's heliocentric rate, about one degree a day.
    EXPECT_NEAR(e.state.objectSpeed[kSun] * kDegPerRad, 1.0, 0.05);
    for (int k = 33; k <= 40; ++k)
        EXPECT_EQ(e.state.objectSpeed[k], 1.0);
}

TEST(Planets, RepeatedCastsAreBitIdentical) {
    ChartEngine e = cast(1966, 4, 30, 23.59, 122.25, 37.47);
    ChartState first = e.state;
    // An unrelated cast in between must leave no trace.
    e.setInput(1913, 1, 9, 4.0, 5, 1, -77, -33);
    e.castChart(1);
    e.setInput(1966, 4, 30, 23.59, 0, 0, 122.25, 37.47);
    e.castChart(1);
    // Comparing bytes rather than using a tolerance also catches leftovers that shift a result by
    // no more than its last bit.
    EXPECT_EQ(std::memcmp(first.objectLon, e.state.objectLon, sizeof first.objectLon), 0);
    EXPECT_EQ(std::memcmp(first.objectLat, e.state.objectLat, sizeof first.objectLat), 0);
    EXPECT_EQ(std::memcmp(first.cuspLon, e.state.cuspLon, sizeof first.cuspLon), 0);
    EXPECT_EQ(std::memcmp(first.rectX, e.state.rectX, sizeof first.rectX), 0);
}

} // namespace
} // namespace chart
