// The SDL backend in a real window on a private X server: the same scene as
// on the headless screen reaches the window's pixels, input becomes the
// layer's messages, the close button closes the main window, and waits
// sleep until something is due.

#include "platform/backend/headless/driver.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/gdi/wingdi.h"
#include "platform/message.h"
#include "platform/rtl/clock.h"
#include "platform/settings.h"
#include "platform/win/clipboard.h"
#include "platform/win/cursor.h"
#include "platform/win/input.h"
#include "platform/win/paint.h"
#include "platform/win/queue.h"
#include "platform/win/resource.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"
#include "xshot.h"
#include "xvfb.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

// The session bus library keeps a block for the process that SDL cannot free.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer looks this function up by its plain C name, hence the extern "C". The pattern
    // drops leak reports whose stack passes through that library.
    return "leak:libdbus-1.so\n";
}

using platform::backend::SdlBackend;
using platform::backend::SdlOptions;

namespace {

// The private server's screen has this size, so the full-screen case must come out at 320x240.
constexpr int kDesktopW = 320, kDesktopH = 240;
// Counts the positions 0 to 3, so three timer ticks lead from the first to the last, and divisions
// along the path use kSteps - 1.
constexpr int kSteps = 4;
constexpr UINT kStepTimer = 7;

// A colour of the selected palette (the PALETTERGB form).
constexpr COLORREF paletteRgb(BYTE r, BYTE g, BYTE b) {
    // The high byte 2 marks the palette form and the low three bytes stay an ordinary RGB value:
    // (250, 130, 20) gives 0x021482FA.
    return 0x02000000u | RGB(r, g, b);
}

// A page with an animated figure: bands and a stripe of a colour of its own
// palette, a line of text, and a red disc put on with its mask (AND) and
// picture (XOR) that moves one place per timer tick.
class Scene : public platform::win::WindowHandler {
public:
    // Goes back to null through ScreenWindowDestroyed, so a window destroyed from outside is not
    // destroyed again by the destructor.
    HWND hwnd = nullptr;
    // Raised by WM_TIMER and read by paint, which derives the disc's place from it. A repaint
    // without a tick therefore draws the same picture.
    int step = 0;
    std::vector<MSG> seen; // input and close messages, in order

    Scene() {
        // LOGPALETTE ends in an array declared with one entry, so the space for the others has to
        // be allocated behind it. This is enough for the two used here.
        std::vector<BYTE> buf(sizeof(LOGPALETTE) + 2 * sizeof(PALETTEENTRY));
        auto* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
        lp->palVersion = 0x300;
        lp->palNumEntries = 2;
        // PC_NOCOLLAPSE asks for a system palette entry of its own instead of a match with a
        // colour already there.
        lp->palPalEntry[0] = PALETTEENTRY{250, 130, 20, PC_NOCOLLAPSE};
        lp->palPalEntry[1] = PALETTEENTRY{40, 60, 200, PC_NOCOLLAPSE};
        palette_ = CreatePalette(lp);
    }
    ~Scene() override {
        // The window goes first, while its handler, this object, can still take the messages that
        // destroying it brings.
        if (hwnd)
            DestroyWindow(hwnd);
        DeleteObject(palette_);
    }

    // Places the window in screen coordinates and returns its handle. The handler is a plain
    // pointer to this object, so the Scene must not move or end while the window lives.
    HWND create(int x, int y, int w, int h) {
        platform::win::CreateParams p;
        p.className = "Scene";
        p.text = "Mapa do c\xE9u";
        p.style = WS_POPUP | WS_VISIBLE;
        p.x = x;
        p.y = y;
        p.w = w;
        p.h = h;
        p.handler = this;
        hwnd = CreateScreenWindow(p);
        // Key messages go to the window with the focus, and the input test counts on receiving
        // them here.
        SetFocus(hwnd);
        return hwnd;
    }

    LRESULT HandleMessage(HWND h, UINT msg, WPARAM wp, LPARAM lp) override {
        switch (msg) {
        case WM_PAINT:
            paint(h);
            return 0;
        case WM_TIMER:
            // With kSteps at 4 the third tick stops the timer and posts the quit. The invalidation
            // below still runs, so the last position is left to be painted after the loop has
            // ended, and callers have to pump once more.
            if (++step >= kSteps - 1) {
                KillTimer(h, kStepTimer);
                PostQuitMessage(0);
            }
            // No background erase is needed, because paint covers the whole client area with one
            // copy.
            InvalidateRect(h, nullptr, FALSE);
            return 0;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CHAR:
        case WM_CLOSE: {
            MSG m;
            m.hwnd = h;
            m.message = msg;
            m.wParam = wp;
            m.lParam = lp;
            seen.push_back(m);
        }
            // WM_CLOSE is recorded but not passed on, since the default handling would destroy the
            // window. The close test can so count the message and still find its window alive.
            return msg == WM_CLOSE ? 0 : DefWindowProc(h, msg, wp, lp);
        default:
            return DefWindowProc(h, msg, wp, lp);
        }
    }
    bool PreProcessQueued(MSG&) override { return false; }
    void ScreenWindowDestroyed(HWND) override { hwnd = nullptr; }

    // Copies the matching messages in order of arrival and leaves the record as it is, so tests
    // may ask for the same message again.
    std::vector<MSG> taken(UINT msg) const {
        std::vector<MSG> out;
        for (const MSG& m : seen)
            if (m.message == msg)
                out.push_back(m);
        return out;
    }

private:
    // Draws everything into a memory bitmap and copies it to the window in one go, so no
    // half-drawn page is shown. The result depends on the client size, the palette and step alone,
    // which is what lets two backends be compared pixel by pixel.
    void paint(HWND h) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        RECT rc;
        GetClientRect(h, &rc);
        const int w = rc.right, ht = rc.bottom;
        SelectPalette(dc, palette_, FALSE);
        // On a palette screen this maps the logical palette into the system palette, and it has to
        // come before colours of that palette are used.
        RealizePalette(dc);
        HDC page = CreateCompatibleDC(dc);
        // Made from the window's DC and not from page: a new memory DC holds a monochrome bitmap,
        // and a bitmap compatible with it would be monochrome too.
        HBITMAP pageBm = CreateCompatibleBitmap(dc, w, ht);
        HGDIOBJ oldPage = SelectObject(page, pageBm);
        // The palette is selected per DC. The paletteRgb brushes are used on page, so it needs the
        // selection as well.
        SelectPalette(page, palette_, FALSE);
        HBRUSH olive = CreateSolidBrush(RGB(128, 128, 0)), teal = CreateSolidBrush(RGB(0, 128, 128));
        HBRUSH own = CreateSolidBrush(paletteRgb(250, 130, 20)),
               blue = CreateSolidBrush(paletteRgb(40, 60, 200));
        for (int x = 0; x < w; x += 16) {
            RECT a{x, 0, x + 8, ht}, b{x + 8, 0, x + 16, ht};
            FillRect(page, &a, olive);
            FillRect(page, &b, teal);
        }
        // In a 308x230 client area the stripe covers rows 109 to 120 and the box columns 278 to
        // 303, as right and bottom edges are exclusive.
        RECT stripe{0, ht / 2 - 6, w, ht / 2 + 6}, box{w - 30, 4, w - 4, 20};
        FillRect(page, &stripe, own);
        FillRect(page, &box, blue);
        SetBkMode(page, TRANSPARENT);
        SetTextColor(page, RGB(255, 255, 255));
        TextOut(page, 4, 4, "C\xE9u", 3);

        // The figure's picture and mask.
        constexpr int kFig = 20;
        // Two bitmaps of equal size make up the disc. The picture is red on black and the mask is
        // black on white, with the same ellipse in both so that their edges meet exactly.
        HDC fig = CreateCompatibleDC(dc), mask = CreateCompatibleDC(dc);
        HBITMAP figBm = CreateCompatibleBitmap(dc, kFig, kFig),
                maskBm = CreateCompatibleBitmap(dc, kFig, kFig);
        HGDIOBJ oldFig = SelectObject(fig, figBm), oldMask = SelectObject(mask, maskBm);
        HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0)), black = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
        HBRUSH redB = CreateSolidBrush(RGB(255, 0, 0)), blackB = CreateSolidBrush(RGB(0, 0, 0));
        PatBlt(fig, 0, 0, kFig, kFig, BLACKNESS);
        SelectObject(fig, red);
        SelectObject(fig, redB);
        Ellipse(fig, 0, 0, kFig, kFig);
        PatBlt(mask, 0, 0, kFig, kFig, WHITENESS);
        SelectObject(mask, black);
        SelectObject(mask, blackB);
        Ellipse(mask, 0, 0, kFig, kFig);
        // Multiplying before dividing makes the last step land exactly. For a width of 308, step 1
        // gives 10 + 268 / 3 = 99 and step 3 gives 278, which leaves 10 pixels to the right of the
        // 20-pixel disc.
        const int fx = 10 + step * (w - 40) / (kSteps - 1), fy = 10 + step * (ht - 40) / (kSteps - 1);
        // The AND must come first. Inside the disc it clears the page to black, so the XOR then
        // puts down pure red; outside, the white mask keeps the page and the XOR with black
        // changes nothing.
        BitBlt(page, fx, fy, kFig, kFig, mask, 0, 0, SRCAND);
        BitBlt(page, fx, fy, kFig, kFig, fig, 0, 0, SRCINVERT);
        BitBlt(dc, 0, 0, w, ht, page, 0, 0, SRCCOPY);

        // GDI does not delete a bitmap that is still selected into a DC, so the old ones go back
        // in first.
        SelectObject(fig, oldFig);
        SelectObject(mask, oldMask);
        SelectObject(page, oldPage);
        DeleteDC(fig);
        DeleteDC(mask);
        DeleteDC(page);
        // The pens and brushes are still selected in fig and mask until those DCs are deleted, so
        // this has to follow the DeleteDC calls.
        for (HGDIOBJ o :
             {static_cast<HGDIOBJ>(figBm), static_cast<HGDIOBJ>(maskBm), static_cast<HGDIOBJ>(pageBm),
              static_cast<HGDIOBJ>(red), static_cast<HGDIOBJ>(black), static_cast<HGDIOBJ>(redB),
              static_cast<HGDIOBJ>(blackB), static_cast<HGDIOBJ>(olive), static_cast<HGDIOBJ>(teal),
              static_cast<HGDIOBJ>(own), static_cast<HGDIOBJ>(blue)})
            DeleteObject(o);
        EndPaint(h, &ps);
    }
    HPALETTE palette_ = nullptr;
};

// One private X server for the suite.
class SdlWindow : public ::testing::Test {
protected:
    // The driver choice and the server's DISPLAY must both be in the environment before SDL starts
    // its video part, so they are set up ahead of the first test.
    static void SetUpTestSuite() {
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        xvfb_ = new sdl_test::Xvfb(kDesktopW, kDesktopH);
    }
    static void TearDownTestSuite() {
        // SDL holds a connection to the private server, so it is shut down before the server is
        // stopped.
        SDL_Quit(); // frees what SDL's helpers keep for the process
        delete xvfb_;
        xvfb_ = nullptr;
    }
    void SetUp() override {
        // Googletest calls TearDown after a skip here too; stop then returns at once because sdl_
        // is null.
        if (!xvfb_ || !xvfb_->running())
            GTEST_SKIP() << "no X server: Xvfb could not be started";
        platform::rtl::useRealClock();
    }
    void TearDown() override { stop(); }

    // Starts the backend and makes it the running one.
    SdlBackend* start(const SdlOptions& o) {
        // The result holds either the backend or an error text. On failure the test is marked
        // failed and null returned, so callers assert on the pointer before using it.
        auto b = SdlBackend::start(o);
        if (!b) {
            ADD_FAILURE() << "SDL backend: " << b.error();
            return nullptr;
        }
        // The raw pointer is taken before the move hands ownership to install. It is borrowed and
        // holds until stop shuts the backend down.
        sdl_ = b->get();
        platform::backend::install(std::move(b).value());
        platform::win::resetInput();
        return sdl_;
    }
    // Windows are destroyed while the backend still runs, then leftover messages and input state
    // are dropped, and the backend goes last. A second call does nothing, so a test may call it
    // before TearDown does.
    void stop() {
        if (!sdl_)
            return;
        // Destroying one window can take others with it, hence the IsWindow check. Child windows
        // are skipped because they go with their parent.
        for (HWND h : platform::win::allWindows())
            if (IsWindow(h) && !GetParent(h))
                DestroyWindow(h);
        platform::win::clearQueue();
        platform::win::resetInput();
        platform::backend::shutdown();
        sdl_ = nullptr;
    }
    static void push(const SDL_Event& e) {
        // SDL_PushEvent wants a pointer to a non-const event, and it copies what it points at, so
        // a local copy will do. A return of 0 would mean that an event filter dropped it.
        SDL_Event copy = e;
        ASSERT_EQ(SDL_PushEvent(&copy), 1) << SDL_GetError();
    }

    static sdl_test::Xvfb* xvfb_;
    SdlBackend* sdl_ = nullptr;
};
sdl_test::Xvfb* SdlWindow::xvfb_ = nullptr;

// The scene run to its last step on the headless screen.
std::vector<std::uint32_t> headlessScene(int w, int h, int depth, int winX, int winY,
                                         const std::string& png) {
    platform::backend::headless::Driver d(w, h, depth);
    Scene scene;
    // The same margin is left on both sides: 320 - 2 * 6 = 308 wide and 240 - 2 * 5 = 230 high,
    // matching the window made on the SDL screen.
    scene.create(winX, winY, w - 2 * winX, h - 2 * winY);
    SetTimer(scene.hwnd, kStepTimer, 20);
    // That is 80 ms of driver time, enough for the three ticks of 20 ms.
    d.advanceClock(20 * kSteps);
    // The last step's paint waits behind the quit, as in the program's loop.
    MSG quit;
    // The filter takes out the quit alone and leaves other messages queued.
    EXPECT_TRUE(PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    d.pumpUntilIdle();
    EXPECT_EQ(scene.step, kSteps - 1);
    EXPECT_TRUE(d.savePng(png).ok());
    // Read before the window is destroyed, while the scene is still on the screen.
    auto px = d.screen().toRgb32();
    DestroyWindow(scene.hwnd);
    // The SDL run that follows needs its timers to fire in real time, so the driver's clock must
    // not stay in use.
    platform::rtl::useRealClock();
    return px;
}

TEST_F(SdlWindow, ShowsTheAnimatedSceneAsTheHeadlessScreenDoes) {
    struct Case {
        const char* name;
        bool fullScreen;
        int depth;
        int w, h; // the screen the backend must make
    };
    const Case cases[] = {
        {"fullscreen_32", true, 32, kDesktopW, kDesktopH},
        {"window_8", false, 8, 200, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected picture is finished before the SDL backend starts, as the headless driver
        // lives just within this call.
        const auto want =
            headlessScene(c.w, c.h, c.depth, 6, 5, std::string("headless_scene_") + c.name + ".png");

        // Both cases ask for 200x150, but in full screen the desktop's 320x240 has to win, which
        // the size checks below prove.
        SdlBackend* b = start(SdlOptions{c.fullScreen, 200, 150, c.depth});
        ASSERT_TRUE(b);
        ASSERT_EQ(b->screenWidth(), c.w);
        ASSERT_EQ(b->screenHeight(), c.h);
        ASSERT_EQ(b->bitsPerPixel(), c.depth);
        Scene scene;
        scene.create(6, 5, c.w - 12, c.h - 10);
        SetTimer(scene.hwnd, kStepTimer, 20);
        // The loop sleeps between ticks: a loop that spun would come round
        // thousands of times in the tick's time.
        int rounds = 0;
        // The loop ends with the quit posted by the scene's third tick; the callback merely counts
        // the rounds.
        platform::win::runMessageLoop([&] {
            ++rounds;
            return false;
        });
        EXPECT_EQ(scene.step, kSteps - 1);
        // Three ticks take about 60 ms. The bound of 160 rounds leaves room for stray events yet
        // catches a loop that does not sleep.
        EXPECT_LT(rounds, 40 * kSteps);
        // Brings the paint that was still pending when the quit ended the loop.
        platform::win::pumpPending();
        b->present();
        // The X server may show the last frame a moment later.
        int w = 0, h = 0;
        std::vector<std::uint32_t> got;
        // Tries for about two seconds at most and stops at the first exact match. If none comes,
        // the last picture read is used below to report the difference.
        for (int i = 0; i < 100; ++i) {
            got = sdl_test::windowPixels(b->window(), &w, &h);
            if (got == want)
                break;
            SDL_PumpEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // A failed read leaves both sizes at 0 and stops the test here. Past this point got and
        // want have the same length, so one index serves for both.
        ASSERT_EQ(w, c.w);
        ASSERT_EQ(h, c.h);
        platform::gdi::Surface shot(w, h, 32);
        for (int y = 0; y < h; ++y)
            std::memcpy(shot.row(y), got.data() + static_cast<size_t>(y) * w, static_cast<size_t>(w) * 4);
        const std::string png = std::string("sdl_scene_") + c.name + ".png";
        EXPECT_TRUE(platform::backend::headless::writePng(shot, png).ok());
        int wrong = 0, firstX = -1, firstY = -1;
        // The increment is reached on a mismatch alone, so the position is stored for the first
        // one and the rest are just counted. At width 320, index 650 is pixel 10,2.
        for (int i = 0; i < w * h; ++i)
            if (got[static_cast<size_t>(i)] != want[static_cast<size_t>(i)] && wrong++ == 0) {
                firstX = i % w;
                firstY = i / w;
            }
        EXPECT_EQ(wrong, 0) << "first difference at " << firstX << "," << firstY << "; see " << png;
        // The scene is still in scope here. Its window goes now and clears its hwnd, so its
        // destructor leaves the window alone.
        stop();
    }
}

// Puts made-up events in SDL's queue, pumps once and compares what the window received. The order
// of the pushes matters, since modifier flags on the mouse messages depend on the keys held at
// that moment.
TEST_F(SdlWindow, InputBecomesTheLayersMessages) {
    SdlBackend* b = start(SdlOptions{false, 200, 150, 32});
    ASSERT_TRUE(b);
    Scene scene;
    // The offset 10,20 is there to show the conversion to client coordinates: a press at 30,45 on
    // the screen must arrive as 20,25.
    scene.create(10, 20, 100, 80);
    platform::win::pumpPending();

    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 30;
    e.motion.y = 45;
    push(e);
    auto keyEvent = [](Uint32 type, SDL_Keycode sym, SDL_Scancode scan, Uint16 mod = 0) {
        SDL_Event k{};
        k.type = type;
        k.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        k.key.keysym.sym = sym;
        k.key.keysym.scancode = scan;
        k.key.keysym.mod = mod;
        return k;
    };
    auto button = [](Uint32 type, Uint8 which, int x, int y) {
        SDL_Event m{};
        m.type = type;
        m.button.button = which;
        m.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        m.button.x = x;
        m.button.y = y;
        return m;
    };
    auto text = [](const char* utf8) {
        SDL_Event t{};
        t.type = SDL_TEXTINPUT;
        // The event was zeroed and the last byte is not written, so the text stays terminated even
        // if it is cut.
        std::strncpy(t.text.text, utf8, sizeof t.text.text - 1);
        return t;
    };
    // Shift held from both sides: one key down, one key up.
    push(keyEvent(SDL_KEYDOWN, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT));
    push(keyEvent(SDL_KEYDOWN, SDLK_RSHIFT, SDL_SCANCODE_RSHIFT));
    push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 30, 45));
    push(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 31, 46));
    // The right shift is still held, so this release must bring no WM_KEYUP; the next one does.
    push(keyEvent(SDL_KEYUP, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT));
    push(keyEvent(SDL_KEYUP, SDLK_RSHIFT, SDL_SCANCODE_RSHIFT));
    push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 12, 22));
    push(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 12, 22));
    // A letter comes as its key and once as the character typed.
    push(keyEvent(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A));
    push(text("a"));
    push(keyEvent(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A));
    // A character of the keyboard's layout with no key code of its own.
    push(text("\xC3\xA7"));
    // Enter and Control+C make their characters from the key.
    push(keyEvent(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN));
    // No text event is pushed for Enter or Control+C, so their characters can come from the key
    // alone. For Control+C that is 3, the letter's place in the alphabet.
    push(keyEvent(SDL_KEYDOWN, SDLK_LCTRL, SDL_SCANCODE_LCTRL));
    push(keyEvent(SDL_KEYDOWN, SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL));
    push(keyEvent(SDL_KEYUP, SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL));
    push(keyEvent(SDL_KEYUP, SDLK_LCTRL, SDL_SCANCODE_LCTRL));
    platform::win::pumpPending();

    // The X server's own pointer may move in too: look for ours.
    bool moved = false;
    for (const MSG& m : scene.taken(WM_MOUSEMOVE))
        moved = moved || m.lParam == MAKELPARAM(20, 25); // client coordinates
    EXPECT_TRUE(moved);
    auto lefts = scene.taken(WM_LBUTTONDOWN);
    ASSERT_EQ(lefts.size(), 1u);
    // The flags give the state after the event: a press includes its own button, while the release
    // further down leaves just MK_SHIFT.
    EXPECT_EQ(lefts[0].wParam, WPARAM{MK_LBUTTON | MK_SHIFT});
    auto leftUps = scene.taken(WM_LBUTTONUP);
    ASSERT_EQ(leftUps.size(), 1u);
    EXPECT_EQ(leftUps[0].wParam, WPARAM{MK_SHIFT});
    EXPECT_EQ(leftUps[0].lParam, MAKELPARAM(21, 26));
    auto rights = scene.taken(WM_RBUTTONDOWN);
    ASSERT_EQ(rights.size(), 1u);
    EXPECT_EQ(rights[0].wParam, WPARAM{MK_RBUTTON}); // shift was let go
    EXPECT_EQ(scene.taken(WM_RBUTTONUP).size(), 1u);

    std::vector<WPARAM> downs, ups, chars;
    for (const MSG& m : scene.taken(WM_KEYDOWN))
        downs.push_back(m.wParam);
    for (const MSG& m : scene.taken(WM_KEYUP))
        ups.push_back(m.wParam);
    for (const MSG& m : scene.taken(WM_CHAR))
        chars.push_back(m.wParam);
    // Letters arrive as capital key codes whatever the shift state. Return is missing from the
    // releases because none was pushed for it.
    EXPECT_EQ(downs, (std::vector<WPARAM>{VK_SHIFT, 'A', VK_RETURN, VK_CONTROL, 'C'}));
    EXPECT_EQ(ups, (std::vector<WPARAM>{VK_SHIFT, 'A', 'C', VK_CONTROL}));
    EXPECT_EQ(chars, (std::vector<WPARAM>{'a', 0xE7, '\r', 3}));
}

TEST_F(SdlWindow, CloseButtonClosesTheMainWindowAndTitlesTheWindow) {
    SdlBackend* b = start(SdlOptions{false, 200, 150, 32});
    ASSERT_TRUE(b);
    Scene main, popup;
    main.create(0, 0, 200, 150);
    popup.create(20, 20, 50, 40); // made later: not the main window
    b->present();
    EXPECT_STREQ(SDL_GetWindowTitle(b->window()), "Mapa do c\xC3\xA9u");
    // A byte with no character still leaves the rest of the title.
    SetWindowText(main.hwnd, "Mapa\x81 do c\xE9u");
    b->present();
    EXPECT_STREQ(SDL_GetWindowTitle(b->window()), "Mapa? do c\xC3\xA9u");

    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = SDL_GetWindowID(b->window());
    push(e);
    platform::win::pumpPending();
    EXPECT_EQ(main.taken(WM_CLOSE).size(), 1u);
    EXPECT_TRUE(popup.taken(WM_CLOSE).empty());

    // With no window left the close ends the program.
    DestroyWindow(popup.hwnd);
    DestroyWindow(main.hwnd);
    push(e);
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
}

TEST_F(SdlWindow, WaitSleepsUntilAnotherThreadPosts) {
    SdlBackend* b = start(SdlOptions{false, 200, 150, 32});
    ASSERT_TRUE(b);
    Scene scene;
    scene.create(0, 0, 100, 100);
    platform::win::pumpPending();
    // No timer and no limit: only the post from the other thread ends the wait.
    std::thread poster([hwnd = scene.hwnd] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        PostMessage(hwnd, WM_USER + 1, 1, 2);
    });
    MSG m;
    // A wait may end for some other event, so the queue is looked at again after each one. The
    // peek takes any message, which is why those from creating the window were pumped away before.
    while (!PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
        b->waitForEvents(-1);
    // A std::thread that is destroyed without being joined ends the whole process.
    poster.join();
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 1));
}

TEST_F(SdlWindow, CursorsFollowTheLayer) {
    SdlBackend* b = start(SdlOptions{false, 200, 150, 32});
    ASSERT_TRUE(b);
    // Static, because registerModule is given its address and the set has to outlast the
    // registration.
    static const platform::win::ResourceSet resources = [] {
        platform::win::ResourceSet r;
        platform::win::CursorResource plain{1, 1, 4, 3, {"#.. ", ".##.", " ..#"}};
        platform::win::CursorResource inverting{0, 0, 3, 2, {"~#.", " ~ "}};
        r.cursors[1] = plain;
        r.cursors[2] = inverting;
        return r;
    }();
    HINSTANCE module = platform::win::registerModule("cursors", &resources);
    SDL_Cursor* before = SDL_GetCursor();
    for (UINT id : {1u, 2u}) {
        HCURSOR c = LoadCursor(module, id);
        SetCursor(c);
        EXPECT_EQ(b->shownCursor(), reinterpret_cast<std::uintptr_t>(c));
        // The comparison is with the cursor shown just before, so the second resource must differ
        // from the first and not merely from the one at the start.
        EXPECT_NE(SDL_GetCursor(), before) << "resource " << id;
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
        before = SDL_GetCursor();
    }
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
    EXPECT_NE(SDL_GetCursor(), before);
    SetCursor(nullptr);
    // SDL_QUERY reads the visibility without changing it. A null cursor has to hide the pointer,
    // and the arrow set next has to bring it back.
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    platform::win::unregisterModule(module);
}

} // namespace

namespace {

// The settings choose the backend and, for a window, its size.
TEST_F(SdlWindow, SettingsStartAWindowOfTheConfiguredSize) {
    ::setenv("KORV_BACKEND", "sdl", 1);
    ::setenv("KORV_FULLSCREEN", "0", 1);
    ::setenv("KORV_SCREEN", "240x180", 1);
    // The settings must be read again after the environment changes. No backend has been started
    // by the fixture here, so current() has to make one from them.
    platform::reloadSettings();
    platform::backend::Backend& b = platform::backend::current();
    // Gives null if another backend was chosen. Storing it in the fixture lets TearDown stop this
    // backend like the others.
    sdl_ = dynamic_cast<SdlBackend*>(&b);
    // Cleared before the first assertion that can leave the test, so a failure does not carry
    // these settings into later tests.
    for (const char* v : {"KORV_BACKEND", "KORV_FULLSCREEN", "KORV_SCREEN"})
        ::unsetenv(v);
    platform::reloadSettings();
    ASSERT_TRUE(sdl_) << "running " << b.name();
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl_->window(), &w, &h);
    EXPECT_EQ(w, 240);
    EXPECT_EQ(h, 180);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 240);
    EXPECT_FALSE(SDL_GetWindowFlags(sdl_->window()) & SDL_WINDOW_FULLSCREEN);
}

} // namespace

namespace {

// Text on the clipboard goes both ways, as UTF-8 on the desktop and
// Windows-1252 in the program.
TEST_F(SdlWindow, ClipboardTextIsTheDesktops) {
    SdlBackend* b = start(SdlOptions{false, 200, 150, 32});
    ASSERT_TRUE(b);
    Scene scene;
    scene.create(0, 0, 100, 100);
    platform::win::resetClipboard();

    const char ours[] = "Le\xE3o";
    // The size of the array counts the closing zero, 5 bytes here, and CF_TEXT needs that zero to
    // mark the end.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof ours);
    std::memcpy(GlobalLock(block), ours, sizeof ours);
    GlobalUnlock(block);
    ASSERT_TRUE(OpenClipboard(scene.hwnd));
    EmptyClipboard();
    // From here on the clipboard owns the block, so it is not freed by the test.
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
    char* desktop = SDL_GetClipboardText();
    ASSERT_TRUE(desktop);
    EXPECT_STREQ(desktop, "Le\xC3\xA3o");
    // SDL allocated this copy, so it goes back through SDL's own free.
    SDL_free(desktop);

    ASSERT_EQ(SDL_SetClipboardText("Cora\xC3\xA7\xC3\xA3o"), 0);
    ASSERT_TRUE(OpenClipboard(scene.hwnd));
    // The handle stays the clipboard's property: it is locked for reading and unlocked, not freed,
    // and used before CloseClipboard.
    HANDLE h = GetClipboardData(CF_TEXT);
    ASSERT_TRUE(h);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(static_cast<HGLOBAL>(h))), "Cora\xE7\xE3o");
    GlobalUnlock(static_cast<HGLOBAL>(h));
    CloseClipboard();
    platform::win::resetClipboard();
}

} // namespace

namespace {

// On an 8-bit screen a changed system palette recolours what is shown
// without anything being drawn again.
TEST_F(SdlWindow, PaletteChangeAloneRecoloursTheWindow) {
    SdlBackend* b = start(SdlOptions{false, 64, 48, 8});
    ASSERT_TRUE(b);
    platform::gdi::SystemPalette* sys = b->screen().systemPalette();
    ASSERT_TRUE(sys);
    // Pixels on this screen are palette indices. The whole screen is filled with index 100, so its
    // colour hangs on this one entry.
    sys->setEntry(100, platform::gdi::Rgb{250, 130, 20});
    b->screen().fill(100);
    b->present();
    sys->setEntry(100, platform::gdi::Rgb{10, 200, 90});
    // No pixel has changed since the last present, so the new colour can reach the window just if
    // the palette change itself is noticed.
    b->present();
    int w = 0, h = 0;
    std::vector<std::uint32_t> got;
    for (int i = 0; i < 100; ++i) {
        got = sdl_test::windowPixels(b->window(), &w, &h);
        // The colour 10, 200, 90 reads as 0x0AC85A, red in the highest byte. The emptiness check
        // must come first, as a failed read has no element 0.
        if (!got.empty() && got[0] == 0x0AC85Au)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Guards the accesses to the first and last pixel, which stand for the two opposite corners of
    // the window.
    ASSERT_EQ(got.size(), 64u * 48u);
    EXPECT_EQ(got[0], 0x0AC85Au);
    EXPECT_EQ(got.back(), 0x0AC85Au);
}

} // namespace
