#pragma once
// Posting and sending messages, defined by the window system (platform/win)
// and declared here so that the folders below it can post. Safe from any
// thread for PostMessage (media workers post their notices); everything else
// runs on the program's thread.

#include "platform/types.h"

// Queues a message for the window; a message for a window that no longer
// exists is dropped when it comes due. Returns FALSE when hwnd is not a window.
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Queues a message whose lParam points at the queue's own copy of text (0
// when text is null): the sender need not keep its text alive. The copy lives
// until the message has been dispatched and its pre-processing and handlers
// have returned; a handler that keeps the name beyond that copies it.
BOOL PostTextMessage(HWND hwnd, UINT msg, WPARAM wParam, const char* text);
// Delivers a message at once, on the calling (program) thread.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Posts WM_QUIT to the program's queue.
void PostQuitMessage(int exitCode);
