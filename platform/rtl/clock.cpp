#include "platform/rtl/clock.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <vector>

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

// The followers of the test clock with their next due tick. The lock is held
// while they catch up, so a removal waits for a catchUp under way.
struct Followers {
    std::mutex lock;
    std::vector<std::pair<TestClockFollower*, std::uint64_t>> list;
};

Followers& followers() {
    static Followers f;
    return f;
}

void catchUpFollowers(std::uint64_t now) {
    Followers& f = followers();
    std::lock_guard g(f.lock);
    for (auto it = f.list.begin(); it != f.list.end();) {
        if (it->second > now) {
            ++it;
            continue;
        }
        std::optional<std::uint64_t> next = it->first->catchUp(now);
        if (next) {
            it->second = std::max(*next, now + 1);
            ++it;
        } else {
            it = f.list.erase(it);
        }
    }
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
    std::uint64_t now = 0;
    {
        std::lock_guard g(c.lock);
        if (!c.test)
            return;
        c.testTicks += ms;
        std::uint64_t total = c.testSubMillis + ms;
        c.testSeconds += static_cast<std::time_t>(total / 1000);
        c.testSubMillis = total % 1000;
        now = c.testTicks;
    }
    // Outside the clock's lock: followers read the tick count.
    catchUpFollowers(now);
}

void followTestClock(TestClockFollower* f, std::uint64_t due) {
    Followers& all = followers();
    std::lock_guard g(all.lock);
    for (auto& e : all.list)
        if (e.first == f) {
            e.second = due;
            return;
        }
    all.list.emplace_back(f, due);
}

void unfollowTestClock(TestClockFollower* f) {
    Followers& all = followers();
    std::lock_guard g(all.lock);
    std::erase_if(all.list, [&](const auto& e) { return e.first == f; });
}

long long msUntilNextFollowerDue() {
    std::uint64_t due = UINT64_MAX;
    {
        Followers& all = followers();
        std::lock_guard g(all.lock);
        for (const auto& e : all.list)
            due = std::min(due, e.second);
    }
    if (due == UINT64_MAX)
        return -1;
    const std::uint64_t now = tickMillis();
    return due > now ? static_cast<long long>(due - now) : 0;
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
