#pragma once
// The setup program's dialogs around the copying: the licence agreement, the
// destination folder, the success and not-installed notices, and the yes/no
// question that the copy dialog asks before it cancels.

#include "platform/owl/edit.h"
#include "platform/owl/listbox.h"
#include "setup/setup_dialog.h"
#include "setup/setup_state.h"

namespace setup {

// 1 accepted, 2 declined. The list box shows the lines of "license.txt"
// from the setup folder.
class TLicenseDialog : public TSetupDialog {
public:
    TLicenseDialog(TWindow* parent, const SetupState& state);
    void SetupWindow() override;

private:
    const SetupState& state_;
    TListBox* licence_; // a child
};

// The destination folder: 1 with the state's destination folder set from
// the field, 2 cancelled. An empty or malformed field, or a folder the copy
// would read from (usableDestination), warns and keeps the dialog open.
class TStartDialog : public TSetupDialog {
public:
    TStartDialog(TWindow* parent, SetupState& state);
    void SetupWindow() override;
    void CmOk() override;

private:
    SetupState& state_;
    TEdit* folder_; // a child
};

class TSuccesDialog : public TSetupDialog {
public:
    TSuccesDialog(TWindow* parent, const InstallList& list);
};

class TNotInstDialog : public TSetupDialog {
public:
    TNotInstDialog(TWindow* parent, const InstallList& list);
};

// 1 for yes (button 6), 2 for no (button 7 or Escape).
class TMessDialog : public TSetupDialog {
public:
    TMessDialog(TWindow* parent, const InstallList& list);
    TResult EvCommand(uint id, HWND hWndCtl, uint notifyCode) override;
};

} // namespace setup
