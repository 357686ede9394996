/*
 * Runs the setup dialogs step by step, where a result other than 1 ends the forward path, and the
 * removal after its confirmation.
 */
#include "setup/install_sequence.h"

namespace setup {

void runInstall(const SetupState& state, InstallSteps& steps) {
    if (steps.runLicence() != 1) {
        return;
    }
    int r = steps.runDestination();
    if (r == 1) {
        r = steps.runCopy();
    }
    if (r == 1 && !steps.makeGroup()) {
        // A failed group is treated like a failed copy, so the roll-back follows here too.
        r = 2;
    }
    if (r == 1) {
        steps.runSuccess();
        return;
    }
    // Any result but success: a cancelled folder dialog too.
    if (state.destinationFolder && !state.destinationFolder->empty()) {
        steps.runRemoval();
    }
    steps.runNotInstalled();
}

void runUninst(UninstSteps& steps) {
    if (steps.runConfirmation() == 1) {
        steps.runRemoval();
    }
}

} // namespace setup
