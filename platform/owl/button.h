#pragma once
// TButton: a push button of the window class "BUTTON". A click (press and
// release over it, or the space bar while it has the focus) sends BN_CLICKED
// to the parent. A default button wears a thicker frame; in a dialog, Enter
// presses it.

#include "platform/owl/control.h"

class TButton : public TControl {
public:
    TButton(TWindow* parent, int id, const char* text, int x, int y, int w, int h, bool isDefault = false,
            TModule* module = nullptr);
    TButton(TWindow* parent, int resourceId, TModule* module = nullptr);

    bool IsDefault() const;
    void SetDefault(bool isDefault);
    bool IsPressed() const { return pressed_; }
    const char* GetClassName() const override { return "BUTTON"; }

protected:
    TResult WindowProc(uint msg, WPARAM wParam, LPARAM lParam) override;
    void Paint(TDC& dc, bool erase, TRect& rect) override;

private:
    void SetPressed(bool pressed);
    void Click();
    bool pressed_ = false;
    bool tracking_ = false;
    bool spaceDown_ = false;
};

// A push button that keeps the standard button class whatever the
// application's custom controls would choose.
class TDefButton : public TButton {
public:
    using TButton::TButton;
};
