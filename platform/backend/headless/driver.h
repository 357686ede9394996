#pragma once
// Test driver of the headless backend: starts it, injects input, pumps the
// queue until idle, advances the test clock so timers fire, saves the screen
// as PNG, lists the window tree and the printed pages.

#include "platform/backend/headless/headless_backend.h"
#include "platform/print/print_log.h"
#include "platform/result.h"
#include "platform/types.h"

#include <string>
#include <vector>

namespace platform::backend::headless {

struct WindowInfo {
    HWND hwnd = nullptr;
    HWND parent = nullptr; // parent of a child, owner of a pop-up
    int depth = 0;         // nesting below the top-level window
    std::string className;
    std::string typeName; // C++ class of the window object, "" without one
    std::string text;
    RECT rect; // screen coordinates
    int id = 0;
    bool visible = false;
};

class Driver {
public:
    // Installs a headless backend of that size and depth and turns on the
    // test clock (at 2000-01-01 12:00 unless one runs already).
    explicit Driver(int width = 800, int height = 600, int depth = 32);
    // Destroys the windows left, empties the queue and removes the backend.
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    HeadlessBackend& backend() { return *backend_; }
    platform::gdi::Surface& screen() { return backend_->screen(); }

    // Input in screen coordinates; nothing is delivered until a pump.
    void mouseMove(int x, int y);
    void leftDown(int x, int y);
    void leftUp(int x, int y);
    void rightDown(int x, int y);
    void rightUp(int x, int y);
    void click(int x, int y); // move, left down, left up
    void keyDown(UINT vk);
    void keyUp(UINT vk);
    void key(UINT vk, bool shift = false);
    void type(const std::string& text); // WM_CHAR per byte

    // Delivers everything that is due (posted, input, paint, due timers)
    // until nothing is left or WM_QUIT is next; returns the number delivered.
    int pumpUntilIdle(int limit = 100000);
    // Moves the test clock on, stopping at every timer and every frame of a
    // playing video due meanwhile so that each comes at its time, and pumps
    // after each step. A video frame is shown only by a move (one by 0 ms
    // shows what is due already), never by pumpUntilIdle alone.
    void advanceClock(std::uint64_t ms);
    // True when WM_QUIT is waiting at the head of the queue.
    bool quitPending() const;

    Result<void> savePng(const std::string& path) const;
    std::vector<WindowInfo> windows() const;
    std::string describe() const; // one line per window, indented by depth
    // First window with this class name (and text, unless null); null when none.
    HWND find(const std::string& className, const char* text = nullptr) const;
    HWND findByType(const std::string& typeName) const;
    // Print jobs ended while the driver runs: files saved and page images.
    const std::vector<platform::print::PrintedJob>& printedJobs() const {
        return platform::print::printedJobs();
    }
    // The cursor the backend shows (an HCURSOR value).
    std::uintptr_t shownCursor() const { return backend_->shownCursor(); }

private:
    HeadlessBackend* backend_;
};

// PNG of a surface (8-bit surfaces through their palette).
Result<void> writePng(const platform::gdi::Surface& s, const std::string& path);

} // namespace platform::backend::headless
