/*
 * Runs a top-level window whose client window, if there is one, is kept at the size of the client
 * area. The client may be attached before or after the frame's window exists: SetupWindow()
 * prepares its attributes, and FitClient() moves the live window on each size change.
 */
#include "platform/owl/framewindow.h"

#include "platform/owl/module.h"

TFrameWindow::TFrameWindow(TWindow* parent, const char* title, TWindow* client, bool, TModule* module)
    : TWindow(parent, title, module), client_(client) {
    Attr.Style = WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN;
    Attr.W = GetSystemMetrics(SM_CXSCREEN);
    Attr.H = GetSystemMetrics(SM_CYSCREEN);
    if (client_)
        client_->SetParent(this);
}

// The previous client is returned as it is, neither hidden nor destroyed, so the caller must deal
// with it.
TWindow* TFrameWindow::SetClientWindow(TWindow* client) {
    TWindow* old = client_;
    client_ = client;
    if (client_) {
        client_->SetParent(this);
        if (HWindow && !client_->HWindow)
            client_->Create();
        FitClient();
    }
    return old;
}

bool TFrameWindow::SetIcon(TModule* module, TResId id) {
    icon_ = module ? module->LoadIcon(id) : nullptr;
    return icon_ != nullptr;
}

bool TFrameWindow::PreProcessMsg(MSG& msg) {
    // The base class goes first; a key it consumes never reaches IsDialogMessage.
    if (TWindow::PreProcessMsg(msg))
        return true;
    if (kbHandler_ && HWindow && msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST)
        return IsDialogMessage(HWindow, &msg) != 0;
    return false;
}

void TFrameWindow::SetupWindow() {
    if (client_) {
        // The client fills the client area whatever its own attributes say.
        TRect c = GetClientRect();
        client_->Attr.Style |= WS_CHILD | WS_VISIBLE;
        // WS_POPUP and WS_CHILD exclude each other, so a client designed as a popup has to lose
        // the former.
        client_->Attr.Style &= ~static_cast<uint32>(WS_POPUP);
        client_->Attr.X = 0;
        client_->Attr.Y = 0;
        client_->Attr.W = c.Width();
        client_->Attr.H = c.Height();
    }
    TWindow::SetupWindow();
}

void TFrameWindow::FitClient() {
    if (!client_ || !client_->HWindow || !HWindow)
        return;
    TRect c = GetClientRect();
    client_->MoveWindow(0, 0, c.Width(), c.Height(), true);
}

void TFrameWindow::EvSize(uint sizeType, TSize& size) {
    TWindow::EvSize(sizeType, size);
    FitClient();
}
