/*
 * Checks how a posted command climbs the window tree and what a modal run lets through. A command
 * is offered to its target, then to each parent or owner until one handles it; if none does, it is
 * dispatched to the target. The windows write to one shared log, which the tests compare line by
 * line. Posting only queues a message, so nothing is logged until the driver or a modal run works
 * through the queue.
 */
#include "platform/backend/headless/driver.h"
#include "platform/win/queue.h"
#include "recorder.h"

#include <gtest/gtest.h>

using platform::backend::headless::Driver;

namespace {

// frame (top-level) > page > menu > button, and a pop-up owned by the menu
// with its own button.
struct ChainTest : ::testing::Test {
    Driver driver;
    Log log;
    // Members are initialised in the order they are declared, so the log and each parent must
    // stand above the windows that use them.
    RecWindow* frame = new RecWindow(nullptr, "frame", log, 0, 0, 800, 600);
    RecWindow* page = new RecWindow(frame, "page", log, 0, 0, 800, 600);
    RecWindow* menu = new RecWindow(page, "menu", log, 10, 10, 200, 50);
    RecWindow* button = new RecWindow(menu, "button", log, 0, 0, 20, 20);
    RecWindow* popup = new RecWindow(menu, "popup", log, 300, 300, 100, 100);
    RecWindow* popButton = new RecWindow(popup, "popbutton", log, 0, 0, 20, 20);

    void SetUp() override {
        // The pop-up style has to be set before Create makes the windows. Pumping and then
        // clearing the log removes what creation caused, so each test starts with an empty log.
        popup->Attr.Style = WS_POPUP | WS_VISIBLE;
        ASSERT_TRUE(frame->Create());
        driver.pumpUntilIdle();
        log.clear();
    }
    void TearDown() override { delete frame; }
};

// The cases are built before any fixture object exists, so they name windows by pointer to member,
// and the test looks them up in its own fixture.
struct ChainCase {
    const char* name;
    RecWindow* ChainTest::*target;
    RecWindow* ChainTest::*handler; // takes the command; null: nobody does
    std::vector<std::string> expected;
};

class ChainOrder : public ChainTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(ChainOrder, InnermostFirstUntilHandled) {
    const ChainCase& c = GetParam();
    if (c.handler)
        (this->*c.handler)->handles = {24012};
    PostMessage((this->*c.target)->HWindow, WM_COMMAND, 24012, 0);
    driver.pumpUntilIdle();
    EXPECT_EQ(log.lines, c.expected);
}

// The window that handles the command still logs its "pre" line, then the walk stops with no "cmd"
// line. From popbutton the walk goes through popup to menu, its owner.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChainOrder,
    ::testing::Values(
        ChainCase{"handled_by_self", &ChainTest::button, &ChainTest::button, {"pre button 24012"}},
        ChainCase{"handled_by_grandparent",
                  &ChainTest::button,
                  &ChainTest::page,
                  {"pre button 24012", "pre menu 24012", "pre page 24012"}},
        ChainCase{
            "none_handles_then_dispatched",
            &ChainTest::button,
            nullptr,
            {"pre button 24012", "pre menu 24012", "pre page 24012", "pre frame 24012", "cmd button 24012"}},
        ChainCase{"popup_owner_counts_as_parent",
                  &ChainTest::popButton,
                  &ChainTest::menu,
                  {"pre popbutton 24012", "pre popup 24012", "pre menu 24012"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChainTest, WindowDeletedDuringPreProcessingEndsTheWalk) {
    // The hook deletes the command's target halfway up. The walk must notice: page and frame are
    // not asked, and nothing is dispatched to the deleted button.
    menu->onPre = [&](MSG&) { delete button; };
    PostMessage(button->HWindow, WM_COMMAND, 24012, 0);
    driver.pumpUntilIdle();
    std::vector<std::string> commands;
    // Removing a visible window can cause repaints, so lines that begin with "paint" are left out
    // of the comparison.
    for (const auto& l : log.lines)
        if (l.rfind("paint", 0) != 0)
            commands.push_back(l);
    EXPECT_EQ(commands, (std::vector<std::string>{"pre button 24012", "pre menu 24012"}));
    EXPECT_EQ(menu->NumChildren(), 1u); // the pop-up is left
}

TEST_F(ChainTest, ModalRunKeepsTheChainForPostedCommands) {
    RecWindow* dialog = new RecWindow(frame, "dialog", log, 100, 100, 200, 100);
    dialog->Attr.Style = WS_POPUP | WS_VISIBLE;
    ASSERT_TRUE(dialog->Create());
    // Command 24017 is aimed outside the dialog yet must still climb from button to page during
    // the modal run.
    page->handles = {24017};
    dialog->handles = {1};
    dialog->onPre = [&](MSG& m) {
        if (m.wParam == 1)
            platform::win::endModal(dialog->HWindow, 1);
    };
    PostMessage(button->HWindow, WM_COMMAND, 24017, 0);
    PostMessage(dialog->HWindow, WM_COMMAND, 1, 0);
    PostMessage(dialog->HWindow, WM_COMMAND, 2, 0); // after the end: left for the outer loop
    EXPECT_EQ(platform::win::runModal(dialog->HWindow), 1);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"pre button 24017", "pre menu 24017", "pre page 24017",
                                                   "pre dialog 1"}));
    platform::win::endModal(dialog->HWindow, 2); // no run any more: nothing happens
    log.clear();
    driver.pumpUntilIdle();
    EXPECT_EQ(log.lines.front(), "pre dialog 2");
}

TEST_F(ChainTest, ModalRunDropsInputOutsideTheDialogAndKeepsTimers) {
    RecWindow* dialog = new RecWindow(frame, "dialog", log, 500, 400, 200, 100);
    dialog->Attr.Style = WS_POPUP | WS_VISIBLE;
    ASSERT_TRUE(dialog->Create());
    driver.pumpUntilIdle();
    log.clear();
    page->SetTimer(200, 50);
    int ticks = 0;
    // Returning true makes the loop look at the queue again. The click at 50,300 misses the dialog
    // and must leave no trace; the one at 510,410 lands at 10,10 inside it, since the dialog
    // starts at 500,400. The fourth call ends the run with 5.
    driver.backend().setIdleHandler([&] {
        // Each time the modal loop would wait: click outside, then inside, then end.
        ++ticks;
        if (ticks == 1)
            driver.click(50, 300);
        else if (ticks == 2)
            driver.click(510, 410);
        else if (ticks == 3)
            return false; // lets the timer come due
        else
            platform::win::endModal(dialog->HWindow, 5);
        return true;
    });
    EXPECT_EQ(platform::win::runModal(dialog->HWindow), 5);
    // The handler refers to local variables of this test, so it has to be removed before they go
    // out of scope.
    driver.backend().setIdleHandler({});
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"ldown dialog 10,10 k1", "lup dialog 10,10 k0", "timer page 200"}));
}

} // namespace
