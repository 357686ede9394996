#pragma once
// Shared state of the window system's parts (tree, queue, paint, timers,
// input). Not for use outside platform/win and the backends.

#include "platform/gdi/region.h"
#include "platform/geometry.h"
#include "platform/message.h"
#include "platform/win/window.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::win::detail {

struct Window {
    std::uintptr_t id = 0;
    std::string className;
    std::string text;
    DWORD style = 0;
    DWORD exStyle = 0;
    int ctrlId = 0;
    HWND parent = nullptr;      // child: its parent; pop-up: null
    HWND owner = nullptr;       // pop-up: its owner
    TRect rect;                 // parent client coordinates, or screen for top-level
    std::vector<HWND> children; // z-order, topmost first
    WindowHandler* handler = nullptr;
    HINSTANCE instance = nullptr;
    COLORREF background = kBkgndNone;
    std::uintptr_t cursor = 0;    // HCURSOR value; 0 = none of its own
    platform::gdi::Region update; // client coordinates; empty = valid
    bool erasePending = false;
    bool ncDirty = false;          // border and caption need drawing
    std::uint64_t paintSerial = 0; // bumped by BeginPaint and ValidateRect
    bool redraw = true;            // WM_SETREDRAW
    bool destroying = false;
    bool sizeSent = false;
    std::uint64_t serial = 0; // creation order

    bool isTopLevel() const { return parent == nullptr; }
    bool isPopup() const { return (style & WS_POPUP) != 0 || parent == nullptr; }
};

struct Tree {
    std::unordered_map<std::uintptr_t, std::unique_ptr<Window>> windows;
    std::vector<HWND> topLevel; // z-order, topmost first
    HWND focus = nullptr;
    HWND active = nullptr;
    // Handle ids start above every command number, so that a handle in a
    // message parameter never reads as a command.
    std::uintptr_t nextId = 0x10000;
    int screenW = 800;
    int screenH = 600;
};

Tree& tree();
Window* find(HWND h);
inline HWND handleOf(const Window* w) {
    return reinterpret_cast<HWND>(w->id);
}
inline std::uintptr_t idOf(HWND h) {
    return reinterpret_cast<std::uintptr_t>(h);
}

// Non-client sizes: a caption adds a border and a title bar, a border one pixel.
TRect clientRectIn(const Window& w); // client rectangle in the window's own coordinates
// Screen rectangle of the window and of its client area.
TRect screenRect(HWND h);
TRect clientScreenRect(HWND h);
// The part of the window that can show on screen: its rectangle clipped by its
// ancestors' client areas; empty when hidden. In screen coordinates.
TRect visibleScreenRect(HWND h);
// Parent for the chain and visibility: the parent of a child, the owner of a pop-up.
HWND logicalParent(const Window& w);

// Queue side: register and forget live handles (PostMessage checks them).
void markLive(HWND h);
void markDead(HWND h);
// Timers of a destroyed window go with it.
void dropTimers(HWND h);
// Input ends at a destroyed window.
void forgetInputWindow(HWND h);

// Painting side.
// An area (screen coordinates) that a window left: what lies under it in
// `parent` (null: among the top-level windows) is invalidated, except `gone`.
void exposeArea(const TRect& screen, HWND parent, HWND gone);
void invalidateWindow(HWND h, const TRect* clientRect, bool erase);

} // namespace platform::win::detail

namespace platform::win::detail {
// Sources of the queue, in priority order after posted messages.
bool takeInput(MSG& out, bool remove);
bool nextPaint(MSG& out);
bool nextTimer(MSG& out, bool remove);
// Milliseconds until the next timer is due; -1 without timers.
long long msUntilNextTimer();
// WM_PAINT dispatched without BeginPaint or ValidateRect: validate, so the
// loop moves on.
std::uint64_t paintSerial(HWND h);
void paintDispatched(HWND h, std::uint64_t serialBefore);
// Pixels of the screen a window's DC may touch (screen coordinates).
platform::gdi::Region visibleRegion(HWND h, bool clientOnly);
} // namespace platform::win::detail
