/*
 * Injects mouse and keyboard input through a headless driver and compares the lines that the
 * recording windows write to a shared log. Input is queued, so it has to be pumped before the log
 * is read, and the log is cleared after any set-up whose own messages would get in the way. The
 * fixture gives a frame with two children and one grandchild; the accelerator test builds its own
 * frame with three controls.
 */
#include "platform/backend/headless/driver.h"
#include "platform/owl/framewindow.h"
#include "platform/owl/module.h"
#include "recorder.h"

#include <gtest/gtest.h>

using platform::backend::headless::Driver;

namespace {

struct InputTest : ::testing::Test {
    Driver driver;
    Log log;
    // The children use coordinates of their parent, so inA covers 110,110 to 130,130 in frame
    // coordinates. The frame owns the other three.
    RecWindow* frame = new RecWindow(nullptr, "frame", log, 0, 0, 800, 600);
    RecWindow* a = new RecWindow(frame, "a", log, 100, 100, 100, 100);
    RecWindow* b = new RecWindow(frame, "b", log, 300, 100, 100, 100);
    RecWindow* inA = new RecWindow(a, "inA", log, 10, 10, 20, 20);

    void SetUp() override {
        ASSERT_TRUE(frame->Create());
        // Drains the first paints so that each test starts with an empty log.
        driver.pumpUntilIdle();
        log.clear();
    }
    // Takes a, b and inA along; deleting them here as well would free them twice.
    void TearDown() override { delete frame; }
};

TEST_F(InputTest, MouseGoesToTheDeepestWindowUnderThePointer) {
    struct Case {
        std::function<void()> act;
        std::string expected;
    };
    // Positions are client coordinates: 115 less 100 for a and 10 for inA gives 5. The k value is
    // the button and key state after the event: left 1, right 2, Shift 4, so left with Shift is
    // k5. The cases share that state and must run in order; the last first releases the right
    // button, which RecWindow does not record.
    const std::vector<Case> cases = {
        {[&] { driver.leftDown(115, 115); }, "ldown inA 5,5 k1"},
        {[&] { driver.leftUp(150, 150); }, "lup a 50,50 k0"},
        {[&] { driver.rightDown(5, 5); }, "rdown frame 5,5 k2"},
        {[&] { driver.rightUp(5, 5), driver.keyDown(VK_SHIFT), driver.leftDown(301, 102); },
         "ldown b 1,2 k5"},
    };
    for (const Case& c : cases) {
        log.clear();
        c.act();
        driver.pumpUntilIdle();
        ASSERT_FALSE(log.lines.empty());
        EXPECT_EQ(log.lines.front(), c.expected);
    }
}

TEST_F(InputTest, NoImplicitCaptureAndNoDoubleClick) {
    driver.leftDown(150, 150);
    driver.leftUp(350, 150); // released over the other window
    driver.leftDown(350, 150);
    driver.leftUp(350, 150); // a quick second click stays a plain click
    driver.pumpUntilIdle();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"ldown a 50,50 k1", "lup b 50,50 k0", "ldown b 50,50 k1",
                                                   "lup b 50,50 k0"}));
    // With an explicit capture the release comes back to the capturing window.
    log.clear();
    // With capture the position is still relative to a, even outside it: 350 - 100 = 250, beyond
    // its width of 100.
    SetCapture(a->HWindow);
    driver.leftUp(350, 150);
    driver.pumpUntilIdle();
    ReleaseCapture();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"lup a 250,50 k0"}));
}

TEST_F(InputTest, HiddenAndDisabledWindowsDoNotTakeTheMouse) {
    inA->ShowWindow(SW_HIDE);
    b->EnableWindow(false);
    driver.pumpUntilIdle();
    log.clear();
    driver.leftDown(115, 115);
    driver.leftDown(350, 150);
    driver.pumpUntilIdle();
    // With inA hidden, its parent a gets the press at 115 - 100 = 15. The press over the disabled
    // b goes to the frame, in frame coordinates.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"ldown a 15,15 k1", "ldown frame 350,150 k1"}));
}

TEST_F(InputTest, KeysGoToTheFocusAndLettersBecomeCharacters) {
    b->SetFocus();
    log.clear();
    driver.key('Q');
    driver.key('Q', true);
    driver.pumpUntilIdle();
    // Without Shift the letter arrives as 113, a small q. With Shift, the Shift key itself (16)
    // comes first and the character is 81, the capital.
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"key b 81", "char b 113", "key b 16", "key b 81", "char b 81"}));
}

// An edit-like control with accelerator table 1 inside a frame with the
// dialog-style keyboard handling on.
struct KeyFrame : TFrameWindow {
    KeyFrame(Log& log) : TFrameWindow(nullptr, "frame"), log(log) { Attr.Style = WS_POPUP | WS_VISIBLE; }
    TResult EvCommand(uint id, HWND, uint code) override {
        log.add("frame cmd " + std::to_string(id) + "/" + std::to_string(code));
        return 0;
    }
    Log& log;
};

TEST_F(InputTest, AcceleratorsComeBeforeTheFramesKeyboardHandling) {
    static platform::win::ResourceSet res;
    res.accelerators[1] = {{FVIRTKEY, VK_RETURN, 102}, {FVIRTKEY | FSHIFT, VK_RETURN, 101}};
    // Declared before kf, so it is still alive while the windows that were given its address are
    // destroyed.
    TModule module("test", &res);
    KeyFrame kf(log);
    kf.EnableKBHandler();
    RecWindow* edit = new RecWindow(&kf, "edit", log, 10, 10, 50, 20);
    RecWindow* plain = new RecWindow(&kf, "plain", log, 10, 40, 50, 20);
    RecWindow* other = new RecWindow(&kf, "other", log, 10, 70, 50, 20);
    edit->SetModule(&module);
    edit->SetAcceleratorTable(1);
    // Set before Create, so the screen windows start out as tab stops; the Tab cases below move
    // between these three.
    for (RecWindow* w : {edit, plain, other})
        w->Attr.Style |= WS_TABSTOP;
    ASSERT_TRUE(kf.Create());
    driver.pumpUntilIdle();

    struct Case {
        RecWindow* focus;
        UINT vk;
        bool shift;
        std::vector<std::string> expected;
        RecWindow* focusAfter;
    };
    // Commands from the accelerator table carry code 1. Those made by the frame carry code 0, with
    // id 1 for Enter and 2 for Escape, the usual OK and Cancel numbers.
    const std::vector<Case> cases = {
        {edit, VK_RETURN, false, {"cmd edit 102/1"}, edit},
        {edit, VK_RETURN, true, {"cmd edit 101/1"}, edit},
        {plain, VK_RETURN, false, {"frame cmd 1/0"}, plain}, // no table: the frame's default command
        {plain, VK_TAB, false, {"focus other"}, other},
        {plain, VK_TAB, true, {"focus edit"}, edit},
        {other, VK_TAB, false, {"focus edit"}, edit}, // the ring wraps
        {plain, VK_ESCAPE, false, {"frame cmd 2/0"}, plain},
        {plain, 'A', false, {"key plain 65", "char plain 97"}, plain},
    };
    for (const Case& c : cases) {
        c.focus->SetFocus();
        driver.pumpUntilIdle();
        // Drops the focus line caused by SetFocus above, so that a focus line seen later was
        // caused by the key.
        log.clear();
        driver.key(c.vk, c.shift);
        driver.pumpUntilIdle();
        std::vector<std::string> got;
        // Leaves out the key-down of Shift (16), which is only a by-product of the shifted cases;
        // rfind from position 0 acts as a prefix test.
        for (auto& l : log.lines)
            if (l.rfind("key edit 16", 0) != 0 && l.rfind("key plain 16", 0) != 0 &&
                l.rfind("key other 16", 0) != 0)
                got.push_back(l);
        EXPECT_EQ(got, c.expected) << c.focus->name() << " " << c.vk;
        EXPECT_EQ(GetFocus(), c.focusAfter->HWindow) << c.focus->name() << " " << c.vk;
    }
}

} // namespace
