#pragma once
// DCs of windows: the client area (TClientDC), the whole window (TWindowDC)
// and the paint DC of WM_PAINT (TPaintDC, clipped to the update region).

#include "platform/owl/dc.h"
#include "platform/win/paint.h"

class TWindowDC : public TDC {
public:
    explicit TWindowDC(HWND hwnd);
    ~TWindowDC() override;

protected:
    TWindowDC() = default;
    HWND Wnd = nullptr;
};

class TClientDC : public TWindowDC {
public:
    explicit TClientDC(HWND hwnd);
};

// A DC of the whole screen.
class TScreenDC : public TWindowDC {
public:
    TScreenDC();
};

class TPaintDC : public TDC {
public:
    explicit TPaintDC(HWND hwnd);
    ~TPaintDC() override;
    PAINTSTRUCT Ps;

private:
    HWND Wnd;
};
