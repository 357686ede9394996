#pragma once
// The program's main window and what a request from the desktop to close the
// program does. Backends call requestClose when the user closes their window
// or the session asks the program to end; program thread only.

#include "platform/types.h"

namespace platform::win {

// The program's main window: the first unowned top-level window made that
// still exists; null when there is none.
HWND mainWindow();

// Posts WM_CLOSE to the main window, which decides as its close button would;
// posts WM_QUIT when there is no window. Ignored while a modal run is on or
// the main window is disabled (the user answers the dialog first).
void requestClose();

} // namespace platform::win
