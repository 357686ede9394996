#pragma once
// Mouse and keyboard input. Backends feed events in; they join the queue
// after posted messages. Mouse messages go to the deepest visible window
// under the pointer (or the capture window), in its client coordinates, with
// the key flags; there is no implicit capture and no double-click message.
// Key messages go to the focus window, else the active window.

#include "platform/win/msg.h"

#include <vector>

namespace platform::win {

enum class MouseButton { Left, Right };

// Screen coordinates.
void injectMouseMove(int x, int y);
void injectMouseButton(MouseButton b, bool down, int x, int y);
// A virtual key (letters as upper-case ASCII). Shift and Control are tracked
// from their own key events.
void injectKey(UINT vk, bool down);
// A character as the keyboard gave it (cp1252 byte); WM_CHAR to the focus.
void injectChar(unsigned char ch);

POINT cursorPos();
bool inputPending();
// Forgets queued input, the keys and buttons held and the capture (tests).
void resetInput();

} // namespace platform::win

HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
// Bit 0x8000 set while the key is down (VK_SHIFT, VK_CONTROL, mouse buttons by VK 1 and 2).
short GetKeyState(int vk);
BOOL GetCursorPos(POINT* p);

// Accelerator tables.
enum : BYTE {
    FVIRTKEY = 0x01,
    FSHIFT = 0x04,
    FCONTROL = 0x08,
    FALT = 0x10,
};
struct ACCEL {
    BYTE fVirt = FVIRTKEY;
    WORD key = 0;
    WORD cmd = 0;
};
using AcceleratorTable = std::vector<ACCEL>;

// On a matching key down, sends WM_COMMAND (wParam = MAKEWPARAM(cmd, 1),
// lParam 0) to hwnd and returns TRUE: the key is consumed.
int TranslateAccelerator(HWND hwnd, const AcceleratorTable* table, MSG* msg);

// Dialog-style keyboard handling for the windows inside dlg: Tab and Shift+Tab
// move the focus between WS_TABSTOP controls, the arrows within a group,
// Enter presses the default button (command DM_GETDEFID or IDOK) and Escape
// sends IDCANCEL, unless the control asks for the key (WM_GETDLGCODE).
// Returns TRUE when the key message was consumed (handled or dispatched);
// FALSE for messages that are not key messages or not inside dlg.
BOOL IsDialogMessage(HWND dlg, MSG* msg);
