// The video window: its record and text form, plays paced on the test clock
// with one end notice each, pause and resume at the same frame, full-screen
// play ended by the user, the click area, and a file that cannot be opened.
#include "media_fixture.h"

using media_test::kClipFrames;

TEST_F(MediaWindows, VideoWindowRecordJoinsTheDataFolderToTheFileName) {
    buildBase(clip("V", 10, 20, "clip.avi", 2, 8));
    auto w = object("V");
    auto* v = dynamic_cast<TMyAviWindow*>(w.get());
    ASSERT_TRUE(v);
    EXPECT_EQ(v->fileName, "K:\\clip.avi");
    EXPECT_EQ(v->startPos, 2u);
    EXPECT_EQ(v->endPos, 8u);
    EXPECT_EQ(v->deviceId, 0u);
    EXPECT_EQ(v->playFlags, TMyAviWindow::kWindowPlay);
    // A text form that ends early is refused.
    auto bytes =
        platform::rtl::utf8ToCp1252("TMyAviWindow V = 0, 0, 32, 24, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, "
                                    "\"clip.avi\", 2;\n");
    EXPECT_FALSE(korvbase::buildBase({{"bad.kd", root_, *bytes}}, {"K:\\", "bad.db"}));
}

TEST_F(MediaWindows, PlaysFromStartToEndWithOneNoticeAndAgainFromItsStart) {
    buildBase(clip("V", 40, 30, "clip.avi", 2, 8));
    auto* v = place<TMyAviWindow>("V", page());
    ASSERT_TRUE(v);
    ASSERT_NE(v->deviceId, 0u);
    ASSERT_TRUE(v->displayWindow && v->displayWindow->HWindow);
    EXPECT_EQ(v->lastPos, 2u) << "where the first play starts";
    EXPECT_EQ(v->flagPlay, 0);

    for (int run = 1; run <= 2; ++run) {
        command(*v, CM_VIDEO_PLAY);
        EXPECT_EQ(v->flagPlay, 1);
        ASSERT_TRUE(runUntil([&] { return page().received(TMyAviWindow::CM_VIDEO_END) == run; })) << run;
        settle();
        EXPECT_TRUE(showsFrame(56, 42, 2)) << "back at its start";
        EXPECT_EQ(position(*v), 2u);
        EXPECT_EQ(v->flagPlay, 0);
        EXPECT_EQ(v->lastPos, 2u);
    }
    driver_->advanceClock(3000);
    settle();
    EXPECT_EQ(page().received(TMyAviWindow::CM_VIDEO_END), 2) << "one notice a play";
}

TEST_F(MediaWindows, PauseAndPlayResumeAtThePausedFrameAndFullScreenStartsThere) {
    buildBase(clip("V", 40, 30));
    auto* v = place<TMyAviWindow>("V", page());
    ASSERT_TRUE(v && v->deviceId);
    command(*v, CM_VIDEO_PLAY);
    ASSERT_TRUE(runUntil([&] { return position(*v) >= 5; }));
    command(*v, CM_VIDEO_PAUSE);
    EXPECT_EQ(v->flagPause, 1);
    const std::uint32_t at = v->lastPos;
    EXPECT_GE(at, 5u);
    EXPECT_LT(at, static_cast<std::uint32_t>(kClipFrames));
    driver_->advanceClock(1000);
    settle();
    EXPECT_EQ(position(*v), at) << "paused";

    command(*v, CM_VIDEO_PLAY); // resumes
    EXPECT_EQ(v->flagPause, 0);
    EXPECT_EQ(v->flagPlay, 1);
    EXPECT_EQ(position(*v), at) << "the clock has not moved: still the paused frame";
    ASSERT_TRUE(runUntil([&] { return position(*v) >= at + 3; }));
    command(*v, CM_VIDEO_PAUSE);
    const std::uint32_t again = v->lastPos;
    EXPECT_GE(again, at + 3);

    command(*v, CM_VIDEO_ZOOMPLAY);
    EXPECT_EQ(v->playFlags & MCI_MCIAVI_PLAY_FULLSCREEN, MCI_MCIAVI_PLAY_FULLSCREEN);
    settle();
    EXPECT_TRUE(showsFrame(5, 5, static_cast<int>(again))) << "the whole screen, from the paused frame";
    EXPECT_EQ(page().received(TMyAviWindow::CM_VIDEO_END), 0);
    // The user ends it with a click.
    driver_->click(100, 75);
    driver_->pumpUntilIdle();
    settle();
    EXPECT_EQ(page().received(TMyAviWindow::CM_VIDEO_END), 1);
    EXPECT_EQ(v->flagPlay, 0);
    EXPECT_EQ(position(*v), 0u);
    EXPECT_FALSE(showsFrame(5, 5, static_cast<int>(again))) << "the full screen is gone";
}

TEST_F(MediaWindows, ClickAreaAsksForFullScreenOrEndsTheClip) {
    buildBase(clip("V", 40, 30));
    for (const bool ends : {false, true}) {
        page().commands.clear();
        page().passing.clear();
        auto* v = place<TMyAviWindow>("V", page(), [&](TMyAviWindow& w) { w.clickEnds = ends; });
        ASSERT_TRUE(v && v->deviceId);
        driver_->click(50, 40);
        driver_->pumpUntilIdle();
        const auto& passing = page().passing;
        const bool clickPassed = std::find(passing.begin(), passing.end(), CM_VIDEO_CLICK) != passing.end();
        if (ends) {
            EXPECT_EQ(v->endedByClick, 1);
            EXPECT_EQ(page().received(TMyAviWindow::CM_VIDEO_END), 1);
            EXPECT_FALSE(clickPassed);
        } else {
            EXPECT_EQ(page().received(CM_VIDEO_ZOOMPLAY), 1);
            EXPECT_TRUE(clickPassed) << "the click command goes on to the ancestors";
            EXPECT_EQ(page().received(TMyAviWindow::CM_VIDEO_END), 0);
        }
        delete v;
        driver_->pumpUntilIdle();
    }
}

TEST_F(MediaWindows, AClipThatCannotBeOpenedAnswersEveryPlayCommandWithTheEnd) {
    buildBase(clip("BROKEN", 40, 30, "broken.avi") + clip("MISSING", 40, 30, "none.avi"));
    for (const char* name : {"BROKEN", "MISSING"}) {
        page().commands.clear();
        auto* v = place<TMyAviWindow>(name, page());
        ASSERT_TRUE(v);
        EXPECT_EQ(v->deviceId, 0u) << name;
        EXPECT_FALSE(v->displayWindow) << name;
        EXPECT_EQ(v->play(), 0);
        EXPECT_EQ(v->zoomPlay(), 0);
        EXPECT_EQ(v->flagPlay, 0) << "a refused full-screen play leaves it stopped";
        command(*v, CM_VIDEO_PLAY);
        command(*v, CM_VIDEO_ZOOMPLAY);
        EXPECT_EQ(page().received(TMyAviWindow::CM_VIDEO_END), 2) << name;
        EXPECT_EQ(v->flagPlay, 0);
        command(*v, CM_VIDEO_PAUSE);
        EXPECT_EQ(v->flagPause, 0);
        delete v;
    }
}
