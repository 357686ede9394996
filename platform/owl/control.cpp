#include "platform/owl/control.h"

#include "platform/owl/look.h"
#include "platform/owl/module.h"

TControl::TControl(TWindow* parent, int id, const char* title, int x, int y, int w, int h, TModule* module)
    : TWindow(parent, title, module) {
    Attr.Style = WS_CHILD | WS_VISIBLE;
    Attr.Id = id;
    Attr.X = x;
    Attr.Y = y;
    Attr.W = w;
    Attr.H = h;
    SetBkgndColor(kBkgndTransparent); // each control paints all of itself
}

TControl::TControl(TWindow* parent, int resourceId, TModule* module)
    : TWindow(parent, nullptr, module), fromResource_(true) {
    Attr.Style = WS_CHILD | WS_VISIBLE;
    Attr.Id = resourceId;
    SetBkgndColor(kBkgndTransparent);
}

void TControl::SetWindowFont(HFONT font, bool redraw) {
    font_ = font;
    if (HWindow && redraw)
        Invalidate(true);
}

TResult TControl::WindowProc(uint msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_SETFONT:
        SetWindowFont(reinterpret_cast<HFONT>(wParam), LOWORD(static_cast<std::uintptr_t>(lParam)) != 0);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<TResult>(font_);
    default:
        return TWindow::WindowProc(msg, wParam, lParam);
    }
}

void TControl::NotifyParent(uint code) {
    if (!HWindow)
        return;
    HWND parent = ::GetParent(HWindow);
    if (!parent)
        return;
    ::SendMessage(parent, WM_COMMAND,
                  MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(HWindow)), static_cast<WORD>(code)),
                  reinterpret_cast<LPARAM>(HWindow));
}

HGDIOBJ TControl::SelectFont(HDC dc) const {
    return SelectObject(dc, font_ ? static_cast<HGDIOBJ>(font_) : platform::owl::look::defaultFont());
}

COLORREF TControl::ParentFace() const {
    HWND parent = HWindow ? ::GetParent(HWindow) : nullptr;
    const COLORREF c = parent ? GetWindowBackground(parent) : kBkgndNone;
    return (c == kBkgndNone || c == kBkgndTransparent) ? platform::owl::look::kFace : c;
}

HWND CreateUnlinked(TWindow& obj, HWND parent) {
    if (obj.HWindow)
        return obj.HWindow;
    TModule* m = obj.GetModule();
    platform::win::CreateParams p;
    p.className = obj.GetClassName();
    p.text = obj.Title ? obj.Title : "";
    p.style = obj.Attr.Style;
    p.exStyle = obj.Attr.ExStyle;
    p.x = obj.Attr.X;
    p.y = obj.Attr.Y;
    p.w = obj.Attr.W;
    p.h = obj.Attr.H;
    p.parent = parent;
    p.id = obj.Attr.Id;
    p.instance = m ? m->GetInstance() : nullptr;
    p.handler = &obj;
    return CreateScreenWindow(p) ? obj.HWindow : nullptr;
}
