#include "screenlib/screens/mystopwindow.h"

TMyStopWindow::TMyStopWindow(TWindow* parent, int command, TWindow* target_, TModule* module)
    : TWindow(parent, nullptr, module), commandId(static_cast<std::int16_t>(command)), target(target_) {
    // At the parent's origin: the parent's own place in its parent would
    // leave part of it uncovered.
    if (parent) {
        Attr.W = parent->Attr.W;
        Attr.H = parent->Attr.H;
    }
}

TResult TMyStopWindow::WindowProc(uint msg, WPARAM wParam, LPARAM lParam) {
    const TResult r = TWindow::WindowProc(msg, wParam, lParam);
    if ((msg == WM_KEYDOWN || msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN) && target && target->HWindow)
        ::PostMessage(target->HWindow, WM_COMMAND, static_cast<WPARAM>(static_cast<std::uint16_t>(commandId)),
                      0);
    return r;
}
