// Update regions, paint messages, erasing, window DCs and the window frame.

#include "platform/win/paint.h"

#include "platform/gdi/device.h"
#include "platform/win/queue.h"
#include "platform/win/window_internal.h"

using platform::gdi::Region;

namespace {
constexpr WPARAM kScClose = 0xF060; // SC_CLOSE
}

namespace platform::win::detail {

// Works in screen coordinates: starts with the window's rectangle, clips it to the client area of
// each ancestor, cuts out what lies in front on the way up, and ends with the screen's bounds. A
// hidden window gives an empty region.
Region visibleRegion(HWND h, bool clientOnly) {
    if (!IsWindowVisible(h))
        return Region();
    Region rg(clientOnly ? clientScreenRect(h) : screenRect(h));
    Tree& t = tree();
    HWND level = h;
    for (Window* w = find(h); w;) {
        if (w->parent) {
            rg.intersect(clientScreenRect(w->parent));
            Window* p = find(w->parent);
            if (w->style & WS_CLIPSIBLINGS) {
                // The list runs from front to back, so the siblings before level may cover it and
                // the search ends at level itself. They are cut out only where this level's window
                // has WS_CLIPSIBLINGS.
                for (HWND s : p->children) {
                    if (s == level)
                        break;
                    if (IsWindowVisible(s))
                        rg.subtract(screenRect(s));
                }
            }
            level = w->parent;
            w = p;
        } else {
            // Top-level windows above always hide what lies under them.
            for (HWND s : t.topLevel) {
                if (s == level)
                    break;
                if (IsWindowVisible(s))
                    rg.subtract(screenRect(s));
            }
            break;
        }
    }
    Window* self = find(h);
    if (self && (self->style & WS_CLIPCHILDREN))
        for (HWND c : self->children)
            if (IsWindowVisible(c))
                rg.subtract(screenRect(c));
    rg.intersect(TRect(0, 0, t.screenW, t.screenH));
    return rg;
}

void invalidateWindow(HWND h, const TRect* clientRect, bool erase) {
    Window* w = find(h);
    if (!w || w->destroying || !IsWindowVisible(h))
        return;
    const TRect inner = clientRectIn(*w);
    const TRect full(0, 0, inner.Width(), inner.Height());
    const TRect area = clientRect ? (*clientRect & full) : full;
    if (area.IsEmpty())
        return;
    w->update.unite(area);
    if (erase)
        w->erasePending = true;
    if (!clientRect)
        w->ncDirty = w->ncDirty || inner != TRect(0, 0, w->rect.Width(), w->rect.Height());
    if (w->style & WS_CLIPCHILDREN)
        return;
    auto kids = w->children;
    for (HWND c : kids) {
        Window* cw = find(c);
        if (!cw || !(cw->style & WS_VISIBLE))
            continue;
        const TRect ci = clientRectIn(*cw);
        const TRect over = area & cw->rect;
        // The parent paints over the child's border too, so a border under
        // the area is drawn again.
        if (!over.IsEmpty() && !ci.OffsetBy(cw->rect.left, cw->rect.top).Contains(over))
            cw->ncDirty = true;
        TRect part = over.OffsetBy(-cw->rect.left - ci.left, -cw->rect.top - ci.top);
        if (!part.IsEmpty())
            invalidateWindow(c, &part, erase);
    }
}

namespace {
// The area is in screen coordinates. Unlike invalidateWindow, this goes down into children even
// under WS_CLIPCHILDREN, because an uncovered area must be redrawn at each level. The window gone
// is skipped together with its children.
void exposeIn(HWND h, const TRect& area, HWND gone) {
    if (h == gone || !IsWindowVisible(h))
        return;
    Window* w = find(h);
    const TRect s = screenRect(h);
    if (!s.Touches(area))
        return;
    const TRect c = clientScreenRect(h);
    const TRect part = (area & c).OffsetBy(-c.left, -c.top);
    if (!part.IsEmpty()) {
        w->update.unite(part);
        w->erasePending = true;
    }
    // The exposed part reaches outside the client area, so the frame needs drawing too. If just
    // the title bar was uncovered, part is empty and this is the sole mark.
    if (!c.Contains(area & s))
        w->ncDirty = true;
    auto kids = w->children;
    for (HWND k : kids)
        exposeIn(k, area, gone);
}
} // namespace

void exposeArea(const TRect& area, HWND parent, HWND gone) {
    if (area.IsEmpty())
        return;
    if (parent) {
        Window* p = find(parent);
        if (p && !p->destroying)
            exposeIn(parent, area, gone);
        return;
    }
    auto top = tree().topLevel;
    for (HWND t : top)
        exposeIn(t, area, gone);
}

bool nextPaint(MSG& out) {
    for (HWND h : platform::win::allWindows()) {
        Window* w = find(h);
        // Nothing is cleared here, so the window is reported again until BeginPaint or
        // ValidateRect takes its region or paintDispatched drops it. With redraw off the region
        // can keep growing but is not reported.
        if (!w || !w->redraw || (w->update.empty() && !w->ncDirty) || !IsWindowVisible(h))
            continue;
        out = MSG{};
        out.hwnd = h;
        out.message = WM_PAINT;
        return true;
    }
    return false;
}

std::uint64_t paintSerial(HWND h) {
    Window* w = find(h);
    return w ? w->paintSerial : 0;
}

void paintDispatched(HWND h, std::uint64_t before) {
    Window* w = find(h);
    // The serial read before the dispatch is unchanged, so the handler called neither BeginPaint
    // nor ValidateRect. The region is dropped, or nextPaint would return the same window
    // endlessly.
    if (w && w->paintSerial == before) {
        w->update = Region();
        w->erasePending = false;
        w->ncDirty = false;
    }
}

namespace {

platform::gdi::DeviceCaps screenCaps() {
    return platform::gdi::DeviceCaps{};
}

HDC dcFor(HWND h, bool clientOnly, const Region* limit) {
    Region clip = visibleRegion(h, clientOnly);
    POINT org;
    if (clientOnly) {
        org = ClientOrigin(h);
    } else {
        TRect s = screenRect(h);
        org = POINT{s.left, s.top};
    }
    if (limit) {
        // The limit is in client coordinates while clip is in screen ones; shifted by the origin,
        // the two can be intersected.
        Region l = *limit;
        l.offset(org.x, org.y);
        clip.intersect(l);
    }
    return platform::gdi::makeSurfaceDC(platform::gdi::screenSurface(), org, clip, screenCaps());
}

// Border and caption: a black frame, a dark blue title bar, the title in white.
void drawFrame(HWND h) {
    Window* w = find(h);
    if (!w)
        return;
    // Cleared before the test for a frame, so a window without one does not stay dirty and get
    // painted again and again.
    w->ncDirty = false;
    const TRect inner = clientRectIn(*w);
    const TRect whole(0, 0, w->rect.Width(), w->rect.Height());
    if (inner == whole)
        return;
    HDC dc = dcFor(h, false, nullptr);
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    Region frame(whole);
    frame.subtract(inner);
    for (const RECT& r : frame.rects())
        FillRect(dc, &r, black);
    // WS_CAPTION is two bits in Win32, one of them WS_BORDER, so a plain test for nonzero would
    // give a merely bordered window a title bar.
    if ((w->style & WS_CAPTION) == WS_CAPTION) {
        const int b = GetSystemMetrics(SM_CXBORDER);
        RECT bar{b, b, whole.right - b, inner.top - GetSystemMetrics(SM_CYBORDER)};
        HBRUSH blue = CreateSolidBrush(RGB(0, 0, 128));
        FillRect(dc, &bar, blue);
        DeleteObject(blue);
        if (!w->text.empty()) {
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, RGB(255, 255, 255));
            TEXTMETRIC tm{};
            GetTextMetrics(dc, &tm);
            // Centres the text: in a bar 18 high, a font 12 high starts 3 below the top.
            const int y = bar.top + ((bar.bottom - bar.top) - tm.tmHeight) / 2;
            TextOut(dc, bar.left + 4, y, w->text.c_str(), static_cast<int>(w->text.size()));
        }
    }
    DeleteObject(black);
    DeleteDC(dc);
}

} // namespace

} // namespace platform::win::detail

using namespace platform::win::detail;

BOOL InvalidateRect(HWND h, const RECT* rect, BOOL erase) {
    if (!h) {
        exposeArea(TRect(0, 0, tree().screenW, tree().screenH), nullptr, nullptr);
        return TRUE;
    }
    if (!find(h))
        return FALSE;
    TRect r = rect ? TRect(*rect) : TRect();
    invalidateWindow(h, rect ? &r : nullptr, erase != 0);
    return TRUE;
}

BOOL ValidateRect(HWND h, const RECT* rect) {
    Window* w = find(h);
    if (!w)
        return FALSE;
    // Tells paintDispatched that the handler dealt with its region, so parts left over by a
    // partial validation survive.
    ++w->paintSerial;
    if (rect) {
        w->update.subtract(*rect);
    } else {
        w->update = Region();
        w->ncDirty = false;
    }
    if (w->update.empty())
        w->erasePending = false;
    return TRUE;
}

BOOL GetUpdateRect(HWND h, RECT* rect, BOOL) {
    Window* w = find(h);
    if (!w)
        return FALSE;
    if (rect)
        *rect = w->update.empty() ? RECT{} : w->update.bounds();
    return !w->update.empty();
}

BOOL UpdateWindow(HWND h) {
    Window* w = find(h);
    if (!w)
        return FALSE;
    if (IsWindowVisible(h) && w->redraw && (!w->update.empty() || w->ncDirty)) {
        MSG m;
        m.hwnd = h;
        m.message = WM_PAINT;
        DispatchMessage(&m);
    }
    return TRUE;
}

HDC BeginPaint(HWND h, PAINTSTRUCT* ps) {
    Window* w = find(h);
    if (!w || !ps)
        return nullptr;
    ++w->paintSerial;
    if (w->ncDirty)
        drawFrame(h);
    w = find(h);
    // The region is copied and cleared before WM_ERASEBKGND is sent, so an area invalidated by the
    // erase or by later painting is kept for the next WM_PAINT. The DC is clipped to the copy.
    const Region update = w->update;
    const bool erase = w->erasePending;
    w->update = Region();
    w->erasePending = false;
    ps->hdc = dcFor(h, true, &update);
    ps->rcPaint = update.empty() ? RECT{} : update.bounds();
    ps->fErase = FALSE;
    // A reply of 0 means nothing was erased, and fErase then leaves that to the painter.
    if (erase)
        ps->fErase = SendMessage(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(ps->hdc), 0) ? FALSE : TRUE;
    return ps->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* ps) {
    if (ps && ps->hdc)
        DeleteDC(ps->hdc);
    return TRUE;
}

HDC GetDC(HWND h) {
    if (!h) {
        Region all(TRect(0, 0, tree().screenW, tree().screenH));
        return platform::gdi::makeSurfaceDC(platform::gdi::screenSurface(), POINT{}, all, screenCaps());
    }
    if (!find(h))
        return nullptr;
    return dcFor(h, true, nullptr);
}

HDC GetWindowDC(HWND h) {
    if (!h)
        return GetDC(nullptr);
    if (!find(h))
        return nullptr;
    return dcFor(h, false, nullptr);
}

int ReleaseDC(HWND, HDC hdc) {
    return hdc ? DeleteDC(hdc) : 0;
}

namespace platform::win {

void updateWindowTree(HWND h) {
    UpdateWindow(h);
    // Looked up after painting, as a handler may have destroyed the window; the list is copied
    // because painting the children may change it.
    if (Window* w = find(h)) {
        auto kids = w->children;
        // Children are listed front first, so going backwards paints the front one last, over the
        // others.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            updateWindowTree(*it);
    }
}

bool paintPending() {
    MSG m;
    return nextPaint(m);
}

} // namespace platform::win

LRESULT DefWindowProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = find(h);
    if (!w)
        return 0;
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // The pair is enough to draw a dirty frame, erase the background and clear the region, so
        // the same WM_PAINT does not come back.
        BeginPaint(h, &ps);
        EndPaint(h, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        const COLORREF bk = w->background;
        // Transparent reports the background as done, kBkgndNone as not erased, which BeginPaint
        // passes on in fErase.
        if (bk == kBkgndTransparent)
            return 1;
        if (bk == kBkgndNone)
            return 0;
        HDC dc = reinterpret_cast<HDC>(wParam);
        RECT rc;
        GetClientRect(h, &rc);
        HBRUSH br = CreateSolidBrush(bk & 0xFFFFFF);
        FillRect(dc, &rc, br);
        DeleteObject(br);
        return 1;
    }
    case WM_SETREDRAW:
        w->redraw = wParam != 0;
        return 0;
    case WM_CLOSE:
        // A window that refuses to close handles WM_CLOSE itself and does not pass it on to here.
        DestroyWindow(h);
        return 0;
    case WM_SYSCOMMAND:
        // The system menu's Close asks the window, which may refuse.
        if ((wParam & 0xFFF0) == kScClose)
            SendMessage(h, WM_CLOSE, 0, 0);
        return 0;
    case WM_SETTEXT:
        SetWindowText(h, reinterpret_cast<const char*>(lParam));
        return TRUE;
    case WM_GETTEXT:
        return GetWindowText(h, reinterpret_cast<char*>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    default:
        return 0;
    }
}
