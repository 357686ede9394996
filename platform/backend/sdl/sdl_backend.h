#pragma once
// The SDL2 backend: one desktop window that shows the screen surface, with
// the mouse and keyboard turned into the layer's input, the close button
// turned into a close of the program's main window, and the clipboard's
// text shared with the desktop.

#include "platform/backend/backend.h"
#include "platform/backend/sdl/clipboard_bridge.h"
#include "platform/backend/sdl/cursors.h"
#include "platform/gdi/surface.h"
#include "platform/result.h"

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>

namespace platform::backend {

struct SdlOptions {
    bool fullScreen = true; // the screen takes the desktop's size
    int width = 800;        // the window's size otherwise
    int height = 600;
    int depth = 32; // 32 or 8
};

class SdlBackend : public Backend {
public:
    // Opens the window; fails without a display.
    static Result<std::unique_ptr<SdlBackend>> start(const SdlOptions& options);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    const char* name() const override { return "sdl"; }
    platform::gdi::Surface& screen() override { return *screen_; }
    int screenWidth() const override { return screen_->width(); }
    int screenHeight() const override { return screen_->height(); }
    int bitsPerPixel() const override { return screen_->depth(); }
    void pollInput() override;
    // Sleeps in SDL's event wait until an event, a wake() or the timeout.
    void waitForEvents(long long timeoutMs) override;
    void wake() override;
    void present() override;
    void showCursor(std::uintptr_t cursor) override;
    bool typesCharacters() const override { return true; }

    SDL_Window* window() const { return window_; }
    std::uintptr_t shownCursor() const { return cursors_.shown(); }
    // Number of times the window's pixels were replaced (for tests).
    int frames() const { return frames_; }

private:
    SdlBackend() = default;
    Result<void> open(const SdlOptions& options);
    void handle(const SDL_Event& e);
    void key(const SDL_KeyboardEvent& k);
    void releaseKeys();
    void upload(const RECT& r);
    void updateTitle();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::unique_ptr<platform::gdi::Surface> screen_;
    sdl::CursorCache cursors_;
    sdl::ClipboardBridge clipboard_;
    Uint32 wakeEvent_ = 0;
    std::atomic<bool> wakePending_{false};
    std::thread::id thread_;
    bool videoUp_ = false;
    bool bridged_ = false;
    bool wholeScreen_ = true;
    std::uint64_t paletteGeneration_ = 0;
    Uint64 lastPresent_ = 0;
    int frames_ = 0;
    std::string title_;
    std::map<UINT, std::set<int>> held_; // keys down, by virtual key, with the scancodes holding them
};

// From the layer's settings; null (with a warning) when no window can be
// opened.
std::unique_ptr<Backend> makeSdl();

} // namespace platform::backend
