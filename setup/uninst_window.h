#pragma once
// The removal program's background window and its confirmation. Once set up
// the window posts itself CM_RUN_SETUP; on it the confirmation runs, and
// after OK the removal of the installation in the program's own folder.

#include "platform/owl/window.h"
#include "setup/install_sequence.h"
#include "setup/setup_dialog.h"
#include "setup/setup_state.h"

namespace setup {

namespace uninst {

// The question whether to remove the installation: 1 OK, 2 cancel.
class TStartDialog : public TSetupDialog {
public:
    TStartDialog(TWindow* parent, const InstallList& list);
};

} // namespace uninst

class uninstalWindow : public TWindow, private UninstSteps {
public:
    // The state is borrowed for the window's life.
    uninstalWindow(TWindow* parent, SetupState& state);

    void SetupWindow() override;
    bool PreProcessMsg(MSG& msg) override;
    void Paint(TDC& dc, bool erase, TRect& rect) override;

private:
    int runConfirmation() override;
    void runRemoval() override;

    SetupState& state_;
};

} // namespace setup
