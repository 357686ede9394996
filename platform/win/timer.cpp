// Timers: due times on the layer's clock, produced lazily by the queue.

#include "platform/win/timer.h"

#include "platform/rtl/clock.h"
#include "platform/win/window_internal.h"

#include <algorithm>
#include <vector>

namespace platform::win::detail {

namespace {

// Keeps a list of timers, each known by its window and id, and makes WM_TIMER messages from it on
// demand. The queue calls nextTimer for the tick longest due, and its loops sleep for
// msUntilNextTimer. No tick is stored, so killing or restarting a timer also cancels one that was
// due but not yet taken.
struct Timer {
    HWND hwnd;
    UINT id;
    std::uint64_t period;
    std::uint64_t due;
};

struct Timers {
    std::vector<Timer> list;
    UINT nextThreadId = 0x7F00; // ids of timers without a window, away from command numbers
};

Timers& timers() {
    static Timers t;
    return t;
}

std::uint64_t now() {
    return platform::rtl::tickMillis();
}

} // namespace

void dropTimers(HWND h) {
    auto& l = timers().list;
    l.erase(std::remove_if(l.begin(), l.end(), [&](const Timer& t) { return t.hwnd == h; }), l.end());
}

bool nextTimer(MSG& out, bool remove) {
    auto& l = timers().list;
    const std::uint64_t t = now();
    Timer* best = nullptr;
    for (Timer& tm : l)
        if (tm.due <= t && (!best || tm.due < best->due))
            best = &tm;
    if (!best)
        return false;
    out = MSG{};
    out.hwnd = best->hwnd;
    out.message = WM_TIMER;
    out.wParam = best->id;
    out.time = static_cast<DWORD>(t);
    // Counted from now, not from the old due time: a period of 100 due at 1000 but taken at 1350
    // gives one tick, then the next at 1450.
    if (remove)
        best->due = t + best->period;
    return true;
}

long long msUntilNextTimer() {
    auto& l = timers().list;
    if (l.empty())
        return -1;
    const std::uint64_t t = now();
    std::uint64_t due = l.front().due;
    for (const Timer& tm : l)
        due = std::min(due, tm.due);
    // Compared before subtracting, as the unsigned difference would wrap for a timer already
    // overdue.
    return due <= t ? 0 : static_cast<long long>(due - t);
}

} // namespace platform::win::detail

using namespace platform::win::detail;

UINT SetTimer(HWND hwnd, UINT id, UINT periodMs, void*) {
    if (hwnd && !find(hwnd))
        return 0;
    auto& l = timers().list;
    if (!hwnd)
        id = timers().nextThreadId++;
    // A period of 0 would make the timer due again at once, and clearQueue's loop over due ticks
    // would never end.
    const std::uint64_t period = std::max<UINT>(periodMs, 1);
    for (Timer& t : l)
        if (t.hwnd == hwnd && t.id == id) {
            t.period = period;
            t.due = now() + period;
            return id;
        }
    l.push_back(Timer{hwnd, id, period, now() + period});
    return id;
}

BOOL KillTimer(HWND hwnd, UINT id) {
    auto& l = timers().list;
    auto it = std::find_if(l.begin(), l.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == l.end())
        return FALSE;
    l.erase(it);
    return TRUE;
}

long long platform::win::msUntilNextTimer() {
    // The full name is needed: unqualified, the call would find this function itself and recurse.
    return platform::win::detail::msUntilNextTimer();
}
