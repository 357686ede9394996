#include "platform/owl/listbox.h"

#include "platform/owl/dc.h"
#include "platform/owl/listrows.h"
#include "platform/owl/look.h"
#include "platform/win/input.h"
#include "platform/win/paint.h"

#include <algorithm>
#include <cstring>

namespace look = platform::owl::look;
namespace rows = platform::owl::rows;

TListBox::TListBox(TWindow* parent, int id, int x, int y, int w, int h, TModule* module)
    : TControl(parent, id, nullptr, x, y, w, h, module) {
    // LBS_STANDARD brings LBS_SORT, LBS_NOTIFY and WS_VSCROLL, so a list made here sorts added
    // strings, reports selections and can show its bar.
    Attr.Style |= WS_TABSTOP | WS_GROUP | LBS_STANDARD;
}

TListBox::TListBox(TWindow* parent, int resourceId, TModule* module) : TControl(parent, resourceId, module) {}

int TListBox::AddString(const char* str) {
    return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(str)));
}
// The position is honoured even in a sorted list; only LB_ADDSTRING looks for the sorted place.
int TListBox::InsertString(const char* str, int index) {
    return static_cast<int>(
        SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(str)));
}
int TListBox::DeleteString(int index) {
    return static_cast<int>(SendMessage(LB_DELETESTRING, static_cast<WPARAM>(index)));
}
void TListBox::ClearList() {
    SendMessage(LB_RESETCONTENT);
}
int TListBox::GetCount() const {
    return static_cast<int>(rows_.size());
}
int TListBox::FindString(const char* find, int indexStart) const {
    return rows::find(rows_, find, indexStart, false);
}
int TListBox::FindStringExact(const char* find, int indexStart) const {
    return rows::find(rows_, find, indexStart, true);
}
int TListBox::GetStringLen(int index) const {
    return rows::length(rows_, index);
}
int TListBox::GetString(char* str, int index) const {
    return rows::copy(rows_, index, str);
}
int TListBox::GetSelIndex() const {
    return sel_;
}
int TListBox::SetSelIndex(int index) {
    return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(index)));
}
// maxChars counts the terminating NUL: a row of 10 characters with maxChars 5 yields 4 characters
// and returns 4. With no selection str is left untouched.
int TListBox::GetSelString(char* str, int maxChars) const {
    if (!str || maxChars <= 0 || sel_ < 0)
        return static_cast<int>(LB_ERR);
    const std::string& r = rows_[static_cast<size_t>(sel_)];
    const int n = std::min<int>(static_cast<int>(r.size()), maxChars - 1);
    std::memcpy(str, r.data(), static_cast<size_t>(n));
    str[n] = '\0';
    return n;
}
int TListBox::SetSelString(const char* find, int indexStart) {
    const int i = FindString(find, indexStart);
    if (i >= 0)
        SetSelIndex(i);
    return i;
}
int TListBox::SetTopIndex(int index) {
    return static_cast<int>(SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(index)));
}

// Before the window exists there is no DC to measure with, so 16 pixels is assumed. The old font
// goes back into the DC before its release.
int TListBox::RowHeight() const {
    if (!HWindow)
        return 16;
    HDC dc = GetDC(HWindow);
    HGDIOBJ old = SelectFont(dc);
    const int h = look::lineHeight(dc);
    SelectObject(dc, old);
    ReleaseDC(HWindow, dc);
    return h;
}

// Counts whole rows only: a client height of 100 with 16-pixel rows gives 6. The floor of 1 keeps
// scrolling sums usable in a tiny window.
int TListBox::VisibleRows() const {
    return std::max(1, GetClientRect().Height() / std::max(1, RowHeight()));
}

int TListBox::RowAt(int y) const {
    // Integer division would round a small negative y to 0 and hit the top row; captured mouse
    // moves above the window can send such values.
    if (y < 0)
        return -1;
    const int i = top_ + y / std::max(1, RowHeight());
    return i < GetCount() ? i : -1;
}

// Scrolls by the least needed: with 6 visible rows and top_ 3, index 12 sets top_ to 12 - 6 + 1 =
// 7, so rows 7 to 12 show. Index -1 does not scroll.
void TListBox::EnsureVisible(int index) {
    if (index < 0)
        return;
    if (index < top_)
        top_ = index;
    else if (index >= top_ + VisibleRows())
        top_ = index - VisibleRows() + 1;
    top_ = std::clamp(top_, 0, std::max(0, GetCount() - 1));
}

bool TListBox::HasBar() const {
    return (GetStyle() & WS_VSCROLL) && GetCount() > VisibleRows();
}

TRect TListBox::BarRect() const {
    const TRect r = GetClientRect();
    return TRect(r.right - GetSystemMetrics(SM_CXVSCROLL), r.top, r.right, r.bottom);
}

void TListBox::ScrollTo(int top) {
    // Stops when the last row reaches the bottom: 20 rows with 6 visible allow a top of at most
    // 14.
    const int t = std::clamp(top, 0, std::max(0, GetCount() - VisibleRows()));
    if (t != top_) {
        top_ = t;
        Invalidate(true);
    }
}

// Called after sel_ is updated, so a parent that queries the list on LBN_SELCHANGE reads the new
// row.
void TListBox::UserSelected(int) {
    if (GetStyle() & LBS_NOTIFY)
        NotifyParent(LBN_SELCHANGE);
}

TResult TListBox::WindowProc(uint msg, WPARAM wParam, LPARAM lParam) {
    const int n = GetCount();
    // The signed cast turns a -1 sent as WPARAM back into -1, which inserts, searches and
    // selections treat specially.
    const auto index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    switch (msg) {
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        const int at = rows::insert(rows_, sel_, reinterpret_cast<const char*>(lParam),
                                    msg == LB_INSERTSTRING, index, (GetStyle() & LBS_SORT) != 0);
        if (at < 0)
            return LB_ERR;
        Invalidate(true);
        return at;
    }
    case LB_DELETESTRING:
        if (!rows::remove(rows_, sel_, index))
            return LB_ERR;
        // Removing rows near the end can leave top_ past the last row; an emptied list clamps to
        // 0.
        top_ = std::clamp(top_, 0, std::max(0, GetCount() - 1));
        Invalidate(true);
        return GetCount();
    case LB_RESETCONTENT:
        rows_.clear();
        sel_ = -1;
        top_ = 0;
        Invalidate(true);
        return 0;
    case LB_SETCURSEL:
        // Both -1 and an index outside the rows end with no selection. UserSelected is not called
        // in this case, which keeps program changes silent.
        if (index < -1 || index >= n) {
            sel_ = -1;
            Invalidate(true);
            return LB_ERR;
        }
        sel_ = index;
        EnsureVisible(sel_);
        Invalidate(true);
        return sel_;
    case LB_GETCURSEL:
        return sel_;
    case LB_GETTEXT:
        return GetString(reinterpret_cast<char*>(lParam), index);
    case LB_GETTEXTLEN:
        return GetStringLen(index);
    case LB_GETCOUNT:
        return n;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        return rows::find(rows_, reinterpret_cast<const char*>(lParam), index, msg == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
        const int i = rows::find(rows_, reinterpret_cast<const char*>(lParam), index, false);
        if (i >= 0)
            ::SendMessage(HWindow, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
        return i;
    }
    case LB_GETTOPINDEX:
        return top_;
    case LB_GETITEMHEIGHT:
        return RowHeight();
    case LB_SETTOPINDEX:
        if (index < 0 || index >= std::max(1, n))
            return LB_ERR;
        top_ = index;
        Invalidate(true);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE: {
        if (msg == WM_MOUSEMOVE && !tracking_)
            return 0;
        // The bar is tested before the rows, and returning from here leaves tracking_ unset, so
        // dragging from the bar selects nothing.
        if (msg == WM_LBUTTONDOWN && HasBar() &&
            BarRect().Contains(TPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)))) {
            const TRect bar = BarRect();
            const int y = GET_Y_LPARAM(lParam);
            const int arrow = bar.Width();
            // Paging keeps one row of overlap: 6 visible rows move by 5.
            const int page = std::max(1, VisibleRows() - 1);
            if (y < bar.top + arrow)
                ScrollTo(top_ - 1);
            else if (y >= bar.bottom - arrow)
                ScrollTo(top_ + 1);
            else
                ScrollTo(y < (bar.top + bar.bottom) / 2 ? top_ - page : top_ + page);
            return 0;
        }
        if (msg == WM_LBUTTONDOWN) {
            if (::GetFocus() != HWindow)
                ::SetFocus(HWindow);
            // Capture keeps moves and the button release coming here when the pointer leaves the
            // window during a drag.
            tracking_ = true;
            SetCapture(HWindow);
        }
        const int row = RowAt(GET_Y_LPARAM(lParam));
        // Only a change of row notifies, so dragging within one row stays quiet; a point below the
        // last row gives -1 and keeps the selection.
        if (row >= 0 && row != sel_) {
            sel_ = row;
            EnsureVisible(sel_);
            Invalidate(true);
            UserSelected(sel_);
        }
        return 0;
    }
    case WM_LBUTTONUP:
        if (tracking_) {
            tracking_ = false;
            // Another window may have taken the capture meanwhile, and that one must not be
            // released.
            if (GetCapture() == HWindow)
                ReleaseCapture();
        }
        return 0;
    case WM_KEYDOWN: {
        if (n == 0)
            return 0;
        int next = sel_;
        switch (wParam) {
        case VK_UP:
            next = sel_ < 0 ? 0 : std::max(0, sel_ - 1);
            break;
        case VK_DOWN:
            next = sel_ < 0 ? 0 : std::min(n - 1, sel_ + 1);
            break;
        case VK_PRIOR:
            next = std::max(0, (sel_ < 0 ? 0 : sel_) - (VisibleRows() - 1));
            break;
        case VK_NEXT:
            // From row 2 with 6 rows visible this reaches row 7, or the last row if nearer; no
            // selection counts as row 0.
            next = std::min(n - 1, (sel_ < 0 ? 0 : sel_) + (VisibleRows() - 1));
            break;
        case VK_HOME:
            next = 0;
            break;
        case VK_END:
            next = n - 1;
            break;
        default:
            return TControl::WindowProc(msg, wParam, lParam);
        }
        if (next != sel_) {
            sel_ = next;
            EnsureVisible(sel_);
            Invalidate(true);
            UserSelected(sel_);
        }
        return 0;
    }
    case WM_CHAR: {
        // A typed character selects the next row that begins with it.
        const char s[2] = {static_cast<char>(wParam), 0};
        if (static_cast<unsigned char>(s[0]) < 0x20)
            return 0;
        // The search starts after the selection, so repeating a letter steps through its matches:
        // with Apple, Avocado and Banana and Apple selected, typing "a" goes to Avocado, then back
        // to Apple.
        const int i = rows::find(rows_, s, sel_, false);
        if (i >= 0 && i != sel_) {
            sel_ = i;
            EnsureVisible(sel_);
            Invalidate(true);
            UserSelected(sel_);
        }
        return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The selected row's outline depends on focus, so both messages repaint.
        Invalidate(true);
        if (GetStyle() & LBS_NOTIFY)
            NotifyParent(msg == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
        return TControl::WindowProc(msg, wParam, lParam);
    default:
        return TControl::WindowProc(msg, wParam, lParam);
    }
}

// Ignores the erase flag and the update rectangle and paints the whole client area from top_ down.
// A row cut by the bottom edge is still drawn, though VisibleRows does not count it.
void TListBox::Paint(TDC& dc, bool, TRect&) {
    const TRect r = GetClientRect();
    look::fill(dc, r, IsWindowEnabled() ? look::kWindow : look::kFace);
    HGDIOBJ old = SelectFont(dc);
    const int h = look::lineHeight(dc);
    const bool bar = HasBar();
    const int right = bar ? BarRect().left : r.right;
    int y = 0;
    for (int i = top_; i < GetCount() && y < r.bottom; ++i, y += h) {
        const TRect row(0, y, right, y + h);
        const bool selected = i == sel_;
        if (selected)
            look::fill(dc, row, look::kSelBack);
        look::drawText(dc, row.InflatedBy(-2, 0), rows_[static_cast<size_t>(i)], look::Align::Left, true,
                       selected ? look::kSelText : look::kText);
        if (selected && ::GetFocus() == HWindow)
            look::outline(dc, row, look::kShadow);
    }
    if (bar) {
        // Arrow boxes at the ends and a thumb where the top row lies in the list.
        const TRect b = BarRect();
        const int arrow = b.Width();
        look::fill(dc, b, look::kFace);
        const TRect up(b.left, b.top, b.right, b.top + arrow),
            down(b.left, b.bottom - arrow, b.right, b.bottom);
        for (const TRect& box : {up, down}) {
            look::outline(dc, box, look::kDark);
            look::bevel(dc, box.InflatedBy(-1, -1), look::kLight, look::kShadow);
        }
        const int cx = (b.left + b.right) / 2;
        // Four one-pixel strips make each triangle: widths 1, 3, 5, 7 pointing up and 7, 5, 3, 1
        // pointing down.
        for (int i = 0; i < 4; ++i) {
            look::fill(dc, TRect(cx - i, up.top + arrow / 2 - 2 + i, cx + i + 1, up.top + arrow / 2 - 1 + i),
                       look::kDark);
            look::fill(
                dc, TRect(cx - 3 + i, down.top + arrow / 2 - 2 + i, cx + 4 - i, down.top + arrow / 2 - 1 + i),
                look::kDark);
        }
        // The thumb's travel leaves out both arrow boxes and the thumb itself. With height 200 and
        // 16-pixel boxes it is 152, so at top_ 7 of range 14 the thumb starts at 16 + 76 = 92, and
        // at 14 it ends at 184, against the lower box.
        const int track = std::max(1, b.Height() - 3 * arrow);
        const int range = std::max(1, GetCount() - VisibleRows());
        const int ty = up.bottom + track * top_ / range;
        const TRect thumb(b.left, ty, b.right, ty + arrow);
        look::outline(dc, thumb, look::kDark);
        look::bevel(dc, thumb.InflatedBy(-1, -1), look::kLight, look::kShadow);
    }
    SelectObject(dc, old);
}
