// The personal page's wheel, table and person panel of the sample data set,
// for 1 January 1970, 12:00 in Lisbon: the glyphs sit where the engine's
// chart puts them and show on the screen, the table's cells hold its signs,
// degrees, minutes and aspects, the panel the birth. Built twice: on the
// headless screen (screenshot in shots-headless/) and, with
// KORV_CHART_XVFB, in a real window (SDL backend) on a private Xvfb, its
// pixels read back from the X server (screenshot in shots/).

#include "demo_chart.h"

#include "platform/gdi/png.h"
#include "platform/rtl/drive.h"
#include "platform/win/queue.h"

#ifdef KORV_CHART_XVFB
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/win/input.h"
#include "tests/platform/backend_sdl/xshot.h"
#include "tests/platform/backend_sdl/xvfb.h"

#include <chrono>

// The session bus library keeps a block for the process that SDL cannot free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
#else
#include "platform/backend/headless/driver.h"
#endif

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace demo_chart;

class DemoChart : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::is_regular_file(KORV_DEMO_PROGRAM "/data/base/korvelan.db"))
            << "the sample data set is not built (target demo)";
        char tmpl[] = "/tmp/korv-demo-chart-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        home_ = tmpl;
        // The persons file is read from T:, a folder of the test's own.
        platform::rtl::setDriveMap({{'C', KORV_DEMO_PROGRAM}, {'D', KORV_DEMO_DISC}, {'T', home_}});
        registerScreenLibClasses();
        registerChartLibClasses();
        programState().reset();
        programState().folders.cdDir = "D:\\";
        programState().folders.prgDir = "T:\\";
#ifdef KORV_CHART_XVFB
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        xvfb_ = std::make_unique<sdl_test::Xvfb>(kPageW, kPageH);
        if (!xvfb_->running())
            GTEST_SKIP() << "no X server: Xvfb could not be started";
        auto started =
            platform::backend::SdlBackend::start(platform::backend::SdlOptions{false, kPageW, kPageH, 32});
        ASSERT_TRUE(started) << started.error();
        sdl_ = started->get();
        platform::backend::install(std::move(started).value());
        platform::win::resetInput();
#else
        driver_ = std::make_unique<platform::backend::headless::Driver>(kPageW, kPageH, 32);
#endif
        programState().BASE = TBase::readBase("C:\\data\\base\\korvelan.db", "C:\\");
        ASSERT_TRUE(programState().BASE);
        programState().BASE->loadCmt();
    }
    void TearDown() override {
        page_.reset();
        programState().reset();
#ifdef KORV_CHART_XVFB
        if (sdl_) {
            platform::win::clearQueue();
            platform::win::resetInput();
            platform::backend::shutdown();
            SDL_Quit();
        }
        xvfb_.reset();
#else
        driver_.reset();
#endif
        if (!home_.empty())
            std::filesystem::remove_all(home_);
        platform::rtl::resetDrives();
    }

    // Runs the messages until none is left (headless) or for a moment after
    // (a real window, whose server answers in its own time).
    void pump() {
#ifdef KORV_CHART_XVFB
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        while (std::chrono::steady_clock::now() < end) {
            platform::win::pumpPending();
            sdl_->present();
            sdl_->waitForEvents(20);
        }
#else
        driver_->pumpUntilIdle();
#endif
    }
    // The screen as 0x00RRGGBB pixels, and a copy saved as a PNG.
    void grab(const std::string& file) {
        pump();
#ifdef KORV_CHART_XVFB
        int w = 0, h = 0;
        px_ = sdl_test::windowPixels(sdl_->window(), &w, &h);
        ASSERT_EQ(w, kPageW);
        ASSERT_EQ(h, kPageH);
        const std::string dir = "shots";
#else
        px_.assign(static_cast<std::size_t>(kPageW) * kPageH, 0);
        for (int y = 0; y < kPageH; ++y)
            for (int x = 0; x < kPageW; ++x)
                px_[static_cast<std::size_t>(y) * kPageW + x] = driver_->screen().pixel(x, y) & 0xFFFFFF;
        const std::string dir = KORV_SHOTS_DIR;
#endif
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(platform::gdi::writePngRgb32(kPageW, kPageH, px_.data(), dir + "/" + file).ok()) << file;
    }
    Pixel screen() const {
        return [this](int x, int y) {
            return x < 0 || y < 0 || x >= kPageW || y >= kPageH
                       ? 0u
                       : px_[static_cast<std::size_t>(y) * kPageW + x];
        };
    }

    std::string home_;
    std::unique_ptr<Page> page_;
    std::vector<std::uint32_t> px_;
#ifdef KORV_CHART_XVFB
    std::unique_ptr<sdl_test::Xvfb> xvfb_;
    platform::backend::SdlBackend* sdl_ = nullptr;
#else
    std::unique_ptr<platform::backend::headless::Driver> driver_;
#endif
};

TEST_F(DemoChart, WheelTableAndPanelShowTheEnginesChartOfABirthInLisbon) {
    page_ = std::make_unique<Page>();
    page_->Attr.Style = WS_POPUP | WS_VISIBLE;
    ASSERT_TRUE(page_->Create());
    Windows w = open(page_.get(), [this] { pump(); });
    ASSERT_TRUE(w.wheel && w.table && w.panel);
    ASSERT_TRUE(w.wheel->menu) << "the wheel's glyph menu did not load";
    calculate(w);
    grab("chart_lisbon_1970.png");
    {
        SCOPED_TRACE("wheel");
        checkWheel(screen(), w);
    }
    {
        SCOPED_TRACE("table");
        checkTable(screen(), w);
    }
    {
        SCOPED_TRACE("panel");
        checkPanel(screen(), w);
    }
}

// A second chart on the same windows: where a glyph of the first stood and
// none of the second stands, the wheel's picture shows again.
TEST_F(DemoChart, ASecondChartLeavesNoGlyphOfTheFirst) {
    page_ = std::make_unique<Page>();
    page_->Attr.Style = WS_POPUP | WS_VISIBLE;
    ASSERT_TRUE(page_->Create());
    Windows w = open(page_.get(), [this] { pump(); });
    ASSERT_TRUE(w.wheel && w.wheel->menu);
    calculate(w);
    pump();
    std::vector<TWindowAttr> before;
    for (TMyButton* b = w.wheel->menu->firstButton; b; b = w.wheel->menu->NextButton(b))
        before.push_back(b->Attr);
    calculate(w, 1985, 7, 1);
    grab("chart_second.png");
    checkWheel(screen(), w);
    const platform::gdi::DibPixels wheel = picture("data\\img\\roda.bmp");
    ASSERT_EQ(wheel.width, w.wheel->Attr.W);
    auto overlaps = [](const TWindowAttr& a, const TWindowAttr& b) {
        return a.X < b.X + b.W && b.X < a.X + a.W && a.Y < b.Y + b.H && b.Y < a.Y + a.H;
    };
    int checked = 0;
    for (const TWindowAttr& old : before) {
        bool covered = false;
        for (TMyButton* b = w.wheel->menu->firstButton; b; b = w.wheel->menu->NextButton(b))
            covered |= overlaps(old, b->Attr);
        if (covered)
            continue;
        ++checked;
        int same = 0;
        for (int y = old.Y; y < old.Y + old.H; ++y)
            for (int x = old.X; x < old.X + old.W; ++x)
                same += near(screen()(kWheelX + x, kWheelY + y),
                             wheel.rgb[static_cast<std::size_t>(y) * wheel.width + x], 12);
        // Cusp and aspect lines may cross the place.
        EXPECT_GT(same, old.W * old.H * 7 / 10) << "at " << old.X << ", " << old.Y;
    }
    EXPECT_GT(checked, 3);
}

} // namespace
