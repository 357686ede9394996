#include "setup/install_dialogs.h"

#include "platform/owl/msgbox.h"
#include "platform/rtl/file.h"
#include "setup/copy_job.h"
#include "setup/resources.h"

namespace setup {

namespace {

constexpr std::size_t kDefaultFolder = 1;
constexpr std::size_t kWarningCaption = 15;
constexpr std::size_t kNoFolderGiven = 46;
constexpr int kListBox = 101;
constexpr int kFolderField = 101;

} // namespace

TLicenseDialog::TLicenseDialog(TWindow* parent, const SetupState& state)
    : TSetupDialog(parent, kLicenceDialog, state.list, 30,
                   {{110, 31}, {111, 32}, {112, 33}, {IDOK, 34}, {IDCANCEL, 35}}),
      state_(state), licence_(new TListBox(this, kListBox)) {}

void TLicenseDialog::SetupWindow() {
    TSetupDialog::SetupWindow();
    // A missing licence text leaves the list empty.
    // As many lines as the list box holds, each as long as it may be.
    constexpr std::uint64_t kLicenceLimit = 32767 * (519 + 2);
    auto text = platform::rtl::readWholeFile(state_.setupFolder + "license.txt", kLicenceLimit);
    if (!text)
        return;
    for (const std::string& line : licenceLines(*text))
        licence_->AddString(line.c_str());
}

TStartDialog::TStartDialog(TWindow* parent, SetupState& state)
    : TSetupDialog(parent, kFolderDialog, state.list, 39,
                   {{113, 40}, {114, 41}, {115, 42}, {116, 43}, {IDOK, 44}, {IDCANCEL, 45}}),
      state_(state), folder_(new TEdit(this, kFolderField)) {}

void TStartDialog::SetupWindow() {
    TSetupDialog::SetupWindow();
    if (const std::string* folder = state_.list.message(kDefaultFolder))
        folder_->SetText(folder->c_str());
}

void TStartDialog::CmOk() {
    std::string field(static_cast<std::size_t>(folder_->GetTextLen()) + 1, '\0');
    field.resize(static_cast<std::size_t>(folder_->GetText(field.data(), static_cast<int>(field.size()))));
    // A malformed folder, or one the copy would read from while it writes
    // (the setup folder itself, say), gets the same warning as an empty one.
    auto folder = destinationFromField(field);
    if (!folder || !usableDestination(state_, *folder)) {
        if (const std::string* warning = state_.list.message(kNoFolderGiven))
            showBox(HWindow, *warning, state_.list, kWarningCaption, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    state_.destinationFolder = std::move(*folder);
    CloseWindow(IDOK);
}

TSuccesDialog::TSuccesDialog(TWindow* parent, const InstallList& list)
    : TSetupDialog(parent, kSuccessDialog, list, 47, {{119, 48}, {120, 49}, {121, 50}, {IDOK, 44}}) {}

TNotInstDialog::TNotInstDialog(TWindow* parent, const InstallList& list)
    : TSetupDialog(parent, kNotInstalledDialog, list, 51, {{123, 52}, {124, 53}, {IDOK, 44}}) {}

TMessDialog::TMessDialog(TWindow* parent, const InstallList& list)
    : TSetupDialog(parent, kQuestionDialog, list, 36, {{125, 37}, {126, 38}, {IDYES, 34}, {IDNO, 35}}) {}

// Turns the yes and no buttons into results 1 and 2; TCopyDialog::CmCancel compares the result of
// Execute with 1. Other commands go to the base class.
TResult TMessDialog::EvCommand(uint id, HWND hWndCtl, uint notifyCode) {
    if (notifyCode == BN_CLICKED && (id == IDYES || id == IDNO)) {
        Destroy(id == IDYES ? 1 : 2);
        return 0;
    }
    return TSetupDialog::EvCommand(id, hWndCtl, notifyCode);
}

} // namespace setup
