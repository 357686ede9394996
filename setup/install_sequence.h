#pragma once
// The run of the setup programs, with each modal dialog behind a seam: the
// setup program's licence, folder, copy, group, notices and roll-back, and
// the removal program's confirmation and removal. The caller posts WM_QUIT
// after the run.

#include "setup/setup_state.h"

namespace setup {

class InstallSteps {
public:
    virtual ~InstallSteps() = default;
    virtual int runLicence() = 0;     // 1 accepted, 2 declined
    virtual int runDestination() = 0; // 1 with state's destination folder set, 2 cancelled
    virtual int runCopy() = 0;        // 1 copied, 2 failed or cancelled
    virtual bool makeGroup() = 0;     // the Program Manager group (makeProgramGroup)
    virtual void runSuccess() = 0;
    virtual void runRemoval() = 0; // the removal dialog over the window, on the destination folder
    virtual void runNotInstalled() = 0;
};

// Licence, folder, copy, group and success notice; after a cancel or a
// failure, the roll-back (when a destination folder was chosen) and the
// not-installed notice. A declined licence ends the run without a notice.
void runInstall(const SetupState& state, InstallSteps& steps);

class UninstSteps {
public:
    virtual ~UninstSteps() = default;
    virtual int runConfirmation() = 0; // 1 OK, 2 cancel
    virtual void runRemoval() = 0;
};

void runUninst(UninstSteps& steps);

} // namespace setup
