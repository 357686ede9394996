// The Moon from its main periodic terms and the mean node.
#include "chartlib/engine/angles.h"
#include "chartlib/engine/chart_engine.h"

#include <cmath>

namespace chart {

namespace {
double sinDeg(double degrees) {
    return std::sin(degrees / kDegPerRad);
}
} // namespace

// Reads only the time and the settings and writes through the four pointers, leaving the engine's
// state as it was.
void ChartEngine::computeMoonAndNode(double* moonLon, double* moonLat, double* nodeLon,
                                     double* nodeLat) const {
    const double t = state.centuries;
    // Arc-seconds. The two large rates are doubles; the other coefficients are
    // stored single precision (all exact).
    double L = 1732564379.0 * t + 973563.0f - 4.0f * t * t;  // Moon's mean longitude
    double G = 6189.0f * t + 1012395.0f;                     // Sun's perigee
    double N = 933060.0f - 6962911.0f * t + 7.5f * t * t;    // node
    double P = 14648523.0f * t + 1203586.0f - 37.0f * t * t; // Moon's perigee
    double D = 1602961611.0 * t + 1262655.0f - 5.0f * t * t; // elongation

    // The arguments become degrees here, while L and N stay in arc-seconds for the sums below. L -
    // D is the Sun's mean longitude, so l1 is measured from the Sun's perigee.
    double l = (L - P) / 3600.0;
    double l1 = (L - D - G) / 3600.0;
    double F = (L - N) / 3600.0;
    double d = D / 3600.0;
    double d2 = 2.0 * d;

    // The terms are arc-seconds, so they are added to L before the division by 3600. The first
    // alone moves the Moon by up to about 6.29 degrees.
    double lon = 22639.6 * sinDeg(l);
    lon -= 4586.4 * sinDeg(l - d2);
    lon += 2369.9 * sinDeg(d2);
    lon += 769 * sinDeg(2.0 * l);
    lon -= 669 * sinDeg(l1);
    lon -= 411.6 * sinDeg(2.0 * F);
    lon -= 212 * sinDeg(2.0 * l - d2);
    lon -= 206 * sinDeg(l + l1 - d2);
    lon += 192 * sinDeg(l + d2);
    lon -= 165 * sinDeg(l1 - d2);
    lon += 148 * sinDeg(l - l1);
    lon -= 125 * sinDeg(d);
    lon -= 110 * sinDeg(l + l1);
    lon -= 55 * sinDeg(2.0 * F - d2);
    lon -= 45 * sinDeg(l + 2.0 * F);
    lon += 40 * sinDeg(l - 2.0 * F);
    *moonLon = mod360((L + lon) / 3600.0 + kSettings.longitudeOffset);

    double lat = 18461.5 * sinDeg(F);
    lat += 1010 * sinDeg(l + F);
    lat -= 999 * sinDeg(F - l);
    lat -= 624 * sinDeg(F - d2);
    lat += 199 * sinDeg(F + d2 - l);
    lat -= 167 * sinDeg(l + F - d2);
    lat += 117 * sinDeg(F + d2);
    lat += 62 * sinDeg(2.0 * l + F);
    lat -= 33 * sinDeg(F - d2 - l);
    lat -= 32 * sinDeg(F - 2.0 * l);
    lat -= 30 * sinDeg(l1 + F - d2);
    // Arc-seconds become a fraction of a turn, whole turns are dropped and the sign is put back:
    // 18000 gives 5 degrees. The coefficients add up to about 21734, so the result stays within
    // roughly 6.04 degrees.
    double turns = std::fabs(lat) / 3600.0 / 360.0;
    *moonLat = signOf(lat) * 360.0 * (turns - std::floor(turns));

    // N changes only after F was formed from it, so the setting affects the reported node and not
    // the Moon's position. The largest term is worth about 1.5 degrees.
    if (kSettings.nodeCorrection)
        N += 5392 * sinDeg(2.0 * F - d2) - 541 * sinDeg(l1) - 442 * sinDeg(d2) + 423 * sinDeg(2.0 * F) -
             291 * sinDeg(2.0 * l - 2.0 * F);
    *nodeLon = mod360(N / 3600.0 + kSettings.longitudeOffset);
    *nodeLat = 0.0;
}

} // namespace chart
