// House cusps (Placidus, Equal beyond the polar circle) and house placement.
#include "chartlib/engine/angles.h"
#include "chartlib/engine/chart_engine.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace chart {

namespace {
// computeHouses compares the absolute latitude with this, so the limit works alike in both
// hemispheres.
constexpr double kPolarLatitude = 1.16159011493689; // radians, 66.55421111 degrees
constexpr int kPlacidusPasses = 10;
constexpr double kTangentGuard = 0.0001;
constexpr double kPlacementOffset = 0.0001388888888888889; // half an arc-second
} // namespace

// Adds or takes away twelve until the number lies in 1..12: 13 becomes 1 and 0 becomes 12.
short houseWrap(short n) {
    while (n > 12)
        n -= 12;
    while (n <= 0)
        n += 12;
    return n;
}

// Numbers without a case, such as 0, reach Placidus. Beyond the polar limit the numbers below 2,
// Placidus and Koch, are replaced by Equal before the switch; the other systems run at any
// latitude.
void ChartEngine::computeHouses(short system) {
    if (std::fabs(latitudeRadians()) > kPolarLatitude && system < 2)
        system = 2;
    switch (system) {
    case 1:
        kochHouses();
        break;
    case 2:
        equalHouses();
        break;
    case 3:
        campanusHouses();
        break;
    case 4:
        meridianHouses();
        break;
    case 5:
        regiomontanusHouses();
        break;
    case 6:
        porphyryHouses();
        break;
    case 7:
        morinusHouses();
        break;
    case 8:
        topocentricHouses();
        break;
    case 9:
        equalMcHouses();
        break;
    case 10:
        neoPorphyryHouses();
        break;
    case 11:
        wholeHouses();
        break;
    case 12:
        nullHouses();
        break;
    default:
        placidusHouses();
        break;
    }
}

// A fixed number of passes, no tolerance test: the result is what ten passes
// give. A pass that leaves r as it was has reached the end of the ten early.
double ChartEngine::placidusCusp(double offsetDegrees, double divisor, short upper) const {
    double r = offsetDegrees / kDegPerRad + state.ramc;
    double x = upper ? 1.0 : -1.0;
    double l = latitudeRadians() == 0.0 ? kTangentGuard : latitudeRadians();
    const double tanObliquity = obliquityTan_(state.obliquity);
    const double tanLatitude = latitudeTan_(l);
    for (int pass = 0; pass < kPlacidusPasses; ++pass) {
        double s = x * std::sin(r) * tanObliquity * tanLatitude;
        double a;
        if (s >= 1.0)
            a = 0.0;
        else if (s <= -1.0)
            a = kPi;
        else
            a = std::acos(s);
        if (a < 0.0)
            a += kPi;
        double next = upper ? kPi - a / divisor + state.ramc : a / divisor + state.ramc;
        if (next == r)
            break;
        r = next;
    }
    double c = std::atan(std::tan(r) / obliquityTrig_.cosOf(state.obliquity));
    if (c < 0.0)
        c += kPi;
    if (std::sin(r) < 0.0)
        c += kPi;
    return c * kDegPerRad;
}

void ChartEngine::placidusHouses() {
    double* cusp = state.cuspLon;
    const double offset = kSettings.longitudeOffset;
    // The loop below adds the offset to cusps 1..6, so it is taken off here and cusps 1 and 4 end
    // as asc and mc + 180 unchanged.
    cusp[1] = mod360(state.asc - offset);
    cusp[4] = mod360(state.mc + 180.0 - offset);
    cusp[5] = placidusCusp(30.0, 3.0, 0) + 180.0;
    cusp[6] = placidusCusp(60.0, 1.5, 0) + 180.0;
    cusp[2] = placidusCusp(120.0, 1.5, 1);
    cusp[3] = placidusCusp(150.0, 3.0, 1);
    // Ascending order matters: cusps 7..12 are read from the finished cusps 1..6.
    for (int i = 1; i <= 12; ++i) {
        if (i <= 6)
            cusp[i] = mod360(cusp[i] + offset);
        else
            cusp[i] = mod360(cusp[i - 6] + 180.0);
    }
}

void ChartEngine::equalHouses() {
    for (int i = 1; i <= 12; ++i)
        state.cuspLon[i] = mod360(state.asc - 30.0 + 30.0 * i);
}

short ChartEngine::houseOfLongitude(double longitude) const {
    double p = mod360(longitude + kPlacementOffset);
    for (short i = 1; i <= 11; ++i) {
        double c = state.cuspLon[i];
        double n = state.cuspLon[i + 1];
        if (c <= p && p < n)
            return i;
        // The house that contains 0 degrees Aries.
        if (n < c && (p >= c || p < n))
            return i;
    }
    return 12;
}

void ChartEngine::placeObjectsInHouses() {
    // Objects not cast (and those completed when read) lie at 0 degrees side
    // by side: a run of one longitude is placed once.
    std::uint64_t last = 0;
    short house = 0;
    for (short i = 1; i <= 40; ++i) {
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(state.objectLon[i]);
        if (house == 0 || bits != last) {
            last = bits;
            house = houseOfLongitude(state.objectLon[i]);
        }
        state.objectHouse[i] = static_cast<unsigned char>(house);
    }
}

} // namespace chart
