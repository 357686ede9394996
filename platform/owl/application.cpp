/*
 * Takes a program from its main window to the end of its message loop. Run calls InitInstance,
 * which makes a window through InitMainWindow if none is set, creates and shows it; then
 * MessageLoop runs. A failed start returns -1 without entering the loop.
 */
#include "platform/owl/application.h"

#include "platform/owl/framewindow.h"
#include "platform/win/queue.h"

namespace {
TApplication*& theApp() {
    static TApplication* app = nullptr;
    return app;
}
} // namespace

TApplication* GetApplicationObject() {
    return theApp();
}

TApplication::TApplication(const char* name, const platform::win::ResourceSet* resources)
    : TModule(name, resources) {
    theApp() = this;
}

TApplication::~TApplication() {
    // Cleared first: the frame's end must not post a quit for a loop that is over.
    TFrameWindow* w = mainWindow_;
    mainWindow_ = nullptr;
    delete w;
    // A later application object may have taken the place; it is then left alone.
    if (theApp() == this)
        theApp() = nullptr;
}

void TApplication::InitMainWindow() {
    SetMainWindow(new TFrameWindow(nullptr, GetName()));
}

TFrameWindow* TApplication::SetMainWindow(TFrameWindow* window) {
    TFrameWindow* old = mainWindow_;
    mainWindow_ = window;
    // The old window is not deleted; it passes to the caller.
    return old;
}

bool TApplication::InitInstance() {
    if (!mainWindow_)
        InitMainWindow();
    if (!mainWindow_ || !mainWindow_->Create())
        return false;
    mainWindow_->ShowWindow(nCmdShow);
    return true;
}

int TApplication::Run() {
    if (!InitInstance())
        return -1;
    return MessageLoop();
}

int TApplication::MessageLoop() {
    return platform::win::runMessageLoop([this] {
        if (IdleAction(idleCount_++))
            return true;
        // Each idle period counts from 0 again once IdleAction has no more to do.
        idleCount_ = 0;
        return false;
    });
}

bool TApplication::IdleAction(long idleCount) {
    TFrameWindow* w = mainWindow_;
    return w && w->HWindow && w->IdleAction(idleCount);
}
