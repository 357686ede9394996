#include "platform/backend/headless/headless_backend.h"

#include "platform/debug.h"
#include "platform/gdi/device.h"
#include "platform/gdi/png.h"
#include "platform/message.h"
#include "platform/owl/msgbox.h"
#include "platform/rtl/clock.h"
#include "platform/settings.h"
#include "platform/win/clipboard.h"
#include "platform/win/input.h"
#include "platform/win/window.h"

#include <chrono>
#include <cstdio>

namespace platform::backend {

namespace {
// Headless backends alive: one replaces another (tests) before the old one
// goes. Program thread only.
int alive = 0;
} // namespace

// The desktop's clipboard of the headless screen: what the layer shared last.
class HeadlessClipboard : public platform::win::ClipboardBridge {
public:
    void putText(const std::string& utf8) override { offer_ = {utf8, {}, {}}; }
    void putOffer(const platform::win::ClipboardOffer& offer) override { offer_ = offer; }
    std::optional<std::string> getText() override { return offer_.text; }
    const platform::win::ClipboardOffer& offer() const { return offer_; }

private:
    platform::win::ClipboardOffer offer_;
};

HeadlessBackend::HeadlessBackend(int width, int height, int depth)
    : screen_(width, height, depth), clipboard_(std::make_unique<HeadlessClipboard>()) {
    platform::gdi::setScreenSurface(&screen_);
    platform::win::setScreenSize(width, height);
    platform::owl::setMessageBoxRecording(++alive > 0);
    platform::win::setClipboardBridge(clipboard_.get());
}

HeadlessBackend::~HeadlessBackend() {
    if (!shotPath_.empty() && presents_ != shotPresents_)
        writeShot();
    platform::owl::setMessageBoxRecording(--alive > 0);
    if (platform::win::clipboardBridge() == clipboard_.get())
        platform::win::setClipboardBridge(nullptr);
    // A backend that replaced this one keeps its own screen.
    if (&platform::gdi::screenSurface() == &screen_)
        platform::gdi::setScreenSurface(nullptr);
}

const platform::win::ClipboardOffer& HeadlessBackend::desktopClipboard() const {
    return clipboard_->offer();
}

void HeadlessBackend::pollInput() {
    std::vector<std::function<void()>> held;
    held.swap(held_);
    for (auto& inject : held)
        inject();
}

void HeadlessBackend::waitForEvents(long long timeoutMs) {
    if (idle_ && idle_())
        return;
    if (platform::rtl::testClockActive()) {
        // A playing video's next frame is waited for like a timer.
        const long long media = platform::rtl::msUntilNextFollowerDue();
        if (media >= 0 && (timeoutMs < 0 || media < timeoutMs))
            timeoutMs = media;
        if (timeoutMs >= 0) {
            platform::rtl::advanceTestClock(static_cast<std::uint64_t>(timeoutMs));
            return;
        }
        // Only another thread could still post something: give it a moment.
        std::unique_lock lock(m_);
        if (!cv_.wait_for(lock, std::chrono::seconds(2), [&] { return woken_; })) {
            platform::warning("headless: nothing left to wait for; ending the message loop");
            lock.unlock();
            PostQuitMessage(0);
            return;
        }
        woken_ = false;
        return;
    }
    timeoutMs = writeShotWhenDue(timeoutMs);
    std::unique_lock lock(m_);
    auto ready = [&] { return woken_; };
    if (timeoutMs < 0)
        cv_.wait(lock, ready);
    else
        cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
    woken_ = false;
}

long long HeadlessBackend::writeShotWhenDue(long long timeoutMs) {
    if (shotPath_.empty() || presents_ == shotPresents_)
        return timeoutMs;
    const auto since = std::chrono::steady_clock::now() - lastShot_;
    const auto period = std::chrono::milliseconds(kShotPeriodMs);
    if (since >= period) {
        writeShot();
        return timeoutMs;
    }
    // Held back: the wait ends in time to write it.
    const long long left = std::chrono::duration_cast<std::chrono::milliseconds>(period - since).count() + 1;
    return timeoutMs < 0 || left < timeoutMs ? left : timeoutMs;
}

void HeadlessBackend::writeShot() {
    // Beside the file, then renamed over it: a reader never sees half a picture.
    const std::string temp = shotPath_ + "~";
    if (!platform::gdi::writePng(screen_, temp) || std::rename(temp.c_str(), shotPath_.c_str()) != 0) {
        platform::warning("headless: cannot write the screen to %s", shotPath_.c_str());
        shotPath_.clear();
        return;
    }
    shotPresents_ = presents_;
    lastShot_ = std::chrono::steady_clock::now();
}

void HeadlessBackend::wake() {
    {
        std::lock_guard lock(m_);
        woken_ = true;
    }
    cv_.notify_all();
}

std::unique_ptr<Backend> makeHeadless() {
    const auto& s = platform::settings();
    const int depth = s.depth == 8 ? 8 : 32;
    auto backend = std::make_unique<HeadlessBackend>(s.screenWidth > 0 ? s.screenWidth : 800,
                                                     s.screenHeight > 0 ? s.screenHeight : 600, depth);
    backend->setScreenShot(s.screenShot);
    return backend;
}

} // namespace platform::backend
