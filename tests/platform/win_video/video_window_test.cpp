// Video played into the window layer on the headless screen: frames decoded
// on the media thread reach the display window's pixels, MCI_PUT resizes it,
// and a full-screen play covers the screen until a key or a click ends it.

#include "platform/backend/headless/driver.h"
#include "platform/media/mci.h"
#include "platform/rtl/clock.h"
#include "platform/settings.h"
#include "platform/win/queue.h"
#include "platform/win/video_window.h"
#include "platform/win/window.h"
#include "tests/platform/media/clip_maker.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

using platform::backend::headless::Driver;
using namespace media_test;

namespace {

// The parent of the display: records the notices and whatever else is posted to it.
class Host : public platform::win::WindowHandler {
public:
    HWND hwnd = nullptr;
    std::vector<MSG> got;
    LRESULT HandleMessage(HWND h, UINT msg, WPARAM wp, LPARAM lp) override {
        // Paint and erase messages are left out of the record, because the host's own repaints
        // would otherwise break the check that a play sends the host nothing but the notice.
        if (msg != WM_PAINT && msg != WM_ERASEBKGND) {
            MSG m;
            m.hwnd = h;
            m.message = msg;
            m.wParam = wp;
            m.lParam = lp;
            got.push_back(m);
        }
        return DefWindowProc(h, msg, wp, lp);
    }
    bool PreProcessQueued(MSG&) override { return false; }
    // Drops the handle once the window is gone, so the host does not hold on to a dead one.
    void ScreenWindowDestroyed(HWND) override { hwnd = nullptr; }
    // Counts the recorded MM_MCINOTIFY messages whose wParam is the given code. The record only
    // grows, so the count runs from the last got.clear().
    int notices(WPARAM code) const {
        int n = 0;
        for (const MSG& m : got)
            n += m.message == MM_MCINOTIFY && m.wParam == code;
        return n;
    }
};

class VideoWindows : public ::testing::Test {
protected:
    // A skip returns from here before dir_ and driver_ are set, yet googletest still calls
    // TearDown, which therefore has to cope with an empty path, a null driver and no device.
    void SetUp() override {
        if (!haveFfmpeg())
            GTEST_SKIP() << "ffmpeg is missing: video window tests skipped";
        // The process id keeps test programs that run at the same time out of each other's
        // folders.
        dir_ = std::filesystem::temp_directory_path() / ("korv-video-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        ASSERT_TRUE(makeClip(dir_.string(), "clip.avi", "-c:v rawvideo -pix_fmt bgr24", false));
        ::setenv("KORV_DRIVES", "C=/", 1);
        // The drive variable was set just above, so the settings are read again to make C: stand
        // for the Linux root.
        platform::reloadSettings();
        platform::win::useVideoWindows();
        driver_ = std::make_unique<Driver>(320, 240, 32);
        platform::win::CreateParams p;
        p.className = "Host";
        p.style = WS_POPUP | WS_VISIBLE;
        // The host's corner at (40, 30) is the offset in the screen checks below: a point (x, y)
        // of the host is the screen pixel (40 + x, 30 + y).
        p.x = 40;
        p.y = 30;
        p.w = 200;
        p.h = 150;
        p.handler = &host_;
        host_.hwnd = CreateScreenWindow(p);
        SetWindowBackground(host_.hwnd, RGB(255, 255, 255));
        // Lets the white host get painted before a test looks at pixels.
        driver_->pumpUntilIdle();
    }
    void TearDown() override {
        // The device goes first, while the driver and the host window it plays into still exist. A
        // zero id means nothing is open.
        if (device_)
            mciSendCommand(device_, MCI_CLOSE, 0, 0);
        // The window holds a pointer to host_, and host_ is declared after driver_, so leaving
        // this to the destructors would destroy the handler before the driver.
        driver_.reset();
        platform::rtl::useRealClock();
        ::unsetenv("KORV_DRIVES");
        platform::reloadSettings();
        if (!dir_.empty())
            std::filesystem::remove_all(dir_);
    }

    // Opens the clip the way the program does: a child of the host.
    HWND open() {
        // With C: mapped to the root, a file /tmp/korv-video-77/clip.avi is named
        // C:\tmp\korv-video-77\clip.avi.
        std::string dos = "C:" + (dir_ / "clip.avi").string();
        for (char& c : dos)
            if (c == '/')
                c = '\\';
        MCI_DGV_OPEN_PARMS o;
        o.lpstrElementName = dos.c_str();
        o.dwStyle = WS_CHILD;
        o.hWndParent = host_.hwnd;
        EXPECT_EQ(mciSendCommand(0, MCI_OPEN,
                                 MCI_WAIT | MCI_OPEN_ELEMENT | MCI_DGV_OPEN_WS | MCI_DGV_OPEN_PARENT,
                                 reinterpret_cast<DWORD_PTR>(&o)),
                  0u);
        // Kept in the fixture so that TearDown can close the device even when a later check fails.
        device_ = o.wDeviceID;
        MCI_DGV_WINDOW_PARMS w;
        w.nCmdShow = SW_SHOW;
        EXPECT_EQ(mciSendCommand(device_, MCI_WINDOW, MCI_DGV_WINDOW_STATE, reinterpret_cast<DWORD_PTR>(&w)),
                  0u);
        // The display window is made by the device, so its handle has to be asked for.
        MCI_STATUS_PARMS s;
        s.dwItem = MCI_DGV_STATUS_HWND;
        EXPECT_EQ(mciSendCommand(device_, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&s)), 0u);
        return reinterpret_cast<HWND>(s.dwReturn);
    }

    // Plays from..to with a notice to the host and moves the clock on to the
    // play's end, which comes with its last frame (one frame each 1/15 s).
    void playAndWait(DWORD from, DWORD to, DWORD extra = 0) {
        MCI_PLAY_PARMS p;
        p.dwCallback = reinterpret_cast<DWORD_PTR>(host_.hwnd);
        p.dwFrom = from;
        p.dwTo = to;
        ASSERT_EQ(mciSendCommand(device_, MCI_PLAY, MCI_NOTIFY | MCI_FROM | MCI_TO | extra,
                                 reinterpret_cast<DWORD_PTR>(&p)),
                  0u);
        const std::uint64_t last = (to - from - 1) * 1000 / 15;
        driver_->advanceClock(last - 1);
        EXPECT_EQ(host_.notices(MCI_NOTIFY_SUCCESSFUL), 0) << "the last frame is not due yet";
        driver_->advanceClock(1);
        ASSERT_EQ(host_.notices(MCI_NOTIFY_SUCCESSFUL), 1);
    }

    // Takes screen coordinates, not those of the host or the display.
    bool shows(int x, int y, int frame) { return driver_->screen().pixel(x, y) == colourOf(frame); }

    std::filesystem::path dir_;
    std::unique_ptr<Driver> driver_;
    Host host_;
    // Zero when no device is open; a test that closes its device must set it back.
    MCIDEVICEID device_ = 0;
};

TEST_F(VideoWindows, FramesReachAChildWindowOfTheClipsSize) {
    HWND shown = open();
    ASSERT_TRUE(IsWindow(shown));
    EXPECT_EQ(GetParent(shown), host_.hwnd);
    RECT r;
    GetWindowRectInParent(shown, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, kClipW);
    EXPECT_EQ(r.bottom, kClipH);
    // The open shows the first frame.
    driver_->pumpUntilIdle();
    // The middle of the 32 x 24 clip, at screen pixel (56, 42).
    EXPECT_TRUE(shows(40 + 16, 30 + 12, 0));
    EXPECT_EQ(driver_->screen().pixel(40 + kClipW + 2, 30 + 2), 0xFFFFFFu) << "the host around it";

    // Forgets what the opening posted, so that the loop below judges the play alone.
    host_.got.clear();
    playAndWait(0, 12);
    // The end position is not shown: a play from 0 to 12 stops on frame 11.
    EXPECT_TRUE(shows(40, 30, 11)) << std::hex << driver_->screen().pixel(40, 30);
    EXPECT_TRUE(shows(40 + kClipW - 1, 30 + kClipH - 1, 11));
    // Only the notice reached the host: frame repaints stay with the display.
    for (const MSG& m : host_.got)
        EXPECT_EQ(m.message, static_cast<UINT>(MM_MCINOTIFY)) << std::hex << m.message;
    ASSERT_TRUE(driver_->savePng("video_window_play.png").ok());
}

TEST_F(VideoWindows, PutDestinationStretchesTheFramesIntoAResizedWindow) {
    HWND shown = open();
    ASSERT_TRUE(IsWindow(shown));
    MCI_DGV_RECT_PARMS put;
    // With a 32 x 24 clip this is {8, 4, 72, 52}, twice the clip's size and moved off the corner.
    put.rc = RECT{8, 4, 8 + 2 * kClipW, 4 + 2 * kClipH};
    ASSERT_EQ(mciSendCommand(device_, MCI_PUT, MCI_DGV_RECT | MCI_DGV_PUT_DESTINATION,
                             reinterpret_cast<DWORD_PTR>(&put)),
              0u);
    RECT r;
    GetWindowRectInParent(shown, &r);
    EXPECT_EQ(r.right, 8 + 2 * kClipW);
    EXPECT_EQ(r.bottom, 4 + 2 * kClipH);
    playAndWait(0, 5);
    // The two corners of the stretched picture, (48, 34) and (111, 81) on the screen, both show
    // frame 4, the last one before 5.
    EXPECT_TRUE(shows(40 + 8, 30 + 4, 4));
    EXPECT_TRUE(shows(40 + 8 + 2 * kClipW - 1, 30 + 4 + 2 * kClipH - 1, 4));
    // Screen pixel (43, 32) is inside the display window but left of and above the picture.
    EXPECT_EQ(driver_->screen().pixel(40 + 3, 30 + 2), 0u) << "black beside the destination";
}

TEST_F(VideoWindows, FullScreenPlayCoversTheScreenUntilAKeyOrAClick) {
    struct Case {
        const char* what;
        bool key;
    };
    for (const Case c : {Case{"key", true}, Case{"click", false}}) {
        SCOPED_TRACE(c.what);
        HWND shown = open();
        ASSERT_TRUE(IsWindow(shown));
        host_.got.clear();
        MCI_PLAY_PARMS p;
        p.dwCallback = reinterpret_cast<DWORD_PTR>(host_.hwnd);
        p.dwFrom = 3;
        ASSERT_EQ(mciSendCommand(device_, MCI_PLAY, MCI_NOTIFY | MCI_FROM | MCI_MCIAVI_PLAY_FULLSCREEN,
                                 reinterpret_cast<DWORD_PTR>(&p)),
                  0u);
        // 32 x 24 fits 10 times in 320 x 240: the whole screen.
        driver_->advanceClock(0);
        EXPECT_TRUE(shows(0, 0, 3) && shows(319, 239, 3));
        HWND full = WindowFromPoint(POINT{160, 120});
        ASSERT_TRUE(full);
        EXPECT_FALSE(GetParent(full));
        if (c.key)
            driver_->key(VK_ESCAPE);
        else
            driver_->click(100, 100);
        driver_->pumpUntilIdle();
        EXPECT_EQ(host_.notices(MCI_NOTIFY_ABORTED), 1);
        EXPECT_FALSE(IsWindow(full));
        EXPECT_EQ(WindowFromPoint(POINT{50, 40}), shown) << "the window play is back on top";
        mciSendCommand(device_, MCI_CLOSE, 0, 0);
        device_ = 0;
        EXPECT_FALSE(IsWindow(shown));
    }
}

} // namespace
