// A page in a real window (SDL backend) on a private Xvfb: an object base
// built at test time holds a page with a text pane and a video window; the
// pane shows a topic of a few lines and the clip (made by ffmpeg) plays on
// the real clock. The window's pixels, read back from the X server, must
// show text in the pane and two different frames in the clip's rectangle;
// both screenshots are saved in the build folder (shots/).

#include "platform/backend/sdl/sdl_backend.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/png.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/cp1252.h"
#include "platform/rtl/drive.h"
#include "platform/settings.h"
#include "platform/win/input.h"
#include "platform/win/queue.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "screenlib/base/base.h"
#include "screenlib/register.h"
#include "screenlib/screens/mainapp.h"
#include "screenlib/screens/myaviwindow.h"
#include "screenlib/screens/myscreen.h"
#include "screenlib/screens/textwindow.h"
#include "tests/platform/backend_sdl/xshot.h"
#include "tests/platform/backend_sdl/xvfb.h"
#include "tools/korvbase/builder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

// The session bus library keeps a block for the process that SDL cannot free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

namespace {

using platform::backend::SdlBackend;
using platform::backend::SdlOptions;

constexpr int kScreenW = 480, kScreenH = 240;
constexpr std::uint32_t kPage = 0x000050; // the page's dark blue
// The pane and the clip on the page (screen coordinates: the page is at 0, 0).
constexpr int kPaneX = 10, kPaneY = 10, kPaneW = 270, kPaneH = 220;
constexpr int kClipX = 300, kClipY = 60, kClipW = 160, kClipH = 120;

std::string description() {
    const std::string pane = std::to_string(kPaneX) + ", " + std::to_string(kPaneY) + ", " +
                             std::to_string(kPaneW) + ", " + std::to_string(kPaneH);
    const std::string clip = std::to_string(kClipX) + ", " + std::to_string(kClipY) + ", " +
                             std::to_string(kClipW) + ", " + std::to_string(kClipH);
    return "HelpTopic AAAAAA = FONT { 0, \"Arial\", 32, 0, 2 }, COLOR { 255, 255, 255 }, "
           "COLOR { 255, 220, 0 };\n"
           "HelpTopic SOL = PAR { \"O {color 1}Sol{color 0} na quinta casa fala de cria\xC3\xA7\xC3\xA3o.\" "
           "},\n"
           "  PAR { \"Prazer, jogo e filhos.\" },\n"
           "  PAR { \"Veja tamb\xC3\xA9m a casa 6.\" };\n"
           "TMyTextWindow TEXT = " +
           pane + ", 1, 0, 0, 0, 0x23, 0, 0, 0, 0, 0, 0, 8, 8, " + std::to_string(kPaneW - 16) + ", " +
           std::to_string(kPaneH - 16) +
           ";\n"
           "TMyAviWindow CLIP = " +
           clip +
           ", 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, \"clip.avi\", 0, 0;\n"
           "TMyScreen PAGE = 0, 0, " +
           std::to_string(kScreenW) + ", " + std::to_string(kScreenH) +
           ", 1, 0, 0, 0, 1, 0, 0, \"page.bmp\", 0, 0, CH { \"TEXT\", \"CLIP\" }, 0, 0;\n";
}

void writePageBmp(const std::string& path) {
    platform::gdi::DibPixels px;
    px.width = kScreenW;
    px.height = kScreenH;
    px.bpp = 24;
    px.rgb.assign(static_cast<size_t>(kScreenW) * kScreenH, kPage);
    const auto bytes = platform::gdi::bmpFileFromPacked(*platform::gdi::encodeDib(px));
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

struct Shot {
    int w = 0, h = 0;
    std::vector<std::uint32_t> px; // 0x00RRGGBB
    std::uint32_t at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
    // Pixels in the rectangle that are clearly brighter than the page.
    int inkIn(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::uint32_t c = at(x, y);
                n += ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) > 200;
            }
        return n;
    }
    // Pixels in the rectangle where a channel differs by more than `tol`
    // between the two shots.
    int changedIn(const Shot& o, int x0, int y0, int x1, int y1, int tol = 0) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::uint32_t a = at(x, y), b = o.at(x, y);
                bool differs = false;
                for (int shift : {0, 8, 16})
                    differs |= std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                        static_cast<int>((b >> shift) & 0xFF)) > tol;
                n += differs;
            }
        return n;
    }
};

class PageOnX : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("ffmpeg -version >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "ffmpeg is missing";
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        xvfb_ = std::make_unique<sdl_test::Xvfb>(kScreenW, kScreenH);
        if (!xvfb_->running())
            GTEST_SKIP() << "no X server: Xvfb could not be started";
        char tmpl[] = "/tmp/korv-page-xvfb-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root_ = tmpl;
        platform::DriveMap map;
        map['K'] = root_;
        platform::rtl::setDriveMap(map);
        platform::rtl::useRealClock();
        registerScreenLibClasses();
        programState().reset();
        programState().folders.cdDir = programState().folders.prgDir = "K:\\";

        // A test picture whose colours turn round once in 2 s, 15 frames a
        // second for 20 s, in Video 1.
        const std::string make =
            "ffmpeg -y -loglevel error -f lavfi -i testsrc=size=" + std::to_string(kClipW) + "x" +
            std::to_string(kClipH) + ":rate=15:duration=20,hue=H=PI*t -c:v msvideo1 '" + root_ +
            "/clip.avi' >/dev/null 2>&1";
        ASSERT_EQ(std::system(make.c_str()), 0) << make;
        writePageBmp(root_ + "/page.bmp");
        auto bytes = platform::rtl::utf8ToCp1252(description());
        ASSERT_TRUE(bytes);
        auto built = korvbase::buildBase({{"page.kd", root_, *bytes}}, {"K:\\", "korv.db"});
        ASSERT_TRUE(built) << built.error();
        programState().BASE = TBase::readBase("K:\\korv.db", "K:\\");
        ASSERT_TRUE(programState().BASE);

        auto started = SdlBackend::start(SdlOptions{false, kScreenW, kScreenH, 32});
        ASSERT_TRUE(started) << started.error();
        sdl_ = started->get();
        platform::backend::install(std::move(started).value());
        platform::win::resetInput();
    }
    void TearDown() override {
        page_ = nullptr;
        host_.reset();
        programState().reset();
        if (sdl_) {
            platform::win::clearQueue();
            platform::win::resetInput();
            platform::backend::shutdown();
            SDL_Quit();
        }
        xvfb_.reset();
        if (!root_.empty())
            std::filesystem::remove_all(root_);
        platform::rtl::resetDrives();
    }

    // Runs the program's messages on the real clock until done() holds or
    // the guard of `seconds` runs out; false then.
    bool runUntil(const std::function<bool()>& done, int seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            platform::win::pumpPending();
            sdl_->present();
            sdl_->waitForEvents(20);
        }
        return true;
    }
    Shot shot() {
        platform::win::pumpPending();
        sdl_->present();
        Shot s;
        s.px = sdl_test::windowPixels(sdl_->window(), &s.w, &s.h);
        return s;
    }
    static void save(const Shot& s, const std::string& name) {
        const std::string dir = "shots";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(platform::gdi::writePngRgb32(s.w, s.h, s.px.data(), dir + "/" + name).ok()) << name;
    }

    std::unique_ptr<sdl_test::Xvfb> xvfb_;
    std::string root_;
    SdlBackend* sdl_ = nullptr;
    std::unique_ptr<TWindow> host_;
    TMyScreen* page_ = nullptr; // a child of host_
};

TEST_F(PageOnX, ShowsTheTopicInItsPaneAndTheClipPlayingInItsWindow) {
    host_ = std::make_unique<TWindow>(nullptr, "host");
    host_->Attr.Style = WS_POPUP | WS_VISIBLE;
    host_->Attr.W = kScreenW;
    host_->Attr.H = kScreenH;
    host_->SetBkgndColor(RGB(0, 0, 0));
    ASSERT_TRUE(host_->Create());
    std::unique_ptr<TWindow> w(programState().BASE->getObject("PAGE"));
    page_ = dynamic_cast<TMyScreen*>(w.get());
    ASSERT_TRUE(page_);
    w.release();
    page_->SetParent(host_.get());
    ASSERT_TRUE(page_->Create());

    // The page loads its children from the base once it is up.
    TMyTextWindow* pane = nullptr;
    TMyAviWindow* clip = nullptr;
    ASSERT_TRUE(runUntil(
        [&] {
            pane = dynamic_cast<TMyTextWindow*>(TMyWindow::firstName(page_, "TEXT"));
            clip = dynamic_cast<TMyAviWindow*>(TMyWindow::firstName(page_, "CLIP"));
            return pane && clip && pane->HWindow && clip->HWindow;
        },
        30));
    ASSERT_NE(clip->deviceId, 0u) << "the clip did not open";
    pane->getNewTopic("SOL", 0);
    pane->setButton();
    ASSERT_TRUE(pane->lines);
    ASSERT_GE(pane->lines->count(), 3);
    clip->PostMessage(WM_COMMAND, CM_VIDEO_PLAY, 0);

    // The first screenshot once the text and a frame are on the screen.
    Shot first;
    ASSERT_TRUE(runUntil(
        [&] {
            first = shot();
            return first.w == kScreenW && first.h == kScreenH &&
                   first.inkIn(kPaneX, kPaneY, kPaneX + kPaneW, kPaneY + kPaneH) > 200 &&
                   first.inkIn(kClipX, kClipY, kClipX + kClipW, kClipY + kClipH) > 1000;
        },
        60))
        << "the window never showed the text and a frame";
    save(first, "page_first.png");
    // Every line of the topic has ink in its band of the text area, and
    // nothing is drawn between the pane and the clip.
    int top = kPaneY + pane->textRect.top;
    for (int i = 0; i < pane->lines->count(); ++i) {
        const int h = pane->lines->getString(i)->height;
        EXPECT_GT(first.inkIn(kPaneX + pane->textRect.left, top, kPaneX + pane->textRect.right, top + h), 20)
            << "line " << i;
        top += h;
    }
    EXPECT_EQ(first.inkIn(kPaneX + kPaneW, 0, kClipX, kScreenH), 0);
    EXPECT_EQ(clip->flagPlay, 1);

    // A clearly later frame (a quarter of the rectangle changed well beyond
    // the codec's noise); a play that ended meanwhile (a slow machine) is
    // started again.
    Shot second;
    const bool changed = runUntil(
        [&] {
            if (!clip->flagPlay)
                clip->PostMessage(WM_COMMAND, CM_VIDEO_PLAY, 0);
            second = shot();
            return second.w == kScreenW && second.changedIn(first, kClipX, kClipY, kClipX + kClipW,
                                                            kClipY + kClipH, 64) > kClipW * kClipH / 4;
        },
        60);
    save(second, "page_second.png");
    ASSERT_TRUE(changed) << "the clip's rectangle never changed";

    // The text stays, the page around the two windows stays its blue, and
    // nothing of the clip leaks outside its rectangle.
    EXPECT_GT(second.inkIn(kPaneX, kPaneY, kPaneX + kPaneW, kPaneY + kPaneH), 200);
    EXPECT_EQ(second.changedIn(first, kPaneX, kPaneY, kPaneX + kPaneW, kPaneY + kPaneH), 0);
    EXPECT_EQ(second.at(kScreenW - 3, 3), kPage);
    EXPECT_EQ(second.at(kClipX - 3, kClipY + kClipH / 2), kPage);
    EXPECT_EQ(second.at(kClipX + kClipW / 2, kClipY + kClipH + 3), kPage);
    EXPECT_EQ(second.changedIn(first, kClipX, kClipY + kClipH, kScreenW, kScreenH), 0);

    delete page_;
    page_ = nullptr;
    platform::win::pumpPending();
}

} // namespace
