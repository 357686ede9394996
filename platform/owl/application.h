#pragma once
// TApplication: the program's application object and module. Run makes the
// main window (InitMainWindow), creates and shows it and runs the message
// loop until WM_QUIT; the destructor deletes the main window, after the
// derived destructor's body has run.

#include "platform/owl/module.h"
#include "platform/win/styles.h"

class TFrameWindow;

class TApplication : public TModule {
public:
    explicit TApplication(const char* name = nullptr, const platform::win::ResourceSet* resources = nullptr);
    ~TApplication() override;

    // Makes the main window; the default is a frame titled with the name.
    virtual void InitMainWindow();
    // InitMainWindow when there is no main window yet, then its screen window.
    virtual bool InitInstance();
    // Returns the exit code of WM_QUIT, or -1 when the main window cannot be created.
    virtual int Run();
    virtual int MessageLoop();
    // Empty queue: the main window's idle action (passed to its children).
    virtual bool IdleAction(long idleCount);

    TFrameWindow* GetMainWindow() const { return mainWindow_; }
    // Takes ownership; returns the previous main window (now the caller's).
    TFrameWindow* SetMainWindow(TFrameWindow* window);
    int nCmdShow = SW_SHOW;

private:
    TFrameWindow* mainWindow_ = nullptr;
    long idleCount_ = 0;
};

// The application object of the program (the last constructed one alive).
TApplication* GetApplicationObject();
