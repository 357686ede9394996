#pragma once
// Cursors: the system's predefined ones (ids 32512-32516, 32641-32645),
// cursor resources of modules, the cursor shown now, each window's own
// cursor and a wait cursor that nests.

#include "platform/types.h"

struct HCURSOR__;
using HCURSOR = HCURSOR__*;

enum : UINT {
    IDC_ARROW = 32512,
    IDC_IBEAM = 32513,
    IDC_WAIT = 32514,
    IDC_CROSS = 32515,
    IDC_UPARROW = 32516,
    IDC_ICON = 32641,
    IDC_SIZENWSE = 32642,
    IDC_SIZENESW = 32643,
    IDC_SIZEWE = 32644,
    IDC_SIZENS = 32645,
};

// System ids with a null instance; other ids are cursor resources of the
// instance's module. A missing resource gives the arrow (with a warning).
HCURSOR LoadCursor(HINSTANCE instance, UINT id);
// Shows the cursor and returns the one shown before.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

namespace platform::win {

bool isSystemCursorId(UINT id);

// The cursor shown while the pointer is over the window (or a child without
// one of its own); applied at once when the pointer is inside it now.
void setWindowCursor(HWND hwnd, HCURSOR cursor);
HCURSOR windowCursor(HWND hwnd);
// Called as mouse messages are delivered: shows the cursor of the window under
// the pointer (the arrow when neither it nor an ancestor has one).
void updateCursorFor(HWND hwnd);

struct CursorImage {
    int hotX = 0, hotY = 0;
    int width = 0, height = 0;
    const char* const* rows = nullptr; // see CursorResource
};
// Picture of a cursor handle, for the backends; false for an unknown handle.
bool cursorImage(HCURSOR cursor, CursorImage* out);

// Scoped hourglass: while any is alive the wait cursor shows, whatever the
// windows ask for; the cursor set meanwhile shows when the last one ends.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
int waitCursorDepth();

} // namespace platform::win
