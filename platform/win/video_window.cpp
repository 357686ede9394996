// Video display windows. Frames arrive on the decoding thread: they are
// copied under a lock and a repaint is posted, so that only the program's
// thread touches windows and draws.

#include "platform/win/video_window.h"

#include "platform/gdi/wingdi.h"
#include "platform/media/display.h"
#include "platform/message.h"
#include "platform/win/paint.h"
#include "platform/win/queue.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::win {

namespace {

using platform::media::DisplayRequest;
using platform::media::VideoDisplay;
using platform::media::VideoFrame;

// Private to the display windows; its parameters are always 0.
constexpr UINT kFrameReady = WM_USER + 0x7C0;

// The latest frame, shared by the decoding thread and the window.
struct FrameStore {
    std::mutex m;
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    std::atomic<bool> repaintPosted{false};
};

class VideoWindow : public WindowHandler, public std::enable_shared_from_this<VideoWindow> {
public:
    VideoWindow(std::shared_ptr<FrameStore> store, bool fullScreen, UINT deviceId)
        : store_(std::move(store)), fullScreen_(fullScreen), deviceId_(deviceId) {}

    HWND hwnd = nullptr;
    RECT dest{}; // client coordinates; empty: the whole client area

    LRESULT HandleMessage(HWND h, UINT msg, WPARAM wp, LPARAM lp) override {
        switch (msg) {
        case kFrameReady:
            store_->repaintPosted.store(false);
            InvalidateRect(h, nullptr, FALSE);
            return 0;
        case WM_PAINT:
            paint(h);
            return 0;
        case WM_KEYDOWN:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
            if (fullScreen_ && deviceId_) {
                // Ending the play destroys this window's display: stay alive
                // until the handler returns.
                auto keep = shared_from_this();
                platform::media::endPlayByUser(deviceId_);
                return 0;
            }
            break;
        default:
            break;
        }
        return DefWindowProc(h, msg, wp, lp);
    }
    bool PreProcessQueued(MSG&) override { return false; }
    void ScreenWindowDestroyed(HWND) override { hwnd = nullptr; }

private:
    // Where a frame of w x h goes in a client area of cw x ch.
    RECT target(int cw, int ch, int w, int h) const {
        if (!fullScreen_)
            return dest.right > dest.left && dest.bottom > dest.top ? dest : RECT{0, 0, cw, ch};
        // Full screen: the largest whole multiple that fits (pixels stay
        // square and sharp), else shrunk to fit; centred on black.
        int tw = w, th = h;
        if (const int k = std::min(cw / w, ch / h); k >= 1) {
            tw = w * k;
            th = h * k;
        } else if (static_cast<long long>(cw) * h < static_cast<long long>(ch) * w) {
            tw = cw;
            th = std::max(1, static_cast<int>(static_cast<long long>(h) * cw / w));
        } else {
            th = ch;
            tw = std::max(1, static_cast<int>(static_cast<long long>(w) * ch / h));
        }
        const int x = (cw - tw) / 2, y = (ch - th) / 2;
        return RECT{x, y, x + tw, y + th};
    }

    void paint(HWND h) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        RECT client;
        GetClientRect(h, &client);
        std::vector<BYTE> bits;
        int w = 0, ht = 0;
        {
            std::lock_guard lock(store_->m);
            w = store_->width;
            ht = store_->height;
            // A bottom-up DIB of 24 bits, rows padded to 4 bytes.
            const size_t stride = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
            bits.assign(stride * static_cast<size_t>(ht), 0);
            for (int y = 0; y < ht; ++y) {
                BYTE* row = bits.data() + stride * static_cast<size_t>(ht - 1 - y);
                const std::uint32_t* src = store_->pixels.data() + static_cast<size_t>(y) * w;
                for (int x = 0; x < w; ++x) {
                    row[x * 3] = static_cast<BYTE>(src[x]);
                    row[x * 3 + 1] = static_cast<BYTE>(src[x] >> 8);
                    row[x * 3 + 2] = static_cast<BYTE>(src[x] >> 16);
                }
            }
        }
        HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
        if (w > 0 && ht > 0) {
            const RECT t = target(client.right, client.bottom, w, ht);
            // What the frame leaves uncovered is black.
            const RECT around[] = {{0, 0, client.right, t.top},
                                   {0, t.bottom, client.right, client.bottom},
                                   {0, t.top, t.left, t.bottom},
                                   {t.right, t.top, client.right, t.bottom}};
            for (const RECT& r : around)
                if (r.right > r.left && r.bottom > r.top)
                    FillRect(dc, &r, black);
            BITMAPINFO info{};
            info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
            info.bmiHeader.biWidth = w;
            info.bmiHeader.biHeight = ht;
            info.bmiHeader.biPlanes = 1;
            info.bmiHeader.biBitCount = 24;
            info.bmiHeader.biCompression = BI_RGB;
            SetStretchBltMode(dc, COLORONCOLOR);
            StretchDIBits(dc, t.left, t.top, t.right - t.left, t.bottom - t.top, 0, 0, w, ht, bits.data(),
                          &info, DIB_RGB_COLORS, SRCCOPY);
        } else {
            FillRect(dc, &client, black);
        }
        DeleteObject(black);
        EndPaint(h, &ps);
    }

    std::shared_ptr<FrameStore> store_;
    bool fullScreen_;
    UINT deviceId_;
};

class WindowDisplay : public VideoDisplay {
public:
    explicit WindowDisplay(const DisplayRequest& req) : store_(std::make_shared<FrameStore>()) {
        handler_ = std::make_shared<VideoWindow>(store_, req.fullScreen, req.deviceId);
        CreateParams p;
        p.className = "AVIWnd";
        p.handler = handler_.get();
        if (req.fullScreen) {
            p.style = WS_POPUP | WS_VISIBLE;
            p.exStyle = WS_EX_TOPMOST;
            p.w = GetSystemMetrics(SM_CXSCREEN);
            p.h = GetSystemMetrics(SM_CYSCREEN);
        } else {
            const bool parented = IsWindow(req.parent);
            // A child of the window given; without one, a pop-up of its own.
            p.style = (parented ? WS_CHILD : WS_POPUP) | (req.style & WS_VISIBLE);
            p.parent = parented ? req.parent : nullptr;
            p.w = req.width;
            p.h = req.height;
            if (req.useGivenWindow && parented) {
                p.style |= WS_VISIBLE;
                given_ = req.parent;
            }
        }
        previousFocus_ = GetFocus();
        hwnd_ = CreateScreenWindow(p);
        handler_->hwnd = hwnd_;
        if (!hwnd_)
            return;
        SetWindowBackground(hwnd_, kBkgndNone);
        if (req.fullScreen) {
            SetFocus(hwnd_);
            full_ = true;
        }
    }

    ~WindowDisplay() override {
        if (hwnd_ && IsWindow(hwnd_) && GetWindowHandler(hwnd_) == handler_.get())
            DestroyWindow(hwnd_);
        if (full_ && previousFocus_ && IsWindow(previousFocus_))
            SetFocus(previousFocus_);
    }

    bool made() const { return hwnd_ != nullptr; }
    HWND window() const override { return full_ ? nullptr : given_ ? given_ : hwnd_; }

    void show(int nCmdShow) override {
        if (hwnd_ && !given_)
            ShowWindow(hwnd_, nCmdShow);
    }

    void present(const VideoFrame& f) override {
        if (!hwnd_ || f.width <= 0 || f.height <= 0 || !f.pixels)
            return;
        {
            std::lock_guard lock(store_->m);
            const size_t n = static_cast<size_t>(f.width) * static_cast<size_t>(f.height);
            store_->pixels.assign(f.pixels, f.pixels + n);
            store_->width = f.width;
            store_->height = f.height;
        }
        // One repaint waiting is enough: it shows the latest frame.
        if (!store_->repaintPosted.exchange(true) && !PostMessage(hwnd_, kFrameReady, 0, 0))
            store_->repaintPosted.store(false);
    }

    void place(const RECT& d) override {
        if (!hwnd_ || full_ || d.right <= d.left || d.bottom <= d.top)
            return;
        handler_->dest = d;
        // The window holds the destination, from its parent's corner.
        MoveWindow(hwnd_, 0, 0, d.right, d.bottom, TRUE);
        InvalidateRect(hwnd_, nullptr, FALSE);
    }

private:
    std::shared_ptr<FrameStore> store_;
    std::shared_ptr<VideoWindow> handler_;
    HWND hwnd_ = nullptr;
    HWND given_ = nullptr;
    HWND previousFocus_ = nullptr;
    bool full_ = false;
};

// The layer shows video in windows from the start.
[[maybe_unused]] const bool registered = [] {
    useVideoWindows();
    return true;
}();

} // namespace

void useVideoWindows() {
    platform::media::setDisplayFactory([](const DisplayRequest& req) -> std::unique_ptr<VideoDisplay> {
        auto d = std::make_unique<WindowDisplay>(req);
        if (!d->made())
            return nullptr;
        return d;
    });
}

} // namespace platform::win
