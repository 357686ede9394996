// The page's music switch and the stage's loop of the background music, on
// SDL's dummy audio driver: the switch works whether or not its button has a
// click sound that takes the music's place meanwhile.
#include "page_fixture.h"

#include "screenlib/base/mcisound.h"
#include "tests/platform/media/wave_builder.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

using namespace std::chrono_literals;

namespace {

class PageMusic : public Pages {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Pages::SetUp();
        std::filesystem::create_directories(root_ + "/data/sound");
        writeWave("data/sound/fone.wav", 2205); // a tenth of a second
        writeWave("click.wav", 2205);
        programState().sound.fPresentSound = programState().sound.flagSound = 1;
        programState().sound.FMLastPos = 0;
    }
    void TearDown() override {
        programState().sound.mainFoneMusic.reset();
        Pages::TearDown();
    }
    void writeWave(const std::string& name, std::uint32_t samples) {
        media_test::WaveSpec w;
        w.rate = 22050;
        media_test::writeFile(root_ + "/" + name,
                              media_test::riff(media_test::fmtChunk(w) +
                                               media_test::chunk("data", media_test::patternPcm(samples))));
    }
    // The stage with its first page, and the music playing with its notices to the stage.
    void start(const char* clickSound) {
        buildPages(clickSound);
        showStage();
        ASSERT_TRUE(shownPage());
        auto music = std::make_unique<TMyMCISound>(stage_, "K:\\data\\sound\\fone.wav");
        music->flagResume = 1;
        ASSERT_EQ(music->play(), 1);
        programState().sound.mainFoneMusic = std::move(music);
    }
    TMyMCISound* music() { return programState().sound.mainFoneMusic.get(); }
    // Pumps until `done` holds, for at most `limit` of real time.
    bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 5s) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            driver_->pumpUntilIdle();
            if (done())
                return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    // The music switch of the menu, clicked by program.
    void clickMusicButton() {
        TMyButton* b = shownPage()->menu->ButtonWithName("MUS");
        ASSERT_TRUE(b);
        TPoint p(0, 0);
        b->BeginPressed(p);
        b->Activate(p);
    }
};

TEST_F(PageMusic, TheSwitchPausesAndResumesTheMusicWhichStillLoops) {
    start("0");
    post(*shownPage(), TMyScreen::CM_TOGGLE_MUSIC);
    driver_->pumpUntilIdle();
    EXPECT_EQ(programState().sound.flagSound, 0);
    ASSERT_TRUE(music());
    EXPECT_EQ(music()->flagPlay, 0);
    EXPECT_EQ(music()->deviceId, 0);
    EXPECT_EQ(programState().sound.FMLastPos, music()->lastPos);

    post(*shownPage(), TMyScreen::CM_TOGGLE_MUSIC);
    driver_->pumpUntilIdle();
    EXPECT_EQ(programState().sound.flagSound, 1);
    ASSERT_TRUE(music());
    EXPECT_EQ(music()->flagPlay, 1);
    const auto playing = music()->deviceId;
    EXPECT_NE(playing, 0);

    // At its end the stage plays it again from the start: a new device.
    ASSERT_TRUE(waitFor([&] { return music()->deviceId != playing && music()->deviceId != 0; }));
    EXPECT_EQ(music()->flagPlay, 1);
    EXPECT_EQ(music()->flagPause, 0);
    EXPECT_EQ(programState().sound.FMLastPos, 0u);
}

TEST_F(PageMusic, TheSwitchWorksWhileItsClickSoundHasTheMusicsPlace) {
    start("\"click.wav\"");
    clickMusicButton();
    EXPECT_FALSE(music()) << "the click sound plays in the music's place";
    ASSERT_TRUE(waitFor([&] { return music() != nullptr; }));
    EXPECT_EQ(programState().sound.flagSound, 0);
    EXPECT_EQ(music()->flagPlay, 0) << "the music came back switched off";

    clickMusicButton();
    ASSERT_TRUE(waitFor([&] { return music() != nullptr; }));
    EXPECT_EQ(programState().sound.flagSound, 1);
    EXPECT_EQ(music()->flagPlay, 1);
}

// A page button's click sound still plays when its page is replaced: the
// music comes back all the same, where it stopped, looped by the stage.
TEST_F(PageMusic, TheMusicComesBackWhenThePageGoesDuringAClickSound) {
    start("\"click.wav\"");
    shownPage()->menu->ButtonWithName("MUS")->PlayMusic();
    ASSERT_FALSE(music());
    const std::uint32_t kept = programState().sound.FMLastPos;
    post(*stage_, TMyMainWindow::CM_GOTO_SCREEN, "PG2");
    driver_->pumpUntilIdle();
    ASSERT_EQ(shownPage()->objectName, "PG2");
    ASSERT_TRUE(music());
    EXPECT_EQ(music()->flagPlay, 1);
    EXPECT_EQ(music()->lastPos, kept);
    EXPECT_TRUE(music()->noticeWindow() == stage_->HWindow);
}

// An output of one device at a time (as SDL's dummy driver): a second sound
// over the music (a pop-up's opening sound after the click that opened it)
// cannot open while the click plays, and neither can the music it gives
// back. The music must play once the click has ended all the same.
TEST_F(PageMusic, TheMusicComesBackAfterASoundThatCouldNotPlay) {
    start("\"click.wav\"");
    shownPage()->menu->ButtonWithName("MUS")->PlayMusic();
    ASSERT_FALSE(music());
    shownPage()->menu->PlayMusic("click.wav");
    ASSERT_TRUE(waitFor([&] { return music() && music()->flagPlay; }));
    EXPECT_NE(music()->deviceId, 0);
    EXPECT_TRUE(music()->noticeWindow() == stage_->HWindow);
}

// Music made again with its notices to a page (as the intro page does when
// it finds no stage) outlives that page: the stage loops it all the same, and
// the next sound over it finds the window it notified still there.
TEST_F(PageMusic, MusicWhoseNoticeWindowGoesIsStillLoopedByTheStage) {
    writeWave("data/sound/fone.wav", 22050); // long enough to outlive the page
    start("0");
    takeMusicOff();
    ASSERT_TRUE(programState().sound.musicNotice == stage_->HWindow);
    restoreMusicTo(shownPage());
    ASSERT_TRUE(music() && music()->flagPlay);
    ASSERT_TRUE(music()->noticeWindow() == shownPage()->HWindow);
    const auto playing = music()->deviceId;

    post(*stage_, TMyMainWindow::CM_GOTO_SCREEN, "PG2");
    driver_->pumpUntilIdle();
    ASSERT_EQ(shownPage()->objectName, "PG2");
    EXPECT_TRUE(music()->noticeWindow() == stage_->HWindow);
    EXPECT_EQ(music()->deviceId, playing) << "it plays on, not from the start";
    ASSERT_TRUE(waitFor([&] { return music()->deviceId != playing && music()->deviceId != 0; }))
        << "at its end the stage plays it again";
    EXPECT_EQ(music()->flagPlay, 1);

    // A click sound over it, then the music back.
    takeMusicOff();
    EXPECT_TRUE(programState().sound.musicNotice == stage_->HWindow);
    restoreMusic(nullptr);
    ASSERT_TRUE(music());
    EXPECT_EQ(music()->flagPlay, 1);
    EXPECT_TRUE(music()->noticeWindow() == stage_->HWindow);
}

} // namespace
