#include "setup/delete_dialog.h"

#include "platform/win/queue.h"

namespace setup {

namespace {

constexpr std::size_t kCaption = 13;
constexpr std::size_t kLabel = 60;
constexpr int kInstallLabel = 127;
constexpr int kUninstLabel = 104;

} // namespace

TDeleteDialog::TDeleteDialog(TWindow* parent, TResId dialogId, const InstallList& list,
                             std::string baseFolder, RemovalKind kind, const MadeByRun* made, TModule* module)
    : TDialog(parent, dialogId, module), list_(list),
      // The pauses between shell commands drop what arrives meanwhile.
      wait_([] { platform::win::clearQueue(); }), job_(list, std::move(baseFolder), kind, *this, wait_, made),
      label_(new TStatic(this, kind == RemovalKind::Install ? kInstallLabel : kUninstLabel)),
      status_(new TStatic(this, 102)), path_(new TEdit(this, 101)) {}

TDeleteDialog::~TDeleteDialog() {
    if (HWindow)
        KillTimer(kTimer);
}

void TDeleteDialog::SetupWindow() {
    TDialog::SetupWindow();
    centreOnMainWindow(*this);
    if (const std::string* caption = list_.message(kCaption))
        SetCaption(caption->c_str());
    if (const std::string* label = list_.message(kLabel))
        label_->SetText(label->c_str());
    nextCommand_ = RemovalJob::kFirstCommand;
    SetTimer(kTimer, kPeriodMs);
}

void TDeleteDialog::EvTimer(uint timerId) {
    TDialog::EvTimer(timerId);
    if (timerId == kTimer && nextCommand_ != 0) {
        PostMessage(WM_COMMAND, nextCommand_, 0);
        posted_ = nextCommand_;
        nextCommand_ = 0;
    }
}

TResult TDeleteDialog::EvCommand(uint id, HWND hWndCtl, uint notifyCode) {
    if (!hWndCtl && id >= CM_DELETE_DONE && id <= CM_DELETE_NEXT) {
        posted_ = 0;
        nextCommand_ = job_.run(id);
        if (job_.done())
            Destroy(1);
        return 0;
    }
    return TDialog::EvCommand(id, hWndCtl, notifyCode);
}

void TDeleteDialog::finishWork() {
    UINT command = nextCommand_ ? nextCommand_ : posted_;
    nextCommand_ = posted_ = 0;
    while (command != 0 && !job_.done())
        command = job_.run(command);
}

void TDeleteDialog::showStatus(const std::string& text) {
    status_->SetText(text.c_str());
}

void TDeleteDialog::showPath(const std::string& text) {
    path_->SetText(text.c_str());
}

// The cursor object exists from on to off; a repeated on replaces it, and an off without one does
// nothing.
void TDeleteDialog::setBusy(bool on) {
    if (on)
        busy_.emplace();
    else
        busy_.reset();
}

} // namespace setup
