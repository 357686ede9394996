#pragma once
// Message boxes: a modal box with a caption, the text (wrapped), an icon
// and the buttons the flags ask for, centred on the screen. It returns the
// id of the button pressed (IDOK, IDCANCEL, IDYES...), or 0 when it cannot
// be shown. Enter presses the default button; Escape is Cancel, or OK when
// OK is the only button. A null caption reads "Error".
//
// On the headless backend every box shown is recorded, so that tests can
// read what the user was told.

#include "platform/types.h"

#include <cstdint>
#include <string>
#include <vector>

enum : UINT {
    MB_OK = 0x0000,
    MB_OKCANCEL = 0x0001,
    MB_ABORTRETRYIGNORE = 0x0002,
    MB_YESNOCANCEL = 0x0003,
    MB_YESNO = 0x0004,
    MB_RETRYCANCEL = 0x0005,
    MB_TYPEMASK = 0x000F,
    MB_ICONHAND = 0x0010,
    MB_ICONSTOP = 0x0010,
    MB_ICONERROR = 0x0010,
    MB_ICONQUESTION = 0x0020,
    MB_ICONEXCLAMATION = 0x0030,
    MB_ICONWARNING = 0x0030,
    MB_ICONASTERISK = 0x0040,
    MB_ICONINFORMATION = 0x0040,
    MB_ICONMASK = 0x00F0,
    MB_DEFBUTTON1 = 0x0000,
    MB_DEFBUTTON2 = 0x0100,
    MB_DEFBUTTON3 = 0x0200,
    MB_DEFMASK = 0x0F00,
    MB_APPLMODAL = 0x0000,
    MB_SYSTEMMODAL = 0x1000,
    MB_TASKMODAL = 0x2000,
};

// Texts and caption are Windows-1252 bytes.
int MessageBox(HWND owner, const char* text, const char* caption, UINT flags);

namespace platform::owl {

struct MessageBoxRecord {
    HWND owner = nullptr;
    std::string caption;
    std::string text;
    UINT flags = 0;
    HWND box = nullptr; // the box's window while it shows
    int result = 0;     // the button pressed; 0 while it shows
    std::uint64_t serial = 0;
};

// The boxes shown while recording is on, oldest first (the last 1000). The
// headless backend turns recording on while it runs.
const std::vector<MessageBoxRecord>& messageBoxes();
void setMessageBoxRecording(bool on);
void clearMessageBoxes();

// For code that shows boxes with nobody to close them (tests, command-line
// tools): while `id` is not 0, every box is recorded and answered with it at
// once, without showing. 0 shows boxes again. Returns the id it replaces.
int setMessageBoxAnswer(int id);

} // namespace platform::owl
