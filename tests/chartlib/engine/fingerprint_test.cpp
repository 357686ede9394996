// Every figure of a cast, over a fixed sample of charts, folded into one hash:
// a change that moves any result by one bit (a reordered sum, a contracted
// multiply, a value computed from another input) changes it. The expected value
// is the engine's own output at the time the check was made; when a change of
// results is intended, the new value is taken from this test's failure message.
#include "chartlib/engine/chart_engine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace chart {
namespace {

struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void add(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i)
            h = (h ^ b[i]) * 1099511628211ull;
    }
    void add(double v) { add(&v, sizeof v); }
};

std::uint64_t fingerprint(int charts) {
    ChartEngine e;
    Fnv f;
    std::uint32_t seed = 20270102;
    auto next = [&](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % n);
    };
    for (int c = 0; c < charts; ++c) {
        auto year = static_cast<short>(1900 + next(200));
        auto month = static_cast<short>(1 + next(12));
        auto day = static_cast<short>(1 + next(28));
        double time = next(24) + next(60) / 100.0;
        double zone = next(25) - 12;
        double longitude = (next(360) - 180) + next(60) / 100.0;
        double latitude = (next(130) - 65) + next(60) / 100.0;
        e.setInput(year, month, day, time, zone, next(2), longitude, latitude);
        e.calc();
        // Through the readers first, as the screens read a cast.
        for (short k = 1; k <= 40; ++k) {
            f.add(e.objectLongitude(k));
            short house = e.objectHouse(k);
            f.add(&house, sizeof house);
            for (short j = 1; j <= 40; ++j) {
                short a = e.gridAspect(k, j);
                f.add(&a, sizeof a);
            }
        }
        const ChartState& s = e.state;
        for (int k = 0; k <= 40; ++k) {
            f.add(s.objectLat[k]);
            f.add(s.objectSpeed[k]);
            f.add(s.rectX[k]);
            f.add(s.rectY[k]);
            f.add(s.rectZ[k]);
        }
        f.add(s.cuspLon, sizeof s.cuspLon);
        f.add(s.asc);
        f.add(s.mc);
        f.add(s.centuries);
        f.add(s.ramc);
        f.add(s.obliquity);
    }
    return f.h;
}

TEST(Fingerprint, CastsGiveTheSameBitsAsBefore) {
    EXPECT_EQ(fingerprint(2000), 0x652002d63baeb440ull) << std::hex << "fingerprint 0x" << fingerprint(2000);
}

} // namespace
} // namespace chart
