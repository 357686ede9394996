#include "chartlib/engine/aspect_grid.h"

#include "chartlib/engine/angles.h"
#include "chartlib/engine/chart_engine.h"
#include "chartlib/engine/tables.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace chart {

// release passes the block to std::free, so a replacement must return null or memory that free
// accepts.
Allocator gEngineAllocator = &std::malloc;

void* allocNamed(long size, const char* name) {
    void* p = gEngineAllocator(static_cast<std::size_t>(size));
    if (p == nullptr && name != nullptr)
        std::printf("Not enough memory for %s (%ld bytes).", name, size);
    return p;
}

short AspectGrid::allocate() {
    if (block_ == nullptr)
        block_ = static_cast<unsigned char*>(allocNamed(kGridBytes, "grid"));
    return block_ != nullptr ? 1 : 0;
}

void AspectGrid::release() {
    std::free(block_);
    block_ = nullptr;
    fill_ = nullptr;
}

// The value table starts at an odd offset, so values are copied, not cast.
std::uint8_t AspectGrid::byteAt(int row, int column) const {
    settle();
    return block_[row * kGridSide + column];
}

std::int16_t AspectGrid::valueAt(int row, int column) const {
    settle();
    std::int16_t v;
    std::memcpy(&v, block_ + kGridSide * kGridSide + 2 * (row * kGridSide + column), sizeof v);
    return v;
}

void AspectGrid::setCell(int row, int column, std::uint8_t byte, std::int16_t value) {
    block_[row * kGridSide + column] = byte;
    std::memcpy(block_ + kGridSide * kGridSide + 2 * (row * kGridSide + column), &value, sizeof value);
}

double angularDistance(double a, double b) {
    double d = std::fabs(a - b);
    // Takes the shorter way round: 350 and 10 differ by 340, which gives 20. Both angles must
    // already lie within one turn.
    if (d >= 180.0)
        d = 360.0 - d;
    return d;
}

double midpointOf(double a, double b) {
    double m = (a + b) / 2.0;
    // The plain mean can fall on the far side of the circle: 350 and 10 average to 180, which is
    // 170 away from 350, so the result is turned to 0. Exactly opposite points also take this
    // branch.
    if (angularDistance(a, m) >= 90.0)
        return mod360(m + 180.0);
    return m;
}

static double maxOrbOf(short object) {
    return object >= 0 && object <= 40 ? kObjectMaxOrb[object] : 2.0;
}
static double orbAddOf(short object) {
    return object >= 0 && object <= 40 ? kObjectOrbAdd[object] : 0.0;
}

namespace {
// The orb of a pair for one aspect: the aspect's orb, limited by each object's
// largest orb, widened by each object's addition.
struct PairOrb {
    double limitA, limitB, addA, addB;
    PairOrb(short a, short b)
        : limitA(maxOrbOf(a)), limitB(maxOrbOf(b)), addA(orbAddOf(a)), addB(orbAddOf(b)) {}
    double operator()(short aspect) const {
        double o = kChartAspectOrb[aspect];
        if (limitA < o)
            o = limitA;
        if (limitB < o)
            o = limitB;
        // The additions come after the limits. Sun and Moon in square get 7 + 1 + 1 = 9 degrees;
        // Sun and node are first cut to 2 and end at 3.
        return o + addA + addB;
    }
};
} // namespace

double gridAspectOrb(short a, short b, short aspect) {
    return PairOrb(a, b)(aspect);
}

// The restricted rules would apply only with aspectRestrict, which is never set.
short aspectAllowed(short a, short aspect, short b) {
    return kChartAspectOrb[aspect] > 0.0 ? 1 : 0;
}

void ChartEngine::findAspect(short row, short column) {
    // Cleared first, so a pair without an aspect reads 0 and not the value of an earlier chart.
    grid.setCell(row, column, 0, 0);
    double d = angularDistance(state.objectLon[row], state.objectLon[column]);
    const PairOrb orb(row, column);
    // Downwards, so the lowest-numbered matching aspect is kept.
    for (short k = kSettings.aspectCount; k >= 1; --k) {
        double deviation = d - kChartAspectAngle[k];
        // The orb itself is excluded. For objects 3 and 4 at a distance of 124.5 degrees, the
        // trine matches with a deviation of 4.5, stored as 270; a negative value means the
        // distance is short of the exact angle.
        if (std::fabs(deviation) < orb(k) && aspectAllowed(row, k, column))
            grid.setCell(row, column, static_cast<std::uint8_t>(k),
                         static_cast<std::int16_t>(deviation * 60.0));
    }
}

short ChartEngine::buildAspectGrid(short reversed) {
    completeMinorBodies();
    grid.fillOnFirstRead(nullptr, nullptr);
    if (!grid.allocate())
        return 0;
    for (short i = 1; i <= 40; ++i) {
        if (kSettings.ignoreObject[i])
            continue;
        for (short j = 1; j <= 40; ++j) {
            if (kSettings.ignoreObject[j])
                continue;
            bool aspectCell = reversed ? j > i : j < i;
            if (j == i) {
                double lon = state.objectLon[i];
                int sign = static_cast<int>(lon) / 30 + 1;
                grid.setCell(i, i, static_cast<std::uint8_t>(sign),
                             static_cast<std::int16_t>(lon - 30 * (sign - 1)));
            } else if (aspectCell) {
                findAspect(j, i);
            } else {
                double m = mod360(midpointOf(state.objectLon[j], state.objectLon[i]));
                int w = static_cast<int>(m);
                grid.setCell(j, i, static_cast<std::uint8_t>(w / 30 + 1),
                             static_cast<std::int16_t>((m - 30 * (w / 30)) * 60.0));
            }
        }
    }
    return 1;
}

} // namespace chart
