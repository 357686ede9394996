#pragma once
// The headless backend: the screen in memory, no outside input (tests inject
// it through the driver), waits that understand the test clock.

#include "platform/backend/backend.h"
#include "platform/gdi/surface.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform::win {
struct ClipboardOffer;
}

namespace platform::backend {

class HeadlessClipboard;

class HeadlessBackend : public Backend {
public:
    HeadlessBackend(int width, int height, int depth);
    ~HeadlessBackend() override;

    const char* name() const override { return "headless"; }
    platform::gdi::Surface& screen() override { return screen_; }
    int screenWidth() const override { return screen_.width(); }
    int screenHeight() const override { return screen_.height(); }
    int bitsPerPixel() const override { return screen_.depth(); }
    // Hands over the input held back by holdInput, as a desktop backend
    // hands over what the window system queued since the last poll.
    void pollInput() override;
    // With the test clock, waiting for a timer or a playing video's next
    // frame moves the clock to it; with nothing to wait for, the idle handler
    // runs, and without one the loop is told to quit (a test that waits for
    // nothing would hang).
    void waitForEvents(long long timeoutMs) override;
    void wake() override;
    void present() override { ++presents_; }
    void showCursor(std::uintptr_t cursor) override { cursor_ = cursor; }

    std::uintptr_t shownCursor() const { return cursor_; }
    int presents() const { return presents_; }
    // Called when a loop would wait; true when it did something.
    void setIdleHandler(std::function<bool()> f) { idle_ = std::move(f); }
    // Input that reaches the layer only at the next pollInput (it injects
    // into the layer's input queue). Program thread only.
    void holdInput(std::function<void()> inject) { held_.push_back(std::move(inject)); }
    // What the desktop's clipboard holds from the layer: text, PNG and BMP.
    const platform::win::ClipboardOffer& desktopClipboard() const;
    // Keeps the screen as last presented in a PNG file (a Linux path), for
    // watching the program from another process: written when the program
    // waits in real time, at most every kShotPeriodMs, and when the backend
    // goes. A file that cannot be written is warned about once and given up.
    void setScreenShot(std::string path) { shotPath_ = std::move(path); }
    static constexpr long long kShotPeriodMs = 200;

private:
    long long writeShotWhenDue(long long timeoutMs);
    void writeShot();

    platform::gdi::Surface screen_;
    std::mutex m_;
    std::condition_variable cv_;
    bool woken_ = false;
    std::uintptr_t cursor_ = 0;
    int presents_ = 0;
    std::function<bool()> idle_;
    std::vector<std::function<void()>> held_;
    std::unique_ptr<HeadlessClipboard> clipboard_;
    std::string shotPath_;
    int shotPresents_ = 0;
    std::chrono::steady_clock::time_point lastShot_;
};

// Screen size and depth from the layer's settings.
std::unique_ptr<Backend> makeHeadless();

} // namespace platform::backend
