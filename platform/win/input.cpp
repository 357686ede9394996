// Input: the queue of mouse and key events, their targets, the key state,
// capture and accelerators.

#include "platform/win/input.h"

#include "platform/backend/backend.h"
#include "platform/rtl/clock.h"
#include "platform/win/cursor.h"
#include "platform/win/queue.h"
#include "platform/win/window_internal.h"

#include <deque>
#include <mutex>

namespace platform::win::detail {

namespace {

enum class Kind { Move, Button, Key, Char };

struct Event {
    Kind kind;
    MouseButton button = MouseButton::Left;
    bool down = false;
    int x = 0, y = 0;
    UINT code = 0;
};

// The pointer, button and key fields follow events as they are taken from the queue, not as they
// are injected. GetKeyState therefore matches the message being handled, even with later events
// waiting.
struct Input {
    std::mutex m;
    std::deque<Event> events;
    POINT pos;
    bool lbutton = false, rbutton = false, shift = false, control = false;
    HWND capture = nullptr;
};

Input& input() {
    static Input in;
    return in;
}

void push(const Event& e) {
    {
        std::lock_guard lock(input().m);
        input().events.push_back(e);
    }
    platform::backend::wakeRunning();
}

// Input goes only to the innermost modal window and what lies in it or is owned by it.
bool acceptsInput(HWND h) {
    HWND modal = platform::win::currentModal();
    if (!modal)
        return true;
    for (Window* w = find(h); w; w = find(logicalParent(*w)))
        if (handleOf(w) == modal)
            return true;
    return false;
}

UINT mouseKeys(const Input& in) {
    UINT k = 0;
    if (in.lbutton)
        k |= MK_LBUTTON;
    if (in.rbutton)
        k |= MK_RBUTTON;
    if (in.shift)
        k |= MK_SHIFT;
    if (in.control)
        k |= MK_CONTROL;
    return k;
}

// Turns the oldest event into a message; false when it has no live target.
bool toMessage(const Event& e, MSG& m) {
    Input& in = input();
    m = MSG{};
    m.time = static_cast<DWORD>(platform::rtl::tickMillis());
    if (e.kind == Kind::Move || e.kind == Kind::Button) {
        // Position and buttons are recorded before a target is looked for, so an event that is
        // then dropped, say a button release over a disabled window, still leaves them up to date.
        in.pos = POINT{e.x, e.y};
        m.pt = in.pos;
        if (e.kind == Kind::Button) {
            (e.button == MouseButton::Left ? in.lbutton : in.rbutton) = e.down;
            m.message = e.button == MouseButton::Left ? (e.down ? WM_LBUTTONDOWN : WM_LBUTTONUP)
                                                      : (e.down ? WM_RBUTTONDOWN : WM_RBUTTONUP);
        } else {
            m.message = WM_MOUSEMOVE;
        }
        // A capture window gets the mouse wherever the pointer is, but it must still be enabled
        // and pass acceptsInput, or the event is dropped.
        HWND target = (in.capture && find(in.capture)) ? in.capture : WindowFromPoint(in.pos);
        if (!target || !IsWindowEnabled(target) || !acceptsInput(target))
            return false;
        POINT cp = in.pos;
        ScreenToClient(target, &cp);
        m.hwnd = target;
        // Built after the button state has changed: a left press carries MK_LBUTTON, its release
        // does not.
        m.wParam = mouseKeys(in);
        // With a capture the point may lie outside the window: x = -5 travels as 0xFFFB, and
        // GET_X_LPARAM reads -5 again.
        m.lParam = MAKELPARAM(cp.x, cp.y);
        return true;
    }
    if (e.kind == Kind::Key) {
        if (e.code == VK_SHIFT)
            in.shift = e.down;
        if (e.code == VK_CONTROL)
            in.control = e.down;
        m.message = e.down ? WM_KEYDOWN : WM_KEYUP;
        m.wParam = e.code;
        m.lParam = e.down ? 1 : static_cast<LPARAM>(0xC0000001u);
    } else {
        m.message = WM_CHAR;
        m.wParam = e.code;
        m.lParam = 1;
    }
    m.pt = in.pos;
    HWND target = GetFocus() ? GetFocus() : GetActiveWindow();
    if (!target || !find(target) || !acceptsInput(target))
        return false;
    m.hwnd = target;
    return true;
}

} // namespace

bool takeInput(MSG& out, bool remove) {
    Input& in = input();
    // Runs until an event finds a target or the queue is empty. toMessage is called without the
    // lock, so threads that inject events are not held up by the window search.
    for (;;) {
        Event e;
        {
            std::lock_guard lock(in.m);
            if (in.events.empty())
                return false;
            e = in.events.front();
            in.events.pop_front();
        }
        // Targets are found when the event is taken; an event for nothing is dropped.
        MSG m;
        if (!toMessage(e, m))
            continue;
        if (!remove) {
            // Keep it at the head: peeking must not lose it.
            std::lock_guard lock(in.m);
            // New events join at the back, so this one stays the oldest. When it is taken again,
            // toMessage assigns the same position and key state as before; nothing is toggled.
            in.events.push_front(e);
        }
        out = m;
        return true;
    }
}

void forgetInputWindow(HWND h) {
    // Queued events name no window, so the capture is the one thing to clear.
    if (input().capture == h)
        input().capture = nullptr;
}

} // namespace platform::win::detail

using namespace platform::win::detail;

namespace platform::win {

void injectMouseMove(int x, int y) {
    push(Event{Kind::Move, MouseButton::Left, false, x, y, 0});
}
void injectMouseButton(MouseButton b, bool down, int x, int y) {
    push(Event{Kind::Button, b, down, x, y, 0});
}
void injectKey(UINT vk, bool down) {
    push(Event{Kind::Key, MouseButton::Left, down, 0, 0, vk});
}
void injectChar(unsigned char ch) {
    push(Event{Kind::Char, MouseButton::Left, true, 0, 0, ch});
}

POINT cursorPos() {
    return input().pos;
}

void resetInput() {
    Input& in = input();
    std::lock_guard lock(in.m);
    in.events.clear();
    in.lbutton = in.rbutton = in.shift = in.control = false;
    in.capture = nullptr;
    in.pos = POINT{};
}

bool inputPending() {
    std::lock_guard lock(input().m);
    // Counts events whose target has not been looked for yet, so takeInput may find no message
    // even after this gave true.
    return !input().events.empty();
}

} // namespace platform::win

HWND SetCapture(HWND h) {
    HWND old = input().capture;
    // A handle that is no window releases the capture.
    input().capture = find(h) ? h : nullptr;
    return old;
}

BOOL ReleaseCapture() {
    input().capture = nullptr;
    return TRUE;
}

HWND GetCapture() {
    return input().capture;
}

short GetKeyState(int vk) {
    const Input& in = input();
    bool down = false;
    switch (vk) {
    case VK_SHIFT:
        down = in.shift;
        break;
    case VK_CONTROL:
        down = in.control;
        break;
    case 1:
        down = in.lbutton;
        break;
    case 2:
        down = in.rbutton;
        break;
    default:
        break;
    }
    // As a short this is -32768; callers test it with & 0x8000.
    return down ? static_cast<short>(0x8000) : 0;
}

BOOL GetCursorPos(POINT* p) {
    if (!p)
        return FALSE;
    *p = input().pos;
    return TRUE;
}

int TranslateAccelerator(HWND hwnd, const AcceleratorTable* table, MSG* msg) {
    if (!table || !msg || !IsWindow(hwnd) || msg->message != WM_KEYDOWN)
        return FALSE;
    const bool shift = GetKeyState(VK_SHIFT) & 0x8000;
    const bool ctrl = GetKeyState(VK_CONTROL) & 0x8000;
    for (const ACCEL& a : *table) {
        if (!(a.fVirt & FVIRTKEY) || a.key != msg->wParam)
            continue;
        // Shift and Control must both match exactly: an entry for Ctrl+S does not fire while Shift
        // is held too, so Ctrl+Shift+S can be an entry of its own.
        if (((a.fVirt & FSHIFT) != 0) != shift || ((a.fVirt & FCONTROL) != 0) != ctrl)
            continue;
        SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(a.cmd, kAcceleratorNotify), 0);
        return TRUE;
    }
    return FALSE;
}
