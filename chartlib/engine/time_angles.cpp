// Time of a cast, day number, sidereal time and the chart's angles.
#include "chartlib/engine/angles.h"
#include "chartlib/engine/chart_engine.h"

#include <cmath>

namespace chart {

namespace {
// Stored single precision; every value is exact in a float.
constexpr float kEpoch1900 = 2415020.5f;
constexpr float kDaysPerCentury = 36525.0f;
constexpr double kObliquity1900 = 23.452294;
constexpr double kObliquityRate = 0.0130125;
constexpr double kLatitudeLimit = 89.9999;
} // namespace

int dateToDayNumber(short month, short day, short year) {
    // 32-bit: 12 * (year + 4800) overflows 16 bits.
    int m = 12 * (year + 4800) + month - 3;
    int j = (2 * (m % 12) + 7 + 365 * m) / 12 + day + m / 48 - 32083;
    // The test is made on the uncorrected number, so 5..15 October 1582 stay Julian.
    if (j > 2299171)
        j = j + m / 4800 - m / 1200 + 38;
    return j;
}

void ChartEngine::prepareTime(short computeDay) {
    double magnitude = std::fabs(input.time);
    double whole = std::floor(magnitude);
    double clock = signOf(input.time) * whole + (magnitude - whole) * 100.0 / 60.0;
    // Not reduced to 0..24: the moment moves into the neighbouring day through the centuries.
    input.time = clock + degMinToDegrees(input.zone) - degMinToDegrees(input.dstOffset);
    input.longitude = degMinToDegrees(input.longitude);
    // Limited after conversion: on the packed value 90.00 would pass as 89.9999,
    // which reads as 90.6665 degrees, beyond the pole.
    double latitude = degMinToDegrees(input.latitude);
    if (latitude >= kLatitudeLimit)
        latitude = kLatitudeLimit;
    else if (latitude <= -kLatitudeLimit)
        latitude = -kLatitudeLimit;
    input.latitude = latitude / kDegPerRad;
    if (computeDay) {
        state.julianDay = static_cast<double>(dateToDayNumber(input.month, input.day, input.year));
        state.centuries = (input.time / 24 + state.julianDay - kEpoch1900) / kDaysPerCentury;
    }
    state.obliquity = (kObliquity1900 - kObliquityRate * state.centuries) / kDegPerRad;
}

void ChartEngine::computeSiderealTime(double* vertex) {
    double t = state.centuries;
    if (kSettings.ramcFromLongitude)
        state.ramc = mod360(-longitudeDegrees()) / kDegPerRad;
    else
        state.ramc = mod360((6.6460656 + 2400.0513 * t + 2.58e-05 * t * t + universalTime()) * 15 -
                            longitudeDegrees()) /
                     kDegPerRad;
    // The first Midheaven formed here (from the angle of cos ramc cos(-obliquity),
    // sin ramc) is replaced by computeMidheaven in the cast and has no other use.
    double r = state.ramc + kPi;
    double v = kHalfPi - std::fabs(latitudeRadians());
    if (latitudeRadians() < 0.0)
        v = -v;
    *vertex = mod360((rotateCoordinates(v, r, -state.obliquity) + kHalfPi) * kDegPerRad +
                     kSettings.longitudeOffset);
}

double ChartEngine::computeMidheaven() const {
    double m = std::atan(std::tan(state.ramc) / obliquityTrig_.cosOf(state.obliquity));
    if (m < 0.0)
        m += kPi;
    if (state.ramc > kPi)
        m += kPi;
    return mod360(m * kDegPerRad + kSettings.longitudeOffset);
}

double ChartEngine::computeAscendant() const {
    double x = -ramcTrig_.sinOf(state.ramc) * obliquityTrig_.cosOf(state.obliquity) -
               latitudeTan_(latitudeRadians()) * obliquityTrig_.sinOf(state.obliquity);
    double y = ramcTrig_.cosOf(state.ramc);
    return mod360(angleOf(x, y) * kDegPerRad + kSettings.longitudeOffset);
}

double ChartEngine::computeEastPoint() const {
    double x = -ramcTrig_.sinOf(state.ramc) * obliquityTrig_.cosOf(state.obliquity);
    double y = ramcTrig_.cosOf(state.ramc);
    return mod360(angleOf(x, y) * kDegPerRad + kSettings.longitudeOffset);
}

double ChartEngine::computeFortune() const {
    double d = state.objectLon[kMoon] - state.objectLon[kSun];
    if (std::fabs(d) >= 90.0)
        d = d - signOf(d) * 360.0;
    return mod360(d + state.asc);
}

} // namespace chart
