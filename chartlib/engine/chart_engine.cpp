// One cast: the order of the steps, the input block and the read-back functions.
#include "chartlib/engine/chart_engine.h"

#include "chartlib/engine/angles.h"

#include <cmath>

namespace chart {

namespace {
// Negative because the node moves backwards through the signs, about 0.053 degrees a day.
constexpr double kNodeSpeed = -0.0009250245035569946; // radians per day, fixed
constexpr double kMoonSpeed = 0.2181661564992912;     // radians per day, fixed
constexpr double kTurnPerDay = 6.283185307179586;

// Decimal hours to h.mm, the inverse of degMinToDegrees.
double toPacked(double value) {
    // For example, 2.5 hours become 2.30. The sign is taken off first so that floor cuts towards
    // zero for negative values too.
    double magnitude = std::fabs(value);
    double whole = std::floor(magnitude);
    return signOf(value) * (whole + (magnitude - whole) * 60.0 / 100.0);
}
} // namespace

// Never destroyed, so that a screen freeing the grid during shutdown still finds it.
ChartEngine& theChartEngine() {
    static ChartEngine* engine = new ChartEngine;
    return *engine;
}

void ChartEngine::setInput(short year, short month, short day, double time, double zone, double dstOffset,
                           double longitude, double latitude) {
    input.year = year;
    input.month = month;
    input.day = day;
    input.time = time;
    // Held west-positive like the longitude, which lets castChart put a longitude in its place
    // without changing the sign.
    input.zone = -zone;
    input.dstOffset = dstOffset;
    input.longitude = longitude;
    input.latitude = latitude;
}

void ChartEngine::calc() {
    grid.fillOnFirstRead(nullptr, nullptr); // this cast fills it anew
    castChart(1);
    // The block now, so that a failure shows at the cast; the cells when read.
    if (grid.allocate())
        grid.fillOnFirstRead([](void* e) { static_cast<ChartEngine*>(e)->buildAspectGrid(0); }, this);
}

double ChartEngine::castChart(short computeDay) {
    // A grid still to be filled shows the chart before this one, as when
    // the cast is made without calc.
    grid.settle();
    // A zone of 24 hours either way means local mean time: the offset is the
    // longitude in time, held in h.mm like any zone.
    if (std::fabs(input.zone) == 24.0)
        input.zone = toPacked(degMinToDegrees(input.longitude) / 15.0);

    const ChartInput saved = input;
    minorPending_ = false;

    for (int i = 1; i < kObjectCount; ++i) {
        state.objectLon[i] = 0.0;
        state.objectLat[i] = 0.0;
        state.objectSpeed[i] = 1.0;
    }
    // Working positions too, so that no cast depends on the one before.
    for (int i = 0; i < kObjectCount; ++i)
        state.rectX[i] = state.rectY[i] = state.rectZ[i] = 0.0;

    prepareTime(computeDay);
    double vertex = 0.0;
    computeSiderealTime(&vertex);
    state.mc = computeMidheaven();
    state.asc = computeAscendant();
    computeHouses(kSettings.houseSystem);
    computePlanets();

    const bool* ignore = kSettings.ignoreObject;
    if (!(ignore[kMoon] && ignore[kNode] && ignore[kLilith] && ignore[kFortune])) {
        state.objectSpeed[kNode] = -1.0;
        computeMoonAndNode(&state.objectLon[kMoon], &state.objectLat[kMoon], &state.objectLon[kNode],
                           &state.objectLat[kNode]);
    }
    state.objectLon[kLilith] = mod360(state.objectLon[kNode] + 180.0);
    state.objectSpeed[kNode] = kNodeSpeed;
    state.objectSpeed[kLilith] = kNodeSpeed;
    state.objectSpeed[kMoon] = kMoonSpeed;

    state.objectLon[kFortune] = computeFortune();
    state.objectLon[kVertex] = vertex;
    state.objectLon[kEastPoint] = computeEastPoint();

    for (int i = 2; i <= 12; ++i)
        state.objectLon[20 + i] = state.cuspLon[i];
    state.objectLon[kAscendantObject] = state.asc;
    state.objectLon[kMidheavenObject] = state.mc;
    state.objectLon[kDescendant] = mod360(state.asc + 180.0);
    state.objectLon[kNadir] = mod360(state.mc + 180.0);

    for (int i = kFortune; i <= 32; ++i)
        state.objectSpeed[i] = kTurnPerDay;

    placeObjectsInHouses();
    input = saved;
    return state.centuries;
}

double ChartEngine::objectLongitude(short object) {
    if (object >= 11 && object <= 15)
        completeMinorBodies();
    return object >= 1 && object <= 40 ? state.objectLon[object] : 0.0;
}

double ChartEngine::cuspLongitude(short cusp) const {
    return cusp >= 1 && cusp <= 12 ? state.cuspLon[cusp] : 0.0;
}

void ChartEngine::objectSignPos(short object, short* sign, short* degree, short* minute) {
    toSignDegMin(objectLongitude(object), sign, degree, minute);
}

void ChartEngine::cuspSignPos(short cusp, short* sign, short* degree, short* minute) const {
    toSignDegMin(cuspLongitude(cusp), sign, degree, minute);
}

short ChartEngine::objectHouse(short object) {
    if (object >= 11 && object <= 15)
        completeMinorBodies();
    return object >= 1 && object <= 40 ? state.objectHouse[object] : 0;
}

short ChartEngine::gridAspect(short a, short b) const {
    // The grid fills cells 1..40 only; row and column 0 are never written.
    if (a == b || a > 40 || b > 40 || a < 1 || b < 1 || !grid.exists())
        return 0;
    return a < b ? grid.byteAt(a, b) : grid.byteAt(b, a);
}

void toSignDegMin(double longitude, short* sign, short* degree, short* minute) {
    // Half a unit is added before splitting, so rounding carries into degree and sign and never
    // shows minute 60. 29.995 becomes sign 2, 0 degrees 0 minutes, and 359.995 wraps to sign 1.
    double l = mod360(longitude + (kSettings.showSeconds ? 1.0 / 7200.0 : 1.0 / 120.0));
    int index = static_cast<int>(l / 30.0);
    int whole = static_cast<int>(l);
    *sign = static_cast<short>(index + 1);
    *degree = static_cast<short>(whole - 30 * index);
    *minute = static_cast<short>((l - whole) * 60.0);
}

} // namespace chart
