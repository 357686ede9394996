#include "screenlib/screens/myintro.h"

#include "platform/owl/application.h"
#include "platform/owl/dc.h"
#include "platform/owl/gdiobject.h"
#include "platform/win/msg.h"
#include "platform/win/styles.h"
#include "screenlib/base/base.h"
#include "screenlib/base/mcisound.h"
#include "screenlib/base/owned_read.h"
#include "screenlib/base/parser.h"
#include "screenlib/base/programstate.h"
#include "screenlib/screens/mainframe.h"

namespace {

TWindow* mainWindow() {
    TApplication* app = GetApplicationObject();
    return app ? app->GetMainWindow() : nullptr;
}

} // namespace

TMyIntroWindow::TMyIntroWindow(TWindow* parent, const char* title, TModule* module)
    : TMyWindow(parent, title, module) {}

TMyIntroWindow::~TMyIntroWindow() {
    Destroy();
    delete video;
    video = nullptr;
    if (musicTaken)
        giveMusicBack(false);
}

void TMyIntroWindow::giveMusicBack(bool toThis) {
    musicTaken = false;
    // The music's notices go to the stage while there is one.
    auto* frame = dynamic_cast<TMainFrameWindow*>(mainWindow());
    if (TWindow* stage = frame ? frame->stage : nullptr)
        restoreMusicTo(stage);
    else if (toThis)
        restoreMusicTo(this);
    else
        restoreMusic(nullptr);
}

void TMyIntroWindow::SetupWindow() {
    if (TWindow* main = mainWindow()) {
        Attr.X = (main->Attr.W - Attr.W) / 2;
        Attr.Y = (main->Attr.H - Attr.H) / 2;
    }
    TMyWindow::SetupWindow();
    if (videoName.empty())
        return;
    if (programState().BASE)
        video = programState().BASE->getObjectAs<TMyAviWindow>(videoName.c_str()).release();
    if (!video)
        return;
    musicTaken = programState().sound.mainFoneMusic != nullptr;
    takeMusicOff();
    video->Attr.X = (Attr.W - video->Attr.W) / 2;
    video->Attr.Y = (Attr.H - video->Attr.H) / 2;
    video->clickEnds = 1;
    video->SetParent(this);
    video->Create();
    if (!video->play())
        PostMessage(WM_COMMAND, TMyAviWindow::CM_VIDEO_END, 0);
}

void TMyIntroWindow::Draw(TDC& dc, TRect& rect, int) {
    TBrush black(RGB(0, 0, 0));
    dc.FillRect(rect, black);
}

bool TMyIntroWindow::PreProcessMsg(MSG& msg) {
    const bool done = TMyWindow::PreProcessMsg(msg);
    if (msg.message != WM_COMMAND || msg.wParam != TMyAviWindow::CM_VIDEO_END)
        return done;
    delete video;
    video = nullptr;
    giveMusicBack(true);
    if (Parent)
        Parent->PostMessage(WM_COMMAND, CM_INTRO_DONE, 0);
    return true;
}

void TMyIntroWindow::Read(ipstream& is, std::uint32_t) {
    video = nullptr;
    musicTaken = false;
    readMyWindowBase(is);
    videoName = readNameText(is);
    if (!is.good())
        return;
    Attr.Style = (Attr.Style & ~static_cast<uint32>(WS_CHILD)) | WS_POPUP;
    Attr.ExStyle = 0;
    SetBkgndColor(RGB(0, 0, 0));
}

void TMyIntroWindow::Write(opstream& os) const {
    writeMyWindowBase(os);
    writeNameText(os, videoName);
}

TMyIntroWindow* TMyIntroWindow::import(const char* name, const char* text, int& pos, TWindow* parent) {
    auto w = std::make_unique<TMyIntroWindow>(nullptr);
    if (getParam(w.get(), name, text, pos, parent))
        return nullptr;
    int error = 0;
    w->videoName = textOf(getParStr(text, pos, error));
    return error ? nullptr : w.release();
}
