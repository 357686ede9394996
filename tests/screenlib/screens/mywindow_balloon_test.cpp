// Stored windows and balloons: which balloon shows, when it is made and
// replaced, and the selected menu button while the mouse is over a balloon.
// Balloons and buttons are stand-in windows handed through the hooks.
#include "mywindow_fixture.h"

#include <cstring>
#include <string>

namespace {

// It derives from TMyWindow so that the hooks can hand it to code that expects a window. alive
// rises and falls with the objects, which shows whether a replaced balloon was really destroyed;
// made counts only calls of the makeBalloon hook.
class FakeBalloon : public TMyWindow {
public:
    FakeBalloon(TMyWindow* owner, const char* text) : TMyWindow(owner), owner(owner), text(text ? text : "") {
        flags = 0;
        Attr.X = owner->balloonX;
        Attr.Y = owner->balloonY;
        Attr.W = 30;
        Attr.H = 20;
        ++alive;
    }
    ~FakeBalloon() override { --alive; }
    TMyWindow* owner;
    std::string text;
    TWindow* host = nullptr;
    int downs = 0;
    static int alive;
    static int made;
};
int FakeBalloon::alive = 0;
int FakeBalloon::made = 0;

// fake must undo these two casts in exactly the reverse order, with TMyWindow in the middle on
// both sides; that keeps the address right even if the base part has an offset. The result is only
// a handle, and no TMyBallonWindow stands behind it.
TMyBallonWindow* token(FakeBalloon* b) {
    return reinterpret_cast<TMyBallonWindow*>(static_cast<TMyWindow*>(b));
}
FakeBalloon* fake(TMyBallonWindow* b) {
    return static_cast<FakeBalloon*>(reinterpret_cast<TMyWindow*>(b));
}

TWindow* screenPage = nullptr;
int unselects = 0;

} // namespace

class Balloons : public StoredWindows {
protected:
    void SetUp() override {
        StoredWindows::SetUp();
        FakeBalloon::alive = FakeBalloon::made = 0;
        unselects = 0;
        TMyWindowHooks& h = myWindowHooks();
        h.makeBalloon = [](TMyWindow* owner, const char* text) {
            auto* b = new FakeBalloon(owner, text);
            ++FakeBalloon::made;
            b->Create();
            return token(b);
        };
        h.balloonWindow = [](TMyBallonWindow* b) { return static_cast<TMyWindow*>(fake(b)); };
        h.balloonOwner = [](TMyBallonWindow* b) { return fake(b)->owner; };
        // Keeps the host for the tests and moves the balloon under it. Attr.X and Attr.Y stay as
        // they are, so the owner's 50, 60 is from then on counted from the host's corner.
        h.balloonUp = [](TMyBallonWindow* b, TWindow* host) {
            fake(b)->host = host;
            fake(b)->SetParent(host);
        };
        h.balloonDown = [](TMyBallonWindow* b) { ++fake(b)->downs; };
        h.isScreen = [](const TWindow* w) { return w == screenPage; };
        // A button handle is a plain TMyWindow under another type, which is why a test can cast a
        // child window to TMyButton and select it.
        h.buttonWindow = [](TMyButton* b) { return reinterpret_cast<TMyWindow*>(b); };
        h.buttonInMenu = [](TMyButton*) { return true; };
        // Clears the global as well as counting, so a test that wants a second release has to
        // select the button again.
        h.unselBut = [](TMyButton*) {
            ++unselects;
            TMainApplication::selButton = nullptr;
        };
        buildBase("text 5 = \"Olá\";\ntext 6 = \"Até\";\n");
        base_->loadCmt();
        // The base SetUp leaves this at 1, and with 1 no balloon is made, as the end of the first
        // test shows.
        TMainApplication::flagDelScreen = 0;
        page_ = std::make_unique<TMyWindow>(nullptr);
        page_->Attr.W = 200;
        page_->Attr.H = 150;
        screenPage = page_.get();
        show(*page_);
    }
    void TearDown() override {
        // The page goes while the hooks are still in place, and before the base TearDown takes
        // away the host window and the driver.
        page_.reset();
        screenPage = nullptr;
        TMainApplication::mBallon = nullptr;
        TMainApplication::selButton = nullptr;
        myWindowHooks() = TMyWindowHooks{};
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
    std::unique_ptr<TMyWindow> page_;
};

TEST_F(Balloons, OneBalloonShowsAtATimeOnItsPage) {
    TMyWindow* a = child(0, 0, 5);
    TMyWindow* b = child(100, 0, 6);
    TMyWindow* none = child(0, 100, 0);
    moveTo(10, 10);
    ASSERT_TRUE(a->balloon);
    FakeBalloon* shown = fake(a->balloon);
    EXPECT_TRUE(TMainApplication::mBallon == a->balloon);
    EXPECT_EQ(shown->text, "Ol\xE1");
    EXPECT_EQ(shown->host, page_.get()); // the nearest page
    EXPECT_EQ(shown->Attr.X, 50);        // its numbers now count in the host
    // Still inside a, so the balloon must be kept and not made anew.
    moveTo(12, 12);
    EXPECT_EQ(FakeBalloon::made, 1);

    moveTo(110, 10); // another window's balloon replaces it
    EXPECT_FALSE(a->balloon);
    ASSERT_TRUE(b->balloon);
    EXPECT_TRUE(TMainApplication::mBallon == b->balloon);
    EXPECT_EQ(FakeBalloon::alive, 1);
    EXPECT_EQ(fake(b->balloon)->text, "At\xE9");

    moveTo(10, 110); // a window without a balloon takes it down
    EXPECT_FALSE(b->balloon);
    EXPECT_FALSE(TMainApplication::mBallon);
    EXPECT_EQ(FakeBalloon::alive, 0);

    moveTo(10, 10);
    ASSERT_TRUE(a->balloon);
    delete a; // deleting the owner clears the shown balloon
    EXPECT_FALSE(TMainApplication::mBallon);
    EXPECT_EQ(FakeBalloon::alive, 0);

    TMainApplication::flagDelScreen = 1; // a page is being replaced
    moveTo(110, 10);
    EXPECT_FALSE(b->balloon);
    (void)none;
}

TEST_F(Balloons, SelectedMenuButtonStaysWhileThePointIsOnItOverTheBalloon) {
    TMyWindow* a = child(0, 0, 5);
    moveTo(10, 10);
    ASSERT_TRUE(a->balloon);
    TMyWindow* balloon = fake(a->balloon); // at 50, 60, 30 x 20
    // The button covers 40 to 80 by 50 to 90 and the balloon 50 to 80 by 60 to 80, so both mouse
    // points below lie in both windows and only the button's shape can tell them apart.
    TMyWindow* button = child(40, 50, 0);  // under the balloon
    button->cursorId = 32515;
    button->contour = std::make_unique<TContArray>();
    for (TPoint p : {TPoint(0, 0), TPoint(20, 0), TPoint(20, 20), TPoint(0, 20)})
        button->contour->addPoint(p);
    button->contour->GetRect();
    // The balloon must lie on top, or the mouse would reach the button directly and the balloon's
    // part would go untested.
    balloon->BringWindowToTop();
    TMainApplication::selButton = reinterpret_cast<TMyButton*>(button);

    moveTo(55, 65); // in the balloon, on the button's shape (15, 15)
    EXPECT_EQ(unselects, 0);
    EXPECT_EQ(TMainApplication::MousCursor, 32515);
    moveTo(75, 75); // in the balloon, off the button's shape (35, 25)
    EXPECT_EQ(unselects, 1);
    EXPECT_FALSE(TMainApplication::selButton);

    // Over any other window a selected menu button is released.
    TMainApplication::selButton = reinterpret_cast<TMyButton*>(button);
    moveTo(10, 10);
    EXPECT_EQ(unselects, 2);
}
