#include "chartlib/engine/angles.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace chart {

namespace {
// The power of two at or below a positive normal x.
double binadeStart(double x) {
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(x) & 0xfff0000000000000ull);
}

// Within one binade [lo, 2 lo) every double is a multiple of its ulp u, so a
// step z - kTwoPi whose exact result stays at or above lo rounds kTwoPi to a
// multiple of u: the same stride at every step, except where kTwoPi lies
// halfway between two multiples, and such a tie rounds to even, so after one
// step in the binade every result is even and the stride is that of an even z.
// Binades from 16 (the first where two steps fit) to 2^62.
constexpr int kFirstStrideBinade = 4, kLastStrideBinade = 62;
struct Stride {
    double stride = 0.0, inverse = 0.0;
};
const Stride* strides() {
    static const auto table = [] {
        std::array<Stride, kLastStrideBinade + 1> t{};
        for (int e = kFirstStrideBinade; e <= kLastStrideBinade; ++e) {
            const double even = std::ldexp(1.5, e); // an even multiple of the binade's ulp
            const double stride = even - (even - kTwoPi);
            t[static_cast<std::size_t>(e)] = {stride, stride > 0.0 ? 1.0 / stride : 0.0};
        }
        return t;
    }();
    return table.data();
}

// What `while (more(z)) z -= kTwoPi;` gives, for z > 0, in far fewer steps:
// after a real step that stays inside its binade, above its start, the steps
// that keep z at least lo + u (each then inside the binade) are taken at once
// by the binade's stride; binade edges and the last steps are real subtractions.
template <bool kUntilBelowStep> double subtractTurns(double z) {
    auto more = [](double v) { return kUntilBelowStep ? v >= kTwoPi : v > 0.0; };
    const Stride* table = strides();
    while (more(z)) {
        const double lo = binadeStart(z);
        z -= kTwoPi;
        if (!(lo >= 0x1p4 && lo <= 0x1p62 && z > lo))
            continue;
        const Stride& s = table[(std::bit_cast<std::uint64_t>(lo) >> 52) - 1023];
        if (!(s.stride > 0.0))
            continue;
        const double u = lo * 0x1p-52;
        // Exact: z - lo - u is a multiple of u below lo. The estimate may be one
        // too many, which the test takes back.
        double n = std::trunc((z - lo - u) * s.inverse);
        // n * stride and z - n * stride are multiples of u below 2 lo, so exact.
        while (n > 0.0 && z - n * s.stride < lo + u)
            n -= 1.0;
        z -= n * s.stride;
    }
    return z;
}
} // namespace

double mod2pi(double x) {
    if (x >= kTwoPi)
        return subtractTurns<true>(x);
    if (x < 0.0) {
        // Adding kTwoPi to x rounds as subtracting it from -x does, mirrored;
        // an exact zero is +0 either way.
        double r = -subtractTurns<false>(-x);
        return r == 0.0 ? 0.0 : r;
    }
    return x;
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
