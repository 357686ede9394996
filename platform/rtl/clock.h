#pragma once
// Local date and time and the millisecond tick count, behind a clock that
// tests can freeze and advance. Timers of the window system run on tickMillis().

#include <cstdint>
#include <ctime>

namespace platform::rtl {

struct LocalDateTime {
    int year = 1970;   // four digits
    int month = 1;     // 1..12
    int day = 1;       // 1..31
    int hour = 0;      // 0..23
    int minute = 0;    // 0..59
    int second = 0;    // 0..59
    int dayOfWeek = 4; // 0 = Sunday
};

// Local date and time (the machine's zone), or the test clock's when it is on.
LocalDateTime localNow();
// Milliseconds since an arbitrary start; monotonic (GetTickCount).
std::uint64_t tickMillis();

// A moment of the machine's clock in local time (file times).
LocalDateTime toLocalDateTime(std::time_t t);

// Test clock: once on, time stands still except through advanceTestClock,
// which moves the date and time and the tick count together.
void useTestClock(const LocalDateTime& start);
void advanceTestClock(std::uint64_t ms);
bool testClockActive();
void useRealClock();

} // namespace platform::rtl
