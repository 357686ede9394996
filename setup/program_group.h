#pragma once
// The setup program's Program Manager group: the group of message 0 with the
// three items of messages 2 to 7, an item already there replaced, not doubled.

#include <string>

#include "setup/second_wait.h"
#include "setup/setup_state.h"

namespace setup {

// What the group step shows while it runs.
class GroupView {
public:
    virtual ~GroupView() = default;
    virtual void setBusy(bool on) = 0; // the hourglass cursor
    // A box over the window with caption message 14 and the stop icon.
    virtual void showError(const std::string& text) = 0;
};

// Makes the group; false, after the box with message 22, when the Program
// Manager cannot be reached, does not make the group or an item, or an
// item's program is not a path inside the destination folder (staysInside).
// The items it adds that the group did not hold go to state.made.items.
// Borrows its arguments for the call.
bool makeProgramGroup(SetupState& state, GroupView& view, SecondWait& wait);

} // namespace setup
