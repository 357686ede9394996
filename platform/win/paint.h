#pragma once
// Invalidation and painting.
//
// Each window keeps an update region. Invalidating a window without
// WS_CLIPCHILDREN also invalidates the parts of its visible children that
// lie in the area; a parent is painted before its children. Hiding, moving
// or destroying a window invalidates what it covered. Paint happens only from
// the queue (or UpdateWindow), never during creation or moves.
//
// BeginPaint validates the region, erases it when an erase was asked for
// (WM_ERASEBKGND; the default fills with the window's background colour,
// counts kBkgndTransparent as erased without painting, and leaves the erase
// pending for kBkgndNone), and reports in fErase whether the erase is still
// needed.

#include "platform/gdi/wingdi.h"
#include "platform/types.h"

struct PAINTSTRUCT {
    HDC hdc = nullptr;
    BOOL fErase = FALSE;
    RECT rcPaint;
};

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase); // null rect: whole client area
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);
BOOL UpdateWindow(HWND hwnd);

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);

// Client-area DC (clipped to what of the client area shows, and to the
// children with WS_CLIPCHILDREN, to the siblings above with WS_CLIPSIBLINGS).
HDC GetDC(HWND hwnd); // null hwnd: the whole screen
// Whole-window DC, origin at the window's top-left corner.
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);

namespace platform::win {
// Paints the window and then its descendants at once, as far as they are invalid.
void updateWindowTree(HWND hwnd);
// True when some visible window waits for painting.
bool paintPending();
} // namespace platform::win
