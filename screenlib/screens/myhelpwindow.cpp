#include "screenlib/screens/myhelpwindow.h"

#include "platform/win/msg.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "screenlib/base/base.h"
#include "screenlib/base/owned_read.h"
#include "screenlib/base/parser.h"
#include "screenlib/base/programstate.h"
#include "screenlib/base/topiclayout.h"
#include "screenlib/screens/hourglass.h"
#include "screenlib/screens/myintro.h"
#include "screenlib/screens/mymenu.h"
#include "screenlib/screens/myscreen.h"
#include "screenlib/screens/textwindow.h"

#include <algorithm>
#include <memory>

namespace {

bool isLink(WPARAM command) {
    return command == CM_GOTO_INFO || command == CM_LINK_JUMP || command == CM_LINK_SHOW;
}

// The text pane named by the window, made its child and created; null when
// the base is closed or holds no text pane of that name.
TMyTextWindow* loadTextPane(TWindow* owner, const std::string& name) {
    if (!programState().BASE || name.empty())
        return nullptr;
    TMyTextWindow* pane = programState().BASE->getObjectAs<TMyTextWindow>(name.c_str()).release();
    if (!pane)
        return nullptr;
    pane->SetParent(owner);
    pane->Create();
    return pane;
}

const char* nameOf(const MSG& msg) {
    return reinterpret_cast<const char*>(msg.lParam);
}

} // namespace

// --- TMyHelpWindow

TMyHelpWindow::TMyHelpWindow(TWindow* parent, const char* title, TModule* module)
    : TMyWindow(parent, title, module) {}

TMyHelpWindow::~TMyHelpWindow() {
    Destroy();
    // The intro is the page's child: it would stay over the page and keep
    // the music. When the page itself goes, it may have deleted it first.
    if (intro && Parent) {
        const auto& siblings = Parent->Children();
        if (std::find(siblings.begin(), siblings.end(), intro) != siblings.end())
            delete intro;
    }
    intro = nullptr;
    textWindow = nullptr;
    screen = nullptr;
}

void TMyHelpWindow::SetupWindow() {
    TMyWindow::SetupWindow();
    screen = dynamic_cast<TMyScreen*>(Parent);
    if (!screen || !screen->menu || popupName.empty())
        return;
    screen->menu->PostTextMessage(WM_COMMAND, TMyScreen::CM_OPEN_POPUP, popupName.c_str());
    if (!programState().sound.fPresentVideo)
        setIntroButton(0);
}

void TMyHelpWindow::popupOpened() {
    if (!programState().sound.fPresentVideo || intro)
        setIntroButton(0);
}

void TMyHelpWindow::setIntroButton(int enabled) {
    if (!screen || !screen->menu)
        return;
    if (TMyButton* b = screen->menu->ButtonWithId(TMyScreen::CM_PLAY_INTRO)) {
        b->SetEnabled(enabled);
        b->Invalidat();
    }
}

void TMyHelpWindow::SetChildData() {
    if (textWindow)
        return;
    textWindow = loadTextPane(this, textWindowName);
    if (!textWindow)
        return;
    const std::string& topic = programState().names.NameHTopic;
    if (!topic.empty())
        PostTextMessage(WM_COMMAND, CM_LINK_JUMP, topic.c_str());
    else
        PostMessage(WM_COMMAND, CM_INFO_HOME, 0);
}

bool TMyHelpWindow::PreProcessMsg(MSG& msg) {
    if (TMyWindow::PreProcessMsg(msg))
        return true;
    if (msg.message != WM_COMMAND)
        return false;
    const WPARAM command = msg.wParam;
    if (!isLink(command) && command != TMyScreen::CM_HELP_ABOUT && command != TMyScreen::CM_HELP_CONTENTS &&
        command != TMyScreen::CM_PLAY_INTRO && command != TMyScreen::CM_INTRO_DONE)
        return false;
    Hourglass wait;
    if (isLink(command)) {
        // A copy: showing the topic may free the buttons whose name was posted.
        const std::string name = textOf(nameOf(msg));
        showTopic(name.c_str());
    } else if (command == TMyScreen::CM_HELP_ABOUT) {
        showTopic("ABOUT");
    } else if (command == TMyScreen::CM_HELP_CONTENTS) {
        showTopic("HCONT");
    } else if (command == TMyScreen::CM_PLAY_INTRO) {
        playIntro();
    } else {
        introDone();
    }
    return true;
}

void TMyHelpWindow::showTopic(const char* name) {
    // Not while a job prints the text: its pages stay those it counted.
    if (!name || !*name || !textWindow || printing)
        return;
    textWindow->getNewTopic(name, 0);
    textWindow->setButton();
    textWindow->Invalidate(true);
}

void TMyHelpWindow::playIntro() {
    if (intro || !programState().BASE)
        return;
    intro = programState().BASE->getObjectAs<TMyIntroWindow>("INTRO").release();
    if (!intro) {
        PostMessage(WM_COMMAND, TMyScreen::CM_INTRO_DONE, 0);
        return;
    }
    // The page's child: it posts its end (24182) to the page, which passes
    // it on here.
    intro->SetParent(Parent);
    intro->Create();
    setIntroButton(0);
}

void TMyHelpWindow::introDone() {
    if (!intro)
        return;
    TMyIntroWindow* done = intro;
    intro = nullptr;
    delete done;
    Invalidate(true);
    setIntroButton(1);
}

void TMyHelpWindow::reFormat(TDC& dc, int printing) {
    if (textWindow)
        textWindow->reFormat(dc, printing);
}

int TMyHelpWindow::getMaxPage(TDC& dc, std::uint32_t& height) {
    height = 0;
    return textWindow ? textWindow->getMaxPage(dc, height) : 0;
}

void TMyHelpWindow::Print(TDC& dc, int page, int, TRect& rect) {
    if (textWindow)
        textWindow->Print(dc, page, kPrintTop, rect);
}

void TMyHelpWindow::Read(ipstream& is, std::uint32_t) {
    textWindow = nullptr;
    screen = nullptr;
    intro = nullptr;
    popupName.clear();
    textWindowName.clear();
    readMyWindowBase(is);
    if (!is.good())
        return;
    popupName = readNameText(is);
    textWindowName = readNameText(is);
    Attr.Style = (Attr.Style & ~static_cast<uint32>(WS_CHILD)) | WS_POPUP;
    Attr.ExStyle = 0;
}

void TMyHelpWindow::Write(opstream& os) const {
    writeMyWindowBase(os);
    writeNameText(os, popupName);
    writeNameText(os, textWindowName);
}

TMyHelpWindow* TMyHelpWindow::import(const char* name, const char* text, int& pos, TWindow* parent) {
    auto w = std::make_unique<TMyHelpWindow>(nullptr);
    if (getParam(w.get(), name, text, pos, parent))
        return nullptr;
    int error = 0;
    w->popupName = textOf(getParStr(text, pos, error));
    if (error)
        return nullptr;
    w->textWindowName = textOf(getParStr(text, pos, error));
    return error ? nullptr : w.release();
}

// --- TMyPopupHelpWindow

TMyPopupHelpWindow::TMyPopupHelpWindow(TWindow* parent, const char* title, TModule* module)
    : TMyWindow(parent, title, module) {}

TMyPopupHelpWindow::~TMyPopupHelpWindow() {
    Destroy();
    clearStack();
    textWindow = nullptr;
}

void TMyPopupHelpWindow::SetupWindow() {
    TMyWindow::SetupWindow();
    if (!programState().BASE)
        return;
    if (const char* caption = programState().BASE->getComment(125))
        SetCaption(caption);
    if (!textWindow)
        textWindow = loadTextPane(this, textWindowName);
}

bool TMyPopupHelpWindow::PreProcessMsg(MSG& msg) {
    if (TMyWindow::PreProcessMsg(msg))
        return true;
    if (msg.message != WM_COMMAND || !isLink(msg.wParam))
        return false;
    const std::string name = textOf(nameOf(msg));
    addStack(!currentTopic.empty() ? currentTopic.c_str() : name.c_str());
    showKeepingHistory(name);
    return true;
}

bool TMyPopupHelpWindow::CanClose() {
    if (!history.empty())
        getStack();
    else if (Parent)
        Parent->PostMessage(WM_COMMAND, CM_CLOSE_POPUP_HELP, 0);
    return false;
}

void TMyPopupHelpWindow::getNewTopic(const char* name, int mode) {
    if (!textWindow)
        return;
    if (clearHistory)
        clearStack();
    currentTopic = textOf(name);
    textWindow->getNewTopic(name, mode);
    textWindow->setButton();
}

void TMyPopupHelpWindow::showKeepingHistory(const std::string& name) {
    clearHistory = 0;
    getNewTopic(name.c_str(), 2);
    clearHistory = 1;
    Invalidate(true);
}

void TMyPopupHelpWindow::getStack() {
    if (history.empty())
        return;
    const std::string last = std::move(history.back());
    history.pop_back();
    if (!last.empty())
        showKeepingHistory(last);
    if (history.empty())
        clearStack();
}

void TMyPopupHelpWindow::addStack(const char* name) {
    if (name && *name)
        history.emplace_back(name);
}

void TMyPopupHelpWindow::clearStack() {
    history.clear();
    history.shrink_to_fit();
}

void TMyPopupHelpWindow::Read(ipstream& is, std::uint32_t) {
    textWindow = nullptr;
    clearStack();
    clearHistory = 1;
    currentTopic.clear();
    textWindowName.clear();
    readMyWindowBase(is);
    if (!is.good())
        return;
    textWindowName = readNameText(is);
    Attr.Style = (Attr.Style & ~static_cast<uint32>(WS_CHILD)) | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    Attr.ExStyle = 0;
    // The stored size is the client area's.
    Attr.H += ::GetSystemMetrics(SM_CYCAPTION) + ::GetSystemMetrics(SM_CYBORDER);
    Attr.W += 2 * ::GetSystemMetrics(SM_CXBORDER);
}

void TMyPopupHelpWindow::Write(opstream& os) const {
    writeMyWindowBase(os);
    writeNameText(os, textWindowName);
}

TMyPopupHelpWindow* TMyPopupHelpWindow::import(const char* name, const char* text, int& pos,
                                               TWindow* parent) {
    auto w = std::make_unique<TMyPopupHelpWindow>(nullptr);
    if (getParam(w.get(), name, text, pos, parent))
        return nullptr;
    int error = 0;
    w->textWindowName = textOf(getParStr(text, pos, error));
    return error ? nullptr : w.release();
}
