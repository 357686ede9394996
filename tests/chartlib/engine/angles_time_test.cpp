// Angle helpers, day numbers and the time conversion of a cast.
#include "chartlib/engine/angles.h"
#include "chartlib/engine/chart_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace chart {
namespace {

TEST(Angles, Mod360ReducesIntoRange) {
    struct Case {
        // -720.25 needs more than one turn added. -1e-300 plus 360 rounds to 360 itself, which
        // must still come out as 0.
        double in, out;
    } cases[] = {{720, 0}, {-0.5, 359.5},  {-720.25, 359.75}, {360, 0},
                 {0, 0},   {359.5, 359.5}, {725, 5},          {-1e-300, 0}};
    for (auto c : cases) {
        double r = mod360(c.in);
        EXPECT_DOUBLE_EQ(r, c.out) << c.in;
        // Checked apart from the value because EXPECT_DOUBLE_EQ tolerates a few rounding steps and
        // would accept a result of 360 where just under it is due.
        EXPECT_TRUE(r >= 0 && r < 360) << c.in;
    }
}

TEST(Angles, Mod2piReducesIntoRange) {
    EXPECT_DOUBLE_EQ(mod2pi(-kHalfPi), 3 * kHalfPi);
    // Taking five turns off again loses some low bits, hence the tolerance; one exact turn must
    // give exactly 0.
    EXPECT_NEAR(mod2pi(5 * kTwoPi + 1.0), 1.0, 1e-12);
    EXPECT_EQ(mod2pi(kTwoPi), 0.0);
}

// Reduction by repeated rounded steps, one at a time: mod2pi must give its bits.
double mod2piByLoop(double x) {
    while (x >= kTwoPi)
        x -= kTwoPi;
    while (x < 0.0)
        x += kTwoPi;
    return x;
}

TEST(Angles, Mod2piGivesTheBitsOfTheStepByStepLoop) {
    std::vector<double> xs = {0.0,    -0.0,   1e-300,  -1e-300,
                              -1e-20, kTwoPi, -kTwoPi, std::nextafter(kTwoPi, 0.0)};
    // Binade edges and exact multiples, a few ulps either side, both signs.
    for (int k = -2; k <= 16; ++k) {
        for (double centre :
             {std::ldexp(1.0, k), std::ldexp(1.0, k) + kTwoPi, std::ldexp(1.0, k) + 2 * kTwoPi,
              std::ldexp(1.0, k) - kTwoPi, std::ldexp(1.0, k) * kTwoPi,
              std::floor(std::ldexp(1.0, k) / kTwoPi) * kTwoPi}) {
            double up = centre, down = centre;
            for (int j = 0; j < 6; ++j, up = std::nextafter(up, 1e300), down = std::nextafter(down, -1e300))
                for (double v : {up, down})
                    xs.insert(xs.end(), {v, -v});
        }
    }
    // Random mantissas in every binade; fewer where the loop takes long.
    std::mt19937_64 rng(7);
    for (int k = -4; k <= 20; ++k) {
        const int count = k <= 10 ? 20000 : std::max(20, 20000 >> (2 * (k - 10)));
        std::uniform_real_distribution<double> in(std::ldexp(1.0, k), std::ldexp(1.0, k + 1));
        for (int i = 0; i < count; ++i) {
            double v = in(rng);
            xs.insert(xs.end(), {v, -v});
        }
    }
    int wrong = 0;
    for (double x : xs) {
        double want = mod2piByLoop(x), got = mod2pi(x);
        if (std::memcmp(&want, &got, sizeof want) != 0 && ++wrong <= 10)
            ADD_FAILURE() << std::hexfloat << x << ": loop " << want << ", mod2pi " << got;
    }
    EXPECT_EQ(wrong, 0) << "of " << xs.size();
}

// The engine takes sin and cos of one angle from the library's sincos (and the
// compiler makes sincos of the two side by side): it must give their bits.
TEST(Angles, SincosGivesTheBitsOfSinAndCos) {
    // Called through pointers, so that the compiler cannot fuse these either.
    double (*volatile sinOf)(double) = &::sin;
    double (*volatile cosOf)(double) = &::cos;
    void (*volatile sinCosOf)(double, double*, double*) = &::sincos;
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> turns(-8.0, 8.0), exponent(-40.0, 24.0);
    int wrong = 0;
    for (int i = 0; i < 2000000; ++i) {
        double x = i % 2 ? turns(rng) * kPi : std::exp2(exponent(rng));
        if (i % 4 == 3)
            x = -x;
        double s, c;
        sinCosOf(x, &s, &c);
        double sx = sinOf(x), cx = cosOf(x);
        if ((std::memcmp(&s, &sx, sizeof s) != 0 || std::memcmp(&c, &cx, sizeof c) != 0) && ++wrong <= 10)
            ADD_FAILURE() << std::hexfloat << x << ": sincos " << s << " " << c << ", sin " << sx << " cos "
                          << cx;
    }
    EXPECT_EQ(wrong, 0);
}

// Covers the axes, where y / x is zero or undefined, and one point in each quadrant. The origin
// has no direction of its own; the expected answer there is a quarter turn.
TEST(Angles, AngleOfFixesQuadrants) {
    struct Case {
        double x, y, angle;
    } cases[] = {
        {0, 0, kHalfPi},      {-1, 0, kPi},    {0, -1, 3 * kHalfPi}, {1, 0, 0},
        {0, 1, kHalfPi},      {1, 1, kPi / 4}, {-1, 1, 3 * kPi / 4}, {-1, -1, 5 * kPi / 4},
        {1, -1, 7 * kPi / 4},
    };
    for (auto c : cases)
        EXPECT_NEAR(angleOf(c.x, c.y), c.angle, 1e-15) << c.x << "," << c.y;
}

TEST(Angles, PolarAndRectSubstituteExactZeros) {
    double x, y;
    polarToRect(0.0, 2.0, &x, &y);
    // The angle 0 is replaced by kSmallestAngle, so y is tiny but not 0.
    EXPECT_EQ(y, 2.0 * std::sin(kSmallestAngle));
    double angle, radius;
    rectToPolar(-3.0, 0.0, &angle, &radius);
    // y = 0 becomes a tiny positive value: the angle is just under pi, not 0 or 2 pi.
    EXPECT_NEAR(angle, kPi, 1e-9);
    EXPECT_LT(angle, kPi);
    EXPECT_DOUBLE_EQ(radius, 3.0);
}

TEST(Angles, RotateCoordinatesMatchesARotationAboutTheXAxis) {
    struct Case {
        double a, b, c;
    } cases[] = {
        {0.0, kHalfPi, -0.4}, {0.7, 2.0, -0.41}, {-0.7, 4.0, 0.41}, {1.2, 5.5, -0.3}, {-1.5, 0.2, 0.2}};
    for (auto c : cases) {
        // The reference result comes from a unit vector at elevation a and azimuth b, turned about
        // the x axis by c; the azimuth after the turn is what rotateCoordinates must return.
        double x = std::cos(c.a) * std::cos(c.b), y = std::cos(c.a) * std::sin(c.b), z = std::sin(c.a);
        double turned = y * std::cos(c.c) - z * std::sin(c.c);
        double expected = std::atan2(turned, x);
        // atan2 answers from -pi to pi, so a negative angle gets a full turn: -pi/2 becomes 3
        // pi/2.
        if (expected < 0)
            expected += kTwoPi;
        EXPECT_NEAR(rotateCoordinates(c.a, c.b, c.c), expected, 1e-12) << c.a << "," << c.b << "," << c.c;
    }
}

// The digits after the point are minutes, not a fraction: 12.30 is 12 degrees 30 minutes, or 12.5.
// The sign covers the minutes too, so -35.3 gives -35.5.
TEST(Angles, DegMinToDegreesUnpacksMinutes) {
    struct Case {
        double in, out;
    } cases[] = {{12.30, 12.5}, {-12.30, -12.5}, {0, 0}, {0.59, 59.0 / 60}, {-35.3, -35.5}, {90.0, 90.0}};
    for (auto c : cases)
        EXPECT_NEAR(degMinToDegrees(c.in), c.out, 1e-12) << c.in;
}

TEST(DayNumber, ChosenDates) {
    struct Case {
        short month, day, year;
        int number;
    } cases[] = {
        {1, 1, 2000, 2451545},
        {10, 4, 1582, 2299160},
        {10, 15, 1582, 2299171},
        {10, 16, 1582, 2299162},
        {1, 1, 1900, 2415021},
        {12, 31, 1899, 2415020},
        {3, 1, 1900, 2415080},
        {2, 29, 2000, 2451604},
        {12, 31, 1981, 2444970},
        {3, 1, 2100, 2488129},
        // Julian calendar before 1582, astronomical year numbers: day 0 is
        // 1 January 4713 BC, and year 0 is a leap year.
        {1, 1, -4712, 0},
        {1, 1, 1, 1721424},
        {3, 1, 0, 1721118},
        {2, 29, 0, 1721117},
        {12, 31, -1, 1721057},
    };
    for (auto c : cases)
        EXPECT_EQ(dateToDayNumber(c.month, c.day, c.year), c.number)
            << c.year << "-" << c.month << "-" << c.day;
}

// Converts an engine's input as a cast would, without casting.
struct Prepared {
    ChartEngine e;
    // time, lon and lat are packed as whole units and minutes, while zoneEast and dst are plain
    // hours.
    Prepared(short y, short m, short d, double time, double zoneEast, double dst, double lon, double lat) {
        e.setInput(y, m, d, time, zoneEast, dst, lon, lat);
        e.prepareTime(1);
    }
};

TEST(PrepareTime, CenturiesAtChosenMoments) {
    // Noon UT on 31 December 1899 is the epoch.
    EXPECT_EQ(Prepared(1899, 12, 31, 12.0, 0, 0, 0, 0).e.state.centuries, 0.0);
    // 1 January 2000, 12:00 UT: 36525 days.
    EXPECT_DOUBLE_EQ(Prepared(2000, 1, 1, 12.0, 0, 0, 0, 0).e.state.centuries, 1.0);
    // 12:30 local, zone 1 hour east, one hour of summer time: 10:30 UT.
    Prepared p(2000, 1, 1, 12.30, 1.0, 1.0, 0, 0);
    EXPECT_DOUBLE_EQ(p.e.universalTime(), 10.5);
    // Day numbers belong to noon but hours count from midnight, hence the extra .5: noon on the
    // epoch day gives 0.5 + 2415020 - 2415020.5 = 0.
    EXPECT_DOUBLE_EQ(p.e.state.centuries, (10.5 / 24 + 2451545 - 2415020.5) / 36525);
}

TEST(PrepareTime, UniversalTimeBeforeMidnightKeepsTheDayNumber) {
    Prepared p(2000, 1, 1, 0.30, 1.0, 0, 0, 0);
    // 0.30 is half an hour, less one hour for the zone. The result stays negative instead of
    // wrapping to 23.5, because the day number is not moved back; together they still give the
    // right moment.
    EXPECT_DOUBLE_EQ(p.e.universalTime(), -0.5);
    EXPECT_EQ(p.e.state.julianDay, 2451545.0);
    EXPECT_LT(p.e.state.centuries, Prepared(2000, 1, 1, 0.0, 0, 0, 0, 0).e.state.centuries);
}

TEST(PrepareTime, ConvertsPlaceAndObliquity) {
    Prepared p(1900, 1, 1, 0, 0, 0, -35.30, 48.30);
    EXPECT_DOUBLE_EQ(p.e.longitudeDegrees(), -35.5);
    EXPECT_DOUBLE_EQ(p.e.latitudeRadians(), 48.5 / kDegPerRad);
    // Midnight on 1 January 1900 is half a day after the epoch, so t is 0.5 / 36525.
    double t = p.e.state.centuries;
    EXPECT_DOUBLE_EQ(p.e.state.obliquity, (23.452294 - 0.0130125 * t) / kDegPerRad);
}

// The limit applies to the decimal latitude: 90 degrees 00 minutes must not pass
// as 89.9999 packed, which reads as 90.6665 degrees, beyond the pole.
TEST(PrepareTime, LatitudeIsLimitedShortOfThePoles) {
    // 89.60 unpacks to 89 + 60/60 = 90 and is limited, while 89.59 gives about 89.9833 and passes
    // unchanged.
    struct Case {
        double in, degrees;
    } cases[] = {
        {90.0, 89.9999}, {-90.0, -89.9999}, {89.60, 89.9999}, {95.0, 89.9999}, {89.59, 89.0 + 59.0 / 60}};
    for (auto c : cases)
        EXPECT_NEAR(Prepared(1990, 6, 1, 12, 0, 0, 0, c.in).e.latitudeRadians() * kDegPerRad, c.degrees, 1e-9)
            << c.in;
}

TEST(PrepareTime, KeepsCenturiesWithoutDayComputation) {
    ChartEngine e;
    // Marker values that the date set below would not produce, so a recomputation would show.
    e.state.centuries = 0.75;
    e.state.julianDay = 1.0;
    e.setInput(1950, 1, 1, 12, 0, 0, 0, 0);
    // With 0 the day computation is skipped and both values must survive; Prepared passes 1 to
    // have them computed.
    e.prepareTime(0);
    EXPECT_EQ(e.state.centuries, 0.75);
    EXPECT_EQ(e.state.julianDay, 1.0);
}

} // namespace
} // namespace chart
