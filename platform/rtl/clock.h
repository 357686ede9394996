#pragma once
// Local date and time and the millisecond tick count, behind a clock that
// tests can freeze and advance. Timers of the window system run on tickMillis().

#include <cstdint>
#include <ctime>
#include <optional>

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

// Work another part of the layer paces by the test clock instead of a thread
// of its own (a video play presenting its frames). Every move of the test
// clock, a move by 0 included, runs the catchUp of each follower that has
// something due, on the thread that moves the clock (the program thread in
// the headless backend), before advanceTestClock returns.
class TestClockFollower {
public:
    virtual ~TestClockFollower() = default;
    // Does everything due by `now`; returns the tick count at which the next
    // thing comes due (later than `now`), or nullopt when nothing will: the
    // follower is then dropped. Must not add or remove followers.
    virtual std::optional<std::uint64_t> catchUp(std::uint64_t now) = 0;
};
// Adds a follower whose first work is due at tick `due` (or moves it there).
// Any thread; the follower must stay alive until it is removed or dropped.
void followTestClock(TestClockFollower* f, std::uint64_t due);
// Once this returns, the follower's catchUp neither runs nor will run; a
// follower that is not there is ignored. Any thread but from inside catchUp.
void unfollowTestClock(TestClockFollower* f);
// Milliseconds from the test clock's tick count to the earliest follower's
// due work (0 when it is due already), or -1 without followers.
long long msUntilNextFollowerDue();

} // namespace platform::rtl
