#pragma once
// The boundary between the layer and what shows its pixels and gives its
// input. Nothing above this boundary knows which backend runs: the window
// system asks the current backend for the screen, for waiting and for
// presenting, and backends feed input through platform/win/input.h.

#include <cstdint>
#include <memory>
#include <string>

namespace platform::gdi {
class Surface;
}

namespace platform::backend {

class Backend {
public:
    virtual ~Backend() = default;
    virtual const char* name() const = 0;
    // The screen all windows draw into.
    virtual platform::gdi::Surface& screen() = 0;
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    virtual int bitsPerPixel() const = 0;
    // Moves pending input of the outside world into the window system.
    virtual void pollInput() = 0;
    // Waits until input, a wake() or the timeout (milliseconds; -1: no limit).
    virtual void waitForEvents(long long timeoutMs) = 0;
    // From any thread: something was posted.
    virtual void wake() = 0;
    // The screen changed: show it.
    virtual void present() = 0;
    // The cursor to show (an HCURSOR value).
    virtual void showCursor(std::uintptr_t cursor) = 0;
    // True when the keyboard's printable characters arrive as their own
    // input (as typed, with the keyboard's layout), so key downs must not
    // make them again; control characters still come from the keys.
    virtual bool typesCharacters() const { return false; }
};

// Starts the backend of that name ("sdl", "headless"); headless when the
// name is unknown or the backend cannot start. Defined beside the backends
// (choose.cpp), the one file that knows them.
std::unique_ptr<Backend> makeBackend(const std::string& name);

// The running backend; on first use the one the settings name is started
// (headless when none is named or the named one is unknown).
Backend& current();
bool started();
// From any thread: wakes the running backend; nothing when none runs (a
// media thread's post after the backend ended).
void wakeRunning();
// Replaces the running backend (tests; start-up with explicit choice).
void install(std::unique_ptr<Backend> b);
// Ends the running backend (program entries call endSession instead,
// platform/backend/session.h). Nothing else ends it: a backend still running
// at exit is left to the process's end, so an exit from inside the window
// system (a lost display) never waits on it.
void shutdown();

// The end of the session asked from outside (SIGTERM or SIGINT once
// catchEndSignals runs): 0 while none was asked, else the signal's number.
// Sticky: from then on every message loop sees WM_QUIT (wParam 128 + the
// number) as its next message, modal runs included. Any thread.
int endSignal();
// Records an end request as that signal would (the first one stays) and
// wakes the running backend. Any thread, not a signal handler.
void requestEnd(int signal);
// Forgets the end request (tests).
void clearEndRequest();
// Turns SIGTERM and SIGINT into end requests: the handler records the signal
// and a watcher thread wakes the running backend. Idempotent; the first
// backend started calls it. Fails only with a warning (no pipe or thread).
void catchEndSignals();

} // namespace platform::backend
