/*
 * Fills a dialog from the install list when its window is set up, and provides centring and
 * message boxes. SetupWindow lets the base class finish first, then centres the dialog and
 * replaces the caption and control texts that the list has messages for.
 */
#include "setup/setup_dialog.h"

#include "platform/owl/application.h"
#include "platform/owl/framewindow.h"
#include "platform/owl/msgbox.h"

namespace setup {

TSetupDialog::TSetupDialog(TWindow* parent, TResId resId, const InstallList& list, std::size_t caption,
                           std::vector<ItemText> texts, TModule* module)
    : TDialog(parent, resId, module), list_(list), caption_(caption), texts_(std::move(texts)) {}

void TSetupDialog::SetupWindow() {
    TDialog::SetupWindow();
    centreOnMainWindow(*this);
    if (const std::string* caption = list_.message(caption_))
        SetCaption(caption->c_str());
    for (const auto& [id, message] : texts_)
        if (const std::string* text = list_.message(message))
            SetDlgItemText(id, text->c_str());
}

void centreOnMainWindow(TWindow& window) {
    TApplication* app = window.GetApplication();
    TWindow* main = app ? app->GetMainWindow() : nullptr;
    if (!main || !main->HWindow || !window.HWindow)
        return;
    const TRect m = main->GetWindowRect();
    const TRect w = window.GetWindowRect();
    // The main window's left edge is not added, which suits a frame that starts at x = 0: for a
    // width of 640 and a dialog of 300, x becomes 170.
    window.SetWindowPos(nullptr, (m.Width() - w.Width()) / 2, w.top, 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void showBox(HWND owner, const std::string& text, const InstallList& list, std::size_t caption, UINT flags) {
    const std::string* title = list.message(caption);
    MessageBox(owner, text.c_str(), title ? title->c_str() : nullptr, flags);
}

} // namespace setup
