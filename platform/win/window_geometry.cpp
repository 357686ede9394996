// Geometry, visibility and z-order of the window tree.

#include "platform/win/window_internal.h"

#include <algorithm>

namespace platform::win::detail {

// Turns the stored window rectangles into screen positions, changes visibility, place and stacking
// order, and finds the window under a point. Nothing derived is cached: a screen position is
// worked out on demand by climbing the parents and adding each client origin. ShowWindow and
// SetWindowPos are the routes for changes; they measure the old area first, then store the new
// state, invalidate and send messages. A message handler may destroy the window, so handles are
// looked up again after sending.
std::vector<HWND>& siblingList(Window& w);

// The caption test compares the whole mask, because WS_CAPTION covers several bits and a plain
// border must fall through to the next branch. With a caption, a 200 by 100 window gets the client
// rectangle (1, 20, 199, 99).
TRect clientRectIn(const Window& w) {
    const int wdt = w.rect.Width(), hgt = w.rect.Height();
    int l = 0, t = 0, r = 0, b = 0;
    if ((w.style & WS_CAPTION) == WS_CAPTION) {
        l = r = GetSystemMetrics(SM_CXBORDER);
        t = GetSystemMetrics(SM_CYCAPTION);
        b = GetSystemMetrics(SM_CYBORDER);
    } else if (w.style & WS_BORDER) {
        l = r = GetSystemMetrics(SM_CXBORDER);
        t = b = GetSystemMetrics(SM_CYBORDER);
    } else if (w.style & WS_DLGFRAME) {
        l = r = GetSystemMetrics(SM_CXDLGFRAME);
        t = b = GetSystemMetrics(SM_CYDLGFRAME);
    }
    // The far edges never pass the near ones, so a window smaller than its frame has an empty
    // client area instead of a negative one.
    return TRect(l, t, std::max(l, wdt - r), std::max(t, hgt - b));
}

POINT clientOriginOf(HWND h) {
    Window* w = find(h);
    if (!w)
        return POINT{};
    TRect s = screenRect(h);
    TRect c = clientRectIn(*w);
    return POINT{s.left + c.left, s.top + c.top};
}

// Works in mutual recursion with clientOriginOf, one parent per step, until a top-level window
// ends it. A child at (10, 10) in a captioned window at (100, 50) counts from the client origin
// (101, 70) and lands at (111, 80).
TRect screenRect(HWND h) {
    Window* w = find(h);
    if (!w)
        return TRect();
    if (!w->parent)
        return w->rect;
    POINT o = clientOriginOf(w->parent);
    return w->rect.OffsetBy(o.x, o.y);
}

TRect clientScreenRect(HWND h) {
    Window* w = find(h);
    if (!w)
        return TRect();
    TRect c = clientRectIn(*w);
    TRect s = screenRect(h);
    return c.OffsetBy(s.left, s.top);
}

// Windows lying on top are not subtracted, and an owner does not clip its pop-up, since only
// parent links are followed.
TRect visibleScreenRect(HWND h) {
    if (!IsWindowVisible(h))
        return TRect();
    TRect r = screenRect(h);
    Window* w = find(h);
    while (w && w->parent) {
        r = r & clientScreenRect(w->parent);
        w = find(w->parent);
    }
    return r & TRect(0, 0, tree().screenW, tree().screenH);
}

namespace {

// Owned pop-ups stay above their owner: after a top-level window moves up,
// the windows it owns (directly or not) move above it in their own order.
void raiseOwned(HWND h) {
    // The handles are gathered before the list is edited, in list order, which keeps their order
    // among themselves.
    auto& top = tree().topLevel;
    std::vector<HWND> owned;
    for (HWND o : top) {
        for (Window* w = find(o); w && w->owner; w = find(w->owner))
            if (w->owner == h) {
                owned.push_back(o);
                break;
            }
    }
    if (owned.empty())
        return;
    for (HWND o : owned)
        top.erase(std::remove(top.begin(), top.end(), o), top.end());
    // The list runs from topmost down, so inserting in front of h means above it: with B and C
    // owned by h, [A, h, B, C] becomes [A, B, C, h].
    auto at = std::find(top.begin(), top.end(), h);
    top.insert(at, owned.begin(), owned.end());
}

// Puts the window directly below `after`: in [A, B, C], placing C after A gives [A, C, B]. An
// `after` that is not among the siblings puts it on top.
void placeInZOrder(Window& w, HWND after) {
    HWND h = handleOf(&w);
    auto& list = siblingList(w);
    list.erase(std::remove(list.begin(), list.end(), h), list.end());
    if (after == HWND_TOP) {
        list.insert(list.begin(), h);
    } else if (after == HWND_BOTTOM) {
        list.push_back(h);
    } else {
        auto it = std::find(list.begin(), list.end(), after);
        list.insert(it == list.end() ? list.begin() : it + 1, h);
    }
    if (!w.parent)
        raiseOwned(h);
}

} // namespace

} // namespace platform::win::detail

using namespace platform::win::detail;

namespace {
// Shown (again): the whole window and everything in it needs painting.
void invalidateTree(HWND h) {
    invalidateWindow(h, nullptr, true);
    if (Window* w = find(h)) {
        // Iterates over a copy, so the loop does not depend on the live child list.
        auto kids = w->children;
        for (HWND c : kids)
            if (IsWindowVisible(c))
                invalidateTree(c);
    }
}
} // namespace

// The climb goes through owners too, so hiding an owner hides its pop-ups while their own
// WS_VISIBLE bits stay set for its return.
BOOL IsWindowVisible(HWND h) {
    Window* w = find(h);
    if (!w)
        return FALSE;
    for (; w; w = find(logicalParent(*w)))
        if (!(w->style & WS_VISIBLE))
            return FALSE;
    return TRUE;
}

BOOL ShowWindow(HWND h, int cmd) {
    Window* w = find(h);
    if (!w)
        return FALSE;
    // This is the window's own bit, so the result can be TRUE for a window inside a hidden parent.
    const BOOL was = (w->style & WS_VISIBLE) != 0;
    if (cmd == SW_HIDE) {
        if (!was)
            return was;
        // Must be measured while the bit is still set, as a hidden window has an empty visible
        // rectangle. The parent is saved too, because the message below may end the window.
        const TRect covered = visibleScreenRect(h);
        const HWND parent = w->parent;
        w->style &= ~static_cast<DWORD>(WS_VISIBLE);
        SendMessage(h, WM_SHOWWINDOW, FALSE, 0);
        exposeArea(covered, parent, h);
        return was;
    }
    if (!was) {
        w->style |= WS_VISIBLE;
        SendMessage(h, WM_SHOWWINDOW, TRUE, 0);
        if (IsWindowVisible(h))
            invalidateTree(h);
    }
    w = find(h);
    // Runs even if the window was already visible: showing a top-level window again raises and
    // activates it, except with these three commands.
    if (w && !w->parent && cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE && cmd != SW_SHOWMINNOACTIVE) {
        placeInZOrder(*w, HWND_TOP);
        SetActiveWindow(h);
    }
    return was;
}

BOOL SetWindowPos(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags) {
    Window* w = find(h);
    if (!w)
        return FALSE;
    if (flags & SWP_HIDEWINDOW)
        ShowWindow(h, SW_HIDE);
    w = find(h);
    if (!w)
        return FALSE;
    const bool redraw = !(flags & SWP_NOREDRAW);
    const TRect before = visibleScreenRect(h);
    TRect r = w->rect;
    // Rectangles hold edges, so a move carries right and bottom along: (10, 10, 60, 40) moved to
    // (100, 100) becomes (100, 100, 150, 130). Sizing then keeps the top-left corner.
    if (!(flags & SWP_NOMOVE))
        r = TRect(x, y, x + r.Width(), y + r.Height());
    if (!(flags & SWP_NOSIZE))
        r = TRect(r.left, r.top, r.left + std::max(0, cx), r.top + std::max(0, cy));
    const bool moved = r.TopLeft() != w->rect.TopLeft() ? true : false;
    const bool sized = r.Size() == w->rect.Size() ? false : true;
    bool restacked = false;
    if (!(flags & SWP_NOZORDER)) {
        auto& list = siblingList(*w);
        // Kept as an index, since placeInZOrder erases and inserts in this same list. An unchanged
        // index means no repaint for the stacking.
        auto pos = std::find(list.begin(), list.end(), h) - list.begin();
        placeInZOrder(*w, after);
        restacked = (std::find(list.begin(), list.end(), h) - list.begin()) != pos;
    }
    w->rect = r;
    if (redraw && (moved || sized || restacked)) {
        if (moved || sized)
            exposeArea(before, w->parent, h);
        if (IsWindowVisible(h))
            invalidateTree(h);
    }
    if (moved) {
        Window* cw = find(h);
        TRect c = clientRectIn(*cw);
        // Reports the client area's corner, not the window's: a captioned window moved to (100,
        // 50) sends (101, 70).
        SendMessage(h, WM_MOVE, 0, MAKELPARAM(r.left + c.left, r.top + c.top));
    }
    if (sized && find(h)) {
        RECT cr;
        GetClientRect(h, &cr);
        SendMessage(h, WM_SIZE, 0, MAKELPARAM(cr.right, cr.bottom));
    }
    // Showing comes last, so the window appears with its new geometry. SW_SHOWNA neither raises
    // nor activates it.
    if ((flags & SWP_SHOWWINDOW) && find(h))
        ShowWindow(h, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    return TRUE;
}

BOOL MoveWindow(HWND h, int x, int y, int cx, int cy, BOOL repaint) {
    return SetWindowPos(h, nullptr, x, y, cx, cy,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : static_cast<UINT>(SWP_NOREDRAW)));
}

BOOL BringWindowToTop(HWND h) {
    return SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL GetWindowRect(HWND h, RECT* r) {
    if (!find(h) || !r)
        return FALSE;
    *r = screenRect(h);
    return TRUE;
}

BOOL GetWindowRectInParent(HWND h, RECT* r) {
    Window* w = find(h);
    if (!w || !r)
        return FALSE;
    *r = w->rect;
    return TRUE;
}

BOOL GetClientRect(HWND h, RECT* r) {
    Window* w = find(h);
    if (!w || !r)
        return FALSE;
    TRect c = clientRectIn(*w);
    *r = TRect(0, 0, c.Width(), c.Height());
    return TRUE;
}

POINT ClientOrigin(HWND h) {
    return clientOriginOf(h);
}

BOOL ClientToScreen(HWND h, POINT* p) {
    if (!find(h) || !p)
        return FALSE;
    POINT o = clientOriginOf(h);
    p->x += o.x;
    p->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND h, POINT* p) {
    if (!find(h) || !p)
        return FALSE;
    POINT o = clientOriginOf(h);
    p->x -= o.x;
    p->y -= o.y;
    return TRUE;
}

// A null window stands for the screen, with origin (0, 0). From a client origin of (101, 70) to
// one of (50, 50) each point shifts by (51, 20), and that shift is returned packed.
int MapWindowPoints(HWND from, HWND to, POINT* pts, UINT count) {
    POINT a = from ? clientOriginOf(from) : POINT{};
    POINT b = to ? clientOriginOf(to) : POINT{};
    const int dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; i < count; ++i) {
        pts[i].x += dx;
        pts[i].y += dy;
    }
    return MAKELPARAM(dx, dy);
}

// Looks one level down only and takes the topmost hit, disabled children included; without a hit
// the answer is the parent itself.
HWND ChildWindowFromPoint(HWND parent, POINT cp) {
    Window* w = find(parent);
    if (!w)
        return nullptr;
    for (HWND c : w->children) {
        Window* cw = find(c);
        if (cw && (cw->style & WS_VISIBLE) && cw->rect.Contains(TPoint(cp)))
            return c;
    }
    return parent;
}

HWND WindowFromPoint(POINT p) {
    Tree& t = tree();
    for (HWND top : t.topLevel) {
        if (!IsWindowVisible(top) || !screenRect(top).Contains(TPoint(p)))
            continue;
        Window* tw = find(top);
        // The topmost window at the point decides: if it is disabled, nothing beneath it is tried.
        if (tw->style & WS_DISABLED)
            return nullptr;
        HWND at = top;
        for (;;) {
            // On the border or caption the point belongs to this window, as children show only
            // inside the client area.
            if (!clientScreenRect(at).Contains(TPoint(p)))
                return at;
            POINT cp = p;
            ScreenToClient(at, &cp);
            HWND c = ChildWindowFromPoint(at, cp);
            if (c == at)
                return at;
            // A disabled child passes the point to its parent, not to a sibling beneath it.
            if (find(c)->style & WS_DISABLED)
                return at;
            at = c;
        }
    }
    return nullptr;
}
