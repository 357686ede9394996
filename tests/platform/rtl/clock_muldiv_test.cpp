#include "platform/rtl/clock.h"
#include "platform/rtl/muldiv.h"

#include <climits>

#include <gtest/gtest.h>

namespace rtl = platform::rtl;

namespace {

TEST(MulDiv, RoundsHalfAwayFromZero) {
    struct {
        int a, b, c, expected;
    } cases[] = {
        {96, 8, 72, 11},              // a 17 half-point size at 96 dpi: 10.67 rounds to 11, not 10
        {96, 36, 72, 48},             // half-inch tab stops
        {96, 12, 72, 16},             // exact
        {1, 1, 2, 1},                 // 0.5
        {-1, 1, 2, -1},               // -0.5
        {3, 1, 2, 2},                 // 1.5
        {-3, 1, 2, -2},               // -1.5
        {5, 1, -2, -3},               // -2.5
        {-5, 1, -2, 3},               // 2.5
        {1, 1, 3, 0},                 // 0.33
        {2, 1, 3, 1},                 // 0.67
        {-17, 96, 72, -23},           // -22.67
        {65536, 65536, 65536, 65536}, // the product needs 64 bits
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {INT_MIN, 1, 1, INT_MIN},
        {1, 1, 0, -1},        // division by zero
        {INT_MAX, 2, 1, -1},  // does not fit
        {INT_MIN, -1, 1, -1}, // does not fit
    };
    for (const auto& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
}

class TestClock : public ::testing::Test {
protected:
    void TearDown() override { rtl::useRealClock(); }
};

TEST_F(TestClock, StandsStillUntilAdvanced) {
    rtl::useTestClock({2026, 12, 31, 23, 59, 58, 4});
    std::uint64_t t0 = rtl::tickMillis();
    EXPECT_TRUE(rtl::testClockActive());
    EXPECT_EQ(rtl::tickMillis(), t0);
    EXPECT_EQ(rtl::localNow().second, 58);

    rtl::advanceTestClock(999);
    EXPECT_EQ(rtl::tickMillis(), t0 + 999);
    EXPECT_EQ(rtl::localNow().second, 58); // less than a second
    rtl::advanceTestClock(1);
    EXPECT_EQ(rtl::localNow().second, 59);
    rtl::advanceTestClock(1500); // across the year
    rtl::LocalDateTime now = rtl::localNow();
    EXPECT_EQ(now.year, 2027);
    EXPECT_EQ(now.month, 1);
    EXPECT_EQ(now.day, 1);
    EXPECT_EQ(now.hour, 0);
    EXPECT_EQ(now.minute, 0);
    EXPECT_EQ(now.second, 0);
    EXPECT_EQ(now.dayOfWeek, 5); // a Friday
    rtl::advanceTestClock(500);
    EXPECT_EQ(rtl::localNow().second, 1); // the half seconds add up
}

TEST_F(TestClock, RealClockRunsAndTicksNeverGoBack) {
    rtl::useTestClock({2000, 2, 29, 12, 0, 0, 2});
    rtl::advanceTestClock(3600 * 1000);
    std::uint64_t frozen = rtl::tickMillis();
    rtl::useRealClock();
    EXPECT_FALSE(rtl::testClockActive());
    EXPECT_GE(rtl::tickMillis(), frozen); // an hour ahead of the real count, and it stays ahead
    rtl::advanceTestClock(1000);          // ignored on the real clock
    rtl::LocalDateTime now = rtl::localNow();
    EXPECT_GE(now.year, 2024);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
}

} // namespace
