#pragma once
// Timers on the layer's clock (platform/rtl/clock.h), so that tests drive
// them with the test clock. Ids are per window; WM_TIMER is produced when
// nothing else is waiting, at most one pending per timer, and missed ticks
// are not made up.

#include "platform/types.h"

// Starts the timer, or restarts it with the new period when the window
// already has one of that id. Returns the id (a fresh one for a null window),
// 0 when hwnd is not a window.
UINT SetTimer(HWND hwnd, UINT id, UINT periodMs, void* unusedProc = nullptr);
BOOL KillTimer(HWND hwnd, UINT id);

namespace platform::win {
// Milliseconds until the next timer is due (0: due now); -1 without timers.
long long msUntilNextTimer();
} // namespace platform::win
