#pragma once
// A small stand-in for the class library's dialogs, until the layer has its
// own: a pop-up built from a dialog template (dialog units of a 6 x 13
// base), static texts and push buttons as child windows drawn by themselves,
// shaded lines of the template drawn by the dialog, a modeless Create and a
// modal Execute that returns the id of the closing button.

#include "platform/owl/window.h"

class TDialog : public TWindow {
public:
    TDialog(TWindow* parent, TResId resId, TModule* module = nullptr);
    ~TDialog() override;

    bool Create() override;
    // Runs modally; the id of the button that closed it, -1 when it could not run.
    int Execute();
    void CloseWindow(int retVal = 0) override;
    TResult EvCommand(uint id, HWND hWndCtl, uint notifyCode) override;
    void Paint(TDC& dc, bool erase, TRect& rect) override;
    // Enter presses button 1, Escape button 2, as the dialog manager does.
    bool PreProcessMsg(MSG& msg) override;
    const char* GetClassName() const override;

private:
    TResId resId_;
    bool modal_ = false;
};

class TControl : public TWindow {
public:
    TControl(TWindow* parent, int resourceId);
};

class TStatic : public TControl {
public:
    TStatic(TWindow* parent, int resourceId, uint textLimit = 0);
    void SetText(const char* text) { SetCaption(text); }
    void Paint(TDC& dc, bool erase, TRect& rect) override;
    const char* GetClassName() const override { return "STATIC"; }

    uint32 textFormat = 0; // DT_ flags
};

class TButton : public TControl {
public:
    TButton(TWindow* parent, int resourceId);
    void Paint(TDC& dc, bool erase, TRect& rect) override;
    void EvLButtonUp(uint modKeys, TPoint& point) override;
    const char* GetClassName() const override { return "BUTTON"; }
};
