// The wave player on the layer's wave device, with SDL's dummy audio driver
// and generated wave files in a temporary drive.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/backend/headless/driver.h"
#include "platform/media/mci.h"
#include "platform/media/transcript.h"
#include "platform/owl/window.h"
#include "platform/rtl/drive.h"
#include "screenlib/base/mcisound.h"
#include "screenlib/screens/mainapp.h"
#include "tests/platform/media/clip_maker.h"
#include "tests/platform/media/wave_builder.h"

using namespace std::chrono_literals;

namespace {

// Samples per second. With it a position converts to time, so 1000 samples last about 45 ms.
constexpr std::uint32_t kRate = 22050;
constexpr std::uint32_t kThreeSeconds = 3 * kRate; // 66150 samples

// Stands in for the sound's owner: it counts the notices that reach it and keeps the code of the
// latest. As a popup it needs no parent window.
class NoticeWindow : public TWindow {
public:
    NoticeWindow() : TWindow(nullptr, "sound") { Attr.Style = WS_POPUP; }
    TResult EvMciNotify(WPARAM code, LPARAM) override {
        ++notices;
        lastCode = code;
        return 0;
    }
    int notices = 0;
    WPARAM lastCode = 0;
};

class WavePlayer : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        char tmpl[] = "/tmp/korv-sound-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root_ = tmpl;
        platform::rtl::setDriveMap({{'C', root_}});
        driver_ = std::make_unique<platform::backend::headless::Driver>();
        window_ = std::make_unique<NoticeWindow>();
        ASSERT_TRUE(window_->Create());
        writeWave("music.wav", kThreeSeconds);
        writeWave("short.wav", kRate / 10);
        programState().sound.fPresentSound = 1;
        platform::media::clearTranscript();
        platform::media::recordTranscript(true);
    }
    void TearDown() override {
        platform::media::recordTranscript(false);
        window_.reset();
        driver_.reset();
        programState().sound.fPresentSound = 0;
        std::filesystem::remove_all(root_);
    }

    void writeWave(const std::string& name, std::uint32_t samples) {
        media_test::WaveSpec w;
        w.rate = kRate;
        media_test::writeFile(root_ + "/" + name,
                              media_test::riff(media_test::fmtChunk(w) +
                                               media_test::chunk("data", media_test::patternPcm(samples))));
    }

    // Asks the device directly, so a test can compare its real position with what the sound object
    // remembers. The answer is in the time format the device is set to, which the tests take to be
    // samples.
    static DWORD status(UINT id, DWORD item) {
        MCI_STATUS_PARMS sp;
        sp.dwItem = item;
        EXPECT_EQ(mciSendCommand(id, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&sp)), 0u);
        return static_cast<DWORD>(sp.dwReturn);
    }

    // Pumps the queue until the window has n notices or the limit passes.
    bool waitForNotices(int n, std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            // A notice arrives as a queued message. Without pumping, the count would never change,
            // however long the loop waited.
            driver_->pumpUntilIdle();
            if (window_->notices >= n)
                return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    static int linesStarting(const std::string& prefix) {
        int n = 0;
        // With start position 0, rfind can match only at the beginning of the line. The comparison
        // then adds 1 or 0.
        for (const auto& l : platform::media::transcript())
            n += l.rfind(prefix, 0) == 0;
        return n;
    }

    std::string root_;
    std::unique_ptr<platform::backend::headless::Driver> driver_;
    std::unique_ptr<NoticeWindow> window_;
};

TEST_F(WavePlayer, PlaysToTheEndAndTellsItsWindowOnce) {
    TMyMCISound s(window_.get(), "C:\\SHORT.WAV");
    ASSERT_EQ(s.play(), 1);
    EXPECT_EQ(s.flagPlay, 1);
    EXPECT_NE(s.deviceId, 0);
    ASSERT_TRUE(waitForNotices(1, 5s));
    // The wait above returns at the first notice, so a second one would go unseen. This pause and
    // another pump give it time to appear.
    std::this_thread::sleep_for(200ms);
    driver_->pumpUntilIdle();
    EXPECT_EQ(window_->notices, 1);
    EXPECT_EQ(window_->lastCode, MCI_NOTIFY_SUCCESSFUL);
    // The ended sound stays open and marked until its user acts.
    EXPECT_EQ(s.flagPlay, 1);
    // A sound that has ended still counts as playing, so a plain second play is refused.
    EXPECT_EQ(s.play(), 0);
}

TEST_F(WavePlayer, RefusesToPlayWithoutSoundPathWindowOrReadableFile) {
    struct Case {
        const char* name;
        const char* path;
        bool window;
        bool sound;
    } cases[] = {
        {"sound off", "C:\\MUSIC.WAV", true, false},
        {"null path", nullptr, true, true},
        {"empty path", "", true, true},
        {"no window", "C:\\MUSIC.WAV", false, true},
        {"missing file", "C:\\NONE.WAV", true, true},
        {"unknown extension", "C:\\MUSIC.XYZ", true, true},
    };
    std::filesystem::copy_file(root_ + "/music.wav", root_ + "/music.xyz");
    for (const Case& c : cases) {
        programState().sound.fPresentSound = c.sound ? 1 : 0;
        TMyMCISound s(c.window ? window_.get() : nullptr, c.path);
        EXPECT_EQ(s.play(), 0) << c.name;
        EXPECT_EQ(s.flagPlay, 0) << c.name;
        EXPECT_EQ(s.deviceId, 0) << c.name;
    }
    EXPECT_EQ(linesStarting("play"), 0);
}

TEST_F(WavePlayer, PauseKeepsTheSampleAndResumeContinuesThere) {
    TMyMCISound s(window_.get(), "C:\\MUSIC.WAV");
    // With this flag set, pause stores the position in lastPos. The next test leaves it alone and
    // gets 0.
    s.flagResume = 1;
    ASSERT_EQ(s.play(), 1);
    // Where three seconds of playing would have got to.
    MCI_SEEK_PARMS sk;
    sk.dwTo = kThreeSeconds - 1000;
    // Seeks to sample 65150 so that the test need not wait about three seconds. MCI_WAIT completes
    // the seek before pause reads the position.
    ASSERT_EQ(mciSendCommand(s.deviceId, MCI_SEEK, MCI_WAIT | MCI_TO, reinterpret_cast<DWORD_PTR>(&sk)), 0u);
    s.pause();
    EXPECT_EQ(s.lastPos, kThreeSeconds - 1000);
    // Pausing closes the device. Only flagPlay, flagPause and lastPos carry the state over to
    // resume, which opens a device again.
    EXPECT_EQ(s.deviceId, 0);
    EXPECT_EQ(s.flagPlay, 1);
    EXPECT_EQ(s.flagPause, 1);
    EXPECT_EQ(s.length, kThreeSeconds);

    s.resume();
    EXPECT_EQ(s.flagPause, 0);
    EXPECT_EQ(s.flagPlay, 1);
    ASSERT_NE(s.deviceId, 0);
    // The sound is already running again, so the position is checked as a range, from 65150 up to
    // the end at 66150.
    const DWORD pos = status(s.deviceId, MCI_STATUS_POSITION);
    EXPECT_GE(pos, kThreeSeconds - 1000);
    EXPECT_LT(pos, kThreeSeconds);
    // The pause and its resume posted nothing for the interrupted play.
    driver_->pumpUntilIdle();
    EXPECT_EQ(window_->notices, 0);
}

TEST_F(WavePlayer, WithoutResumingAPlayStartsAtTheBeginning) {
    TMyMCISound s(window_.get(), "C:\\MUSIC.WAV");
    ASSERT_EQ(s.play(), 1);
    MCI_SEEK_PARMS sk;
    // About 1.8 seconds in, far enough that a restart from 0 is clearly told apart from a
    // continuation.
    sk.dwTo = 40000;
    ASSERT_EQ(mciSendCommand(s.deviceId, MCI_SEEK, MCI_WAIT | MCI_TO, reinterpret_cast<DWORD_PTR>(&sk)), 0u);
    s.pause();
    EXPECT_EQ(s.lastPos, 0u);
    s.resume();
    ASSERT_NE(s.deviceId, 0);
    EXPECT_LT(status(s.deviceId, MCI_STATUS_POSITION), 40000u);
}

TEST_F(WavePlayer, ASavedPositionAtOrPastTheEndRestartsTheSound) {
    // Samples are numbered from 0, so 66150 is already one past the last and 66650 lies well
    // beyond. Neither can be played from.
    for (std::uint32_t saved : {kThreeSeconds, kThreeSeconds + 500}) {
        TMyMCISound s(window_.get(), "C:\\MUSIC.WAV");
        s.flagResume = 1;
        s.lastPos = saved;
        ASSERT_EQ(s.play(), 1);
        EXPECT_EQ(s.lastPos, 0u);
        // One second of allowance, because playing has begun by the time the position is read.
        EXPECT_LT(status(s.deviceId, MCI_STATUS_POSITION), kRate);
    }
}

TEST_F(WavePlayer, ResumeWithoutPauseDoesNothing) {
    TMyMCISound idle(window_.get(), "C:\\MUSIC.WAV");
    idle.resume();
    EXPECT_EQ(idle.flagPlay, 0);
    EXPECT_EQ(idle.deviceId, 0);

    TMyMCISound playing(window_.get(), "C:\\MUSIC.WAV");
    ASSERT_EQ(playing.play(), 1);
    const auto id = playing.deviceId;
    playing.resume();
    // The same id and a single open line together show that the running sound was neither reopened
    // nor restarted.
    EXPECT_EQ(playing.deviceId, id);
    EXPECT_EQ(linesStarting("open"), 1);
}

TEST_F(WavePlayer, AStartThatFailsAfterTheOpenClosesTheDevice) {
    // A video clip opens, but refuses a time format in samples.
    if (!media_test::haveFfmpeg())
        GTEST_SKIP() << "ffmpeg is needed to make the clip";
    ASSERT_TRUE(media_test::makeClip(root_, "clip.avi", "-c:v mpeg4", false));
    TMyMCISound s(window_.get(), "C:\\CLIP.AVI");
    // The second round shows that a failed start leaves nothing in the object that would keep the
    // next play from trying again.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(s.play(), 0);
        EXPECT_EQ(s.deviceId, 0);
    }
    EXPECT_EQ(linesStarting("open"), 2);
    // As many closes as opens: a failure after the open must not leave the device open, although
    // play reports only 0.
    EXPECT_EQ(linesStarting("close"), 2);
}

TEST_F(WavePlayer, DestructionStopsAndClosesAPlayingSound) {
    {
        TMyMCISound s(window_.get(), "C:\\MUSIC.WAV");
        s.flagResume = 1;
        ASSERT_EQ(s.play(), 1);
    }
    EXPECT_EQ(linesStarting("close"), 1);
    driver_->pumpUntilIdle();
    // Pumped first, so a notice queued by the interrupted play would have been delivered and
    // counted.
    EXPECT_EQ(window_->notices, 0);
}

} // namespace
