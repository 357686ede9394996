#include "setup/uninst_window.h"

#include "platform/backend/backend.h"
#include "setup/background.h"
#include "setup/delete_dialog.h"
#include "setup/resources.h"
#include "setup/setup_app.h"

namespace setup {

namespace {

constexpr std::size_t kCaption = 13;
constexpr std::size_t kSecondLine = 13;

} // namespace

uninst::TStartDialog::TStartDialog(TWindow* parent, const InstallList& list)
    : TSetupDialog(parent, kConfirmDialog, list, kCaption,
                   {{101, 57}, {102, 58}, {103, 59}, {IDOK, 44}, {IDCANCEL, 45}}) {}

uninstalWindow::uninstalWindow(TWindow* parent, SetupState& state) : TWindow(parent, ""), state_(state) {
    SetBkgndColor(RGB(0, 0, 0));
}

void uninstalWindow::SetupWindow() {
    TWindow::SetupWindow();
    // Posted rather than run here, so that the window finishes its setup before the first dialog
    // opens.
    PostMessage(WM_COMMAND, CM_RUN_SETUP, 0);
}

bool uninstalWindow::PreProcessMsg(MSG& msg) {
    const bool handled = TWindow::PreProcessMsg(msg);
    // Only the command addressed to this window starts the run; other messages keep the base
    // class's answer.
    if (msg.message != WM_COMMAND || msg.wParam != CM_RUN_SETUP || msg.hwnd != HWindow)
        return handled;
    runUninst(*this);
    ::PostMessage(HWindow, WM_QUIT, 0, 0);
    // True marks the message as handled, so it is not dispatched again.
    return true;
}

void uninstalWindow::Paint(TDC& dc, bool, TRect&) {
    paintBackground(dc, GetClientRect(), state_.list, kSecondLine);
}

int uninstalWindow::runConfirmation() {
    return uninst::TStartDialog(this, state_.list).Execute();
}

void uninstalWindow::runRemoval() {
    // The base folder is the program's own: where the installation lies.
    TDeleteDialog dialog(this, kUninstRemovalDialog, state_.list, state_.setupFolder, RemovalKind::Uninst);
    dialog.Execute();
    // Ended from outside while it worked: the removal the user confirmed is
    // finished all the same.
    if (platform::backend::endSignal())
        dialog.finishWork();
}

} // namespace setup
