#pragma once
// The window tree: screen windows as ids, with styles, parent or owner,
// z-order, geometry, visibility, focus and activation. Runs on the program's
// thread only.
//
// A child's rectangle is in its parent's client coordinates; a top-level
// window's (a pop-up, owned or not) is in screen coordinates. A window with
// both WS_POPUP and WS_CHILD counts as a pop-up. Children are kept in z-order.

#include "platform/types.h"
#include "platform/win/msg.h"
#include "platform/win/styles.h"

#include <string>
#include <vector>

namespace platform::win {

// The object behind a screen window (the class library's window objects).
// A window without a handler gets the default processing, and the
// pre-processing chain starts at its nearest ancestor with one.
class WindowHandler {
public:
    virtual ~WindowHandler() = default;
    // Dispatch of one message; the window still exists while it runs.
    virtual LRESULT HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) = 0;
    // Offered every queued message for this window or a descendant.
    virtual bool PreProcessQueued(MSG& msg) = 0;
    // The screen window is gone (after WM_DESTROY); forget the handle.
    virtual void ScreenWindowDestroyed(HWND hwnd) = 0;
};

struct CreateParams {
    const char* className = "";
    const char* text = "";
    DWORD style = 0;
    DWORD exStyle = 0;
    int x = 0, y = 0, w = 0, h = 0;
    HWND parent = nullptr; // parent of a child, owner of a pop-up
    int id = 0;
    HINSTANCE instance = nullptr;
    WindowHandler* handler = nullptr; // borrowed; outlives the window or is told of its end
};

} // namespace platform::win

// Creates a window on top of its siblings. Sends WM_CREATE (a result of -1
// fails the creation), then WM_SIZE and WM_MOVE; a visible window is
// invalidated for its first paint, never painted at once.
HWND CreateScreenWindow(const platform::win::CreateParams& p);
// Destroys the window, its children and the pop-ups it owns; what it covered
// is invalidated. Harmless on a window that no longer exists.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
platform::win::WindowHandler* GetWindowHandler(HWND hwnd);
void SetWindowHandler(HWND hwnd, platform::win::WindowHandler* handler);

// The parent of a child, the owner of a pop-up.
HWND GetParent(HWND hwnd);
// Re-parents keeping the rectangle's numbers, which now count in the new
// parent; a null parent makes the window top-level. Returns the old parent.
HWND SetParent(HWND hwnd, HWND newParent);
HWND GetWindow(HWND hwnd, UINT relation);
HWND GetTopWindow(HWND parent); // topmost child; null parent: topmost top-level window
BOOL IsChild(HWND parent, HWND hwnd);

LONG GetWindowLong(HWND hwnd, int index);
LONG SetWindowLong(HWND hwnd, int index, LONG value);
int GetDlgCtrlID(HWND hwnd);
HWND GetDlgItem(HWND parent, int id);
void SetWindowText(HWND hwnd, const char* text);
int GetWindowText(HWND hwnd, char* buf, int size);
std::string GetWindowTextString(HWND hwnd);
std::string GetClassNameString(HWND hwnd);
HINSTANCE GetWindowInstance(HWND hwnd);

// Background used by the default erase: a colour, kBkgndTransparent or kBkgndNone.
void SetWindowBackground(HWND hwnd, COLORREF color);
COLORREF GetWindowBackground(HWND hwnd);

BOOL ShowWindow(HWND hwnd, int cmd); // returns whether it was visible before
BOOL IsWindowVisible(HWND hwnd);     // it and every parent (a pop-up: its owner) visible
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);

BOOL MoveWindow(HWND hwnd, int x, int y, int w, int h, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int w, int h, UINT flags);
BOOL BringWindowToTop(HWND hwnd);

BOOL GetWindowRect(HWND hwnd, RECT* r); // screen coordinates
BOOL GetClientRect(HWND hwnd, RECT* r); // (0, 0, width, height) of the client area
// The window rectangle in its parent's client coordinates (screen for top-level).
BOOL GetWindowRectInParent(HWND hwnd, RECT* r);
BOOL ClientToScreen(HWND hwnd, POINT* p);
BOOL ScreenToClient(HWND hwnd, POINT* p);
int MapWindowPoints(HWND from, HWND to, POINT* pts, UINT count);
// Client area origin in screen coordinates.
POINT ClientOrigin(HWND hwnd);

// The deepest visible, enabled window under a screen point (null over nothing).
HWND WindowFromPoint(POINT p);
HWND ChildWindowFromPoint(HWND parent, POINT clientPoint);

HWND SetFocus(HWND hwnd); // returns the previous focus; hidden windows may take it
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
HWND GetDesktopWindow(); // null: the screen

int GetSystemMetrics(int index);

namespace platform::win {
// Screen size, set by the backend at start.
void setScreenSize(int w, int h);
// Every window in painting order: top-level windows bottom to top, each
// followed by its children bottom to top (pre-order).
std::vector<HWND> allWindows();
} // namespace platform::win
