#pragma once
// The copy dialog: runs the copy job one step per timer tick (40 ms), so the
// dialog stays responsive and can be cancelled between blocks. It ends with
// 1 when everything was copied and the settings file written, 2 after an
// error or a confirmed cancel.

#include "platform/owl/edit.h"
#include "platform/owl/gauge.h"
#include "setup/copy_job.h"
#include "setup/setup_dialog.h"

namespace setup {

class TCopyDialog : public TSetupDialog, private CopyView {
public:
    static constexpr uint kTimer = 140;
    static constexpr uint kPeriodMs = 40;

    // The state is borrowed for the dialog's life; freeSpace as CopyJob's.
    TCopyDialog(TWindow* parent, SetupState& state, CopyJob::FreeSpace freeSpace = {});
    ~TCopyDialog() override;

    void SetupWindow() override;
    void EvTimer(uint timerId) override;
    TResult EvCommand(uint id, HWND hWndCtl, uint notifyCode) override;
    // Button 2 and Escape: asks whether to stop; copying waits meanwhile.
    void CmCancel() override;

private:
    void showSource(const std::string& path) override;
    void showDestination(const std::string& path) override;
    void setGauge(int percent) override;
    void showError(const std::string& text) override;

    const InstallList& list_;
    CopyJob job_;
    UINT nextCommand_ = 0;
    TEdit* source_;      // child, control 101
    TEdit* destination_; // child, control 102
    TGauge* gauge_;      // child, control 120
};

} // namespace setup
