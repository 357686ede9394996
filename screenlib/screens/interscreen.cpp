#include "screenlib/screens/interscreen.h"

#include "platform/win/msg.h"
#include "screenlib/base/programstate.h"
#include "screenlib/screens/balloon.h"
#include "screenlib/screens/mainapp.h"
#include "screenlib/screens/mybutton.h"
#include "screenlib/screens/myhelpwindow.h"
#include "screenlib/screens/mymenu.h"
#include "screenlib/screens/textwindow.h"

TMyInterScreen::TMyInterScreen(TWindow* parent, const char* title, TModule* module)
    : TMyScreen(parent, title, module) {}

void TMyInterScreen::SetupWindow() {
    printable = 0;
    TMyScreen::SetupWindow();
    programState().names.NameHTopic = "HELP01";
    TMainApplication::SetSysPalette();
}

void TMyInterScreen::SetChildData() {
    HotObjects& hot = programState().hot;
    if (hot.selButton && hot.selButton->HWindow)
        hot.selButton->Invalidate(false);
    if (hot.mBallon && hot.mBallon->HWindow)
        hot.mBallon->Invalidate(false);
    hot.flagDelScreen = 0;
}

bool TMyInterScreen::PreProcessMsg(MSG& msg) {
    if (TMyScreen::PreProcessMsg(msg))
        return true;
    if (msg.message != WM_COMMAND || msg.wParam != CM_DISMISS_POPUP_HELP)
        return false;
    closeHelpWindow();
    return true;
}

void TMyInterScreen::copyText() {
    if (helpWindow && helpWindow->textWindow)
        helpWindow->textWindow->copyToClipboard();
}

void TMyInterScreen::setPopupButton() {
    if (!menu || !menu->ButtonWithId(CM_COPY_IMAGE))
        return;
    for (int id : {static_cast<int>(CM_COPY_IMAGE), static_cast<int>(CM_COPY_TEXT)}) {
        TMyButton* b = menu->ButtonWithId(id);
        if (!b)
            continue;
        b->SetEnabled(id == static_cast<int>(CM_COPY_TEXT) && helpWindow && helpWindow->textWindow ? 1 : 0);
        b->Invalidat();
    }
}

void TMyInterScreen::Read(ipstream& is, std::uint32_t) {
    programState().palettes.sysPalette = programState().palettes.interPalette.get();
    if (is.getVersion() != 0)
        is.readWord32();
    TMyScreen::Read(is, 1);
}

void TMyInterScreen::Write(opstream& os) const {
    os.writeWord32(1);
    TMyScreen::Write(os);
}

TMyInterScreen* TMyInterScreen::import(const char* name, const char* text, int& pos, TWindow* parent) {
    auto s = std::make_unique<TMyInterScreen>(nullptr);
    if (getParam(s.get(), name, text, pos, parent))
        return nullptr;
    return s.release();
}
