#pragma once
// An overlay that covers its parent and turns a key press or a left or right
// button press into a command posted to a target window.

#include "platform/owl/window.h"

class TMyStopWindow : public TWindow {
public:
    // Covers the parent's client area with the parent's size; a null target
    // (or one without a screen window) is posted nothing. The target is
    // borrowed and must outlive the overlay.
    TMyStopWindow(TWindow* parent, int commandId, TWindow* target, TModule* module = nullptr);

    std::int16_t commandId;
    TWindow* target; // borrowed

protected:
    TResult WindowProc(uint msg, WPARAM wParam, LPARAM lParam) override;
};
