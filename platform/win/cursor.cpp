// Cursors: handles, the shown cursor, per-window cursors, the wait cursor.

#include "platform/win/cursor.h"

#include "platform/backend/backend.h"
#include "platform/debug.h"
#include "platform/win/input.h"
#include "platform/win/resource.h"
#include "platform/win/window_internal.h"

#include <map>

namespace platform::win {

namespace {

const char* const kArrow[] = {
    "#          ", "##         ", "#.#        ", "#..#       ", "#...#      ", "#....#     ",
    "#.....#    ", "#......#   ", "#.......#  ", "#........# ", "#.....#####", "#..#..#    ",
    "#.# #..#   ", "##  #..#   ", "#    #..#  ", "     #..#  ", "      ##   ",
};
const char* const kWait[] = {
    "###########", "#.........#", " #.......# ", " #.#.#.#.# ", "  #.#.#.#  ", "   #.#.#   ", "    #.#    ",
    "   #...#   ", "  #..#..#  ", " #...#...# ", " #..###..# ", "#.#######.#", "###########",
};
const char* const kCross[] = {
    "     #     ", "     #     ", "     #     ", "     #     ", "     #     ", "###########",
    "     #     ", "     #     ", "     #     ", "     #     ", "     #     ",
};
const char* const kBeam[] = {
    "### ###", "   #   ", "   #   ", "   #   ", "   #   ", "   #   ", "   #   ",
    "   #   ", "   #   ", "   #   ", "   #   ", "   #   ", "### ###",
};

// moduleCursors and byResource hold the same set in both directions, handle to resource and back,
// and grow together in LoadCursor. next starts at 0x10000, above 32645, so the handle of a module
// cursor cannot equal a predefined id.
struct State {
    std::uintptr_t current = IDC_ARROW;
    int waitDepth = 0;
    std::map<std::uintptr_t, std::pair<HINSTANCE, UINT>> moduleCursors;
    std::map<std::pair<std::uintptr_t, UINT>, std::uintptr_t> byResource;
    std::uintptr_t next = 0x10000;
};

State& state() {
    static State s;
    return s;
}

// current keeps the cursor asked for even while the hourglass shows, so that it can come back when
// waitDepth falls to 0. Before the backend has started, the choice is just recorded.
void show(std::uintptr_t c) {
    State& s = state();
    s.current = c;
    if (platform::backend::started())
        platform::backend::current().showCursor(s.waitDepth > 0 ? std::uintptr_t{IDC_WAIT} : c);
}

HCURSOR asHandle(std::uintptr_t v) {
    return reinterpret_cast<HCURSOR>(v);
}
std::uintptr_t value(HCURSOR h) {
    return reinterpret_cast<std::uintptr_t>(h);
}

} // namespace

bool isSystemCursorId(UINT id) {
    return (id >= 32512 && id <= 32516) || (id >= 32641 && id <= 32645);
}

void setWindowCursor(HWND hwnd, HCURSOR cursor) {
    detail::Window* w = detail::find(hwnd);
    if (!w)
        return;
    w->cursor = value(cursor);
    HWND under = WindowFromPoint(cursorPos());
    // The window found under the pointer is passed on, not hwnd: a child there may have a cursor
    // of its own that must win.
    if (under == hwnd || IsChild(hwnd, under))
        updateCursorFor(under);
}

HCURSOR windowCursor(HWND hwnd) {
    detail::Window* w = detail::find(hwnd);
    return w ? asHandle(w->cursor) : nullptr;
}

// Walks from the window up through its parents and stops at the first stored cursor; 0 means none.
// A null hwnd leaves the shown cursor as it is, while a window whose whole chain has none gets the
// arrow.
void updateCursorFor(HWND hwnd) {
    for (detail::Window* w = detail::find(hwnd); w; w = w->parent ? detail::find(w->parent) : nullptr)
        if (w->cursor) {
            SetCursor(asHandle(w->cursor));
            return;
        }
    if (hwnd)
        SetCursor(asHandle(IDC_ARROW));
}

bool cursorImage(HCURSOR cursor, CursorImage* out) {
    const std::uintptr_t v = value(cursor);
    auto sys = [&](const char* const* rows, int n, int hx, int hy) {
        out->rows = rows;
        out->height = n;
        out->width = static_cast<int>(std::char_traits<char>::length(rows[0]));
        out->hotX = hx;
        out->hotY = hy;
        return true;
    };
    if (!out)
        return false;
    switch (v) {
    case IDC_WAIT:
        return sys(kWait, 13, 5, 6);
    case IDC_CROSS:
    case IDC_SIZENWSE:
    case IDC_SIZENESW:
    case IDC_SIZEWE:
    case IDC_SIZENS:
        return sys(kCross, 11, 5, 5);
    case IDC_IBEAM:
        return sys(kBeam, 13, 3, 6);
    default:
        // Takes the remaining predefined ids, such as IDC_UPARROW and IDC_ICON, and also the gap
        // between the two id ranges.
        if (v >= 32512 && v <= 32645)
            return sys(kArrow, 17, 0, 0);
        break;
    }
    auto it = state().moduleCursors.find(v);
    if (it == state().moduleCursors.end())
        return false;
    const CursorResource* r = findCursor(it->second.first, it->second.second);
    if (!r || r->rows.empty())
        return sys(kArrow, 17, 0, 0);
    out->rows = r->rows.data();
    out->width = r->width;
    // The smaller count wins so that a reader of rows stays inside the array: a stated height of
    // 32 with 20 rows gives 20.
    out->height = std::min<int>(r->height, static_cast<int>(r->rows.size()));
    out->hotX = r->hotX;
    out->hotY = r->hotY;
    return true;
}

WaitCursor::WaitCursor() {
    // Counted before show runs, since show picks IDC_WAIT by the depth.
    ++state().waitDepth;
    show(state().current);
}

WaitCursor::~WaitCursor() {
    // With two nested objects the first to end leaves depth 1 and the hourglass stays; the second
    // leaves 0, and show hands the backend the current cursor.
    --state().waitDepth;
    show(state().current);
}

int waitCursorDepth() {
    return state().waitDepth;
}

} // namespace platform::win

using namespace platform::win;

HCURSOR LoadCursor(HINSTANCE instance, UINT id) {
    if (!instance) {
        if (isSystemCursorId(id))
            return asHandle(id);
        platform::warning("LoadCursor: no system cursor %u", id);
        return nullptr;
    }
    if (!findCursor(instance, id)) {
        if (isSystemCursorId(id))
            return asHandle(id);
        platform::warning("LoadCursor: module has no cursor %u; using the arrow", id);
        return asHandle(IDC_ARROW);
    }
    State& s = state();
    auto k = std::make_pair(reinterpret_cast<std::uintptr_t>(instance), id);
    // Repeated loads of one resource return the same handle, so handles can be compared and the
    // maps do not grow with each call.
    auto it = s.byResource.find(k);
    if (it != s.byResource.end())
        return asHandle(it->second);
    std::uintptr_t h = s.next++;
    s.byResource[k] = h;
    s.moduleCursors[h] = {instance, id};
    return asHandle(h);
}

HCURSOR SetCursor(HCURSOR cursor) {
    // During a wait this is the cursor last asked for, not the hourglass, so a caller that
    // restores it later does not leave the hourglass behind.
    HCURSOR old = asHandle(state().current);
    show(value(cursor));
    return old;
}

HCURSOR GetCursor() {
    return asHandle(state().current);
}
