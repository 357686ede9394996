// Positions, cusps and angles against Swiss Ephemeris (Moshier's analytic
// ephemeris, tropical, mean equinox of date) for charts between 1900 and 2000.
// The bounds are what this element theory reaches; a mistyped table entry or
// a slip in a formula shows as far more.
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

// The charts: a fixed random sample over the century, whole minutes of time and place.
std::vector<Moment> sample(int count, double maxLatitude) {
    std::mt19937 rng(19810101);
    std::uniform_int_distribution<int> day(0, 36524), minute(0, 1439), lon(-180 * 60, 180 * 60),
        lat(static_cast<int>(-maxLatitude * 60), static_cast<int>(maxLatitude * 60));
    std::vector<Moment> out;
    for (int n = 0; n < count; ++n) {
        double jd = 2415020.5 + day(rng); // from 1 January 1900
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

struct Body {
    const char* name;
    short object;
    int swe;
    double boundArcMin; // measured worst case over the sample, rounded up
};

// clang-format off
const Body kBodies[] = {
    {"Sun",     kSun,  SE_SUN,       1.0},
    {"Moon",    kMoon, SE_MOON,      6.5},
    {"Mercury", 3,     SE_MERCURY,   2.0},
    {"Venus",   4,     SE_VENUS,     1.5},
    {"Mars",    5,     SE_MARS,      2.0},
    {"Jupiter", 6,     SE_JUPITER,   6.0},
    {"Saturn",  7,     SE_SATURN,    6.0},
    {"Uranus",  8,     SE_URANUS,    6.0},
    {"Neptune", 9,     SE_NEPTUNE,   6.0},
    {"Pluto",   10,    SE_PLUTO,     6.0},
    {"Node",    kNode, SE_MEAN_NODE, 0.5},
};
// clang-format on

TEST(Reference, BodiesWithinTheTheorysBounds) {
    ChartEngine e;
    double worst[std::size(kBodies)] = {};
    for (const Moment& m : sample(400, 60.0)) {
        castMoment(e, m);
        double jd = julianUT(m);
        for (size_t b = 0; b < std::size(kBodies); ++b) {
            double xx[6];
            char err[AS_MAXCH];
            ASSERT_GE(swe_calc_ut(jd, kBodies[b].swe, kFlags, xx, err), 0) << err;
            double d = separation(e.state.objectLon[kBodies[b].object], xx[0]) * 60;
            worst[b] = std::max(worst[b], d);
            EXPECT_LT(d, kBodies[b].boundArcMin)
                << kBodies[b].name << " " << m.year << "-" << m.month << "-" << m.day << " " << m.hour;
        }
    }
    for (size_t b = 0; b < std::size(kBodies); ++b)
        std::printf("%-8s worst %.2f'\n", kBodies[b].name, worst[b]);
}

TEST(Reference, CuspsAndAnglesBelowSixtyDegrees) {
    ChartEngine e;
    double worstCusp = 0, worstAsc = 0, worstMc = 0;
    for (const Moment& m : sample(400, 59.9)) {
        castMoment(e, m);
        double cusps[13], ascmc[10];
        swe_houses_ex(julianUT(m), SEFLG_NONUT, m.latitude, m.eastLongitude, 'P', cusps, ascmc);
        worstAsc = std::max(worstAsc, separation(e.state.asc, ascmc[0]) * 60);
        worstMc = std::max(worstMc, separation(e.state.mc, ascmc[1]) * 60);
        for (int i = 1; i <= 12; ++i) {
            double d = separation(e.state.cuspLon[i], cusps[i]) * 60;
            worstCusp = std::max(worstCusp, d);
            EXPECT_LT(d, 1.5) << "cusp " << i << " " << m.year << "-" << m.month << "-" << m.day << " lat "
                              << m.latitude;
        }
    }
    EXPECT_LT(worstAsc, 1.5);
    EXPECT_LT(worstMc, 1.0);
    std::printf("cusps worst %.2f', Ascendant %.2f', Midheaven %.2f'\n", worstCusp, worstAsc, worstMc);
}

} // namespace
} // namespace chart

#else

TEST(Reference, SwissEphemerisMissing) {
    GTEST_SKIP() << "Swiss Ephemeris (libswe-dev) is not installed";
}

#endif
