#include "platform/owl/edit.h"

#include "platform/owl/dc.h"
#include "platform/owl/look.h"
#include "platform/win/input.h"
#include "platform/win/paint.h"

#include <algorithm>
#include <cstring>

namespace look = platform::owl::look;

namespace {
constexpr int kMargin = 2;
}

TEdit::TEdit(TWindow* parent, int id, const char* text, int x, int y, int w, int h, uint textLimit, bool,
             TModule* module)
    : TStatic(parent, id, text, x, y, w, h, textLimit, module) {
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_LEFT | ES_AUTOHSCROLL;
}

TEdit::TEdit(TWindow* parent, int resourceId, uint textLimit, TModule* module)
    : TStatic(parent, resourceId, textLimit, module) {}

void TEdit::SetupWindow() {
    // TextLimit includes the terminating NUL and limit_ does not: 21 allows 20 characters, and 1
    // allows none. With 0 the default stays.
    if (TextLimit > 0)
        limit_ = TextLimit - 1;
    TStatic::SetupWindow();
}

std::string TEdit::Text() const {
    return HWindow ? GetWindowTextString(HWindow) : std::string(Title ? Title : "");
}

void TEdit::SetText(const char* str) {
    // With a window the text goes through WM_SETTEXT, so the selection, scroll position and
    // modified flag are reset and the parent is notified.
    if (HWindow)
        ::SendMessage(HWindow, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(str ? str : ""));
    else
        SetCaption(str ? str : "");
}

void TEdit::GetSelection(uint& start, uint& end) const {
    start = std::min(anchor_, caret_);
    end = std::max(anchor_, caret_);
}

void TEdit::SetSelection(uint start, uint end) {
    if (HWindow)
        ::SendMessage(HWindow, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
}

void TEdit::LimitText(uint chars) {
    // Text that is already longer is not cut; the limit is applied when the user next types.
    limit_ = chars ? chars : kDefaultLimit;
}

void TEdit::Insert(const char* str) {
    if (HWindow)
        ::SendMessage(HWindow, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(str ? str : ""));
}

// Returns 0 while there is no window, because measuring needs its DC. The loop in
// KeepCaretVisible() then ends at once.
int TEdit::WidthOf(const std::string& s) const {
    if (!HWindow || s.empty())
        return 0;
    HDC dc = GetDC(HWindow);
    HGDIOBJ old = SelectFont(dc);
    const int w = look::textWidth(dc, s);
    SelectObject(dc, old);
    ReleaseDC(HWindow, dc);
    return w;
}

std::string TEdit::Shown() const {
    std::string t = Text();
    // One star per byte keeps the length equal to that of Text(), so offsets measured on the
    // masked text are valid in the real one.
    if (GetStyle() & ES_PASSWORD)
        std::fill(t.begin(), t.end(), '*');
    return t;
}

// Finds the boundary between characters nearest to a client x by measuring every prefix of the
// text. The width of the part scrolled off is added first, so an x left of the field can reach
// hidden characters. On a tie the earlier boundary wins, because only a smaller distance replaces
// the best one.
uint TEdit::PositionAt(int x) const {
    const std::string t = Shown();
    const std::string before = t.substr(0, std::min<std::size_t>(scroll_, t.size()));
    const int target = x - kMargin + WidthOf(before);
    uint best = 0;
    int bestDist = 1 << 30;
    for (uint i = 0; i <= t.size(); ++i) {
        const int d = std::abs(WidthOf(t.substr(0, i)) - target);
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return best;
}

// Scrolls as little as needed: back to the caret when it lies left of the view, or forward one
// byte at a time until the text from scroll_ to the caret fits. The forward loop ends at the
// latest when scroll_ reaches caret_.
void TEdit::KeepCaretVisible() {
    const std::string t = Shown();
    scroll_ = std::min<uint>(scroll_, static_cast<uint>(t.size()));
    if (caret_ < scroll_)
        scroll_ = caret_;
    const int room = std::max(1, GetClientRect().Width() - 2 * kMargin);
    while (scroll_ < caret_ && WidthOf(t.substr(scroll_, caret_ - scroll_)) > room)
        ++scroll_;
}

void TEdit::SetSel(uint anchor, uint caret) {
    const uint len = static_cast<uint>(Text().size());
    anchor_ = std::min(anchor, len);
    caret_ = std::min(caret, len);
    KeepCaretVisible();
    Invalidate(true);
}

// The limit binds the user only, so program edits pass byUser as false. The parent gets EN_MAXTEXT
// when an edit is refused and EN_CHANGE when it is made.
bool TEdit::Replace(uint from, uint to, const std::string& s, bool byUser) {
    std::string t = Text();
    from = std::min<uint>(from, static_cast<uint>(t.size()));
    to = std::clamp<uint>(to, from, static_cast<uint>(t.size()));
    std::string add = s;
    const uint32 style = GetStyle();
    for (char& c : add) {
        const auto u = static_cast<unsigned char>(c);
        if (style & ES_UPPERCASE)
            c = static_cast<char>(look::upper(u));
        else if ((style & ES_LOWERCASE) && look::upper(u) == u && u != 0) {
            // Lower case is found by searching for the first other byte that look::upper maps to
            // this one. A character without such a partner stays as it is.
            for (int lower = 0; lower < 256; ++lower)
                if (lower != u && look::upper(static_cast<unsigned char>(lower)) == u) {
                    c = static_cast<char>(lower);
                    break;
                }
        }
    }
    const std::size_t newLen = t.size() - (to - from) + add.size();
    // Text that is already over the limit may still shrink or keep its length. With a limit of 5
    // and 8 characters set by the program, overtyping one selected character passes, but adding a
    // ninth is refused.
    if (byUser && newLen > limit_ && newLen > t.size()) {
        NotifyParent(EN_MAXTEXT);
        return false;
    }
    t.replace(from, to - from, add);
    ::SetWindowText(HWindow, t.c_str());
    modified_ = true;
    anchor_ = caret_ = from + static_cast<uint>(add.size());
    KeepCaretVisible();
    Invalidate(true);
    // Sent last, so that a parent which queries the field from its handler sees the new text,
    // caret and modified flag.
    NotifyParent(EN_CHANGE);
    return true;
}

TResult TEdit::WindowProc(uint msg, WPARAM wParam, LPARAM lParam) {
    const bool readOnly = (GetStyle() & ES_READONLY) != 0;
    switch (msg) {
    case WM_GETDLGCODE:
        // Asking for the arrows keeps dialog-style keyboard handling from using them to move the
        // focus. Tab is not asked for, so it still leaves the field.
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETTEXT: {
        const char* s = reinterpret_cast<const char*>(lParam);
        ::SetWindowText(HWindow, s ? s : "");
        anchor_ = caret_ = scroll_ = 0;
        modified_ = false;
        Invalidate(true);
        NotifyParent(EN_CHANGE);
        return TRUE;
    }
    case EM_SETSEL: {
        // WPARAM is unsigned, so the start passes through a signed type of pointer width to make
        // -1 negative.
        const auto start = static_cast<long long>(static_cast<std::intptr_t>(wParam));
        const auto end = static_cast<long long>(lParam);
        const uint len = static_cast<uint>(Text().size());
        if (start < 0) {
            SetSel(caret_, caret_);
            return 0;
        }
        const uint s = static_cast<uint>(std::min<long long>(start, len));
        // With 5 characters, (2, -1) selects from 2 to 5, and (9, 3) puts the anchor at 5 and the
        // caret at 3.
        const uint e = end < 0 ? len : static_cast<uint>(std::min<long long>(end, len));
        SetSel(s, e);
        return 0;
    }
    case EM_GETSEL: {
        uint s, e;
        GetSelection(s, e);
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = s;
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = e;
        // The return value has only 16 bits for each end; the pointers receive the full positions.
        return static_cast<TResult>(MAKEWPARAM(static_cast<WORD>(s), static_cast<WORD>(e)));
    }
    case EM_LIMITTEXT:
        LimitText(static_cast<uint>(wParam));
        return 0;
    case EM_REPLACESEL: {
        const char* s = reinterpret_cast<const char*>(lParam);
        uint a, b;
        GetSelection(a, b);
        Replace(a, b, s ? s : "", false);
        return 0;
    }
    case EM_GETMODIFY:
        return modified_ ? 1 : 0;
    case EM_SETMODIFY:
        modified_ = wParam != 0;
        return 0;
    case WM_CHAR: {
        const auto ch = static_cast<unsigned char>(wParam);
        if (readOnly)
            return 0;
        uint a, b;
        GetSelection(a, b);
        if (ch == VK_BACK) {
            if (a != b)
                Replace(a, b, "", true);
            else if (a > 0)
                Replace(a - 1, a, "", true);
            return 0;
        }
        // Control characters such as Enter, Tab and Escape also arrive as WM_CHAR and must not
        // enter the text. Backspace was handled above, and Delete comes as WM_KEYDOWN.
        if (ch < 0x20 || ch == 0x7F)
            return 0;
        Replace(a, b, std::string(1, static_cast<char>(ch)), true);
        return 0;
    }
    case WM_KEYDOWN: {
        const bool shift = GetKeyState(VK_SHIFT) & 0x8000;
        const uint len = static_cast<uint>(Text().size());
        uint target = caret_;
        switch (wParam) {
        case VK_LEFT:
            // Without Shift, an arrow first collapses a selection to its edge on that side. With
            // anchor 2 and caret 5, Left goes to 2 and Right to 5, while Shift+Left keeps the
            // anchor and moves the caret to 4.
            if (!shift && anchor_ != caret_)
                target = std::min(anchor_, caret_);
            else
                target = caret_ > 0 ? caret_ - 1 : 0;
            break;
        case VK_RIGHT:
            if (!shift && anchor_ != caret_)
                target = std::max(anchor_, caret_);
            else
                target = std::min(caret_ + 1, len);
            break;
        case VK_HOME:
            target = 0;
            break;
        case VK_END:
            target = len;
            break;
        case VK_DELETE: {
            if (readOnly)
                return 0;
            uint a, b;
            GetSelection(a, b);
            if (a != b)
                Replace(a, b, "", true);
            else if (a < len)
                Replace(a, a + 1, "", true);
            return 0;
        }
        default:
            return TStatic::WindowProc(msg, wParam, lParam);
        }
        SetSel(shift ? anchor_ : target, target);
        return 0;
    }
    case WM_LBUTTONDOWN: {
        if (::GetFocus() != HWindow)
            ::SetFocus(HWindow);
        const uint p = PositionAt(GET_X_LPARAM(lParam));
        const bool shift = wParam & MK_SHIFT;
        SetSel(shift ? anchor_ : p, p);
        dragging_ = true;
        // Capture keeps the mouse messages coming when the drag leaves the field, so the selection
        // can extend into text that is scrolled out of view.
        SetCapture(HWindow);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (dragging_)
            SetSel(anchor_, PositionAt(GET_X_LPARAM(lParam)));
        return 0;
    case WM_LBUTTONUP:
        if (dragging_) {
            dragging_ = false;
            // Capture may have passed to another window during the drag, and that one must keep
            // it.
            if (GetCapture() == HWindow)
                ReleaseCapture();
        }
        return 0;
    case WM_SETFOCUS:
        // Paint() draws the selection and caret only with the focus, so gaining or losing it needs
        // a repaint.
        Invalidate(true);
        NotifyParent(EN_SETFOCUS);
        return TStatic::WindowProc(msg, wParam, lParam);
    case WM_KILLFOCUS:
        Invalidate(true);
        NotifyParent(EN_KILLFOCUS);
        return TStatic::WindowProc(msg, wParam, lParam);
    default:
        return TStatic::WindowProc(msg, wParam, lParam);
    }
}

void TEdit::Paint(TDC& dc, bool, TRect&) {
    const TRect r = GetClientRect();
    const bool enabled = IsWindowEnabled();
    look::fill(dc, r, enabled && !(GetStyle() & ES_READONLY) ? look::kWindow : look::kFace);
    HGDIOBJ old = SelectFont(dc);
    const std::string t = Shown();
    const uint from = std::min<uint>(scroll_, static_cast<uint>(t.size()));
    const int h = look::lineHeight(dc);
    const int y = std::max(0, (r.Height() - h) / 2);
    const bool focused = ::GetFocus() == HWindow;
    uint a, b;
    GetSelection(a, b);
    // xOf() subtracts from, and these are unsigned, so both ends are raised to the first visible
    // byte. A selection wholly to the left collapses to nothing and is not drawn.
    a = std::max(a, from);
    b = std::max(b, from);
    auto xOf = [&](uint pos) {
        return kMargin + look::textWidth(dc, std::string_view(t).substr(from, pos - from));
    };
    look::drawText(dc, TRect(kMargin, y, r.right, y + h), std::string_view(t).substr(from), look::Align::Left,
                   true, enabled ? look::kText : look::kGrayText);
    // The selected part is painted over the plain text, and the caret comes last so that the
    // highlight cannot cover it.
    if (focused && a != b) {
        const TRect sel(xOf(a), y, xOf(b), y + h);
        look::fill(dc, sel, look::kSelBack);
        look::drawText(dc, sel, std::string_view(t).substr(a, b - a), look::Align::Left, true,
                       look::kSelText);
    }
    if (focused) {
        const int cx = xOf(std::max(caret_, from));
        look::fill(dc, TRect(cx, y, cx + 1, y + h), look::kText);
    }
    SelectObject(dc, old);
}
