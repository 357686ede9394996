// The selectable house systems other than Placidus and Equal. The program
// always casts Placidus; these are kept for completeness.
#include "chartlib/engine/angles.h"
#include "chartlib/engine/chart_engine.h"

#include <cmath>

namespace chart {

namespace {
// Takes degrees that may lie outside one turn, adds the configured offset and reduces the sum. A
// cusp derived from a finished one needs only mod360, since it already carries the offset.
double finish(double degrees) {
    return mod360(degrees + kSettings.longitudeOffset);
}
double finishRadians(double radians) {
    return finish(radians * kDegPerRad);
}
// 30 i + 60 degrees in radians: the house's offset from the meridian.
double houseAngle(int i) {
    // House 1 gives 90 degrees and house 10 gives 360, the meridian itself.
    return (30.0 * i + 60.0) / kDegPerRad;
}
} // namespace

void ChartEngine::kochHouses() {
    double lat = latitudeRadians(), obl = state.obliquity;
    // Ascensional difference of the Midheaven's degree, in degrees. asin needs an argument within
    // -1..1, which fails at high latitudes; computeHouses switches to Equal beyond its polar limit
    // before this can be called.
    double x = std::asin(std::sin(state.ramc) * std::tan(lat) * std::tan(obl)) * kDegPerRad;
    for (int i = 1; i <= 12; ++i) {
        double d = mod360(30.0 * i + 60.0);
        double j, k;
        // j is the share of x that the house takes, and k turns the latitude term round for houses
        // 4..9. House 2 has d = 120, so j = 1/3 and k = 1; house 5 has d = 210, so j = -2/3 and k
        // = -1.
        if (d >= 180.0) {
            j = d / 90.0 - 3.0;
            k = -1.0;
        } else {
            j = d / 90.0 - 1.0;
            k = 1.0;
        }
        double o = mod360(state.ramc * kDegPerRad + d + j * x) / kDegPerRad;
        state.cuspLon[i] = finishRadians(
            angleOf(std::cos(o) * std::cos(obl) - k * std::tan(lat) * std::sin(obl), std::sin(o)));
    }
}

void ChartEngine::campanusHouses() {
    double lat = latitudeRadians(), obl = state.obliquity;
    for (int i = 1; i <= 12; ++i) {
        // The extra millionth of a degree keeps a off exactly 90 and 270 degrees, where the
        // tangent has no finite value.
        double a = (30.0 * i + 60.000001) / kDegPerRad;
        // Carries an equal division of the prime vertical over to the equator. The tests after it
        // put b back in the half circle of a: at latitude 0, a = 120 gives -60 and then 120.
        double b = std::atan(std::cos(lat) * std::tan(a));
        if (b < 0.0)
            b += kPi;
        if (std::sin(a) < 0.0)
            b += kPi;
        double x = std::cos(state.ramc + b) * std::cos(obl) - std::sin(b) * std::tan(lat) * std::sin(obl);
        state.cuspLon[i] = finishRadians(angleOf(x, std::sin(state.ramc + b)));
    }
}

// Divides the equator into equal steps from ramc and finds the ecliptic longitude with the same
// right ascension. The latitude plays no part.
void ChartEngine::meridianHouses() {
    for (int i = 1; i <= 12; ++i) {
        double d = houseAngle(i);
        state.cuspLon[i] = finishRadians(
            angleOf(std::cos(state.ramc + d) * std::cos(state.obliquity), std::sin(state.ramc + d)));
    }
}

void ChartEngine::regiomontanusHouses() {
    double lat = latitudeRadians(), obl = state.obliquity;
    for (int i = 1; i <= 12; ++i) {
        double d = houseAngle(i);
        // The Campanus formula with the equal equator step d in place of b. At latitude 0 the
        // second product vanishes and the cusps equal those of meridianHouses.
        double x = std::cos(state.ramc + d) * std::cos(obl) - std::sin(d) * std::tan(lat) * std::sin(obl);
        state.cuspLon[i] = finishRadians(angleOf(x, std::sin(state.ramc + d)));
    }
}

void ChartEngine::porphyryHouses() {
    double* cusp = state.cuspLon;
    // q is a third of the arc from Midheaven to Ascendant, r a third of the arc from there to the
    // lower meridian. With mc = 10 and asc = 130, q is 40 and r is 20, so cusps 1..6 start as 130,
    // 150, 170, 190, 230 and 270.
    double q = state.asc - state.mc;
    if (q < 0.0)
        q += 360.0;
    q /= 3.0;
    double r = state.mc + 180.0 - state.asc;
    if (r < 0.0)
        r += 360.0;
    r /= 3.0;
    cusp[1] = state.asc;
    cusp[2] = state.asc + r;
    cusp[3] = state.asc + 2.0 * r;
    cusp[4] = state.asc + 3.0 * r;
    cusp[5] = state.mc + 180.0 + q;
    cusp[6] = state.mc + 180.0 + 2.0 * q;
    for (int i = 1; i <= 6; ++i) {
        cusp[i] = finish(cusp[i]);
        cusp[i + 6] = mod360(cusp[i] + 180.0);
    }
}

// Here cos(obliquity) scales the sine instead of the cosine as in meridianHouses, so a point 30
// degrees along the equator comes to about 27.9 rather than 32.2. The latitude is not used.
void ChartEngine::morinusHouses() {
    for (int i = 1; i <= 12; ++i) {
        double d = houseAngle(i);
        state.cuspLon[i] = finishRadians(
            angleOf(std::cos(state.ramc + d), std::sin(state.ramc + d) * std::cos(state.obliquity)));
    }
}

void ChartEngine::topocentricHouses() {
    double lat = latitudeRadians(), obl = state.obliquity;
    auto cusp = [&](double offsetDegrees, double pole) {
        double o = mod2pi(state.ramc + offsetDegrees / kDegPerRad);
        double x = std::atan(std::tan(pole) / std::cos(o));
        // atan covers only half a circle; the tests below return the cusp to the half that o lies
        // in.
        double c = std::atan(std::cos(x) * std::tan(o) / std::cos(x + obl));
        if (c < 0.0)
            c += kPi;
        if (std::sin(o) < 0.0)
            c += kPi;
        return c;
    };
    // The poles have a third and two thirds of the latitude's tangent: latitude 45 gives about
    // 18.4 and 33.7 degrees. The Ascendant uses the full latitude.
    double p1 = std::atan(std::tan(lat) / 3.0);
    double p2 = std::atan(std::tan(lat) / 1.5);
    state.cuspLon[4] = finish(state.mc + 180.0);
    // Offsets 30 and 60 belong to cusps 11 and 12; half a turn makes them 5 and 6. The closing
    // loop then takes 7..12 as opposites, so it must come last.
    state.cuspLon[5] = finishRadians(cusp(30.0, p1) + kPi);
    state.cuspLon[6] = finishRadians(cusp(60.0, p2) + kPi);
    state.cuspLon[1] = finishRadians(cusp(90.0, lat));
    state.cuspLon[2] = finishRadians(cusp(120.0, p2));
    state.cuspLon[3] = finishRadians(cusp(150.0, p1));
    for (int i = 7; i <= 12; ++i)
        state.cuspLon[i] = mod360(state.cuspLon[i - 6] + 180.0);
}

// House 10 comes to -270 + 270 and so starts at the Midheaven; the Ascendant need not fall on a
// cusp.
void ChartEngine::equalMcHouses() {
    for (int i = 1; i <= 12; ++i)
        state.cuspLon[i] = finish(state.mc - 270.0 + 30.0 * (i - 1));
}

void ChartEngine::neoPorphyryHouses() {
    double* cusp = state.cuspLon;
    // Spreads the quadrant's excess over 90 degrees in the parts 1, 2, 1. A distance of 110 gives
    // e = 5: houses 10, 11 and 12 are 35, 40 and 35 wide, and houses 7, 8 and 9 are 25, 20 and 25.
    double e = (angularDistance(state.mc, state.asc) - 90.0) / 4.0;
    cusp[10] = state.mc;
    cusp[11] = state.mc + 30.0 + e;
    cusp[12] = cusp[11] + 30.0 + 2.0 * e;
    cusp[9] = state.mc - 30.0 + e;
    cusp[8] = cusp[9] - 30.0 + 2.0 * e;
    cusp[7] = state.asc + 180.0;
    for (int i = 7; i <= 12; ++i) {
        cusp[i] = finish(cusp[i]);
        cusp[i - 6] = mod360(cusp[i] + 180.0);
    }
}

void ChartEngine::wholeHouses() {
    // The integer division drops the position within the sign: 47.5 becomes 47, then 1, then 30.
    double first = 30.0 * (static_cast<int>(state.asc) / 30);
    for (int i = 1; i <= 12; ++i)
        state.cuspLon[i] = finish(first + 30.0 * (i - 1));
}

// Fixed 30-degree houses from 0 degrees; of the inputs only the configured offset shifts them.
void ChartEngine::nullHouses() {
    for (int i = 1; i <= 12; ++i)
        state.cuspLon[i] = finish(30.0 * (i - 1));
}

} // namespace chart
