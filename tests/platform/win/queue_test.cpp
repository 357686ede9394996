#include "platform/backend/headless/driver.h"
#include "platform/rtl/clock.h"
#include "platform/win/input.h"
#include "platform/win/queue.h"
#include "platform/win/timer.h"
#include "recorder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

using platform::backend::headless::Driver;

namespace {

struct QueueTest : ::testing::Test {
    Driver driver;
    Log log;
    // Held by unique_ptr so that a test can destroy one window early, with messages for it still
    // queued.
    std::unique_ptr<RecWindow> a, b;
    void SetUp() override {
        a = std::make_unique<RecWindow>(nullptr, "a", log, 0, 0, 100, 100);
        b = std::make_unique<RecWindow>(nullptr, "b", log, 200, 0, 100, 100);
        ASSERT_TRUE(a->Create());
        ASSERT_TRUE(b->Create());
        // Gets the first paints out of the way; otherwise they would mix with the expected lines.
        driver.pumpUntilIdle();
        log.clear();
    }
};

// What is queued before a pump, and the order in which it arrives.
struct OrderCase {
    // Becomes the test's name suffix, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    // Takes the fixture as an argument because the cases are built before any fixture exists.
    std::function<void(QueueTest&)> queue;
    std::vector<std::string> expected;
};

class QueueOrder : public QueueTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(QueueOrder, DeliversInTheOldOrder) {
    GetParam().queue(*this);
    driver.pumpUntilIdle();
    EXPECT_EQ(log.lines, GetParam().expected);
}

// Each delivered command leaves two lines, "pre" from PreProcessMsg and "cmd" from EvCommand. The
// numbers fit in the low word, so the notification code is zero and is not logged.
void post(RecWindow& w, WPARAM cmd) {
    PostMessage(w.HWindow, WM_COMMAND, cmd, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QueueOrder,
    ::testing::Values(OrderCase{"posted_fifo_across_windows",
                                [](QueueTest& t) {
                                    post(*t.a, 24012);
                                    post(*t.b, 24013);
                                    post(*t.a, 24014);
                                },
                                {"pre a 24012", "cmd a 24012", "pre b 24013", "cmd b 24013", "pre a 24014",
                                 "cmd a 24014"}},
                      OrderCase{"posted_before_paint",
                                [](QueueTest& t) {
                                    // Invalidated before the post, yet painted after it: the order
                                    // of the calls does not matter between the two kinds.
                                    t.a->Invalidate(false);
                                    post(*t.a, 24017);
                                },
                                {"pre a 24017", "cmd a 24017", "paint a"}},
                      OrderCase{"input_between_posted_and_paint",
                                [](QueueTest& t) {
                                    t.b->Invalidate(false);
                                    t.driver.leftDown(10, 10);
                                    // Posted last but delivered first, ahead of the mouse press
                                    // already waiting.
                                    post(*t.b, 24020);
                                },
                                {"pre b 24020", "cmd b 24020", "ldown a 10,10 k1", "paint b"}},
                      OrderCase{"paint_waits_while_posting_goes_on",
                                [](QueueTest& t) {
                                    t.a->Invalidate(false);
                                    // Only 24030 posts again, so the chain stops after 24031. The
                                    // window is held by the fixture, which outlives this callback.
                                    t.a->onPre = [&t](MSG& m) {
                                        if (m.wParam == 24030)
                                            post(*t.a,
                                                 24031); // posted from a handler: still before the paint
                                    };
                                    post(*t.a, 24030);
                                },
                                {"pre a 24030", "cmd a 24030", "pre a 24031", "cmd a 24031", "paint a"}},
                      OrderCase{"timer_after_paint",
                                [](QueueTest& t) {
                                    t.a->SetTimer(100, 10);
                                    // The timer is already due when pumping begins and still comes
                                    // after the paint.
                                    platform::rtl::advanceTestClock(10);
                                    t.b->Invalidate(false);
                                    post(*t.a, 24040);
                                },
                                {"pre a 24040", "cmd a 24040", "paint b", "timer a 100"}},
                      OrderCase{"dead_target_dropped",
                                [](QueueTest& t) {
                                    post(*t.b, 24050);
                                    post(*t.a, 24051);
                                    // Destroys the target while 24050 is queued; that message must
                                    // vanish without holding up the one behind it.
                                    t.b.reset();
                                },
                                {"pre a 24051", "cmd a 24051"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueueTest, QuitEndsTheLoopAndWhatFollowsIsNotDelivered) {
    post(*a, 24012);
    PostQuitMessage(7);
    post(*a, 24013);
    // The loop returns the value given to PostQuitMessage.
    EXPECT_EQ(platform::win::runMessageLoop(), 7);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"pre a 24012", "cmd a 24012"}));
    driver.pumpUntilIdle();
    EXPECT_EQ(log.lines.size(), 2u); // 24013 was dropped with the quit
}

TEST_F(QueueTest, QuitPostedToAWindowAlsoEndsTheLoop) {
    // A quit posted as an ordinary window message carries its exit value in wParam.
    PostMessage(b->HWindow, WM_QUIT, 3, 0);
    EXPECT_EQ(platform::win::runMessageLoop(), 3);
}

TEST_F(QueueTest, PostingToADeadWindowFailsAndHandlesAreNotReused) {
    // Kept because the window object is about to go, and with it HWindow.
    HWND old = b->HWindow;
    b.reset();
    EXPECT_FALSE(PostMessage(old, WM_COMMAND, 24012, 0));
    EXPECT_FALSE(PostMessage(nullptr, WM_COMMAND, 24012, 0));
    RecWindow c(nullptr, "c", log);
    ASSERT_TRUE(c.Create());
    EXPECT_NE(c.HWindow, old);
    EXPECT_FALSE(IsWindow(old));
}

TEST_F(QueueTest, ClearingDropsTheInputTheBackendStillHolds) {
    SetFocus(a->HWindow);
    driver.pumpUntilIdle();
    log.clear();
    driver.backend().holdInput([] {
        platform::win::injectKey(VK_RETURN, true);
        platform::win::injectKey(VK_RETURN, false);
    });
    PostMessage(a->HWindow, WM_USER, 0, 0);
    platform::win::clearQueue();
    driver.pumpUntilIdle();
    EXPECT_EQ(log.lines, std::vector<std::string>{});
}

TEST_F(QueueTest, CommandArgumentIsPointerWide) {
    static const char name[] = "MAINW";
    LPARAM seen = 0;
    a->onPre = [&](MSG& m) { seen = m.lParam; };
    PostMessage(a->HWindow, WM_COMMAND, 24012, reinterpret_cast<LPARAM>(name));
    driver.pumpUntilIdle();
    // Compares addresses, not text: an lParam cut to 32 bits would not match on a 64-bit build.
    EXPECT_EQ(reinterpret_cast<const char*>(seen), name);
}

TEST_F(QueueTest, PostedTextIsTheQueuesOwnCopyUntilItsHandlersReturn) {
    // The sender's texts go at once. The first handler posts its name on and
    // runs a nested loop; its name is still there when the loop returns.
    auto first = std::make_unique<std::string>("A-NAME-TOO-LONG-FOR-THE-STRING-OBJECT");
    auto second = std::make_unique<std::string>("ANOTHER-NAME-TOO-LONG-FOR-THE-STRING");
    const std::string firstText = *first, secondText = *second;
    std::vector<std::string> seen;
    auto text = [](const MSG& m) {
        return m.lParam ? std::string(reinterpret_cast<const char*>(m.lParam)) : "0";
    };
    a->onPre = [&](MSG& m) {
        seen.push_back(text(m));
        if (m.wParam == 1) {
            PostTextMessage(b->HWindow, WM_COMMAND, 3, reinterpret_cast<const char*>(m.lParam));
            platform::win::pumpPending();
            seen.push_back("after " + text(m));
        }
    };
    b->onPre = [&](MSG& m) { seen.push_back("b " + text(m)); };
    EXPECT_TRUE(PostTextMessage(a->HWindow, WM_COMMAND, 1, first->c_str()));
    EXPECT_TRUE(PostTextMessage(a->HWindow, WM_COMMAND, 2, second->c_str()));
    EXPECT_TRUE(PostTextMessage(a->HWindow, WM_COMMAND, 4, nullptr));
    EXPECT_FALSE(PostTextMessage(nullptr, WM_COMMAND, 5, "x"));
    first.reset();
    second.reset();
    driver.pumpUntilIdle();
    EXPECT_EQ(seen,
              (std::vector<std::string>{firstText, secondText, "0", "b " + firstText, "after " + firstText}));
}

TEST_F(QueueTest, TimerCoalescesMissedTicks) {
    a->SetTimer(100, 50);
    // Ten periods of 50 pass before the pump, but a single tick is delivered.
    platform::rtl::advanceTestClock(500);
    driver.pumpUntilIdle();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"timer a 100"}));
}

TEST_F(QueueTest, TimersOnTheTestClock) {
    struct Step {
        std::uint64_t ms;
        std::vector<std::string> expected;
    };
    a->SetTimer(100, 100);
    b->SetTimer(100, 150); // same id, other window
    // The steps add up: a is due at 100, b at 150, and a again at 200. The last step ends at 250,
    // before b's next tick at 300. advanceClock also delivers the ticks, so no pump follows it.
    const std::vector<Step> steps = {
        {99, {}},
        {1, {"timer a 100"}},
        {50, {"timer b 100"}},
        {100, {"timer a 100"}},
    };
    for (const Step& s : steps) {
        log.clear();
        driver.advanceClock(s.ms);
        EXPECT_EQ(log.lines, s.expected) << "after " << s.ms;
    }
    // Setting again restarts with the new period; killing stops.
    log.clear();
    // The new period counts from this call: nothing happens after 299, and one more millisecond
    // brings the tick.
    a->SetTimer(100, 300);
    b->KillTimer(100);
    driver.advanceClock(299);
    EXPECT_TRUE(log.lines.empty());
    driver.advanceClock(1);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"timer a 100"}));
    // The timer is already gone, so a second kill reports failure.
    EXPECT_FALSE(b->KillTimer(100));
}

TEST_F(QueueTest, TimerOfADestroyedWindowStops) {
    a->SetTimer(5, 10);
    HWND h = a->HWindow;
    a->Destroy();
    // Far past the period of 10, so a timer that survived its window would have fired.
    driver.advanceClock(100);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(SetTimer(h, 5, 10), 0u);
}

// The audio thread posts its end notices while the program's thread pumps:
// a pump that ends has delivered the paint that was waiting, wherever such
// a post falls among the pump's looks at the queue.
TEST_F(QueueTest, APostFromAnotherThreadDoesNotHideAWaitingPaint) {
    int paints = 0;
    a->recordPaint = false;
    a->onPaint = [&](bool, const TRect&) { ++paints; };
    std::atomic<int> budget{0}, sent{0}, handled{0};
    std::atomic<bool> stop{false};
    b->onPre = [&](MSG&) { ++handled; };
    // Each post as soon as the one before has been handled, so that it
    // often arrives just as the queue has been found empty.
    std::thread poster([&, h = b->HWindow] {
        while (!stop)
            if (budget > 0 && handled == sent) {
                --budget;
                ++sent;
                PostMessage(h, WM_COMMAND, 24060, 0);
            }
    });
    int missed = 0;
    for (int i = 0; i < 2000; ++i) {
        const int before = paints;
        a->Invalidate(false);
        budget += 4;
        driver.pumpUntilIdle();
        missed += paints == before;
    }
    stop = true;
    poster.join();
    driver.pumpUntilIdle();
    EXPECT_EQ(missed, 0);
}

TEST_F(QueueTest, PostFromAnotherThreadWakesTheLoop) {
    // The loop has to wait here for a real thread, not for a clock that a test moves by hand.
    platform::rtl::useRealClock();
    // Captures the handle by value, so the thread never touches the window object.
    std::thread t([h = a->HWindow] { PostMessage(h, WM_QUIT, 9, 0); });
    EXPECT_EQ(platform::win::runMessageLoop(), 9);
    // Must come before t goes out of scope: destroying a joinable std::thread terminates the
    // program.
    t.join();
    // Puts the test clock back for the tests that follow.
    platform::rtl::useTestClock(platform::rtl::LocalDateTime{});
}

} // namespace
