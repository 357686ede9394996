#pragma once
// TFrameWindow: a top-level window with an optional client window that fills
// its client area, and the dialog-style keyboard handling that the program
// switches on (Tab and the arrows move the focus between child controls).

#include "platform/owl/window.h"
#include "platform/win/resource.h"

class TFrameWindow : public TWindow {
public:
    TFrameWindow(TWindow* parent, const char* title = nullptr, TWindow* client = nullptr,
                 bool shrinkToClient = false, TModule* module = nullptr);

    TWindow* GetClientWindow() const { return client_; }
    TWindow* SetClientWindow(TWindow* client);
    // Key messages for windows inside the frame pass through the dialog-style
    // keyboard handling, after the inner windows' own pre-processing.
    void EnableKBHandler() { kbHandler_ = true; }
    bool KBHandlerEnabled() const { return kbHandler_; }
    bool SetIcon(TModule* module, TResId id);
    HICON GetIcon() const { return icon_; }

    bool PreProcessMsg(MSG& msg) override;
    void SetupWindow() override;
    void EvSize(uint sizeType, TSize& size) override;
    const char* GetClassName() const override { return "OWLFrame"; }

private:
    void FitClient();

    TWindow* client_;
    bool kbHandler_ = false;
    HICON icon_ = nullptr;
};

// A frame with decorations (status bars, tool bars): here the frame alone.
class TDecoratedFrame : public TFrameWindow {
public:
    using TFrameWindow::TFrameWindow;
};
