// Stored windows: timer ids, frame animation with its pauses and run-end
// notices on the test clock, and the repeat timer.
#include "mywindow_fixture.h"

#include "platform/rtl/clock.h"
#include "platform/win/msg.h"

#include <cstring>
#include <utility>
#include <vector>

namespace {

// A window of three frames (red, green, blue) read from picture files, that
// logs which frame it draws when, counted from its set-up.
class TLogWindow : public TMyWindow {
public:
    TLogWindow(std::uint16_t period, std::uint16_t forward, std::uint16_t backward, std::uint16_t flagBits)
        : TMyWindow(nullptr) {
        flags = flagBits;
        this->period = period;
        pauseForward = forward;
        pauseBackward = backward;
        Attr.W = 10;
        Attr.H = 10;
        static const char name[] = "an**.bmp";
        bitmapFile = name;
        frameCount = 3; // as the record gives it
    }
    std::vector<std::pair<int, int>> drawn; // (ms, frame)
    int runEnds = 0;
    int repeats = 0;
    std::uint64_t start = 0;

    // The start is taken before the base class sets the window up, so that all logged times count
    // from a moment no later than the start of the timer.
    void SetupWindow() override {
        start = platform::rtl::tickMillis();
        TMyWindow::SetupWindow();
    }
    // Logs before drawing, so the entry holds the frame this call is about to put on the screen.
    void copyTimerImages() override {
        drawn.emplace_back(static_cast<int>(platform::rtl::tickMillis() - start), currentFrame);
        TMyWindow::copyTimerImages();
    }
    void repeatTimer() override { ++repeats; }
    // Counts the run-end notice and returns true, which marks it as handled; everything else goes
    // on to the base class.
    bool PreProcessMsg(MSG& msg) override {
        if (msg.message == WM_COMMAND && msg.wParam == CM_ANIMATION_END) {
            ++runEnds;
            return true;
        }
        return TMyWindow::PreProcessMsg(msg);
    }
};

using Log = std::vector<std::pair<int, int>>;

} // namespace

class Animation : public StoredWindows {
protected:
    void SetUp() override {
        StoredWindows::SetUp();
        writeBmp("an00.bmp", 10, 10, fill(kRed));
        writeBmp("an01.bmp", 10, 10, fill(kGreen));
        writeBmp("an02.bmp", 10, 10, fill(kBlue));
    }
};

TEST_F(Animation, TimerIdsRunFrom100To1000) {
    programState().hot.LastNumbTimer = 999;
    TLogWindow a(100, 0, 0, MW_OWN_PICTURE), b(100, 0, 0, MW_OWN_PICTURE), c(100, 0, 0, MW_OWN_PICTURE);
    show(a);
    show(b);
    EXPECT_EQ(b.timerId, 1000);
    EXPECT_EQ(programState().hot.LastNumbTimer, 100);
    show(c);
    EXPECT_EQ(a.timerId, 999);
    EXPECT_EQ(c.timerId, 100);

    // Without pictures only the repeat timer gets an id.
    TMyWindow still(nullptr), repeat(nullptr);
    still.period = repeat.period = 50;
    repeat.flags = MW_REPEAT_TIMER;
    show(still);
    show(repeat);
    EXPECT_EQ(still.timerId, 0);
    EXPECT_EQ(repeat.timerId, 101);
}

// Pauses count in seconds and are added to the 100 ms period: with a forward pause of 2 the first
// frame comes at 2100, and after 2300 the next at 4400. With both pauses set the first run starts
// at once, and the frame at each turn is drawn twice, as 2 is at 300 and 2400.
TEST_F(Animation, PausesAndDirections) {
    struct Case {
        const char* what;
        std::uint16_t forward, backward;
        int ms;
        Log expect;
        int runEnds;
    } cases[] = {
        {"no pauses", 0, 0, 450, {{100, 0}, {200, 1}, {300, 2}, {400, 0}}, 1},
        {"backward pause alone is a plain loop", 0, 2, 450, {{100, 0}, {200, 1}, {300, 2}, {400, 0}}, 1},
        {"forward pause waits before every run",
         2,
         0,
         4650,
         {{2100, 0}, {2200, 1}, {2300, 2}, {4400, 0}, {4500, 1}, {4600, 2}},
         2},
        {"both pauses run forward, back, forward",
         1,
         2,
         3950,
         {{100, 0}, {200, 1}, {300, 2}, {2400, 2}, {2500, 1}, {2600, 0}, {3700, 0}, {3800, 1}, {3900, 2}},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TLogWindow w(100, c.forward, c.backward, MW_OWN_PICTURE);
        // Asks for the notice that runEnds counts. Each of the tested spans ends shortly after a
        // draw, so no tick falls on the limit itself.
        w.notifyRunEnd = 1;
        show(w);
        driver_->advanceClock(static_cast<std::uint64_t>(c.ms));
        EXPECT_EQ(w.drawn, c.expect);
        EXPECT_EQ(w.runEnds, c.runEnds);
    }
}

TEST_F(Animation, FramesReachTheScreenAndHoldStopsThem) {
    TLogWindow w(100, 0, 0, MW_OWN_PICTURE);
    show(w);
    driver_->pumpUntilIdle();
    EXPECT_EQ(screenAt(5, 5), kRed); // frame 0 as the first picture
    driver_->advanceClock(200);      // frames 0, 1
    EXPECT_EQ(screenAt(5, 5), kGreen);
    driver_->advanceClock(100);
    EXPECT_EQ(screenAt(5, 5), kBlue);

    // The 300 ms would bring three more frames, so an unchanged log shows that holding stops the
    // drawing.
    w.holdAnimation = 1;
    driver_->advanceClock(300);
    EXPECT_EQ(w.drawn.size(), 3u);
    // The hold is lifted before the window is hidden, so that now hiding alone has to keep the
    // frames back. Shown again, the window draws its fourth frame within one period.
    w.holdAnimation = 0;
    w.ShowWindow(SW_HIDE);
    driver_->advanceClock(300);
    EXPECT_EQ(w.drawn.size(), 3u);
    w.ShowWindow(SW_SHOW);
    driver_->advanceClock(100);
    EXPECT_EQ(w.drawn.size(), 4u);
}

// The repeat flag wins over the pictures: at 50 ms, ticks fall at 50, 100, 150, 200 and 250, which
// makes five within 260 ms, and no frame is drawn.
TEST_F(Animation, RepeatTimerTicksInsteadOfAnimating) {
    TLogWindow w(50, 0, 0, MW_OWN_PICTURE | MW_REPEAT_TIMER);
    show(w);
    driver_->advanceClock(260);
    EXPECT_EQ(w.repeats, 5);
    EXPECT_TRUE(w.drawn.empty());
}
