// The aspect grid: cells, allocation and its failure.
#include "chartlib/engine/aspect_grid.h"

#include "chartlib/engine/angles.h"
#include "chartlib/engine/chart.h"
#include "chartlib/engine/chart_engine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

namespace chart {
namespace {

// Checks a square table that keeps aspects above its diagonal and midpoints or single positions
// below and on it. The fixture writes longitudes straight into the engine's state, runs findAspect
// or buildAspectGrid and reads back a byte and a value per cell, so those tests need no cast.
// Cells must be allocated before findAspect can fill them, hence the assertion in SetUp, which
// stops the test body if it fails. The remaining tests run real casts to follow the table's memory
// through a failed allocation, a retry, and freeing on the shared engine.
struct Grid : ::testing::Test {
    ChartEngine e;
    void SetUp() override { ASSERT_EQ(e.grid.allocate(), 1); }
    void place(short a, double lonA, short b, double lonB) {
        e.state.objectLon[a] = lonA;
        e.state.objectLon[b] = lonB;
    }
};

// The value is the separation, folded to at most 180, minus the exact angle, in arc-minutes. 187
// apart folds to 173, which is 7 short of an opposition, hence -420; 93.5 is 3.5 past a square,
// hence 210.
TEST_F(Grid, AspectCells) {
    struct Case {
        short a;
        double lonA;
        short b;
        double lonB;
        int aspect, value;
    } cases[] = {
        {1, 10, 5, 197, 2, -420},                            // Sun-Mars 187 apart: orb 7 + 1
        {3, 10, 5, 197, 0, 0},                               // Mercury-Mars: orb 7 is not enough (strict)
        {6, 10, 7, 103.5, 3, 210},                           // square, 3.5 degrees wide
        {6, 103.5, 7, 10, 3, 210},                           // the same pair, either order of longitude
        {1, 0, 2, 8.5, 1, 510},                              // Sun-Moon conjunction allows 9
        {1, 0, 2, 9.0, 0, 0},      {7, 0, 16, 88.5, 3, -90}, // node-Saturn square: orb 2
        {7, 0, 16, 87.9, 0, 0},    {4, 357, 8, 3, 1, 360},   // across 0 Aries
        {3, 0, 4, 60, 5, 0},                                 // exact sextile
        {3, 0, 4, 126.5, 4, 390},                            // trine
        {3, 0, 4, 65.5, 5, 330},                             // sextile within orb 6
        {3, 0, 4, 66.5, 0, 0},
    };
    // The cases share one grid, and several reuse a cell: 3-4 goes from a sextile at 65.5 to
    // nothing at 66.5. A miss must therefore write zeros over the earlier byte and value.
    for (auto c : cases) {
        place(c.a, c.lonA, c.b, c.lonB);
        e.findAspect(c.a, c.b);
        EXPECT_EQ(e.grid.byteAt(c.a, c.b), c.aspect)
            << c.a << "-" << c.b << " at " << c.lonA << "," << c.lonB;
        EXPECT_EQ(e.grid.valueAt(c.a, c.b), c.value)
            << c.a << "-" << c.b << " at " << c.lonA << "," << c.lonB;
    }
}

TEST_F(Grid, OrbLimits) {
    EXPECT_EQ(gridAspectOrb(1, 2, 1), 9.0);
    EXPECT_EQ(gridAspectOrb(1, 5, 3), 8.0);
    EXPECT_EQ(gridAspectOrb(16, 7, 3), 2.0);
    EXPECT_EQ(gridAspectOrb(20, 1, 5), 3.0);
    EXPECT_EQ(gridAspectOrb(3, 41, 1), 2.0); // beyond the table: largest orb 2, nothing added
}

// Where the plain mean falls on the longer arc, the midpoint is the point opposite: 10 and 200
// average 105, but are 190 apart, so the answer is 285.
TEST(Midpoints, ShorterArc) {
    struct Case {
        double a, b, m;
    } cases[] = {{350, 10, 0}, {10, 200, 285}, {10, 50, 30}, {100, 280, 10}, {0, 179, 89.5}};
    for (auto c : cases)
        EXPECT_DOUBLE_EQ(mod360(midpointOf(c.a, c.b)), c.m) << c.a << "," << c.b;
}

// Below the diagonal the byte is the midpoint's sign and the value its arc-minutes within that
// sign: 285 is sign 10 and 15 degrees, so 900. On the diagonal the value is whole degrees, cut
// off: 45.9 gives sign 2 and 15.
TEST_F(Grid, MidpointAndDiagonalCells) {
    for (int k = 1; k <= 40; ++k)
        e.state.objectLon[k] = 3.0 * k;
    place(1, 350, 2, 10);
    place(3, 10, 4, 200);
    place(5, 45.9, 6, 0);
    ASSERT_EQ(e.buildAspectGrid(0), 1);
    EXPECT_EQ(e.grid.byteAt(2, 1), 1);
    EXPECT_EQ(e.grid.valueAt(2, 1), 0);
    EXPECT_EQ(e.grid.byteAt(4, 3), 10);
    EXPECT_EQ(e.grid.valueAt(4, 3), 900);
    EXPECT_EQ(e.grid.byteAt(5, 5), 2);
    EXPECT_EQ(e.grid.valueAt(5, 5), 15);
    // Above the diagonal, aspects: Sun-Moon 20 apart is none, Mercury-Venus 190 apart is none.
    EXPECT_EQ(e.grid.byteAt(1, 2), 0);
    // Either argument order must reach the cell above the diagonal, since (2, 1) itself holds a
    // midpoint's sign.
    EXPECT_EQ(e.gridAspect(2, 1), e.grid.byteAt(1, 2));
    // The diagonal byte is a sign number, which must not be passed off as an aspect.
    EXPECT_EQ(e.gridAspect(3, 3), 0);
    EXPECT_EQ(e.gridAspect(3, 41), 0);
    // Objects 7 and 8 are 3 degrees apart: conjunction.
    EXPECT_EQ(e.gridAspect(8, 7), 1);
    EXPECT_EQ(e.grid.valueAt(7, 8), 180);
}

void* failingAllocator(std::size_t) {
    return nullptr;
}

struct FailingAllocation : ::testing::Test {
    void SetUp() override { gEngineAllocator = &failingAllocator; }
    // The allocator pointer is global, so a value left behind would make allocations in later
    // tests fail.
    void TearDown() override { gEngineAllocator = &std::malloc; }
};

TEST_F(FailingAllocation, ReportsAndStillCasts) {
    ChartEngine e;
    e.setInput(1970, 1, 1, 0, 0, 0, 0, 0);
    ::testing::internal::CaptureStdout();
    e.calc();
    std::fflush(stdout);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Not enough memory for grid (5043 bytes).");
    EXPECT_FALSE(e.grid.exists());
    EXPECT_EQ(e.buildAspectGrid(0), 0);
    EXPECT_GT(e.state.objectLon[kSun], 0.0);
    // The next cast tries again.
    gEngineAllocator = &std::malloc;
    e.calc();
    EXPECT_TRUE(e.grid.exists());
}

void* poisonedAllocator(std::size_t n) {
    void* p = std::malloc(n);
    if (p)
        std::memset(p, 0xA5, n);
    return p;
}

// The cast fills cells 1..40 only: object 0 (or below) must not read the
// row and column that nothing writes.
TEST(GridLookup, ObjectZeroHasNoAspects) {
    gEngineAllocator = &poisonedAllocator;
    ChartEngine e;
    e.setInput(1970, 1, 1, 0, 0, 0, 0, 0);
    e.calc();
    gEngineAllocator = &std::malloc;
    ASSERT_TRUE(e.grid.exists());
    for (short k : {0, 1, 2, 20, 40}) {
        EXPECT_EQ(e.gridAspect(0, k), 0) << k;
        EXPECT_EQ(e.gridAspect(k, 0), 0) << k;
        EXPECT_EQ(e.gridAspect(-1, k), 0) << k;
    }
}

TEST(GridLifetime, FreedThenAllocatedAgain) {
    setChartInput(1999, 8, 11, 11.0, 1, 0, 0, 51);
    calcChart();
    ASSERT_TRUE(theChartEngine().grid.exists());
    freeAspectGrid();
    EXPECT_FALSE(theChartEngine().grid.exists());
    freeAspectGrid(); // harmless twice
    calcChart();
    EXPECT_TRUE(theChartEngine().grid.exists());
    freeAspectGrid();
}

} // namespace
} // namespace chart

namespace chart {
namespace {

// The grid is filled when first read; a reader sees the chart of the calc
// before it, even when a plain cast came in between.
TEST(GridLifetime, FilledWhenFirstReadAsAtTheCast) {
    ChartEngine eager, lazy, recast;
    for (ChartEngine* e : {&eager, &lazy, &recast})
        e->setInput(1965, 6, 14, 14.35, 1, 0, -13.24, 52.31);
    eager.castChart(1);
    ASSERT_EQ(eager.buildAspectGrid(0), 1);
    lazy.calc();
    recast.calc();
    recast.setInput(2001, 2, 3, 4.05, -3, 0, 46.38, -23.33);
    recast.castChart(1);
    for (int a = 1; a <= 40; ++a)
        for (int b = 1; b <= 40; ++b) {
            EXPECT_EQ(lazy.grid.byteAt(a, b), eager.grid.byteAt(a, b)) << a << "," << b;
            EXPECT_EQ(lazy.grid.valueAt(a, b), eager.grid.valueAt(a, b)) << a << "," << b;
            EXPECT_EQ(recast.grid.byteAt(a, b), eager.grid.byteAt(a, b)) << a << "," << b;
            EXPECT_EQ(recast.grid.valueAt(a, b), eager.grid.valueAt(a, b)) << a << "," << b;
        }
}

} // namespace
} // namespace chart

namespace chart {
namespace {

// A grid still to be filled belongs to the engine it moves with: its cells are
// those of the engine's own chart, though the engine it came from casts
// another chart and is gone.
TEST(GridLifetime, AMovedEngineKeepsItsPendingGrid) {
    ChartEngine eager;
    eager.setInput(1965, 6, 14, 14.35, 1, 0, -13.24, 52.31);
    eager.castChart(1);
    ASSERT_EQ(eager.buildAspectGrid(0), 1);

    gEngineAllocator = &poisonedAllocator;
    auto source = std::make_unique<ChartEngine>();
    source->setInput(1965, 6, 14, 14.35, 1, 0, -13.24, 52.31);
    source->calc();
    ChartEngine moved(std::move(*source));
    source->setInput(2001, 2, 3, 4.05, -3, 0, 46.38, -23.33);
    source->calc();
    source->grid.byteAt(1, 1);
    source.reset();
    gEngineAllocator = &std::malloc;

    ASSERT_TRUE(moved.grid.exists());
    for (int a = 1; a <= 40; ++a)
        for (int b = 1; b <= 40; ++b) {
            ASSERT_EQ(moved.grid.byteAt(a, b), eager.grid.byteAt(a, b)) << a << "," << b;
            ASSERT_EQ(moved.grid.valueAt(a, b), eager.grid.valueAt(a, b)) << a << "," << b;
        }
    // The minor bodies, completed on the way, are the moved engine's own.
    for (short k = 11; k <= 15; ++k)
        EXPECT_EQ(moved.objectLongitude(k), eager.objectLongitude(k)) << k;
}

} // namespace
} // namespace chart
