// Stored windows and balloons: which balloon shows, when it is made and
// replaced, and the selected menu button while the mouse is over a balloon.
#include "mywindow_fixture.h"

#include "screenlib/screens/balloon.h"
#include "screenlib/screens/mybutton.h"

#include <cstring>
#include <string>

namespace {

// A menu that only counts its releases of the selected button.
class CountingMenu : public TMyButtonMenu {
public:
    explicit CountingMenu(TMyWindow* window) : window(window) {}
    TMyWindow* menuWindow() override { return window; }
    void testMouseDown(TPoint&, int) override {}
    void testMouseUp(TPoint&) override {}
    void testMouseMove(TPoint&) override {}
    void unselBut(int, TPoint&, int) override {
        ++releases;
        programState().hot.selButton = nullptr;
    }
    TMyWindow* window;
    int releases = 0;
};

} // namespace

class Balloons : public StoredWindows {
protected:
    void SetUp() override {
        StoredWindows::SetUp();
        buildBase("text 5 = \"Olá\";\ntext 6 = \"Até\";\n");
        base_->loadCmt();
        programState().hot.flagDelScreen = 0;
        page_ = std::make_unique<BalloonPage>(nullptr);
        page_->Attr.W = 200;
        page_->Attr.H = 150;
        show(*page_);
    }
    void TearDown() override {
        page_.reset();
        programState().hot.mBallon = nullptr;
        programState().hot.selButton = nullptr;
        StoredWindows::TearDown();
    }
    TMyWindow* child(int x, int y, std::uint16_t balloonId) {
        auto* w = new TMyWindow(page_.get());
        w->Attr.X = x;
        w->Attr.Y = y;
        w->Attr.W = 40;
        w->Attr.H = 40;
        w->balloonId = balloonId;
        w->balloonX = 50;
        w->balloonY = 60;
        EXPECT_TRUE(w->Create());
        return w;
    }
    void moveTo(int x, int y) {
        driver_->mouseMove(x, y);
        driver_->pumpUntilIdle();
    }
    // The balloons living on the page.
    int balloonsOnPage() {
        int n = 0;
        for (TWindow* c : page_->Children())
            n += dynamic_cast<TMyBallonWindow*>(c) != nullptr;
        return n;
    }
    std::unique_ptr<TMyWindow> page_;
};

TEST_F(Balloons, OneBalloonShowsAtATimeOnItsPage) {
    TMyWindow* a = child(0, 0, 5);
    TMyWindow* b = child(100, 0, 6);
    TMyWindow* none = child(0, 100, 0);
    moveTo(10, 10);
    ASSERT_TRUE(a->balloon);
    TMyBallonWindow* shown = a->balloon;
    EXPECT_TRUE(programState().hot.mBallon == shown);
    EXPECT_EQ(shown->text, "Ol\xE1");
    EXPECT_EQ(shown->host, page_.get()); // the nearest page
    EXPECT_EQ(shown->Parent, page_.get());
    EXPECT_EQ(shown->Attr.X, 50); // its numbers now count in the host
    moveTo(12, 12);
    EXPECT_EQ(a->balloon, shown);
    EXPECT_EQ(balloonsOnPage(), 1);

    moveTo(110, 10); // another window's balloon replaces it
    EXPECT_FALSE(a->balloon);
    ASSERT_TRUE(b->balloon);
    EXPECT_TRUE(programState().hot.mBallon == b->balloon);
    EXPECT_EQ(balloonsOnPage(), 1);
    EXPECT_EQ(b->balloon->text, "At\xE9");

    moveTo(10, 110); // a window without a balloon takes it down
    EXPECT_FALSE(b->balloon);
    EXPECT_FALSE(programState().hot.mBallon);
    EXPECT_EQ(balloonsOnPage(), 0);

    moveTo(10, 10);
    ASSERT_TRUE(a->balloon);
    delete a; // deleting the owner clears the shown balloon
    EXPECT_FALSE(programState().hot.mBallon);
    EXPECT_EQ(balloonsOnPage(), 0);

    programState().hot.flagDelScreen = 1; // a page is being replaced
    moveTo(110, 10);
    EXPECT_FALSE(b->balloon);
    (void)none;
}

TEST_F(Balloons, SelectedMenuButtonStaysWhileThePointIsOnItOverTheBalloon) {
    TMyWindow* a = child(0, 0, 5);
    moveTo(10, 10);
    ASSERT_TRUE(a->balloon);
    TMyBallonWindow* balloon = a->balloon; // at 50, 60
    ASSERT_GT(balloon->Attr.W, 25);
    ASSERT_GT(balloon->Attr.H, 5);
    CountingMenu menu(page_.get());
    auto* button = new TMyButton(page_.get()); // under the balloon
    button->Attr.X = 40;
    button->Attr.Y = 50;
    button->Attr.W = button->Attr.H = 40;
    button->menu = &menu;
    button->cursorId = 32515;
    button->contour = std::make_unique<TContArray>();
    for (TPoint p : {TPoint(0, 0), TPoint(20, 0), TPoint(20, 20), TPoint(0, 20)})
        button->contour->addPoint(p);
    button->contour->GetRect();
    ASSERT_TRUE(button->Create());
    balloon->BringWindowToTop();
    programState().hot.selButton = button;

    moveTo(55, 62); // in the balloon, on the button's shape (15, 12)
    EXPECT_EQ(menu.releases, 0);
    EXPECT_EQ(programState().hot.MousCursor, 32515);
    moveTo(75, 62); // in the balloon, off the button's shape (35, 12)
    EXPECT_EQ(menu.releases, 1);
    EXPECT_FALSE(programState().hot.selButton);

    // Over any other window a selected menu button is released.
    programState().hot.selButton = button;
    moveTo(10, 10);
    EXPECT_EQ(menu.releases, 2);
    // A button without a menu is not released.
    button->menu = nullptr;
    programState().hot.selButton = button;
    moveTo(12, 12);
    EXPECT_TRUE(programState().hot.selButton == button);
    programState().hot.selButton = nullptr;
}
