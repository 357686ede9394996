#pragma once
// Angle helpers and constants shared by every part of the engine.

namespace chart {

inline constexpr double kDegPerRad = 57.29577951308232;
inline constexpr double kPi = 3.141592653589793;
inline constexpr double kHalfPi = 1.5707963267948966;
inline constexpr double kTwoPi = 6.283185307179586;
// Stands in for an exact zero angle or ordinate, keeping the quadrant rules defined.
inline constexpr double kSmallestAngle = 1.7453e-09;

// Reduces degrees to 0 <= x < 360.
double mod360(double x);
// Reduces radians to 0 <= x < two pi.
double mod2pi(double x);
// -1.0, 0.0 or 1.0.
double signOf(double x);
// Direction of (x, y) in radians, 0..2 pi, with quadrants fixed by hand; (0, 0) gives half pi.
double angleOf(double x, double y);
void polarToRect(double angle, double radius, double* x, double* y);
void rectToPolar(double x, double y, double* angle, double* radius);
// Turns the spherical point (a, b) about the x axis by c; radians.
double rotateCoordinates(double a, double b, double c);
// Packed deg.mm (or h.mm) to decimal: 12.30 gives 12.5, -12.30 gives -12.5.
double degMinToDegrees(double value);

} // namespace chart
