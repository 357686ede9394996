// Pop-up sounds: the background music stops while the opening or closing
// sound plays and comes back when it has ended, on SDL's dummy audio driver.
#include "button_fixture.h"

#include "screenlib/base/mcisound.h"
#include "screenlib/screens/mymenu.h"
#include "tests/platform/media/wave_builder.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

using namespace std::chrono_literals;

class PopUpSound : public Buttons {
protected:
    void SetUp() override {
        // SDL reads this variable when its audio starts, so it is set before the base fixture
        // runs.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Buttons::SetUp();
        std::filesystem::create_directories(root_ + "/data/sound");
        // The music has 66150 samples and the opening sound 2205, so the music is thirty times as
        // long.
        writeWave("data/sound/fone.wav", 3 * 22050);
        writeWave("open.wav", 2205);
        TMainApplication::prgDir = "K:\\";
        TMainApplication::fPresentSound = TMainApplication::flagSound = 1;
        TMainApplication::FMLastPos = 0;
        buildBase("TMyPopUpMenu POP = 100, 60, 40, 30, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, \"open.wav\", "
                  "\"none.wav\";\n");
        auto* music = new TMyMCISound(page_.get(), "K:\\data\\sound\\fone.wav");
        music->flagResume = 1;
        ASSERT_EQ(music->play(), 1);
        TMainApplication::mainFoneMusic = music;
        m_ = new TMyMenu(page_.get());
        ASSERT_TRUE(m_->Create());
    }
    void TearDown() override {
        // Deleting null does nothing, so this also works when a test stops while the music is
        // away. It comes before the base teardown, while page_, the music's parent, still exists.
        delete TMainApplication::mainFoneMusic;
        TMainApplication::mainFoneMusic = nullptr;
        Buttons::TearDown();
        TMainApplication::fPresentSound = TMainApplication::flagSound = 0;
        TMainApplication::prgDir.clear();
    }
    void writeWave(const std::string& name, std::uint32_t samples) {
        media_test::WaveSpec w;
        w.rate = 22050;
        media_test::writeFile(root_ + "/" + name,
                              media_test::riff(media_test::fmtChunk(w) +
                                               media_test::chunk("data", media_test::patternPcm(samples))));
    }
    // Polls on the real clock, because SDL plays in real time and the driver's test clock does not
    // move it. It returns true at once if the music is already there, so check first that it is
    // gone.
    bool waitForMusic(std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            driver_->pumpUntilIdle();
            if (TMainApplication::mainFoneMusic)
                return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    TMyMenu* m_ = nullptr;
};

TEST_F(PopUpSound, OpeningSoundPausesTheMusicAndAMissingClosingSoundGivesItBack) {
    m_->PostMessage(WM_COMMAND, TMyMenu::CM_OPEN_POPUP, reinterpret_cast<LPARAM>("POP"));
    driver_->pumpUntilIdle();
    ASSERT_TRUE(m_->popup);
    ASSERT_TRUE(m_->sound);
    EXPECT_EQ(m_->sound->flagPlay, 1);
    EXPECT_FALSE(TMainApplication::mainFoneMusic);
    ASSERT_TRUE(waitForMusic(5s));
    EXPECT_FALSE(m_->sound);
    EXPECT_EQ(TMainApplication::mainFoneMusic->flagPlay, 1);

    // A closing sound that cannot play is skipped: the music goes on.
    m_->PostMessage(WM_COMMAND, TMyMenu::CM_CLOSE_POPUP, 0);
    // A single pump must do here, without waitForMusic, as no closing sound has to end first.
    driver_->pumpUntilIdle();
    EXPECT_EQ(m_->popup, nullptr);
    ASSERT_TRUE(TMainApplication::mainFoneMusic);
    EXPECT_EQ(TMainApplication::mainFoneMusic->flagPlay, 1);
}
