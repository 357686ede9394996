/*
 * Reduces angles to one turn, converts between polar and rectangular form, turns spherical points
 * and unpacks deg.mm values. The conversions replace an exact zero by a tiny positive number so
 * that angleOf can choose a quadrant, and rotateCoordinates is built from them.
 */
#include "chartlib/engine/angles.h"

#include <cmath>

namespace chart {

double mod360(double x) {
    if (x >= 360.0)
        x -= 360.0;
    else if (x < 0.0)
        x += 360.0;
    // Catches values more than a turn away: 800 became 440 above and becomes 80 here. It also
    // turns a result rounded up to exactly 360 into 0.
    if (x < 0.0 || x >= 360.0)
        x = x - std::floor(x / 360.0) * 360.0;
    return x;
}

double mod2pi(double x) {
    while (x >= kTwoPi)
        x -= kTwoPi;
    while (x < 0.0)
        x += kTwoPi;
    return x;
}

double signOf(double x) {
    if (x < 0.0)
        return -1.0;
    return x > 0.0 ? 1.0 : 0.0;
}

double angleOf(double x, double y) {
    double a;
    if (x != 0.0) {
        if (y != 0.0)
            a = std::atan(y / x);
        else
            a = x < 0.0 ? kPi : 0.0;
    } else {
        a = y < 0.0 ? -kHalfPi : kHalfPi;
    }
    // The arctangent covers just half a turn, so two corrections find the quadrant. For (1, -1) it
    // gives -45 degrees, then 135, then 315.
    if (a < 0.0)
        a += kPi;
    if (y < 0.0)
        a += kPi;
    return a;
}

void polarToRect(double angle, double radius, double* x, double* y) {
    if (angle == 0.0)
        angle = kSmallestAngle;
    *x = radius * std::cos(angle);
    *y = radius * std::sin(angle);
}

void rectToPolar(double x, double y, double* angle, double* radius) {
    if (y == 0.0)
        y = kSmallestAngle;
    *radius = std::sqrt(x * x + y * y);
    *angle = angleOf(x, y);
}

double rotateCoordinates(double a, double b, double c) {
    double x1, y1, x2, y2, x3, y3, t, r;
    polarToRect(a, 1.0, &x1, &y1);
    polarToRect(b, x1, &x2, &y2);
    // Polar form in the y-z plane, where adding c is the turn about the x axis; x2 is unaffected.
    rectToPolar(y2, y1, &t, &r);
    t += c;
    polarToRect(t, r, &x3, &y3);
    double angle;
    rectToPolar(x2, x3, &angle, &r);
    if (angle < 0.0)
        angle += kTwoPi;
    return angle;
}

double degMinToDegrees(double value) {
    double magnitude = std::fabs(value);
    double whole = std::floor(magnitude);
    return signOf(value) * (whole + (magnitude - whole) * 100.0 / 60.0);
}

} // namespace chart
