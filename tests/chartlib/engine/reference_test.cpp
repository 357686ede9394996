// Positions, cusps and angles against Swiss Ephemeris (Moshier's analytic
// ephemeris, tropical, mean equinox of date) for charts between 1900 and 2000.
// Both sides take universal time: the engine has no delta T, which is part of
// the Moon's error. The bounds are what this element theory reaches; a slip in
// a formula, or a mistyped table entry that matters at this precision, shows
// beyond them.
#include "chartlib/engine/chart_engine.h"

#include <gtest/gtest.h>

#ifdef KORV_HAVE_SWE
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace chart {
namespace {

double separation(double a, double b) {
    double d = std::fabs(a - b);
    return std::fmin(d, 360.0 - d);
}

struct Moment {
    short year, month, day;
    double hour;                    // decimal UT
    double eastLongitude, latitude; // decimal degrees
};

double packed(double decimal) {
    double sign = decimal < 0 ? -1 : 1;
    int minutes = static_cast<int>(std::lround(std::fabs(decimal) * 60));
    return sign * (minutes / 60 + (minutes % 60) / 100.0);
}

// The charts: a fixed random sample over a span of days (the twentieth century unless
// given), whole minutes of time and place.
constexpr double kJan1900 = 2415020.5;
std::vector<Moment> sample(int count, double maxLatitude, double firstDay = kJan1900, int days = 36525) {
    std::mt19937 rng(19810101);
    std::uniform_int_distribution<int> day(0, days - 1), minute(0, 1439), lon(-180 * 60, 180 * 60),
        lat(static_cast<int>(-maxLatitude * 60), static_cast<int>(maxLatitude * 60));
    std::vector<Moment> out;
    for (int n = 0; n < count; ++n) {
        double jd = firstDay + day(rng);
        int y, m, d;
        double h;
        swe_revjul(jd, SE_GREG_CAL, &y, &m, &d, &h);
        out.push_back({static_cast<short>(y), static_cast<short>(m), static_cast<short>(d),
                       minute(rng) / 60.0, lon(rng) / 60.0, lat(rng) / 60.0});
    }
    return out;
}

void castMoment(ChartEngine& e, const Moment& m) {
    int whole = static_cast<int>(m.hour);
    double time = whole + std::lround((m.hour - whole) * 60) / 100.0;
    e.setInput(m.year, m.month, m.day, time, 0, 0, packed(-m.eastLongitude), packed(m.latitude));
    e.castChart(1);
}

double julianUT(const Moment& m) {
    return swe_julday(m.year, m.month, m.day, m.hour, SE_GREG_CAL);
}

constexpr int kFlags = SEFLG_MOSEPH | SEFLG_NONUT;
// The bounds below were measured over the first 40000 charts of this sample and
// given a margin of about a fifth; the test runs the first few hundred.
constexpr int kCharts = 400;

struct Body {
    const char* name;
    short object;
    int swe;
    double boundArcMin;
    double latitudeBoundArcMin;
};

// clang-format off
// Bounds in arc-minutes; measured worst case over 40000 charts after //.
const Body kBodies[] = {
    {"Sun",     kSun,  SE_SUN,       0.6,  0.05},  // 0.51', latitude 0.02'
    {"Moon",    kMoon, SE_MOON,      5.5,  2.4},   // 4.73', 1.95'
    {"Mercury", 3,     SE_MERCURY,   1.3,  0.35},  // 1.12', 0.28'
    {"Venus",   4,     SE_VENUS,     2.0,  0.2},   // 1.75', 0.13'
    {"Mars",    5,     SE_MARS,      3.3,  0.3},   // 2.89', 0.24'
    {"Jupiter", 6,     SE_JUPITER,   0.7,  0.2},   // 0.60', 0.13'
    {"Saturn",  7,     SE_SATURN,    0.8,  0.35},  // 0.66', 0.29'
    {"Uranus",  8,     SE_URANUS,    0.15, 0.1},   // 0.09', 0.07'
    {"Neptune", 9,     SE_NEPTUNE,   0.3,  0.1},   // 0.20', 0.07'
    {"Pluto",   10,    SE_PLUTO,     1.1,  0.35},  // 0.96', 0.28'
    {"Node",    kNode, SE_MEAN_NODE, 0.1,  0.01},  // 0.06', 0
};
// clang-format on

TEST(Reference, BodiesWithinTheTheorysBounds) {
    ChartEngine e;
    double worst[std::size(kBodies)] = {}, worstLat[std::size(kBodies)] = {};
    for (const Moment& m : sample(kCharts, 60.0)) {
        castMoment(e, m);
        double jd = julianUT(m);
        for (size_t b = 0; b < std::size(kBodies); ++b) {
            double xx[6];
            char err[AS_MAXCH];
            ASSERT_GE(swe_calc_ut(jd, kBodies[b].swe, kFlags, xx, err), 0) << err;
            double d = separation(e.state.objectLon[kBodies[b].object], xx[0]) * 60;
            worst[b] = std::max(worst[b], d);
            double dLat = std::fabs(e.state.objectLat[kBodies[b].object] - xx[1]) * 60;
            worstLat[b] = std::max(worstLat[b], dLat);
            EXPECT_LT(dLat, kBodies[b].latitudeBoundArcMin)
                << kBodies[b].name << " latitude " << m.year << "-" << m.month << "-" << m.day << " "
                << m.hour;
            EXPECT_LT(d, kBodies[b].boundArcMin)
                << kBodies[b].name << " " << m.year << "-" << m.month << "-" << m.day << " " << m.hour;
        }
    }
    for (size_t b = 0; b < std::size(kBodies); ++b)
        std::printf("%-8s worst %.2f', latitude %.2f'\n", kBodies[b].name, worst[b], worstLat[b]);
}

// Worst longitude separation per body, in arc-minutes, over a sample.
std::vector<double> worstLongitudes(const std::vector<Moment>& moments) {
    ChartEngine e;
    std::vector<double> worst(std::size(kBodies), 0.0);
    for (const Moment& m : moments) {
        castMoment(e, m);
        double jd = julianUT(m);
        for (size_t b = 0; b < std::size(kBodies); ++b) {
            double xx[6];
            char err[AS_MAXCH];
            if (swe_calc_ut(jd, kBodies[b].swe, kFlags, xx, err) < 0) {
                ADD_FAILURE() << err;
                return worst;
            }
            worst[b] = std::max(worst[b], separation(e.state.objectLon[kBodies[b].object], xx[0]) * 60);
        }
    }
    return worst;
}

// The element theory is fitted to the twentieth century; its errors grow on both
// sides of it. Each later century must stay within what was measured for it (worst
// over 40000 charts, a fifth added), and beyond the twentieth's bound for at least one body.
TEST(Reference, BoundsGrowOutsideTheCentury) {
    struct Century {
        int firstYear;
        double firstDay;
        double bound[std::size(kBodies)];
    };
    // Measured worst: 2000-2099 Sun 0.54', Moon 4.83', Mercury 1.18', Venus 1.87', Mars 3.60',
    // Jupiter 27.9', Saturn 12.9', Uranus 6.59', Neptune 17.0', Pluto 86.9', node 0.15';
    // 2100-2199 0.53', 5.54', 0.93', 1.85', 4.45', 80.4', 18.2', 18.7', 151', 248', 0.23'.
    // clang-format off
    const Century kCenturies[] = {
        //                Sun   Moon Mercury Venus Mars Jupiter Saturn Uranus Neptune Pluto Node
        {2000, 2451544.5, {0.65, 5.8, 1.4,   2.25, 4.3, 33.5,   15.5,  7.9,   20.4,   104,  0.18}},
        {2100, 2488069.5, {0.65, 6.6, 1.15,  2.2,  5.35, 96.5,  21.9,  22.4,  182,    297,  0.28}},
    };
    // clang-format on
    for (const Century& c : kCenturies) {
        std::vector<double> worst = worstLongitudes(sample(kCharts, 60.0, c.firstDay, 36524));
        bool grew = false;
        std::printf("%d-%d:", c.firstYear, c.firstYear + 99);
        for (size_t b = 0; b < std::size(kBodies); ++b) {
            std::printf(" %s %.2f'", kBodies[b].name, worst[b]);
            EXPECT_LT(worst[b], c.bound[b]) << kBodies[b].name << " from " << c.firstYear;
            grew = grew || worst[b] > kBodies[b].boundArcMin;
        }
        std::printf("\n");
        EXPECT_TRUE(grew) << "from " << c.firstYear;
    }
}

TEST(Reference, CuspsAndAnglesBelowSixtyDegrees) {
    ChartEngine e;
    double worstCusp = 0, worstAsc = 0, worstMc = 0;
    for (const Moment& m : sample(kCharts, 59.9)) {
        castMoment(e, m);
        double cusps[13], ascmc[10];
        swe_houses_ex(julianUT(m), SEFLG_NONUT, m.latitude, m.eastLongitude, 'P', cusps, ascmc);
        worstAsc = std::max(worstAsc, separation(e.state.asc, ascmc[0]) * 60);
        worstMc = std::max(worstMc, separation(e.state.mc, ascmc[1]) * 60);
        for (int i = 1; i <= 12; ++i) {
            double d = separation(e.state.cuspLon[i], cusps[i]) * 60;
            worstCusp = std::max(worstCusp, d);
            // Placidus cusps 0.50', Ascendant 0.06', Midheaven 0.02' over 40000 charts.
            EXPECT_LT(d, 0.6) << "cusp " << i << " " << m.year << "-" << m.month << "-" << m.day << " lat "
                              << m.latitude;
        }
    }
    EXPECT_LT(worstAsc, 0.1);
    EXPECT_LT(worstMc, 0.05);
    std::printf("cusps worst %.2f', Ascendant %.2f', Midheaven %.2f'\n", worstCusp, worstAsc, worstMc);
}

} // namespace
} // namespace chart

#else

TEST(Reference, SwissEphemerisMissing) {
    GTEST_SKIP() << "Swiss Ephemeris (libswe-dev) is not installed";
}

#endif
