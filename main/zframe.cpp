#include "main/zframe.h"

#include "main/dialogs.h"
#include "platform/backend/backend.h"
#include "platform/win/paint.h"
#include "screenlib/screens/mainapp.h"

TZFrameWindow::TZFrameWindow(const char* title) : TMainFrameWindow(title) {}

TZFrameWindow::~TZFrameWindow() {
    Destroy();
    delete notice;
    notice = nullptr;
}

void TZFrameWindow::SetupWindow() {
    TMainFrameWindow::SetupWindow();
    if (programState().messages.numbMess() > 0 && programState().messages.Message(0))
        SetCaption(programState().messages.Message(0));
    notice = new TStartupDialog(this);
    if (!notice->Create()) {
        delete notice;
        notice = nullptr;
        return;
    }
    notice->BringWindowToTop();
    notice->SetFocus();
    // The start-up work runs before the queue would paint the notice: paint
    // and show it now, so that it is on the screen while the work is done.
    platform::win::updateWindowTree(notice->HWindow);
    platform::backend::current().present();
}

bool TZFrameWindow::PreProcessMsg(MSG& msg) {
    if (notice && notice->HWindow) {
        notice->BringWindowToTop();
        notice->SetFocus();
    }
    const bool command = msg.message == WM_COMMAND;
    if (command && msg.wParam == CM_QUIT && programState().error.FlagError) {
        TMessageDialog box(this, programState().error.TitleError, programState().error.ButError,
                           programState().error.MessError);
        box.Execute();
    }
    const bool handled = TMainFrameWindow::PreProcessMsg(msg);
    if (command && msg.wParam == CM_STARTUP) {
        delete notice;
        notice = nullptr;
        return true;
    }
    return handled;
}
