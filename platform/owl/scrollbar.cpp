#include "platform/owl/scrollbar.h"

#include "platform/owl/dc.h"
#include "platform/owl/look.h"

#include <algorithm>

namespace look = platform::owl::look;

TScrollBar::TScrollBar(TWindow* parent, int id, int x, int y, int w, int h, bool isHScrollBar,
                       TModule* module)
    : TControl(parent, id, nullptr, x, y, w, h, module) {
    Attr.Style |= isHScrollBar ? SBS_HORZ : SBS_VERT;
}

void TScrollBar::SetRange(int min, int max) {
    min_ = std::min(min, max);
    max_ = std::max(min, max);
    SetPosition(pos_);
}

void TScrollBar::SetPosition(int pos) {
    const int p = std::clamp(pos, min_, max_);
    if (p == pos_)
        return;
    pos_ = p;
    if (HWindow)
        Invalidate(true);
}

int TScrollBar::DeltaPos(int delta) {
    SetPosition(pos_ + delta);
    return pos_;
}

TRect TScrollBar::thumb() const {
    const int length = horizontal() ? Attr.W : Attr.H;
    const int breadth = horizontal() ? Attr.H : Attr.W;
    const int size = std::min(std::max(breadth, 4), length);
    const int span = max_ - min_;
    const int at =
        span > 0 ? static_cast<int>(static_cast<long long>(length - size) * (pos_ - min_) / span) : 0;
    return horizontal() ? TRect(at, 0, at + size, Attr.H) : TRect(0, at, Attr.W, at + size);
}

void TScrollBar::Paint(TDC& dc, bool, TRect&) {
    look::fill(dc, GetClientRect(), look::kLight);
    const TRect t = thumb();
    look::fill(dc, t, look::kFace);
    look::fill(dc, TRect(t.left, t.bottom - 1, t.right, t.bottom), look::kShadow);
    look::fill(dc, TRect(t.right - 1, t.top, t.right, t.bottom), look::kShadow);
}

void TScrollBar::EvLButtonDown(uint modKeys, TPoint& point) {
    TControl::EvLButtonDown(modKeys, point);
    const TRect t = thumb();
    const int at = horizontal() ? point.x : point.y;
    const int start = horizontal() ? t.left : t.top;
    const int end = horizontal() ? t.right : t.bottom;
    if (at >= start && at < end)
        return;
    const UINT code = at < start ? SB_PAGEUP : SB_PAGEDOWN;
    DeltaPos(code == SB_PAGEUP ? -PageMagnitude : PageMagnitude);
    if (Parent && Parent->HWindow)
        ::SendMessage(Parent->HWindow, horizontal() ? WM_HSCROLL : WM_VSCROLL, code,
                      reinterpret_cast<LPARAM>(HWindow));
}
