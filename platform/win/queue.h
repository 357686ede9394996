#pragma once
// The program's one message queue and its loops.
//
// Retrieval order: posted messages first in, first out (WM_QUIT among them in
// its place); then input; then WM_PAINT for a window with an update region,
// produced only when nothing posted is waiting, parents before children; then
// WM_TIMER, at most one pending per timer. A message whose window no longer
// exists is dropped when it comes due.

#include "platform/win/msg.h"

#include <functional>

// Waits for the next message; FALSE when it is WM_QUIT. The message range
// filters only look at the next message: one outside it gives FALSE.
BOOL GetMessage(MSG* msg, HWND filter, UINT minMsg, UINT maxMsg);
// The next message without waiting; PM_NOREMOVE leaves it queued. A WM_PAINT
// taken off is produced again while the window's update region is not empty.
BOOL PeekMessage(MSG* msg, HWND filter, UINT minMsg, UINT maxMsg, UINT remove);
// Key downs of printable characters also post WM_CHAR.
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

namespace platform::win {

// Offers the message to the pre-processing of its window, then of each
// ancestor (a pop-up's owner counting as its parent), innermost first; true
// when one handled it. The walk stops when the window goes away meanwhile.
bool preProcessChain(MSG& msg);

// One message through the chain, else translated and dispatched.
void deliver(MSG& msg);

// The program's loop: runs until WM_QUIT and returns its exit code; what was
// queued behind the quit is dropped. idle is called whenever the queue is
// empty (true: call it again before waiting).
int runMessageLoop(const std::function<bool()>& idle = {});

// Delivers what is due without waiting; returns the number of messages.
int pumpPending(int limit = 100000);

// A modal run for a window (a dialog): input to windows outside it and what
// it owns is discarded; posted messages, paint and timers keep flowing through
// the chain. Returns the value given to endModal (the first call wins), or -1
// when WM_QUIT ends it (the quit is posted again for the outer loop).
int runModal(HWND modal);
void endModal(HWND modal, int result);
bool isModalRunning(HWND modal);
// The innermost running modal window, or null.
HWND currentModal();

// Discards everything queued: posted messages, input (that which the backend
// has not handed over yet too) and due timer ticks.
// Update regions stay, so the windows are painted later.
void clearQueue();

} // namespace platform::win
