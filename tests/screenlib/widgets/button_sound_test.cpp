// The click sound: the background music stops while it plays and comes back
// where it stopped, on SDL's dummy audio driver.
#include "button_fixture.h"

#include "platform/media/mci.h"
#include "screenlib/base/mcisound.h"
#include "tests/platform/media/wave_builder.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

using namespace std::chrono_literals;

namespace {
// Clicks buttons while background music plays and follows the music through the shared
// TMainApplication fields mainFoneMusic and FMLastPos. SetUp leaves two buttons in the menu, one
// with a playable sound and one whose wave file is never written, and music already well past its
// start. Each test clicks, pumps the messages and checks whether the music was stopped, left alone
// or started again. All waves share this rate, so samples divide into seconds: 3 * 22050 = 66150
// samples last 3 s, and 2205 last 0.1 s.
constexpr std::uint32_t kRate = 22050;
}

class ClickSound : public Buttons {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Buttons::SetUp();
        std::filesystem::create_directories(root_ + "/data/sound");
        writeWave("data/sound/fone.wav", 3 * kRate);
        writeWave("click.wav", kRate / 10);
        programState().folders.prgDir = "K:\\";
        programState().sound.fPresentSound = 1;
        programState().sound.flagSound = 1;
        programState().sound.FMLastPos = 0;
        buildBase(button("CLICK", 10, 10, "24100, 0, 1, 1, 1, 0, 0, 0, 0, \"click.wav\"") +
                  button("MUTE", 40, 10, "24101, 0, 1, 1, 1, 0, 0, 0, 0, \"none.wav\""));
        ASSERT_TRUE(add("CLICK") && add("MUTE"));
        // The music, playing from sample 30000.
        auto owned = std::make_unique<TMyMCISound>(page_.get(), "K:\\data\\sound\\fone.wav");
        TMyMCISound* music = owned.get();
        music->flagResume = 1;
        ASSERT_EQ(music->play(), 1);
        MCI_SEEK_PARMS seek;
        seek.dwTo = 30000;
        ASSERT_EQ(
            mciSendCommand(music->deviceId, MCI_SEEK, MCI_WAIT | MCI_TO, reinterpret_cast<DWORD_PTR>(&seek)),
            0u);
        programState().sound.mainFoneMusic = std::move(owned);
    }
    void TearDown() override {
        // The music sends its notices to the page: it goes first.
        programState().sound.mainFoneMusic.reset();
        Buttons::TearDown();
        programState().sound.fPresentSound = programState().sound.flagSound = 0;
        programState().folders.prgDir.clear();
    }
    void writeWave(const std::string& name, std::uint32_t samples) {
        media_test::WaveSpec w;
        w.rate = kRate;
        media_test::writeFile(root_ + "/" + name,
                              media_test::riff(media_test::fmtChunk(w) +
                                               media_test::chunk("data", media_test::patternPcm(samples))));
    }
    // Pumps until the music is back, or the limit passes.
    bool waitForMusic(std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            driver_->pumpUntilIdle();
            if (programState().sound.mainFoneMusic)
                return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    static void expectMusicResumedAtTheKeptPosition() {
        TMyMCISound* music = programState().sound.mainFoneMusic.get();
        ASSERT_TRUE(music);
        EXPECT_EQ(music->flagResume, 1);
        EXPECT_EQ(music->lastPos, programState().sound.FMLastPos);
        EXPECT_EQ(music->flagPlay, 1);
        ASSERT_NE(music->deviceId, 0u);
        MCI_STATUS_PARMS st;
        st.dwItem = MCI_STATUS_POSITION;
        ASSERT_EQ(
            mciSendCommand(music->deviceId, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&st)),
            0u);
        EXPECT_GE(st.dwReturn, programState().sound.FMLastPos);
    }
};

TEST_F(ClickSound, StopsTheMusicWhilePlayingAndResumesItWhereItStopped) {
    driver_->click(15, 15);
    driver_->pumpUntilIdle();
    TMyButton* b = menu_->firstButton;
    ASSERT_TRUE(b->sound);
    EXPECT_EQ(b->sound->flagPlay, 1);
    EXPECT_FALSE(programState().sound.mainFoneMusic);
    EXPECT_GE(programState().sound.FMLastPos, 30000u);
    EXPECT_LT(programState().sound.FMLastPos, 3 * kRate);

    ASSERT_TRUE(waitForMusic(5s));
    EXPECT_FALSE(b->sound);
    expectMusicResumedAtTheKeptPosition();
}

TEST_F(ClickSound, ASoundThatCannotPlayGivesTheMusicBackAtOnce) {
    driver_->click(45, 15);
    driver_->pumpUntilIdle();
    EXPECT_FALSE(menu_->firstButton->nextButton->sound);
    EXPECT_GE(programState().sound.FMLastPos, 30000u);
    expectMusicResumedAtTheKeptPosition();
}

TEST_F(ClickSound, SilentWithoutSound) {
    programState().sound.fPresentSound = 0;
    driver_->click(15, 15);
    driver_->pumpUntilIdle();
    EXPECT_FALSE(menu_->firstButton->sound);
    // The music played on.
    ASSERT_TRUE(programState().sound.mainFoneMusic);
    EXPECT_EQ(programState().sound.mainFoneMusic->flagPause, 0);
}

// The program folder has no length limit, so neither has the click's path.
TEST_F(ClickSound, PlaysFromADeepProgramFolder) {
    const std::string deep(120, 'A');
    std::filesystem::create_directories(root_ + "/" + deep);
    writeWave(deep + "/click.wav", kRate / 10);
    programState().folders.prgDir = "K:\\" + deep + "\\";
    driver_->click(15, 15);
    driver_->pumpUntilIdle();
    ASSERT_TRUE(menu_->firstButton->sound);
    EXPECT_EQ(menu_->firstButton->sound->flagPlay, 1);
    EXPECT_FALSE(programState().sound.mainFoneMusic);
    ASSERT_TRUE(waitForMusic(5s));
}

// The music made again notifies the window that loops it (here the page it
// was made for), not the main window; once that window is gone, the button.
TEST_F(ClickSound, TheMusicMadeAgainNotifiesTheWindowThatLoopsIt) {
    TMyButton* b = menu_->firstButton;
    driver_->click(15, 15);
    driver_->pumpUntilIdle();
    ASSERT_TRUE(waitForMusic(5s));
    EXPECT_EQ(static_cast<void*>(programState().sound.mainFoneMusic->noticeWindow()),
              static_cast<void*>(page_->HWindow));

    // Music that notifies a window which goes while the click plays.
    auto looper = std::make_unique<RecordingWindow>(nullptr);
    show(*looper);
    programState().sound.mainFoneMusic->window = looper->HWindow;
    driver_->click(15, 15);
    driver_->pumpUntilIdle();
    ASSERT_TRUE(b->sound);
    looper.reset();
    ASSERT_TRUE(waitForMusic(5s));
    EXPECT_EQ(static_cast<void*>(programState().sound.mainFoneMusic->noticeWindow()),
              static_cast<void*>(b->HWindow));
}
