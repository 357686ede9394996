#include "platform/backend/sdl/sdl_backend.h"

#include "platform/backend/sdl/keymap.h"
#include "platform/backend/sdl/lost_display.h"
#include "platform/debug.h"
#include "platform/gdi/device.h"
#include "platform/message.h"
#include "platform/rtl/cp1252.h"
#include "platform/settings.h"
#include "platform/win/close_request.h"
#include "platform/win/input.h"
#include "platform/win/queue.h"
#include "platform/win/window.h"

#include <climits>
#include <cstring>

namespace platform::backend {

namespace {

// Keeps the screen live while the program works without waiting.
constexpr Uint64 kLivePresentMs = 16;
// The longest wait while the desktop may ask for our clipboard picture.
constexpr long long kClipboardWaitMs = 20;

bool isModifier(UINT vk) {
    return vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU;
}

} // namespace

Result<std::unique_ptr<SdlBackend>> SdlBackend::start(const SdlOptions& options) {
    std::unique_ptr<SdlBackend> b(new SdlBackend());
    // A failed open() leaves b half built; its destructor then frees just the parts that were
    // made, as the other members are still null or false.
    if (auto r = b->open(options); !r)
        return fail(r.error());
    return b;
}

Result<void> SdlBackend::open(const SdlOptions& o) {
    // The close button asks the program; it is not an end by itself.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // SIGTERM and SIGINT are the layer's (catchEndSignals), not a quit event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail(std::string("no video: ") + SDL_GetError());
    videoUp_ = true;
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::strcmp(driver, "x11") == 0)
        sdl::endOnLostDisplay();
    int w = o.width, h = o.height;
    Uint32 flags = SDL_WINDOW_SHOWN;
    if (o.fullScreen) {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
            return fail(std::string("no desktop size: ") + SDL_GetError());
        w = mode.w;
        h = mode.h;
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    if (w <= 0 || h <= 0)
        return fail("bad screen size");
    window_ = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_)
        return fail(std::string("no window: ") + SDL_GetError());
    // The screen is copied one to one: the software renderer is exact and
    // needs no graphics driver; an accelerated one is the fallback.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_)
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_)
        return fail(std::string("no renderer: ") + SDL_GetError());
    // The screen keeps its size whatever the window's real pixels are; the
    // mouse comes back in screen pixels.
    SDL_RenderSetLogicalSize(renderer_, w, h);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!texture_)
        return fail(std::string("no texture: ") + SDL_GetError());
    wakeEvent_ = SDL_RegisterEvents(1);
    if (wakeEvent_ == static_cast<Uint32>(-1))
        return fail("no event number left for waking");
    thread_ = std::this_thread::get_id();
    screen_ = std::make_unique<platform::gdi::Surface>(w, h, o.depth == 8 ? 8 : 32);
    platform::gdi::setScreenSurface(screen_.get());
    platform::win::setScreenSize(w, h);
    SDL_StartTextInput();
    clipboard_.start();
    platform::win::setClipboardBridge(&clipboard_);
    bridged_ = true;
    present();
    return {};
}

SdlBackend::~SdlBackend() {
    // Another surface may have been set since; only our own is withdrawn, before its memory goes.
    if (screen_ && &platform::gdi::screenSurface() == screen_.get())
        platform::gdi::setScreenSurface(nullptr);
    if (bridged_)
        platform::win::setClipboardBridge(nullptr);
    cursors_.clear();
    // The texture goes before its renderer, because SDL_DestroyRenderer frees the renderer's
    // textures too and the pointer would then be stale.
    if (texture_)
        SDL_DestroyTexture(texture_);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (window_)
        SDL_DestroyWindow(window_);
    if (videoUp_) {
        SDL_StopTextInput();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void SdlBackend::pollInput() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        handle(e);
    clipboard_.service();
    if (SDL_GetTicks64() - lastPresent_ >= kLivePresentMs)
        present();
}

void SdlBackend::waitForEvents(long long timeoutMs) {
    if (wakePending_.exchange(false))
        return;
    SDL_Event e;
    int got = 0;
    // The desktop's clipboard requests come on a connection SDL does not
    // watch: while we hold a picture, the wait is short.
    if (clipboard_.holdsPicture() && (timeoutMs < 0 || timeoutMs > kClipboardWaitMs))
        timeoutMs = kClipboardWaitMs;
    if (timeoutMs < 0)
        got = SDL_WaitEvent(&e);
    else if (timeoutMs == 0)
        got = SDL_PollEvent(&e);
    else
        got = SDL_WaitEventTimeout(&e, static_cast<int>(std::min<long long>(timeoutMs, INT_MAX)));
    if (got)
        handle(e);
}

void SdlBackend::wake() {
    // The program's thread looks at its queue before every wait: only other
    // threads need to break into one.
    if (std::this_thread::get_id() == thread_)
        return;
    // One queued event is enough: further calls before the flag is cleared add nothing.
    if (wakePending_.exchange(true))
        return;
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = wakeEvent_;
    if (SDL_PushEvent(&e) < 0)
        platform::debug("sdl: cannot wake the event wait: %s", SDL_GetError());
}

void SdlBackend::handle(const SDL_Event& e) {
    using platform::win::MouseButton;
    if (e.type == wakeEvent_) {
        wakePending_.store(false);
        return;
    }
    switch (e.type) {
    case SDL_QUIT: // a signal (the window's button comes as a window event)
        platform::win::requestClose();
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            platform::win::requestClose();
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            wholeScreen_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            releaseKeys();
            break;
        default:
            break;
        }
        break;
    case SDL_MOUSEMOTION:
        platform::win::injectMouseMove(e.motion.x, e.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT || e.button.button == SDL_BUTTON_RIGHT)
            platform::win::injectMouseButton(e.button.button == SDL_BUTTON_LEFT ? MouseButton::Left
                                                                                : MouseButton::Right,
                                             e.type == SDL_MOUSEBUTTONDOWN, e.button.x, e.button.y);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        key(e.key);
        break;
    case SDL_TEXTINPUT:
        // Left Alt with a key is a command, not typing (Alt Gr types).
        if (!(SDL_GetModState() & KMOD_LALT))
            for (char c : sdl::typedChars(e.text.text))
                platform::win::injectChar(static_cast<unsigned char>(c));
        break;
    default:
        break;
    }
}

void SdlBackend::key(const SDL_KeyboardEvent& k) {
    const UINT vk = sdl::virtualKey(k.keysym.sym, k.keysym.scancode, k.keysym.mod);
    if (!vk)
        return;
    // With both Shift keys pressed, the first sends the down, the second only joins the set, and
    // the up goes out when the last of them is released.
    std::set<int>& holders = held_[vk];
    if (k.type == SDL_KEYDOWN) {
        const bool first = holders.empty();
        holders.insert(k.keysym.scancode);
        // Held keys repeat as the keyboard repeats them; Shift and Control
        // stay one key down, whichever of the pair holds them.
        if (first || (k.repeat && !isModifier(vk)))
            platform::win::injectKey(vk, true);
        return;
    }
    const bool wasHeld = holders.erase(k.keysym.scancode) > 0;
    // A modifier's release is passed on even without a recorded press, such as after releaseKeys()
    // has cleared held_.
    if (holders.empty() && (wasHeld || isModifier(vk)))
        platform::win::injectKey(vk, false);
}

void SdlBackend::releaseKeys() {
    // Keys let go in another window would otherwise stay down here.
    for (auto& [vk, holders] : held_)
        if (!holders.empty())
            platform::win::injectKey(vk, false);
    held_.clear();
}

void SdlBackend::updateTitle() {
    HWND main = platform::win::mainWindow();
    std::string text = main ? GetWindowTextString(main) : std::string();
    if (text == title_)
        return;
    title_ = text;
    SDL_SetWindowTitle(window_, platform::rtl::utf8FromAnsi(text).c_str());
}

void SdlBackend::upload(const RECT& r) {
    const SDL_Rect area{r.left, r.top, r.right - r.left, r.bottom - r.top};
    void* out = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, &area, &out, &pitch) != 0) {
        platform::warning("sdl: cannot update the window: %s", SDL_GetError());
        return;
    }
    auto* base = static_cast<Uint8*>(out);
    if (screen_->depth() == 32) {
        for (int y = r.top; y < r.bottom; ++y)
            std::memcpy(base + static_cast<size_t>(y - r.top) * pitch, screen_->row(y) + r.left,
                        static_cast<size_t>(area.w) * 4);
    } else {
        // An 8-bit surface keeps one palette index per 32-bit element, in the low byte. The table
        // turns it into a texture pixel: an entry of r 0x12, g 0x34, b 0x56 becomes 0x00123456.
        std::uint32_t table[256];
        for (int i = 0; i < 256; ++i) {
            const platform::gdi::Rgb c = screen_->systemPalette()->entry(i);
            table[i] = (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b;
        }
        for (int y = r.top; y < r.bottom; ++y) {
            auto* dst = reinterpret_cast<std::uint32_t*>(base + static_cast<size_t>(y - r.top) * pitch);
            const std::uint32_t* src = screen_->row(y) + r.left;
            for (int x = 0; x < area.w; ++x)
                dst[x] = table[src[x] & 0xFF];
        }
    }
    SDL_UnlockTexture(texture_);
}

void SdlBackend::present() {
    // Set even when nothing needs drawing, so pollInput() waits a full interval before trying
    // again.
    lastPresent_ = SDL_GetTicks64();
    updateTitle();
    RECT d = screen_->takeDirty();
    if (screen_->depth() == 8) {
        // A changed system palette changes the colour of every pixel.
        const std::uint64_t g = screen_->systemPalette()->generation();
        if (g != paletteGeneration_) {
            paletteGeneration_ = g;
            wholeScreen_ = true;
        }
    }
    if (wholeScreen_)
        d = RECT{0, 0, screen_->width(), screen_->height()};
    if (d.left >= d.right || d.top >= d.bottom)
        return;
    upload(d);
    // SDL does not promise to keep the back buffer after a present, so the frame is drawn afresh
    // from the full texture, which still holds the parts not uploaded now.
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    wholeScreen_ = false;
    ++frames_;
}

void SdlBackend::showCursor(std::uintptr_t cursor) {
    cursors_.show(cursor);
}

std::unique_ptr<Backend> makeSdl() {
    const Settings& s = platform::settings();
    SdlOptions o;
    o.fullScreen = s.fullScreen;
    o.width = s.screenWidth;
    o.height = s.screenHeight;
    o.depth = s.depth == 8 ? 8 : 32;
    auto b = SdlBackend::start(o);
    if (!b) {
        platform::warning("sdl: %s; running headless", b.error().c_str());
        return nullptr;
    }
    return std::move(b).value();
}

} // namespace platform::backend
