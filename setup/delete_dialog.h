#pragma once
// The removal's status dialog: runs the removal job one step per timer tick
// (100 ms) and shows what it removes. It ends with 1 after its work. It has
// no buttons, and Escape does not end it early: a removal cut short would
// leave an installation half removed, its menu entries naming files gone.

#include <optional>
#include <string>

#include "platform/owl/edit.h"
#include "platform/owl/static.h"
#include "platform/win/cursor.h"
#include "setup/removal_job.h"
#include "setup/setup_dialog.h"

namespace setup {

class TDeleteDialog : public TDialog, private RemovalView {
public:
    static constexpr uint kTimer = 140;
    static constexpr uint kPeriodMs = 100;

    // The setup program's roll-back passes its dialog 6, the destination
    // folder and what its run made, the removal program its dialog 2 and its
    // own folder. The list and the record are borrowed for the dialog's life.
    TDeleteDialog(TWindow* parent, TResId dialogId, const InstallList& list, std::string baseFolder,
                  RemovalKind kind, const MadeByRun* made = nullptr, TModule* module = nullptr);
    ~TDeleteDialog() override;

    // The steps the dialog has not run yet, run here at once without pauses
    // (the session ends and no dialog can run any more). Program thread.
    void finishWork();

    void SetupWindow() override;
    void EvTimer(uint timerId) override;
    TResult EvCommand(uint id, HWND hWndCtl, uint notifyCode) override;
    void CmCancel() override {}

private:
    void showStatus(const std::string& text) override;
    void showPath(const std::string& text) override;
    void setBusy(bool on) override;

    const InstallList& list_;
    SecondWait wait_;
    RemovalJob job_;
    UINT nextCommand_ = RemovalJob::kFirstCommand; // to post on the next tick
    UINT posted_ = 0;                              // posted and not handled yet
    TStatic* label_;                               // child, control 127 or 104
    TStatic* status_;                              // child, control 102
    TEdit* path_;                                  // child, control 101
    std::optional<platform::win::WaitCursor> busy_;
};

} // namespace setup
