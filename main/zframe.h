#pragma once
// TZFrameWindow: the program's frame. It shows the loading notice while the
// start-up work runs and the error box when the start-up failed.

#include "screenlib/screens/mainframe.h"

class TStartupDialog;

class TZFrameWindow : public TMainFrameWindow {
public:
    explicit TZFrameWindow(const char* title);
    ~TZFrameWindow() override;

    void SetupWindow() override;
    bool PreProcessMsg(MSG& msg) override;

    TStartupDialog* notice = nullptr; // owned
};
