/*
 * Builds the ground the tests stand on: a headless driver, a resource set with three dialog
 * templates, a module that reads it and an 800 by 600 frame that is created before each test and
 * deleted after it. Input goes in through the driver and comes out in the frame's logs, or as
 * pixels read back with colourAt. Tests that block in a modal loop feed it through whenIdle, where
 * a step that returns false lets the loop wait and is called again at a later wait.
 */
#pragma once
// Dialog templates, a frame and a window that logs its notifications, on
// the headless backend.

#include "platform/backend/headless/driver.h"
#include "platform/owl/dialog.h"
#include "platform/owl/module.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace owl_test {

using platform::backend::headless::Driver;
using platform::win::DialogItem;
using platform::win::DialogTemplate;
using platform::win::ResourceSet;

// Positions and sizes are in dialog units. In an item the number after the two strings is the id,
// followed by style, x, y, width and height. A fresh set per test lets a test add its own entries.
inline ResourceSet makeResources() {
    ResourceSet r;
    // A message box: button 1, a frame and a left-aligned text.
    r.dialogs[2] = DialogTemplate{0x90c800c0,
                                  31,
                                  57,
                                  189,
                                  66,
                                  "bordlg",
                                  "",
                                  "MS Sans Serif",
                                  8,
                                  {{"BUTTON", "", 1, 0, 69, 46, 50, 14},
                                   {"BorShade", "", -1, 0x8001, 4, 4, 182, 37},
                                   {"STATIC", "", 101, 0, 8, 9, 175, 29}}};
    // A question: a line, a centred text, a frame, default button 1 and button 2.
    r.dialogs[3] = DialogTemplate{0x90c000c0,
                                  74,
                                  82,
                                  151,
                                  56,
                                  "bordlg",
                                  "",
                                  "MS Sans Serif",
                                  8,
                                  {{"BorShade", "", -1, 0x2, 0, 32, 152, 1},
                                   {"STATIC", "", 125, 0x1, 7, 7, 137, 17},
                                   {"BorShade", "", -1, 0x8001, 4, 4, 143, 22},
                                   {"BUTTON", "Sim", 1, 0x1, 21, 37, 50, 14},
                                   {"BUTTON", "N\xE3o", 2, 0, 80, 37, 50, 14}}};
    // Lists: an edit, a notifying list box and two buttons.
    r.dialogs[4] = DialogTemplate{0x90c800c0,
                                  61,
                                  51,
                                  171,
                                  147,
                                  "bordlg",
                                  "",
                                  "MS Sans Serif",
                                  8,
                                  {{"EDIT", "", 102, 0, 4, 3, 162, 12},
                                   {"LISTBOX", "", 101, 0x1, 4, 19, 162, 107},
                                   {"BUTTON", "OK", 1, 0x1, 20, 129, 60, 14},
                                   {"BUTTON", "Cancel", 2, 0, 91, 129, 60, 14}}};
    return r;
}

// A top-level window that logs the commands it is sent and those offered
// to its pre-processing.
class LogWindow : public TWindow {
public:
    LogWindow(TWindow* parent, int x, int y, int w, int h) : TWindow(parent, "log") {
        Attr.Style = (parent ? WS_CHILD : WS_POPUP) | WS_VISIBLE;
        Attr.X = x;
        Attr.Y = y;
        Attr.W = w;
        Attr.H = h;
    }
    struct Command {
        uint id, code;
        HWND ctl;
    };
    std::vector<Command> commands;
    std::vector<WPARAM> preprocessed;
    // When set, it decides for each pre-processed WM_COMMAND; true keeps the message from going
    // further.
    std::function<bool(MSG&)> onPre;
    int timerTicks = 0;

    // Adds the comparison as 0 or 1, so repeated notifications are counted each time.
    int count(uint id, uint code) const {
        int n = 0;
        for (const Command& c : commands)
            n += c.id == id && c.code == code;
        return n;
    }

    TResult EvCommand(uint id, HWND ctl, uint code) override {
        commands.push_back({id, code, ctl});
        return 0;
    }
    bool PreProcessMsg(MSG& msg) override {
        if (msg.message == WM_COMMAND) {
            // Logged before the hook runs, so the command is on record even while the hook sits in
            // a nested modal loop.
            preprocessed.push_back(msg.wParam);
            if (onPre)
                return onPre(msg);
        }
        return false;
    }
    void EvTimer(uint) override { ++timerTicks; }
};

struct OwlTest : ::testing::Test {
    Driver driver;
    // The order of members matters: module holds a pointer to resources, so resources is built
    // before it and destroyed after it.
    ResourceSet resources = makeResources();
    TModule module{"test", &resources};
    LogWindow* frame = new LogWindow(nullptr, 0, 0, 800, 600);

    void SetUp() override {
        frame->SetBkgndColor(RGB(0, 0, 0));
        ASSERT_TRUE(frame->Create());
        driver.pumpUntilIdle();
    }
    void TearDown() override {
        // The step captures locals of the test body, which no longer exist here, so it is removed
        // before anything else runs.
        driver.backend().setIdleHandler(nullptr);
        delete frame;
    }

    // Runs `step` each time a loop would wait, until it returns false.
    void whenIdle(std::function<bool()> step) { driver.backend().setIdleHandler(std::move(step)); }

    // The centre of a window, in screen coordinates.
    static POINT centre(HWND h) {
        RECT r{};
        GetWindowRect(h, &r);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    COLORREF colourAt(int x, int y) {
        // The pixel is 0xRRGGBB while COLORREF keeps red in the low byte, so 0xFF0000 becomes
        // 0x0000FF.
        const std::uint32_t v = driver.screen().pixel(x, y);
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
};

} // namespace owl_test
