/*
 * Pairs each way of getting a window's device context with its release: GetDC and GetWindowDC with
 * ReleaseDC, BeginPaint with EndPaint.
 */
#include "platform/owl/windowdc.h"

TWindowDC::TWindowDC(HWND hwnd) : TDC(GetWindowDC(hwnd)), Wnd(hwnd) {}

TWindowDC::~TWindowDC() {
    if (Handle)
        ReleaseDC(Wnd, Handle);
}

TClientDC::TClientDC(HWND hwnd) {
    Wnd = hwnd;
    Handle = GetDC(hwnd);
}

TScreenDC::TScreenDC() {
    Handle = GetDC(nullptr);
}

TPaintDC::TPaintDC(HWND hwnd) : Wnd(hwnd) {
    Handle = BeginPaint(hwnd, &Ps);
}

TPaintDC::~TPaintDC() {
    EndPaint(Wnd, &Ps);
}
