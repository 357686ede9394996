#pragma once
// The setup program's background window. Once set up it posts itself
// CM_RUN_SETUP, and the whole installation runs inside the handling of that
// command, each step a modal dialog: licence, folder, copying, Program
// Manager group, notice; after a cancel or failure, the roll-back.

#include <optional>

#include "platform/owl/window.h"
#include "platform/win/cursor.h"
#include "setup/install_sequence.h"
#include "setup/program_group.h"
#include "setup/setup_state.h"

namespace setup {

class installWindow : public TWindow, private InstallSteps, private GroupView {
public:
    // The state is borrowed for the window's life.
    installWindow(TWindow* parent, SetupState& state);

    void SetupWindow() override;
    bool PreProcessMsg(MSG& msg) override;
    void Paint(TDC& dc, bool erase, TRect& rect) override;

private:
    int runLicence() override;
    int runDestination() override;
    int runCopy() override;
    bool makeGroup() override;
    void runSuccess() override;
    void runRemoval() override;
    void runNotInstalled() override;

    void setBusy(bool on) override;
    void showError(const std::string& text) override;

    SetupState& state_;
    std::optional<platform::win::WaitCursor> busy_;
};

} // namespace setup
