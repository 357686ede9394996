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
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Buttons::SetUp();
        std::filesystem::create_directories(root_ + "/data/sound");
        writeWave("data/sound/fone.wav", 3 * 22050);
        writeWave("open.wav", 2205);
        programState().folders.prgDir = "K:\\";
        programState().sound.fPresentSound = programState().sound.flagSound = 1;
        programState().sound.FMLastPos = 0;
        buildBase("TMyPopUpMenu POP = 100, 60, 40, 30, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, \"open.wav\", "
                  "\"none.wav\";\n");
        auto owned = std::make_unique<TMyMCISound>(page_.get(), "K:\\data\\sound\\fone.wav");
        TMyMCISound* music = owned.get();
        music->flagResume = 1;
        ASSERT_EQ(music->play(), 1);
        programState().sound.mainFoneMusic = std::move(owned);
        m_ = new TMyMenu(page_.get());
        ASSERT_TRUE(m_->Create());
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
        w.rate = 22050;
        media_test::writeFile(root_ + "/" + name,
                              media_test::riff(media_test::fmtChunk(w) +
                                               media_test::chunk("data", media_test::patternPcm(samples))));
    }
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
    TMyMenu* m_ = nullptr;
};

TEST_F(PopUpSound, OpeningSoundPausesTheMusicAndAMissingClosingSoundGivesItBack) {
    m_->PostMessage(WM_COMMAND, TMyMenu::CM_OPEN_POPUP, reinterpret_cast<LPARAM>("POP"));
    driver_->pumpUntilIdle();
    ASSERT_TRUE(m_->popup);
    ASSERT_TRUE(m_->sound);
    EXPECT_EQ(m_->sound->flagPlay, 1);
    EXPECT_FALSE(programState().sound.mainFoneMusic);
    ASSERT_TRUE(waitForMusic(5s));
    EXPECT_FALSE(m_->sound);
    EXPECT_EQ(programState().sound.mainFoneMusic->flagPlay, 1);

    // A closing sound that cannot play is skipped: the music goes on.
    m_->PostMessage(WM_COMMAND, TMyMenu::CM_CLOSE_POPUP, 0);
    driver_->pumpUntilIdle();
    EXPECT_EQ(m_->popup, nullptr);
    ASSERT_TRUE(programState().sound.mainFoneMusic);
    EXPECT_EQ(programState().sound.mainFoneMusic->flagPlay, 1);
}
