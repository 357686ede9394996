#include "setup/install_window.h"

#include "platform/backend/backend.h"
#include "platform/owl/msgbox.h"
#include "platform/win/queue.h"
#include "setup/background.h"
#include "setup/copy_dialog.h"
#include "setup/copy_job.h"
#include "setup/delete_dialog.h"
#include "setup/install_dialogs.h"
#include "setup/resources.h"
#include "setup/setup_app.h"

namespace setup {

namespace {

constexpr std::size_t kSecondLine = 12;
constexpr std::size_t kErrorCaption = 14;

} // namespace

installWindow::installWindow(TWindow* parent, SetupState& state) : TWindow(parent, ""), state_(state) {
    // Without messages nothing is painted: the frame's black shows.
    SetBkgndColor(RGB(0, 0, 0));
}

void installWindow::SetupWindow() {
    TWindow::SetupWindow();
    // Posted rather than called, so set-up returns before the first dialog opens.
    PostMessage(WM_COMMAND, CM_RUN_SETUP, 0);
}

bool installWindow::PreProcessMsg(MSG& msg) {
    const bool handled = TWindow::PreProcessMsg(msg);
    // Only this window's own command starts the run; other messages keep the base class's answer.
    if (msg.message != WM_COMMAND || msg.wParam != CM_RUN_SETUP || msg.hwnd != HWindow)
        return handled;
    runInstall(state_, *this);
    ::PostMessage(HWindow, WM_QUIT, 0, 0);
    return true;
}

void installWindow::Paint(TDC& dc, bool, TRect&) {
    paintBackground(dc, GetClientRect(), state_.list, kSecondLine);
}

int installWindow::runLicence() {
    return TLicenseDialog(this, state_).Execute();
}

int installWindow::runDestination() {
    return TStartDialog(this, state_).Execute();
}

int installWindow::runCopy() {
    return TCopyDialog(this, state_).Execute();
}

bool installWindow::makeGroup() {
    SecondWait wait([] { platform::win::clearQueue(); });
    if (!makeProgramGroup(state_, *this, wait))
        return false;
    // Installed: the earlier files it replaced are not needed any more.
    dropEarlierCopies(state_.made);
    return true;
}

void installWindow::runSuccess() {
    TSuccesDialog(this, state_.list).Execute();
}

void installWindow::runRemoval() {
    TDeleteDialog dialog(this, kInstallRemovalDialog, state_.list,
                         state_.destinationFolder.value_or(std::string()), RemovalKind::Install,
                         &state_.made);
    dialog.Execute();
    // Ended from outside (before or during the dialog): what this run made
    // goes all the same.
    if (platform::backend::endSignal())
        dialog.finishWork();
}

void installWindow::runNotInstalled() {
    TNotInstDialog(this, state_.list).Execute();
}

void installWindow::setBusy(bool on) {
    if (on)
        busy_.emplace();
    else
        busy_.reset();
}

void installWindow::showError(const std::string& text) {
    showBox(HWindow, text, state_.list, kErrorCaption, MB_OK | MB_ICONSTOP);
}

} // namespace setup
