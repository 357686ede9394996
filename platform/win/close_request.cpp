#include "platform/win/close_request.h"

#include "platform/debug.h"
#include "platform/message.h"
#include "platform/win/queue.h"
#include "platform/win/window.h"

#include <cstdint>

namespace platform::win {

HWND mainWindow() {
    // Window handles grow with each window made: the smallest is the oldest.
    HWND best = nullptr;
    for (HWND h : allWindows())
        if (!GetParent(h) &&
            (!best || reinterpret_cast<std::uintptr_t>(h) < reinterpret_cast<std::uintptr_t>(best)))
            best = h;
    return best;
}

void requestClose() {
    if (currentModal()) {
        platform::debug("close request ignored while a dialog runs");
        return;
    }
    HWND main = mainWindow();
    if (!main) {
        PostQuitMessage(0);
        return;
    }
    if (!IsWindowEnabled(main))
        return;
    PostMessage(main, WM_CLOSE, 0, 0);
}

} // namespace platform::win
