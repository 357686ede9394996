/*
 * Drives a copy job from a window timer through the dialog's own message queue. A tick posts the
 * command held in nextCommand_, EvCommand runs that one step, and the step's answer becomes the
 * next command or ends the dialog. The job reports back through the CopyView methods, which fill
 * the two edits, the gauge and the error box.
 */
#include "setup/copy_dialog.h"

#include <algorithm>

#include "platform/owl/msgbox.h"
#include "setup/install_dialogs.h"
#include "setup/resources.h"

namespace setup {

namespace {

constexpr std::size_t kErrorCaption = 14;
constexpr int kGaugeId = 120;
// The gauge in pixels, as placed by the dialog; narrowed to the dialog's
// client area when the dialog font's units make the dialog narrower.
constexpr int kGaugeX = 7, kGaugeY = 111, kGaugeW = 317, kGaugeH = 27, kGaugeMargin = 2;

} // namespace

TCopyDialog::TCopyDialog(TWindow* parent, SetupState& state, CopyJob::FreeSpace freeSpace)
    : TSetupDialog(parent, kCopyDialog, state.list, 54, {{117, 55}, {118, 56}, {IDCANCEL, 45}}),
      list_(state.list), job_(state, *this, std::move(freeSpace)), source_(new TEdit(this, 101)),
      destination_(new TEdit(this, 102)),
      gauge_(new TGauge(this, "%d%%", kGaugeId, kGaugeX, kGaugeY, kGaugeW, kGaugeH, true, kGaugeMargin)) {}

TCopyDialog::~TCopyDialog() {
    if (HWindow)
        KillTimer(kTimer);
}

void TCopyDialog::SetupWindow() {
    TSetupDialog::SetupWindow();
    const int room = GetClientRect().Width() - 2 * kGaugeX;
    // A client width of 300 leaves 300 - 14 = 286 pixels, less than 317, so the gauge shrinks to
    // 286.
    if (room < kGaugeW)
        gauge_->MoveWindow(kGaugeX, kGaugeY, std::max(room, 1), kGaugeH);
    gauge_->SetRange(0, 100);
    gauge_->SetValue(0);
    SetTimer(kTimer, kPeriodMs);
    nextCommand_ = CM_COPY_CHECK;
}

void TCopyDialog::EvTimer(uint timerId) {
    TSetupDialog::EvTimer(timerId);
    if (timerId == kTimer && nextCommand_ != 0) {
        PostMessage(WM_COMMAND, nextCommand_, 0);
        // Stays 0 until the step has answered, so ticks that arrive before that, or while its
        // error box is open, start no second step.
        nextCommand_ = 0;
    }
}

TResult TCopyDialog::EvCommand(uint id, HWND hWndCtl, uint notifyCode) {
    if (!hWndCtl && id >= CM_COPY_CHECK && id <= CM_COPY_WRITE_SETTINGS) {
        const CopyStep step = job_.run(id);
        nextCommand_ = step.next;
        if (step.result != 0)
            Destroy(step.result);
        return 0;
    }
    return TSetupDialog::EvCommand(id, hWndCtl, notifyCode);
}

// The timer keeps running under the question, so openNext and copyBlock answer with their own
// command until the flag is cleared. A no then resumes at the same block.
void TCopyDialog::CmCancel() {
    job_.setWaiting(true);
    TMessDialog question(this, list_);
    const bool stop = question.Execute() == 1;
    job_.setWaiting(false);
    if (stop)
        Destroy(2);
}

void TCopyDialog::showSource(const std::string& path) {
    source_->SetText(path.c_str());
}

void TCopyDialog::showDestination(const std::string& path) {
    destination_->SetText(path.c_str());
}

void TCopyDialog::setGauge(int percent) {
    gauge_->SetValue(percent);
}

void TCopyDialog::showError(const std::string& text) {
    showBox(HWindow, text, list_, kErrorCaption, MB_OK | MB_ICONSTOP);
}

} // namespace setup
