#include "platform/rtl/clock.h"

#include <chrono>
#include <mutex>

namespace platform::rtl {
namespace {

// Media threads read the tick count, so the clock's state is locked.
struct ClockState {
    std::mutex lock;
    bool test = false;
    std::time_t testSeconds = 0; // the test time as UTC fields, whole seconds
    std::uint64_t testSubMillis = 0;
    std::uint64_t testTicks = 0;
    std::uint64_t realOffset = 0; // keeps the count from going back after a test run
};

ClockState& clock() {
    static ClockState s;
    return s;
}

std::uint64_t realTicks() {
    using namespace std::chrono;
    static const steady_clock::time_point start = steady_clock::now();
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

LocalDateTime fromTm(const std::tm& t) {
    LocalDateTime d;
    d.year = t.tm_year + 1900;
    d.month = t.tm_mon + 1;
    d.day = t.tm_mday;
    d.hour = t.tm_hour;
    d.minute = t.tm_min;
    d.second = t.tm_sec > 59 ? 59 : t.tm_sec; // a leap second reads as :59
    d.dayOfWeek = t.tm_wday;
    return d;
}

} // namespace

LocalDateTime toLocalDateTime(std::time_t t) {
    std::tm tm{};
    if (!localtime_r(&t, &tm))
        return {};
    return fromTm(tm);
}

LocalDateTime localNow() {
    ClockState& c = clock();
    {
        std::lock_guard g(c.lock);
        if (c.test) {
            // The test time is kept as UTC fields so that no zone rule (a
            // missing or doubled hour) bends it.
            std::tm tm{};
            gmtime_r(&c.testSeconds, &tm);
            return fromTm(tm);
        }
    }
    return toLocalDateTime(std::time(nullptr));
}

std::uint64_t tickMillis() {
    ClockState& c = clock();
    std::lock_guard g(c.lock);
    return c.test ? c.testTicks : realTicks() + c.realOffset;
}

void useTestClock(const LocalDateTime& start) {
    std::tm tm{};
    tm.tm_year = start.year - 1900;
    tm.tm_mon = start.month - 1;
    tm.tm_mday = start.day;
    tm.tm_hour = start.hour;
    tm.tm_min = start.minute;
    tm.tm_sec = start.second;
    std::time_t secs = timegm(&tm); // normalises out-of-range fields
    ClockState& c = clock();
    std::lock_guard g(c.lock);
    std::uint64_t ticks = realTicks() + c.realOffset;
    // The tick count goes on from where it stands, so timers keep their order.
    if (!c.test)
        c.testTicks = ticks;
    c.test = true;
    c.testSeconds = secs;
    c.testSubMillis = 0;
}

void advanceTestClock(std::uint64_t ms) {
    ClockState& c = clock();
    std::lock_guard g(c.lock);
    if (!c.test)
        return;
    c.testTicks += ms;
    std::uint64_t total = c.testSubMillis + ms;
    c.testSeconds += static_cast<std::time_t>(total / 1000);
    c.testSubMillis = total % 1000;
}

bool testClockActive() {
    ClockState& c = clock();
    std::lock_guard g(c.lock);
    return c.test;
}

void useRealClock() {
    ClockState& c = clock();
    std::lock_guard g(c.lock);
    if (!c.test)
        return;
    std::uint64_t real = realTicks() + c.realOffset;
    if (c.testTicks > real)
        c.realOffset += c.testTicks - real;
    c.test = false;
}

} // namespace platform::rtl
