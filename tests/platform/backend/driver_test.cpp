// A small program on the layer, run on the headless backend: a frame with a
// stage, a page and buttons; commands posted to the buttons climb the chain
// in order; the screen is saved as PNG.

#include "platform/backend/headless/driver.h"
#include "platform/gdi/device.h"
#include "platform/owl/application.h"
#include "platform/owl/framewindow.h"
#include "platform/owl/windowdc.h"
#include "platform/rtl/clock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using platform::backend::headless::Driver;

namespace {

// Every window's PreProcessMsg appends here, so the entries show the order in which commands were
// seen. It outlives a test, so it has to be cleared before each part that compares it.
std::vector<std::string> trail;

class Box : public TWindow {
public:
    Box(TWindow* parent, const char* name, int x, int y, int w, int h, COLORREF color)
        : TWindow(parent, name) {
        Attr.X = x;
        Attr.Y = y;
        Attr.W = w;
        Attr.H = h;
        SetBkgndColor(color);
    }
    // Notes the command and returns false, which leaves it unhandled and lets it climb to the
    // parent.
    bool PreProcessMsg(MSG& msg) override {
        if (msg.message == WM_COMMAND)
            trail.push_back(std::string(Title) + " " + std::to_string(msg.wParam));
        return false;
    }
    // For the button, the parent's parent is the stage, so the page is passed over. The name is
    // static because only its address travels in the message, which is read after this function
    // has returned.
    void EvLButtonDown(uint, TPoint&) override {
        // A hot spot: the click posts a command with a name to the parent's parent.
        static const char name[] = "PAGE2";
        ::PostMessage(Parent->Parent->HWindow, WM_COMMAND, 24012, reinterpret_cast<LPARAM>(name));
    }
};

// A Box that also takes command 24012, reading lParam as the address of a C string. Whoever posts
// 24012 to a page must therefore pass a string that is still alive when the message is handled.
class Page : public Box {
public:
    using Box::Box;
    bool PreProcessMsg(MSG& msg) override {
        // Called for its trail entry; its result is always false and can be ignored.
        Box::PreProcessMsg(msg);
        if (msg.message == WM_COMMAND && msg.wParam == 24012) {
            trail.push_back(std::string("goto ") + reinterpret_cast<const char*>(msg.lParam));
            // Ends the climb, which is why no "frame 24012" appears in the trail.
            return true;
        }
        return false;
    }
};

class Frame : public TFrameWindow {
public:
    // Each window is the parent of the next: frame, stage, page, button. Positions are relative to
    // the parent, so the button's corner lies at 10 + 10 + 20 = 40 on the screen, both across and
    // down.
    Frame() : TFrameWindow(nullptr, "frame") {
        Attr.Style = WS_POPUP | WS_VISIBLE;
        Attr.X = Attr.Y = 0;
        Attr.W = 320;
        Attr.H = 240;
        SetBkgndColor(RGB(0, 0, 0));
        stage = new Page(this, "stage", 10, 10, 300, 220, RGB(0, 0, 128));
        page = new Page(stage, "page", 10, 10, 280, 200, RGB(200, 200, 0));
        button = new Box(page, "button", 20, 20, 40, 30, RGB(255, 0, 0));
    }
    void SetupWindow() override {
        TFrameWindow::SetupWindow();
        // Posted rather than handled at once, so the start-up command runs from the message loop
        // after set-up.
        PostMessage(WM_COMMAND, 24010);
    }
    bool PreProcessMsg(MSG& msg) override {
        if (TFrameWindow::PreProcessMsg(msg))
            return true;
        if (msg.message != WM_COMMAND)
            return false;
        trail.push_back("frame " + std::to_string(msg.wParam));
        if (msg.wParam == 24010) {
            // Start-up: two commands to the button, then the end.
            ::PostMessage(button->HWindow, WM_COMMAND, 24017, 0);
            ::PostMessage(button->HWindow, WM_COMMAND, 24018, 0);
            // Queued behind the two button commands, so both finish their climb before the closing
            // step begins.
            PostMessage(WM_COMMAND, 24011);
        } else if (msg.wParam == 24011) {
            ::PostMessage(stage->HWindow, WM_COMMAND, 24012, reinterpret_cast<LPARAM>("(none)"));
            // The 4 becomes the result of Run. The quit is posted after the stage's 24012, so that
            // command is still handled.
            PostMessage(WM_QUIT, 4);
        }
        return true;
    }
    Page* stage;
    Page* page;
    Box* button;
};

class App : public TApplication {
public:
    App() : TApplication("") {}
    void InitMainWindow() override { SetMainWindow(new Frame); }
};

TEST(HeadlessProgram, CommandsClimbTheChainInOrderAndTheScreenIsSaved) {
    // Declared before the application so that it outlives it; the window list is checked after the
    // application has gone.
    Driver driver(320, 240);
    trail.clear();
    int code;
    {
        App app;
        code = app.Run();
        // Each command finishes its whole climb through four windows before the next one starts:
        // 24017 reaches the frame before the button sees 24018.
        EXPECT_EQ(trail,
                  (std::vector<std::string>{"frame 24010", "button 24017", "page 24017", "stage 24017",
                                            "frame 24017", "button 24018", "page 24018", "stage 24018",
                                            "frame 24018", "frame 24011", "stage 24012", "goto (none)"}));
        // Nothing was painted yet: the quit came first. Paint now.
        EXPECT_EQ(driver.screen().colorRefAt(45, 45), RGB(0, 0, 0));
        driver.pumpUntilIdle();
        // The four points go one window deeper each time: the stage starts at 10, the page at 20
        // and the button at 40, so 5, 15, 25 and 45 hit frame, stage, page and button.
        EXPECT_EQ(driver.screen().colorRefAt(5, 5), RGB(0, 0, 0));
        EXPECT_EQ(driver.screen().colorRefAt(15, 15), RGB(0, 0, 128));
        EXPECT_EQ(driver.screen().colorRefAt(25, 25), RGB(200, 200, 0));
        EXPECT_EQ(driver.screen().colorRefAt(45, 45), RGB(255, 0, 0));
        HWND b = driver.find("OWLWindow", "button");
        ASSERT_NE(b, nullptr);
        auto list = driver.windows();
        // Stops the test on a wrong count, as list[3] is read below. The frame comes first and the
        // button, the deepest, last.
        ASSERT_EQ(list.size(), 4u);
        EXPECT_EQ(list[0].className, "OWLFrame");
        EXPECT_EQ(list[0].typeName, "(anonymous namespace)::Frame");
        EXPECT_EQ(list[3].text, "button");
        EXPECT_EQ(list[3].depth, 3);
        // The rectangle is in screen coordinates: the corner at 40, 40 plus 40 by 30 gives 80, 70.
        EXPECT_EQ(TRect(list[3].rect), TRect(40, 40, 80, 70));
        EXPECT_TRUE(list[3].visible);
        // The button's depth of 3 shows as six spaces, two for each level.
        EXPECT_NE(driver.describe().find("      OWLWindow <(anonymous namespace)::Box> \"button\""),
                  std::string::npos);

        // A click on the button posts to its parent's parent, the stage, which takes it.
        trail.clear();
        driver.click(50, 50);
        driver.pumpUntilIdle();
        // Button and page leave no entry, because the click's command is posted straight to the
        // stage.
        EXPECT_EQ(trail, (std::vector<std::string>{"stage 24012", "goto PAGE2"}));

        const std::string png = ::testing::TempDir() + "headless_screen.png";
        ASSERT_TRUE(driver.savePng(png).ok());
        std::ifstream in(png, std::ios::binary);
        char sig[8] = {};
        in.read(sig, 8);
        // A PNG file starts with a byte that is not text, followed by the letters PNG, hence the
        // skip of one.
        EXPECT_EQ(std::string(sig + 1, 3), "PNG");
        EXPECT_GT(std::filesystem::file_size(png), 60u);
        std::remove(png.c_str());
    }
    EXPECT_EQ(code, 4);
    EXPECT_TRUE(driver.windows().empty()); // the application deleted its frame
}

TEST(HeadlessDriver, AdvancingTheClockFiresEachTickAtItsTime) {
    Driver driver;
    struct Ticker : TWindow {
        Ticker() : TWindow(nullptr, "t") { Attr.Style = WS_POPUP; }
        // Records the clock as each tick is handled, so ticks delivered together at the end of the
        // advance would show the wrong times.
        void EvTimer(uint) override { ticks.push_back(platform::rtl::tickMillis()); }
        std::vector<std::uint64_t> ticks;
    } t;
    ASSERT_TRUE(t.Create());
    const std::uint64_t start = platform::rtl::tickMillis();
    t.SetTimer(1, 100);
    // In 350 ms a 100 ms timer fires at 100, 200 and 300; the fourth tick would need 400.
    driver.advanceClock(350);
    ASSERT_EQ(t.ticks.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(t.ticks[i] - start, 100 * (i + 1));
}

TEST(HeadlessDriver, SavingToAnUnwritablePlaceFails) {
    Driver driver(16, 16);
    auto r = driver.savePng("/nonexistent-folder/x.png");
    EXPECT_FALSE(r.ok());
}

} // namespace

namespace {

TEST(HeadlessDriver, ANewBackendKeepsItsScreenWhenTheOldOneGoes) {
    auto first = std::make_unique<platform::backend::HeadlessBackend>(64, 48, 32);
    platform::backend::install(std::move(first));
    // Sizes and depth differ from the first backend's, so the checks below can tell which screen
    // is in use.
    Driver driver(32, 24, 8); // replaces the first backend
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 32);
    // Compares addresses, so it fails if the old backend's destruction clears or replaces the new
    // screen.
    EXPECT_EQ(&platform::gdi::screenSurface(), &driver.screen());
    EXPECT_EQ(driver.screen().depth(), 8);
}

} // namespace
