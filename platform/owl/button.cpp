#include "platform/owl/button.h"

#include "platform/owl/dc.h"
#include "platform/owl/look.h"
#include "platform/win/input.h"
#include "platform/win/paint.h"

#include <strings.h>

namespace look = platform::owl::look;

TButton::TButton(TWindow* parent, int id, const char* text, int x, int y, int w, int h, bool isDefault,
                 TModule* module)
    : TControl(parent, id, text, x, y, w, h, module) {
    Attr.Style |= WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
}

TButton::TButton(TWindow* parent, int resourceId, TModule* module) : TControl(parent, resourceId, module) {}

bool TButton::IsDefault() const {
    return (GetStyle() & 0xF) == BS_DEFPUSHBUTTON;
}

void TButton::SetDefault(bool isDefault) {
    SetStyle((GetStyle() & ~0xFu) | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON));
    if (HWindow)
        Invalidate(true);
}

void TButton::SetPressed(bool pressed) {
    if (pressed_ == pressed)
        return;
    pressed_ = pressed;
    Invalidate(true);
}

void TButton::Click() {
    NotifyParent(BN_CLICKED);
}

TResult TButton::WindowProc(uint msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_GETDLGCODE:
        return DLGC_BUTTON | (IsDefault() ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case WM_LBUTTONDOWN:
        if (!IsWindowEnabled())
            return 0;
        tracking_ = true;
        SetCapture(HWindow);
        if (::GetFocus() != HWindow)
            ::SetFocus(HWindow);
        SetPressed(true);
        return 0;
    case WM_MOUSEMOVE:
        if (tracking_) {
            const TRect r = GetClientRect();
            SetPressed(r.Contains(TPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))));
        }
        return 0;
    case WM_LBUTTONUP: {
        if (!tracking_)
            return 0;
        tracking_ = false;
        if (GetCapture() == HWindow)
            ReleaseCapture();
        const bool inside = GetClientRect().Contains(TPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        SetPressed(false);
        if (inside)
            Click();
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_SPACE) {
            spaceDown_ = true;
            SetPressed(true);
            return 0;
        }
        break;
    case WM_KEYUP:
        if (wParam == VK_SPACE && spaceDown_) {
            spaceDown_ = false;
            SetPressed(false);
            Click();
            return 0;
        }
        break;
    case WM_KILLFOCUS:
        spaceDown_ = false;
        if (!tracking_)
            SetPressed(false);
        Invalidate(true);
        break;
    case WM_SETFOCUS:
        Invalidate(true);
        break;
    case WM_SETTEXT:
        ::SetWindowText(HWindow, reinterpret_cast<const char*>(lParam));
        Invalidate(true);
        return TRUE;
    case BM_GETSTATE:
        return pressed_ ? 0x4 : 0;
    case BM_SETSTATE:
        SetPressed(wParam != 0);
        return 0;
    case BM_SETSTYLE:
        SetStyle((GetStyle() & ~0xFFFFu) | (static_cast<uint32>(wParam) & 0xFFFF));
        if (lParam)
            Invalidate(true);
        return 0;
    default:
        break;
    }
    return TControl::WindowProc(msg, wParam, lParam);
}

namespace {

bool inBorlandDialog(HWND button) {
    const HWND parent = ::GetParent(button);
    return parent && strcasecmp(GetClassNameString(parent).c_str(), "bordlg") == 0;
}

} // namespace

void TButton::Paint(TDC& dc, bool, TRect&) {
    TRect r = GetClientRect();
    look::fill(dc, r, look::kFace);
    // A black outline, two for the default button; then the raised or pressed edge.
    look::outline(dc, r, look::kDark);
    r = r.InflatedBy(-1, -1);
    if (IsDefault()) {
        look::outline(dc, r, look::kDark);
        r = r.InflatedBy(-1, -1);
    }
    if (pressed_) {
        look::bevel(dc, r, look::kShadow, look::kFace);
    } else {
        look::bevel(dc, r, look::kLight, look::kShadow);
        look::bevel(dc, r.InflatedBy(-1, -1), look::kLight, look::kShadow);
    }
    HGDIOBJ old = SelectFont(dc);
    TRect text = r;
    if (pressed_)
        text = text.OffsetBy(1, 1);
    std::string caption = GetWindowTextString(HWindow);
    // In a dialog of the Borland look, a standard button left without a text
    // shows its standard label, as those controls did.
    if (caption.empty())
        if (const char* standard = look::standardButtonLabel(Attr.Id); standard && inBorlandDialog(HWindow))
            caption = standard;
    const std::string label = look::stripMnemonic(caption);
    look::drawText(dc, text, label, look::Align::Centre, true,
                   IsWindowEnabled() ? look::kText : look::kGrayText);
    if (::GetFocus() == HWindow)
        look::outline(dc, r.InflatedBy(-3, -3), look::kShadow);
    SelectObject(dc, old);
}
