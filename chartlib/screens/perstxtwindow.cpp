#include "chartlib/screens/perstxtwindow.h"

#include "platform/win/styles.h"
#include "screenlib/base/base.h"
#include "screenlib/base/owned_read.h"
#include "screenlib/base/parser.h"
#include "screenlib/base/programstate.h"
#include "screenlib/screens/textwindow.h"

#include <memory>

TMyPersTxtWindow::TMyPersTxtWindow(TWindow* parent, const char* title, TModule* module)
    : TMyWindow(parent, title, module) {}

TMyPersTxtWindow::~TMyPersTxtWindow() {
    textWindow = nullptr;
}

void TMyPersTxtWindow::SetupWindow() {
    TMyWindow::SetupWindow();
    if (textWindow || !programState().BASE || textWindowName.empty())
        return;
    textWindow = programState().BASE->getObjectAs<TMyTextWindow>(textWindowName.c_str()).release();
    if (!textWindow)
        return;
    textWindow->SetParent(this);
    textWindow->Create();
    textWindow->SetFocus();
}

void TMyPersTxtWindow::reFormat(TDC& dc, int printing) {
    if (textWindow)
        textWindow->reFormat(dc, printing);
}

int TMyPersTxtWindow::getMaxPage(TDC& dc, std::uint32_t& height) {
    height = 0;
    return textWindow ? textWindow->getMaxPage(dc, height) : 0;
}

void TMyPersTxtWindow::Print(TDC& dc, int page, int y, TRect& rect) {
    if (textWindow)
        textWindow->Print(dc, page, y, rect);
}

void TMyPersTxtWindow::Read(ipstream& is, std::uint32_t) {
    textWindow = nullptr;
    textWindowName.clear();
    readMyWindowBase(is);
    if (!is.good())
        return;
    textWindowName = readNameText(is);
    Attr.Style |= WS_POPUP;
    Attr.ExStyle = 0;
    SetBkgndColor(RGB(0, 0, 0));
}

void TMyPersTxtWindow::Write(opstream& os) const {
    writeMyWindowBase(os);
    writeNameText(os, textWindowName);
}

TMyPersTxtWindow* TMyPersTxtWindow::import(const char* name, const char* text, int& pos, TWindow* parent) {
    auto w = std::make_unique<TMyPersTxtWindow>(nullptr);
    if (getParam(w.get(), name, text, pos, parent))
        return nullptr;
    int error = 0;
    w->textWindowName = textOf(getParStr(text, pos, error));
    return error ? nullptr : w.release();
}
