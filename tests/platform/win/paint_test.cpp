#include "platform/backend/headless/driver.h"
#include "platform/gdi/surface.h"
#include "platform/owl/windowdc.h"
#include "recorder.h"

#include <gtest/gtest.h>

using platform::backend::headless::Driver;

namespace {

struct PaintTest : ::testing::Test {
    Driver driver;
    Log log;
    // On the screen, left covers 10,10 to 110,110, inner 20,20 to 40,40 and right 200,10 to
    // 300,110. The pixel checks below rely on these numbers.
    RecWindow* top = new RecWindow(nullptr, "top", log, 0, 0, 400, 300);
    RecWindow* left = new RecWindow(top, "left", log, 10, 10, 100, 100);
    RecWindow* right = new RecWindow(top, "right", log, 200, 10, 100, 100);
    RecWindow* inner = new RecWindow(left, "inner", log, 10, 10, 20, 20);

    void SetUp() override {
        top->SetBkgndColor(RGB(0, 0, 255));
        left->SetBkgndColor(RGB(255, 0, 0));
        right->SetBkgndColor(kBkgndTransparent);
        inner->SetBkgndColor(kBkgndNone);
        ASSERT_TRUE(top->Create());
    }
    // The children go with top. A test may delete one earlier, since that unlinks it from its
    // parent.
    void TearDown() override { delete top; }
    COLORREF at(int x, int y) { return driver.screen().colorRefAt(x, y); }
};

TEST_F(PaintTest, FirstPaintComesFromTheQueueParentsFirst) {
    EXPECT_TRUE(log.lines.empty()); // nothing is painted during creation
    driver.pumpUntilIdle();
    // Erase rules: a colour is filled and counts as done, the transparent
    // value counts as done without painting, "none" leaves the erase pending.
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"paint top", "paint left", "paint inner erase", "paint right"}));
    EXPECT_EQ(at(5, 5), RGB(0, 0, 255));
    // Inside left but above and to the left of inner, so this is left's own fill.
    EXPECT_EQ(at(15, 15), RGB(255, 0, 0));
    EXPECT_EQ(at(250, 50), RGB(0, 0, 255)); // the transparent child shows its parent
}

TEST_F(PaintTest, InvalidatingAParentInvalidatesChildrenUnlessItClipsThem) {
    driver.pumpUntilIdle();
    log.clear();
    // Reaches into left and inner but stops well short of right, which therefore gets no paint.
    // The false below means no erase, so inner is logged without it.
    TRect overLeft(0, 0, 50, 50);
    top->InvalidateRect(overLeft, false);
    driver.pumpUntilIdle();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"paint top", "paint left", "paint inner"}));

    log.clear();
    top->SetStyle(top->GetStyle() | WS_CLIPCHILDREN);
    top->InvalidateRect(overLeft, false);
    driver.pumpUntilIdle();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"paint top"}));
}

TEST_F(PaintTest, APartOfAParentRepaintedOverABorderedChildDrawsTheBorderAgain) {
    RecWindow* framed = new RecWindow(top, "framed", log, 120, 150, 60, 40);
    framed->Attr.Style |= WS_BORDER;
    framed->SetBkgndColor(RGB(0, 255, 0));
    ASSERT_TRUE(framed->Create());
    driver.pumpUntilIdle();
    ASSERT_EQ(at(120, 150), RGB(0, 0, 0));
    // Over the border and the client area, and over the border alone.
    for (const TRect& area : {TRect(100, 140, 200, 200), TRect(110, 150, 121, 160)}) {
        top->InvalidateRect(area, true);
        driver.pumpUntilIdle();
        EXPECT_EQ(at(120, 150), RGB(0, 0, 0)) << area.left;
        EXPECT_EQ(at(140, 170), RGB(0, 255, 0)) << area.left;
    }
}

TEST_F(PaintTest, HidingOrDestroyingInvalidatesWhatWasCovered) {
    driver.pumpUntilIdle();
    struct Case {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> expected;
    };
    // The cases build on one another: the second shows what the first hid. Hiding inner repaints
    // only left, the window directly beneath it, while the area of right belongs to top.
    const std::vector<Case> cases = {
        {"hide inner", [&] { inner->ShowWindow(SW_HIDE); }, {"paint left"}},
        {"show inner", [&] { inner->ShowWindow(SW_SHOW); }, {"paint inner erase"}},
        {"destroy right", [&] { delete right; }, {"paint top"}},
    };
    for (const Case& c : cases) {
        log.clear();
        c.act();
        driver.pumpUntilIdle();
        EXPECT_EQ(log.lines, c.expected) << c.what;
    }
}

TEST_F(PaintTest, PaintDcIsClippedToTheUpdateRegion) {
    driver.pumpUntilIdle();
    top->SetStyle(top->GetStyle() | WS_CLIPCHILDREN);
    TRect got;
    // The update rectangle arrives in client coordinates, which equal screen coordinates here
    // because top sits at 0,0 without a frame.
    top->onPaint = [&](bool, const TRect& r) { got = r; };
    top->recordPaint = false;
    // Changing the colour does not repaint by itself: the pixel outside the update region keeps
    // the old blue.
    top->SetBkgndColor(RGB(0, 255, 0));
    top->InvalidateRect(TRect(300, 200, 320, 220), true);
    driver.pumpUntilIdle();
    EXPECT_EQ(got, TRect(300, 200, 320, 220));
    EXPECT_EQ(at(310, 210), RGB(0, 255, 0));
    EXPECT_EQ(at(330, 210), RGB(0, 0, 255)); // outside the update region: untouched
}

TEST_F(PaintTest, ClientDcOfAParentDrawsOverChildrenWithoutClipChildren) {
    driver.pumpUntilIdle();
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    RECT all{0, 0, 400, 300};
    {
        // The inner block releases the DC before the pixels are read and the brush is deleted.
        TClientDC dc(top->HWindow);
        FillRect(dc, &all, white);
    }
    EXPECT_EQ(at(15, 15), RGB(255, 255, 255));
    top->SetStyle(top->GetStyle() | WS_CLIPCHILDREN);
    left->SetBkgndColor(RGB(255, 0, 0));
    // The white fill went over left, so its red has to be painted back before the second half can
    // show that it survives.
    left->Invalidate(true);
    driver.pumpUntilIdle();
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    {
        TClientDC dc(top->HWindow);
        FillRect(dc, &all, black);
    }
    EXPECT_EQ(at(15, 15), RGB(255, 0, 0));
    EXPECT_EQ(at(5, 5), RGB(0, 0, 0));
    DeleteObject(white);
    DeleteObject(black);
}

TEST_F(PaintTest, APopupGoingAwayRepaintsTheWindowsUnderIt) {
    RecWindow* pop = new RecWindow(top, "pop", log, 50, 50, 100, 60);
    // Replaces the style before Create. As a pop-up its position is in screen coordinates, so it
    // covers 50,50 to 150,110.
    pop->Attr.Style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
    pop->SetBkgndColor(RGB(0, 255, 0));
    ASSERT_TRUE(pop->Create());
    driver.pumpUntilIdle();
    // Its frame: a border and a title bar above the client area.
    EXPECT_EQ(at(50, 50), RGB(0, 0, 0));
    EXPECT_EQ(at(100, 55), RGB(0, 0, 128));
    EXPECT_EQ(at(100, 50 + GetSystemMetrics(SM_CYCAPTION) + 5), RGB(0, 255, 0));
    log.clear();
    delete pop;
    driver.pumpUntilIdle();
    // The pop-up overlapped left from 50,50 to 110,110. It missed inner, which ends at 40,40, and
    // right, which starts at 200.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"paint top", "paint left"})); // inner lay outside
    EXPECT_EQ(at(100, 80), RGB(255, 0, 0)); // left shows again where the pop-up was
}

TEST_F(PaintTest, NoPaintWhileRedrawIsOff) {
    driver.pumpUntilIdle();
    log.clear();
    // A zero turns redraw off for top alone: its children still paint, and top's own paint arrives
    // once redraw is back on.
    top->SendMessage(WM_SETREDRAW, 0);
    top->Invalidate(false);
    driver.pumpUntilIdle();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"paint left", "paint inner", "paint right"}));
    log.clear();
    top->SendMessage(WM_SETREDRAW, 1);
    driver.pumpUntilIdle();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"paint top"}));
}

} // namespace
