#include "screenlib/screens/mymessagebox.h"

#include "platform/owl/application.h"
#include "platform/owl/framewindow.h"
#include "screenlib/screens/mainapp.h"

namespace {

constexpr int kTemplate = 2;
constexpr int kTextId = 101;
constexpr int kButtonId = 1;
constexpr unsigned kTextLimit = 255;

// Entry n of the message list when it holds a text.
const char* messageText(int n) {
    const char* s = programState().messages.Message(n);
    return s && *s ? s : nullptr;
}

} // namespace

TMessDialog::TMessDialog(TWindow* parent, int title, int button, int text, TModule* module)
    : TDialog(parent, kTemplate, module), titleNo(static_cast<std::int16_t>(title)),
      buttonNo(static_cast<std::int16_t>(button)), textNo(static_cast<std::int16_t>(text)),
      text_(new TStatic(this, kTextId, kTextLimit)), button_(new TButton(this, kButtonId)) {}

void TMessDialog::SetupWindow() {
    TDialog::SetupWindow();
    if (const char* s = messageText(titleNo))
        SetCaption(s);
    if (const char* s = messageText(textNo))
        text_->SetText(s);
    if (const char* s = messageText(buttonNo))
        button_->SetCaption(s);
    centreOverMainWindow(*this);
}

void centreOverMainWindow(TWindow& dialog) {
    // Centred on the main window's size, by the created sizes.
    TApplication* app = dialog.GetApplication();
    TWindow* main = app ? app->GetMainWindow() : nullptr;
    if (!main || !main->HWindow || !dialog.HWindow)
        return;
    const TRect m = main->GetWindowRect();
    const TRect d = dialog.GetWindowRect();
    dialog.SetWindowPos(nullptr, (m.Width() - d.Width()) / 2, (m.Height() - d.Height()) / 2, 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MyMessageBox(TWindow* parent, int titleNo, int buttonNo, int textNo) {
    TMessDialog dialog(parent, titleNo, buttonNo, textNo);
    dialog.Execute();
}
