#include "main/dialogs.h"

#include "platform/owl/application.h"
#include "platform/owl/framewindow.h"
#include "screenlib/screens/mainapp.h"

namespace {
constexpr int kNoticeTemplate = 1;
constexpr int kErrorTemplate = 2;
constexpr int kTextId = 101;
constexpr int kButtonId = 1;
constexpr unsigned kNoticeTextLimit = 255;
} // namespace

void centreOverMainWindow(TWindow& dialog) {
    TApplication* app = dialog.GetApplication();
    TWindow* main = app ? app->GetMainWindow() : nullptr;
    // Without an application, a main window or either window handle, the dialog stays where it is.
    if (!main || !main->HWindow || !dialog.HWindow)
        return;
    const TRect m = main->GetWindowRect();
    const TRect d = dialog.GetWindowRect();
    dialog.SetWindowPos(nullptr, (m.Width() - d.Width()) / 2, (m.Height() - d.Height()) / 2, 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Passing this as the parent puts the control among the dialog's children, where Create looks for
// it by id.
TStartupDialog::TStartupDialog(TWindow* parent)
    : TDialog(parent, kNoticeTemplate), text(new TStatic(this, kTextId, kNoticeTextLimit)) {}

void TStartupDialog::SetupWindow() {
    TDialog::SetupWindow();
    if (programState().messages.numbMess() > 0 && programState().messages.Message(0))
        SetCaption(programState().messages.Message(0));
    if (programState().messages.numbMess() > 5 && programState().messages.Message(5))
        text->SetText(programState().messages.Message(5));
    centreOverMainWindow(*this);
}

TMessageDialog::TMessageDialog(TWindow* parent, std::int16_t caption, std::int16_t buttonText,
                               std::int16_t message)
    : TDialog(parent, kErrorTemplate), text(new TStatic(this, kTextId)), button(new TButton(this, kButtonId)),
      captionIndex(caption), buttonIndex(buttonText), textIndex(message) {}

void TMessageDialog::SetupWindow() {
    TDialog::SetupWindow();
    if (const char* s = programState().messages.Message(captionIndex))
        SetCaption(s);
    if (const char* s = programState().messages.Message(textIndex))
        text->SetText(s);
    if (const char* s = programState().messages.Message(buttonIndex))
        button->SetCaption(s);
    centreOverMainWindow(*this);
}
