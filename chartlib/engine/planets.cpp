// Sun and planets from orbital elements: Kepler's equation, the outer planets'
// periodic corrections, the geocentric turn and light time.
#include "chartlib/engine/angles.h"
#include "chartlib/engine/chart_engine.h"

#include <array>
#include <cmath>
#include <utility>

namespace chart {

namespace {
constexpr double kGaussian = 0.01720209;      // radians per day, as stored
constexpr double kLightTimePerAU = 0.0057756; // days
constexpr int kKeplerPasses = 5;

// a^1.5 of each orbit, made once at run time by the same function a cast used.
const double* semiAxisPowers() {
    static const auto powers = [] {
        std::array<double, kElementRows> p{};
        for (int r = 0; r < kElementRows; ++r)
            p[static_cast<size_t>(r)] = std::pow(kElementTable[r][kColA], 1.5);
        return p;
    }();
    return powers.data();
}

int elementRow(int object) {
    if (object == kSun)
        return 0;
    if (object <= 15)
        return object - 2;
    return object - 19;
}
} // namespace

// The result is in radians, so it suits the angle columns only; computePlanets evaluates the
// eccentricity, a plain number, by itself.
double ChartEngine::elementPolynomial(double c0, double c1, double c2) const {
    double t = state.centuries;
    return (c0 + c1 * t + c2 * t * t) / kDegPerRad;
}

// Turns a vector from the orbit's plane into the ecliptic: by w within the plane, by i about the
// line of nodes, then by n about the pole. The order cannot be changed. z is output only; the
// input is taken to lie in the plane. Positions and velocities both pass through here.
void orientOrbit(double w, double n, double i, double* x, double* y, double* z) {
    double t, r;
    rectToPolar(*x, *y, &t, &r);
    polarToRect(t + w, r, x, y);
    double x0 = *x;
    double p, q;
    // After the first turn the vector has no z, so tilting it means turning (y, 0) by i, which
    // yields the new y and z while x stays.
    rectToPolar(*y, 0.0, &t, &r);
    polarToRect(t + i, r, &p, &q);
    *z = q;
    *y = p;
    *x = x0;
    rectToPolar(*x, *y, &t, &r);
    t += n;
    if (t < 0.0)
        t += kTwoPi;
    polarToRect(t, r, x, y);
}

// Valid for objects 6..10 only, as the index has five entries. The first series corrects y and the
// second x.
void ChartEngine::outerPlanetCorrection(short object, double* x, double* y, double* z) const {
    const PerturbationEntry& entry = kPerturbationIndex[object - 6];
    const double t = state.centuries;
    const double* p = kPerturbationTable + entry.start;
    double value[3] = {0.0, 0.0, 0.0};
    int seriesCount = object == 6 ? 2 : 3; // Jupiter has no z series
    for (int s = 0; s < seriesCount; ++s) {
        // The third series is one term shorter. p must pass over exactly the terms read, or the
        // next base is misread: a count of 4 takes 15 doubles for each of the first two series and
        // 12 for the third.
        int terms = s < 2 ? entry.count : entry.count - 1;
        double v = p[0] + p[1] * t + p[2] * t * t;
        p += 3;
        for (int k = 0; k < terms; ++k, p += 3)
            v += p[0] * std::cos((p[1] * t + p[2]) / kDegPerRad);
        value[s] = v;
    }
    *y += value[0];
    *x += value[1];
    *z += value[2];
}

void ChartEngine::eclipticPosition(short object, double subtractDegrees) {
    double t, r, b, ignored;
    rectToPolar(state.rectX[object], state.rectY[object], &t, &r);
    state.objectLon[object] = mod360(t * kDegPerRad - subtractDegrees + kSettings.longitudeOffset);
    if (kSettings.centreObject == 1 && object == kSun)
        b = 0.0;
    else
        rectToPolar(r, state.rectZ[object], &b, &ignored);
    b *= kDegPerRad;
    while (b > 90.0)
        b -= 180.0;
    while (b < -90.0)
        b += 180.0;
    state.objectLat[object] = b;
}

namespace {
constexpr int kFirstMinor = 11, kLastMinor = 15;

bool isComputed(int k, int last) {
    if (k == 2 || (k > 15 && k < 33) || k > last)
        return false;
    return k == kSun || !kSettings.ignoreObject[k];
}

bool isMinor(int k) {
    return k >= kFirstMinor && k <= kLastMinor;
}
} // namespace

void ChartEngine::heliocentric(int k, double* vx, double* vy, double* vz) {
    const double* aPower = semiAxisPowers();
    const int rowIndex = elementRow(k);
    const double* row = kElementTable[rowIndex];
    double m = mod2pi(elementPolynomial(row[kColM], row[kColM + 1], row[kColM + 2]));
    double e =
        row[kColE] + row[kColE + 1] * state.centuries + row[kColE + 2] * state.centuries * state.centuries;
    double a = row[kColA];
    double ea = m;
    for (int pass = 0; pass < kKeplerPasses; ++pass)
        ea = m + e * std::sin(ea);
    double n = kGaussian / ((1.0 - e * std::cos(ea)) * aPower[rowIndex]);
    const double minorAxis = std::pow(1.0 - e * e, 0.5);
    double w = elementPolynomial(row[kColW], row[kColW + 1], row[kColW + 2]);
    double node = elementPolynomial(row[kColN], row[kColN + 1], row[kColN + 2]);
    double incl = elementPolynomial(row[kColI], row[kColI + 1], row[kColI + 2]);

    *vx = -a * n * std::sin(ea);
    *vy = minorAxis * a * n * std::cos(ea);
    *vz = 0.0;
    orientOrbit(w, node, incl, vx, vy, vz);

    double x = (std::cos(ea) - e) * a;
    double y = a * std::sin(ea) * minorAxis;
    double z = 0.0;
    orientOrbit(w, node, incl, &x, &y, &z);
    if (k >= 6 && k <= 10)
        outerPlanetCorrection(static_cast<short>(k), &x, &y, &z);
    state.objectSpeed[k] = (*vy * x - *vx * y) / (x * x + y * y);
    state.rectX[k] = x;
    state.rectY[k] = y;
    state.rectZ[k] = z;
}

void ChartEngine::computePlanets() {
    double vx[kObjectCount] = {}, vy[kObjectCount] = {}, vz[kObjectCount] = {};
    const int last = kSettings.allObjects ? 40 : 15;
    // With every object asked for, nothing is left for later.
    const bool deferMinor = !kSettings.allObjects;
    auto now = [&](int k) { return isComputed(k, last) && !(deferMinor && isMinor(k)); };

    for (int k = 1; k <= last; ++k)
        if (now(k))
            heliocentric(k, &vx[k], &vy[k], &vz[k]);

    // Geocentric: slot 1 holds the Earth until the exchange leaves the Sun there.
    earthX_ = state.rectX[1];
    earthY_ = state.rectY[1];
    earthZ_ = state.rectZ[1];
    earthVx_ = vx[1];
    earthVy_ = vy[1];
    state.rectX[0] = state.rectY[0] = state.rectZ[0] = 0.0;
    for (int s = 0; s < kObjectCount; ++s) {
        if (s == 1 || s == 2)
            continue;
        state.rectX[s] -= state.rectX[1];
        state.rectY[s] -= state.rectY[1];
        state.rectZ[s] -= state.rectZ[1];
    }
    state.rectX[1] = state.rectY[1] = state.rectZ[1] = 0.0;
    std::swap(state.rectX[0], state.rectX[1]);
    std::swap(state.rectY[0], state.rectY[1]);
    std::swap(state.rectZ[0], state.rectZ[1]);

    for (int k = 1; k <= last; ++k) {
        if (!now(k))
            continue;
        double x = state.rectX[k], y = state.rectY[k], z = state.rectZ[k];
        // The Sun keeps the Earth's heliocentric rate.
        if (k != kSun)
            state.objectSpeed[k] = ((vy[k] - vy[1]) * x - (vx[k] - vx[1]) * y) / (x * x + y * y);
        double lightTime =
            std::pow(x * x + y * y + z * z, 0.5) * kLightTimePerAU * state.objectSpeed[k] * kDegPerRad;
        eclipticPosition(static_cast<short>(k), lightTime);
    }
    minorPending_ = deferMinor;
}

void ChartEngine::completeMinorBodies() {
    if (!minorPending_)
        return;
    minorPending_ = false;
    for (int k = kFirstMinor; k <= kLastMinor; ++k) {
        if (!isComputed(k, 15))
            continue;
        double vx, vy, vz;
        heliocentric(k, &vx, &vy, &vz);
        state.rectX[k] -= earthX_;
        state.rectY[k] -= earthY_;
        state.rectZ[k] -= earthZ_;
        double x = state.rectX[k], y = state.rectY[k], z = state.rectZ[k];
        state.objectSpeed[k] = ((vy - earthVy_) * x - (vx - earthVx_) * y) / (x * x + y * y);
        double lightTime =
            std::pow(x * x + y * y + z * z, 0.5) * kLightTimePerAU * state.objectSpeed[k] * kDegPerRad;
        eclipticPosition(static_cast<short>(k), lightTime);
        state.objectHouse[k] = static_cast<unsigned char>(houseOfLongitude(state.objectLon[k]));
    }
}

} // namespace chart
