#pragma once
// Angle helpers and constants shared by every part of the engine. The small
// ones are inline: a cast calls them a few hundred times.

#include <bit>
#include <cmath>
#include <cstdint>

namespace chart {

inline constexpr double kDegPerRad = 57.29577951308232;
inline constexpr double kPi = 3.141592653589793;
inline constexpr double kHalfPi = 1.5707963267948966;
inline constexpr double kTwoPi = 6.283185307179586;
// Stands in for an exact zero angle or ordinate, keeping the quadrant rules defined.
inline constexpr double kSmallestAngle = 1.7453e-09;

// The small helpers have internal linkage: each file has its own copy, made
// with that file's options, so the engine's never give way to a copy that a
// file built without -ffp-contract=off made (x * x + y * y contracted).
namespace {

// Reduces degrees to 0 <= x < 360.
inline double mod360(double x) {
    if (x >= 360.0)
        x -= 360.0;
    else if (x < 0.0)
        x += 360.0;
    if (x < 0.0 || x >= 360.0)
        x = x - std::floor(x / 360.0) * 360.0;
    return x;
}

// -1.0, 0.0 or 1.0.
inline double signOf(double x) {
    if (x < 0.0)
        return -1.0;
    return x > 0.0 ? 1.0 : 0.0;
}

// Direction of (x, y) in radians, 0..2 pi, with quadrants fixed by hand; (0, 0) gives half pi.
inline double angleOf(double x, double y) {
    double a;
    if (x != 0.0) {
        if (y != 0.0)
            a = std::atan(y / x);
        else
            a = x < 0.0 ? kPi : 0.0;
    } else {
        a = y < 0.0 ? -kHalfPi : kHalfPi;
    }
    if (a < 0.0)
        a += kPi;
    if (y < 0.0)
        a += kPi;
    return a;
}

inline void polarToRect(double angle, double radius, double* x, double* y) {
    if (angle == 0.0)
        angle = kSmallestAngle;
    *x = radius * std::cos(angle);
    *y = radius * std::sin(angle);
}

inline void rectToPolar(double x, double y, double* angle, double* radius) {
    if (y == 0.0)
        y = kSmallestAngle;
    *radius = std::sqrt(x * x + y * y);
    *angle = angleOf(x, y);
}

} // namespace

// Reduces radians to 0 <= x < two pi: the bits of subtracting (or adding) two
// pi one step at a time until in range, without taking every step.
double mod2pi(double x);
// Turns the spherical point (a, b) about the x axis by c; radians.
double rotateCoordinates(double a, double b, double c);
// Packed deg.mm (or h.mm) to decimal: 12.30 gives 12.5, -12.30 gives -12.5.
double degMinToDegrees(double value);

// The last result of one library function kept with its argument's bits (not
// compared with ==, which takes -0 for +0 and never matches a NaN): a repeat
// gives exactly what the call gave. Owned with the engine that uses it; one thread.
template <double (*F)(double)> class LastResult {
public:
    double operator()(double x) const {
        const std::uint64_t key = std::bit_cast<std::uint64_t>(x);
        if (!held_ || key != key_) {
            value_ = F(x);
            key_ = key;
            held_ = true;
        }
        return value_;
    }

private:
    mutable std::uint64_t key_ = 0;
    mutable double value_ = 0.0;
    mutable bool held_ = false;
};

inline double libTan(double x) {
    return std::tan(x);
}

// sin and cos of the last argument, kept as LastResult keeps one function's.
class LastSinCos {
public:
    double sinOf(double x) const {
        update(x);
        return sin_;
    }
    double cosOf(double x) const {
        update(x);
        return cos_;
    }

private:
    void update(double x) const {
        const std::uint64_t key = std::bit_cast<std::uint64_t>(x);
        if (!held_ || key != key_) {
            // One call for both: the library's sincos gives the bits of its
            // sin and cos (the tests check), and is what the compiler itself
            // makes of the two side by side.
            __builtin_sincos(x, &sin_, &cos_);
            key_ = key;
            held_ = true;
        }
    }
    mutable std::uint64_t key_ = 0;
    mutable double sin_ = 0.0, cos_ = 0.0;
    mutable bool held_ = false;
};

} // namespace chart
