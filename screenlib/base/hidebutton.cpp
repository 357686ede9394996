#include "screenlib/base/hidebutton.h"

#include "platform/win/cursor.h"
#include "platform/win/styles.h"

#include <cstring>
#include <string>

TMyHideButton::TMyHideButton(TWindow* parent, int id, int x, int y, int w, int h, std::uint16_t cursor,
                             TWindow* tgt, TModule* module)
    : TWindow(parent, nullptr, module), cursorId(cursor), target(tgt) {
    Attr.Id = id;
    Attr.X = x;
    Attr.Y = y;
    Attr.W = w;
    Attr.H = h;
    // Erased without painting: the text under the button stays visible.
    SetBkgndColor(kBkgndTransparent);
}

TMyHideButton::~TMyHideButton() {
    if (ownerSlot_ && *ownerSlot_ == this)
        *ownerSlot_ = nullptr;
}

void TMyHideButton::setParam(const char* text) {
    param = text ? text : "";
}

void TMyHideButton::SetupWindow() {
    TWindow::SetupWindow();
    if (cursorId != 0)
        SetCursor(platform::win::isSystemCursorId(cursorId) ? nullptr : GetModule(), TResId(cursorId));
}

void TMyHideButton::EvLButtonDown(uint modKeys, TPoint& point) {
    TWindow::EvLButtonDown(modKeys, point);
    TWindow* to = target;
    if (!to && Parent)
        to = Parent->Parent;
    if (!to || !to->HWindow)
        return;
    // The name is read when the command is handled, which may be after the
    // button is gone (a jump lays the topic out again): it travels as the
    // queue's copy.
    ::PostTextMessage(to->HWindow, WM_COMMAND, static_cast<WPARAM>(Attr.Id),
                      param.empty() ? nullptr : param.c_str());
}
