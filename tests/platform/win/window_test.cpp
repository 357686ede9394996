#include "platform/backend/headless/driver.h"
#include "platform/owl/framewindow.h"
#include "recorder.h"

#include <gtest/gtest.h>

#include <algorithm>

using platform::backend::headless::Driver;

namespace {

struct WindowTest : ::testing::Test {
    Driver driver;
    Log log;
};

// Records its own destruction, and may delete a sibling from its destructor.
class Tracked : public RecWindow {
public:
    // victim points to the caller's variable rather than to a window, so the variable may be
    // filled in after this object is built. It must still exist when the destructor runs.
    Tracked(TWindow* parent, std::string name, Log& log, TWindow** victim = nullptr)
        : RecWindow(parent, name, log), out_(log), victim_(victim) {}
    ~Tracked() override {
        // Logged before the victim is deleted, so the killer's line comes first. name() still
        // works because the base part is destroyed later.
        out_.add("delete " + name());
        if (victim_ && *victim_) {
            // The caller's pointer is cleared before the delete, so nobody can delete the victim
            // through it a second time.
            TWindow* v = *victim_;
            *victim_ = nullptr;
            delete v;
        }
    }

private:
    Log& out_;
    TWindow** victim_;
};

TEST_F(WindowTest, ObjectOutlivesItsScreenWindowAndCreateIsHarmlessTwice) {
    RecWindow top(nullptr, "top", log, 0, 0, 200, 200);
    RecWindow* child = new RecWindow(&top, "child", log, 5, 5, 10, 10);
    EXPECT_FALSE(child->Create()); // parent not created yet
    ASSERT_TRUE(top.Create());
    HWND first = child->HWindow;
    ASSERT_TRUE(first); // created by the parent's set-up
    EXPECT_TRUE(child->Create());
    EXPECT_EQ(child->HWindow, first);
    // Removes the screen windows but keeps the objects and their links, so the child is still
    // counted and the second Create can bring both back.
    top.Destroy();
    EXPECT_EQ(child->HWindow, nullptr);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(top.NumChildren(), 1u);
    ASSERT_TRUE(top.Create()); // again, with the child
    EXPECT_NE(child->HWindow, nullptr);
    // The second Create gives the child a new handle, not its old one.
    EXPECT_NE(child->HWindow, first);
}

// Creating an object that has its window again makes no second window, runs
// no set-up and leaves the window where it is, whatever its attributes or its
// parent object say since.
TEST_F(WindowTest, CreatingAgainChangesNothing) {
    RecWindow top(nullptr, "top", log, 0, 0, 200, 200);
    RecWindow other(nullptr, "other", log, 300, 0, 100, 100);
    auto* child = new RecWindow(&top, "child", log, 5, 5, 10, 10);
    new RecWindow(child, "grandchild", log, 1, 1, 4, 4);
    ASSERT_TRUE(top.Create());
    ASSERT_TRUE(other.Create());
    struct Case {
        const char* what;
        TWindow* w;
        std::function<void()> before;
        const char* parent; // the screen parent's name afterwards, "" for none
    } cases[] = {
        {"top-level", &top, [] {}, ""},
        {"child", child, [] {}, "top"},
        {"child, same parent again", child, [&] { child->SetParent(&top); }, "top"},
        {"child, attributes changed", child,
         [&] {
             child->Attr.X = 50;
             child->Attr.W = 70;
             child->Attr.Style &= ~WS_VISIBLE;
         },
         "top"},
        {"child moved to another parent", child, [&] { child->SetParent(&other); }, "other"},
    };
    for (const Case& c : cases) {
        c.before();
        driver.pumpUntilIdle();
        const std::string screen = driver.describe();
        const HWND h = c.w->HWindow;
        log.clear();
        EXPECT_TRUE(c.w->Create()) << c.what;
        EXPECT_EQ(c.w->HWindow, h) << c.what;
        EXPECT_EQ(driver.describe(), screen) << c.what;
        driver.pumpUntilIdle();
        EXPECT_EQ(log.lines, std::vector<std::string>{}) << c.what;
        const HWND parent = GetParent(h);
        EXPECT_EQ(parent ? (parent == top.HWindow     ? "top"
                            : parent == other.HWindow ? "other"
                                                      : "?")
                         : "",
                  std::string(c.parent))
            << c.what;
    }
}

TEST_F(WindowTest, DeletingDestroysChildrenInOrderAndSurvivesSiblingDeletion) {
    Log deleted;
    auto* top = new RecWindow(nullptr, "top", log, 0, 0, 200, 200);
    TWindow* third = nullptr;
    new Tracked(top, "first", deleted);
    // third is still null here; it is set on the next line and read only when this object is
    // destroyed.
    new Tracked(top, "second", deleted, &third); // deletes "third" while going
    third = new Tracked(top, "third", deleted);
    new Tracked(top, "fourth", deleted);
    ASSERT_TRUE(top->Create());
    // Collected first because the window objects are gone after the delete.
    std::vector<HWND> handles;
    for (TWindow* c : top->Children())
        handles.push_back(c->HWindow);
    delete top;
    // "third" appears once and straight after "second", whose destructor removed it. The walk over
    // the children must cope with its next entry disappearing and still reach "fourth".
    EXPECT_EQ(deleted.lines,
              (std::vector<std::string>{"delete first", "delete second", "delete third", "delete fourth"}));
    for (HWND h : handles)
        EXPECT_FALSE(IsWindow(h));
}

TEST_F(WindowTest, DeletingAChildUnlinksItAndLeavesTheParent) {
    RecWindow top(nullptr, "top", log, 0, 0, 200, 200);
    RecWindow* a = new RecWindow(&top, "a", log);
    RecWindow* b = new RecWindow(&top, "b", log);
    ASSERT_TRUE(top.Create());
    HWND ah = a->HWindow;
    delete a;
    EXPECT_FALSE(IsWindow(ah));
    // top is on the stack and owns what is left, so b needs no delete of its own.
    ASSERT_EQ(top.NumChildren(), 1u);
    EXPECT_EQ(top.GetFirstChild(), b);
    EXPECT_TRUE(top.IsWindow());
}

TEST_F(WindowTest, ReparentingKeepsTheNumbers) {
    RecWindow top(nullptr, "top", log, 0, 0, 400, 400);
    RecWindow* host = new RecWindow(&top, "host", log, 100, 100, 200, 200);
    RecWindow* owner = new RecWindow(&top, "owner", log, 10, 10, 50, 50);
    ASSERT_TRUE(top.Create());
    // Built without a parent, re-parented, then created on its own.
    RecWindow* spot = new RecWindow(nullptr, "spot", log, 20, 30, 10, 10);
    // Built without a parent, spot has the pop-up style; as a child, its position counts from the
    // parent instead of the screen.
    spot->Attr.Style = WS_CHILD | WS_VISIBLE;
    spot->SetParent(owner);
    ASSERT_TRUE(spot->Create());
    // The owner sits at 10,10, so 20,30 becomes 30,40 on the screen, and the size of 10 gives the
    // far corner 40,50.
    EXPECT_EQ(spot->GetWindowRect(), TRect(30, 40, 40, 50));
    // A live window moves under another parent: 20, 30 are now host coordinates.
    spot->SetParent(host);
    EXPECT_EQ(GetParent(spot->HWindow), host->HWindow);
    // The numbers 20,30 are kept and now count from host at 100,100, giving 120,130. The window
    // moves on the screen while its own position stays the same.
    EXPECT_EQ(spot->GetWindowRect(), TRect(120, 130, 130, 140));
    EXPECT_EQ(owner->NumChildren(), 0u);
    EXPECT_EQ(host->GetLastChild(), spot);
    // Detached and deleted: the former parent stays intact.
    spot->SetParent(nullptr);
    // Nobody owns spot once it is detached, so the test has to delete it.
    delete spot;
    EXPECT_EQ(host->NumChildren(), 0u);
    EXPECT_TRUE(host->IsWindow());
}

TEST_F(WindowTest, GeometryOfCaptionedWindowsAndPointMapping) {
    RecWindow top(nullptr, "top", log, 100, 50, 300, 200);
    top.Attr.Style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
    RecWindow* child = new RecWindow(&top, "child", log, 10, 20, 30, 40);
    ASSERT_TRUE(top.Create());
    const int cx = GetSystemMetrics(SM_CXBORDER), cap = GetSystemMetrics(SM_CYCAPTION),
              cy = GetSystemMetrics(SM_CYBORDER);
    EXPECT_EQ(top.GetWindowRect(), TRect(100, 50, 400, 250));
    // The frame takes a border on the left and right, the caption at the top and one border at the
    // bottom.
    EXPECT_EQ(top.GetClientRect(), TRect(0, 0, 300 - 2 * cx, 200 - cap - cy));
    // The child counts from top's client area, so the border and caption are added. The far edges
    // are 10 + 30 = 40 and 20 + 40 = 60.
    EXPECT_EQ(child->GetWindowRect(), TRect(100 + cx + 10, 50 + cap + 20, 100 + cx + 40, 50 + cap + 60));
    TPoint p(1, 2);
    child->ClientToScreen(p);
    EXPECT_EQ(p, TPoint(100 + cx + 11, 50 + cap + 22));
    TPoint q[1] = {TPoint(0, 0)};
    child->MapWindowPoints(top.HWindow, q, 1);
    // Mapping between two client areas leaves the frame out: the child's origin is simply its
    // position, 10,20.
    EXPECT_EQ(q[0], TPoint(10, 20));
}

TEST_F(WindowTest, SetWindowPosFlags) {
    RecWindow top(nullptr, "top", log, 0, 0, 400, 400);
    RecWindow* a = new RecWindow(&top, "a", log, 10, 10, 50, 50);
    RecWindow* b = new RecWindow(&top, "b", log, 20, 20, 50, 50);
    ASSERT_TRUE(top.Create());
    EXPECT_EQ(GetTopWindow(top.HWindow), b->HWindow); // newer on top
    // Switched on after Create, so only the calls below can log a size.
    a->recordSize = true;
    struct Case {
        UINT flags;
        TRect expected;
        bool sizeMessage;
    };
    // Each case makes the same call with 5,6 and 100 by 80, and the flags decide what is used. The
    // first only moves: 5 + 50 = 55. The second only resizes: 5 + 100 = 105 and 6 + 80 = 86. Each
    // starts from the result of the one before, so the last asks for what is already there.
    const std::vector<Case> cases = {
        {SWP_NOSIZE | SWP_NOZORDER, TRect(5, 6, 55, 56), false},
        {SWP_NOMOVE | SWP_NOZORDER, TRect(5, 6, 105, 86), true},
        {SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER, TRect(5, 6, 105, 86), false},
        {SWP_NOZORDER, TRect(5, 6, 105, 86), false}, // same numbers: no WM_SIZE
    };
    for (const Case& c : cases) {
        log.clear();
        a->SetWindowPos(nullptr, 5, 6, 100, 80, c.flags);
        RECT r;
        GetWindowRectInParent(a->HWindow, &r);
        EXPECT_EQ(TRect(r), c.expected) << c.flags;
        // The Attr fields must follow the screen window, because Create reads them if the window
        // is made again.
        EXPECT_EQ(TRect(a->Attr.X, a->Attr.Y, a->Attr.X + a->Attr.W, a->Attr.Y + a->Attr.H), c.expected);
        EXPECT_EQ(!log.lines.empty() && log.lines[0].rfind("size", 0) == 0, c.sizeMessage) << c.flags;
    }
    EXPECT_EQ(GetTopWindow(top.HWindow), b->HWindow);
    // HWND_TOP is a null handle, like the one passed in the loop; it was SWP_NOZORDER that kept a
    // from rising there.
    a->SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetTopWindow(top.HWindow), a->HWindow);
    a->SetWindowPos(HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetTopWindow(top.HWindow), b->HWindow);
    b->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW);
    EXPECT_FALSE(b->IsWindowVisible());
}

TEST_F(WindowTest, VisibilityFollowsParentsAndOwners) {
    RecWindow top(nullptr, "top", log, 0, 0, 400, 400);
    RecWindow* page = new RecWindow(&top, "page", log);
    RecWindow* pane = new RecWindow(page, "pane", log, 50, 50, 10, 10);
    pane->Attr.Style = WS_POPUP | WS_CHILD | WS_VISIBLE; // both bits: a pop-up
    RecWindow* label = new RecWindow(page, "label", log);
    ASSERT_TRUE(top.Create());
    EXPECT_EQ(GetWindowLong(pane->HWindow, GWL_STYLE) & WS_CHILD, static_cast<LONG>(WS_CHILD));
    EXPECT_EQ(GetParent(pane->HWindow), page->HWindow);
    EXPECT_EQ(pane->GetWindowRect(), TRect(50, 50, 60, 60)); // screen coordinates
    EXPECT_TRUE(label->IsWindowVisible());
    page->ShowWindow(SW_HIDE);
    EXPECT_FALSE(label->IsWindowVisible());
    EXPECT_FALSE(pane->IsWindowVisible());
    // The label's own visible bit stays set. IsWindowVisible is false because an ancestor is
    // hidden, so showing the page is enough to bring it back.
    EXPECT_TRUE(GetWindowLong(label->HWindow, GWL_STYLE) & WS_VISIBLE);
    page->ShowWindow(SW_SHOW);
    EXPECT_TRUE(pane->IsWindowVisible());
    // Hidden windows may still take the focus.
    label->ShowWindow(SW_HIDE);
    label->SetFocus();
    EXPECT_EQ(GetFocus(), label->HWindow);
    EXPECT_EQ(log.lines.back(), "focus label");
}

TEST_F(WindowTest, AliasOfAForeignWindowParentsWindowsAndLeavesItAlone) {
    RecWindow top(nullptr, "top", log, 0, 0, 400, 400);
    ASSERT_TRUE(top.Create());
    // Made directly from parameters, so no window object handles it and it stands for a window
    // from elsewhere.
    platform::win::CreateParams p;
    p.className = "display";
    p.style = WS_CHILD | WS_VISIBLE;
    p.x = 10;
    p.y = 10;
    p.w = 100;
    p.h = 100;
    p.parent = top.HWindow;
    HWND display = CreateScreenWindow(p); // no object of its own
    auto* alias = new TWindow(display);
    // The alias takes its size from the existing window.
    EXPECT_EQ(alias->Attr.W, 100);
    RecWindow* area = new RecWindow(alias, "area", log, 0, 0, 100, 100);
    // top takes the command in PreProcessMsg, which is offered to the target first and then to its
    // parents.
    top.handles = {24035};
    ASSERT_TRUE(area->Create());
    PostMessage(area->HWindow, WM_COMMAND, 24035, 0);
    driver.pumpUntilIdle();
    EXPECT_EQ(log.lines.front(), "pre area 24035");
    EXPECT_EQ(log.lines[1], "pre top 24035"); // through the display window to its parent
    // Deleting the alias removes the handler but leaves the screen window; a window object
    // normally takes its screen window along.
    delete alias;
    EXPECT_TRUE(IsWindow(display));
    EXPECT_EQ(GetWindowHandler(display), nullptr);
}

TEST_F(WindowTest, AHandlerMayDeleteItsOwnWindow) {
    struct SelfDeleting : TWindow {
        SelfDeleting(TWindow* p) : TWindow(p, "x") { Attr.W = Attr.H = 50; }
        // Once this returns the object is gone, so the code that called the handler must not touch
        // it again.
        void EvLButtonDown(uint, TPoint&) override { delete this; }
    };
    RecWindow top(nullptr, "top", log, 0, 0, 200, 200);
    new SelfDeleting(&top);
    ASSERT_TRUE(top.Create());
    // The press lands in the 50 by 50 child and deletes it. The release then finds top at the same
    // point, which is the line searched for below.
    driver.click(10, 10);
    driver.pumpUntilIdle();
    EXPECT_EQ(top.NumChildren(), 0u);
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), "lup top 10,10 k0"), log.lines.end());
}

TEST_F(WindowTest, CloseFromTheSystemMenuAsksCanClose) {
    struct Stubborn : RecWindow {
        using RecWindow::RecWindow;
        bool allow = false;
        bool CanClose() override { return allow; }
    } w(nullptr, "w", log);
    ASSERT_TRUE(w.Create());
    // The close command from the system menu; while CanClose returns false the window must stay.
    w.SendMessage(WM_SYSCOMMAND, 0xF060);
    EXPECT_TRUE(w.IsWindow());
    w.allow = true;
    w.SendMessage(WM_SYSCOMMAND, 0xF060);
    // Only the screen window is gone. The object is a local variable and can still be asked.
    EXPECT_FALSE(w.IsWindow());
}

TEST_F(WindowTest, OwnedPopupsStayAboveTheirOwner) {
    RecWindow owner(nullptr, "owner", log, 0, 0, 100, 100);
    RecWindow* pop = new RecWindow(&owner, "pop", log, 10, 10, 20, 20);
    pop->Attr.Style = WS_POPUP | WS_VISIBLE;
    RecWindow other(nullptr, "other", log, 0, 0, 100, 100);
    ASSERT_TRUE(owner.Create());
    ASSERT_TRUE(other.Create());
    // other was created last and lies on top, above both the owner and its pop-up.
    EXPECT_EQ(GetTopWindow(nullptr), other.HWindow);
    owner.BringWindowToTop();
    // Raising the owner lifts its pop-up too, and the pop-up ends up directly above it.
    EXPECT_EQ(GetTopWindow(nullptr), pop->HWindow);
    EXPECT_EQ(GetWindow(pop->HWindow, GW_HWNDNEXT), owner.HWindow);
    // The point lies in all three windows, as the pop-up covers 10,10 to 30,30, so the stacking
    // order decides.
    EXPECT_EQ(WindowFromPoint(POINT{15, 15}), pop->HWindow);
    // Copied because Destroy clears the handle in the object.
    HWND ph = pop->HWindow;
    owner.Destroy(); // the owner takes its pop-ups along
    EXPECT_FALSE(IsWindow(ph));
}

} // namespace
