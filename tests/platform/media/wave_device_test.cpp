// The waveaudio device through mciSendCommand, on SDL's dummy audio driver
// (and its disk driver where the samples sent to the device are checked).

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/media/audio.h"
#include "platform/media/mci.h"
#include "platform/media/transcript.h"
#include "tests/platform/media/standins.h"
#include "tests/platform/media/transport_cases.h"
#include "tests/platform/media/wave_builder.h"

using namespace media_test;
using namespace std::chrono_literals;

namespace {

constexpr std::uint32_t kRate = 22050;
constexpr std::uint32_t kSamples = 3 * kRate; // 66150

class WaveDevice : public ::testing::Test {
public:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        dir_ = makeTempDir();
        ASSERT_FALSE(dir_.empty());
        WaveSpec w;
        w.rate = kRate;
        path_ = dir_ + "/music.wav";
        writeFile(path_, riff(fmtChunk(w) + chunk("data", patternPcm(kSamples))));
        clearPosted();
    }
    void TearDown() override {
        if (id_)
            mciSendCommand(id_, MCI_CLOSE, MCI_WAIT, 0);
        endSession();
        std::filesystem::remove_all(dir_);
        unsetenv("SDL_DISKAUDIOFILE");
    }

    // The open, set and status sequence of the program's wave player.
    MCIERROR open(const std::string& linuxPath) {
        std::string dos = dosPath(linuxPath);
        MCI_WAVE_OPEN_PARMS op;
        op.lpstrElementName = dos.c_str();
        op.dwBufferSeconds = 9;
        MCIERROR err = mciSendCommand(0, MCI_OPEN, MCI_WAIT | MCI_OPEN_ELEMENT | MCI_WAVE_OPEN_BUFFER,
                                      reinterpret_cast<DWORD_PTR>(&op));
        if (err)
            return err;
        id_ = op.wDeviceID;
        MCI_SET_PARMS sp;
        sp.dwTimeFormat = MCI_FORMAT_SAMPLES;
        return mciSendCommand(id_, MCI_SET, MCI_SET_TIME_FORMAT, reinterpret_cast<DWORD_PTR>(&sp));
    }
    DWORD status(DWORD item) {
        MCI_STATUS_PARMS sp;
        sp.dwItem = item;
        EXPECT_EQ(mciSendCommand(id_, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&sp)), 0u);
        return static_cast<DWORD>(sp.dwReturn);
    }
    MCIERROR seek(DWORD to) {
        MCI_SEEK_PARMS sk;
        sk.dwTo = to;
        return mciSendCommand(id_, MCI_SEEK, MCI_WAIT | MCI_TO, reinterpret_cast<DWORD_PTR>(&sk));
    }
    MCIERROR play(HWND notify, DWORD extraFlags = 0, DWORD from = 0, DWORD to = 0) {
        MCI_PLAY_PARMS pp;
        pp.dwCallback = mciCallback(notify);
        pp.dwFrom = from;
        pp.dwTo = to;
        return mciSendCommand(id_, MCI_PLAY, MCI_NOTIFY | extraFlags, reinterpret_cast<DWORD_PTR>(&pp));
    }
    MCIERROR close() {
        MCIERROR e = mciSendCommand(id_, MCI_CLOSE, MCI_WAIT, 0);
        id_ = 0;
        return e;
    }
    // The audio output outlives the devices until the session ends: then the
    // disk driver has written its file whole, and the next open starts the
    // driver the environment names.
    static void endSession() { mciSendCommand(MCI_ALL_DEVICE_ID, MCI_CLOSE, 0, 0); }

    std::string dir_, path_;
    MCIDEVICEID id_ = 0;
};

// Samples the disk audio driver wrote, 16-bit mono.
std::vector<std::int16_t> readRaw(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // Integer division drops an odd last byte.
    std::vector<std::int16_t> s(bytes.size() / 2);
    std::memcpy(s.data(), bytes.data(), s.size() * 2);
    return s;
}

// Checks that the non-silent part of what the device got is the file's
// samples first..last-1, in order, nothing skipped or repeated.
void expectPlayed(const std::vector<std::int16_t>& out, std::uint32_t first, std::uint32_t last) {
    // Leading silence can be told from sound only because patternSample never gives zero. With
    // first 0 and last 3, the output 0 0 1 2 3 0 passes: two zeros are skipped, 1 2 3 are matched,
    // and the rest must be zero.
    std::size_t i = 0;
    while (i < out.size() && out[i] == 0)
        ++i;
    // A failed ASSERT leaves this helper only; the calling test goes on.
    ASSERT_LT(i, out.size()) << "nothing was played";
    for (std::uint32_t n = first; n < last; ++n, ++i) {
        ASSERT_LT(i, out.size()) << "stream ends at sample " << n;
        ASSERT_EQ(out[i], patternSample(n)) << "at sample " << n;
    }
    for (; i < out.size(); ++i)
        ASSERT_EQ(out[i], 0) << "more than asked for";
}

// What the device got, silences left out (the pattern has no zero sample).
std::vector<std::int16_t> sounding(const std::vector<std::int16_t>& out) {
    std::vector<std::int16_t> s;
    for (std::int16_t v : out)
        if (v != 0)
            s.push_back(v);
    return s;
}

// Holds SDL's audio thread at the start of its next callback, as a driver
// slow to come back would, until let go (or ten seconds passed).
class AudioThreadHold {
public:
    AudioThreadHold() {
        std::lock_guard lock(m_);
        entered_ = released_ = timedOut_ = false;
        platform::media::setAudioThreadHook(&AudioThreadHold::hook);
    }
    ~AudioThreadHold() {
        release();
        platform::media::setAudioThreadHook(nullptr);
    }
    bool waitEntered() {
        std::unique_lock lock(m_);
        return cv_.wait_for(lock, std::chrono::seconds(5), [] { return entered_; });
    }
    // Lets the thread go; true when it was still held (not let go by the limit).
    bool release() {
        std::lock_guard lock(m_);
        released_ = true;
        cv_.notify_all();
        return !timedOut_;
    }

private:
    static void hook() {
        std::unique_lock lock(m_);
        if (released_)
            return;
        entered_ = true;
        cv_.notify_all();
        if (!cv_.wait_for(lock, std::chrono::seconds(10), [] { return released_; }))
            timedOut_ = released_ = true;
    }
    static inline std::mutex m_;
    static inline std::condition_variable cv_;
    static inline bool entered_ = false, released_ = false, timedOut_ = false;
};

} // namespace

TEST_F(WaveDevice, OpensWithLengthAndPositionInSamples) {
    ASSERT_EQ(open(path_), 0u);
    EXPECT_NE(id_, 0u);
    EXPECT_EQ(status(MCI_STATUS_LENGTH), kSamples);
    EXPECT_EQ(status(MCI_STATUS_POSITION), 0u);
    EXPECT_EQ(status(MCI_STATUS_MODE), MCI_MODE_STOP);
    // Half of 66150 samples, so the position must read 1500 once the format is milliseconds.
    ASSERT_EQ(seek(33075), 0u);
    EXPECT_EQ(status(MCI_STATUS_POSITION), 33075u);
    // One past the end is refused, and the position stays where the last good seek put it.
    EXPECT_EQ(seek(kSamples + 1), MCIERR_OUTOFRANGE);

    MCI_SET_PARMS ms;
    ms.dwTimeFormat = MCI_FORMAT_MILLISECONDS;
    ASSERT_EQ(mciSendCommand(id_, MCI_SET, MCI_SET_TIME_FORMAT, reinterpret_cast<DWORD_PTR>(&ms)), 0u);
    // 66150 samples at 22050 per second are 3000 ms. Changing the format converts the length and
    // the position alike.
    EXPECT_EQ(status(MCI_STATUS_LENGTH), 3000u);
    EXPECT_EQ(status(MCI_STATUS_POSITION), 1500u);
    ms.dwTimeFormat = MCI_FORMAT_FRAMES;
    EXPECT_EQ(mciSendCommand(id_, MCI_SET, MCI_SET_TIME_FORMAT, reinterpret_cast<DWORD_PTR>(&ms)),
              MCIERR_BAD_TIME_FORMAT);
}

TEST_F(WaveDevice, AnswersWrongCommandsAndOnesDoneAtOnceLikeEveryDevice) {
    ASSERT_EQ(open(path_), 0u);
    // The length goes along in samples, the time format that open() has just set.
    expectCommonTransport(id_, kSamples);
}

TEST_F(WaveDevice, OpenFailsForUnknownExtensionAndUnreadableFiles) {
    // A directory whose name ends in .wav must be reported as a missing file, not as an invalid
    // one.
    std::filesystem::create_directory(dir_ + "/folder.wav");
    writeFile(dir_ + "/noise.wav", "RIFF but not really a wave file");
    // The content is a proper wave file, so only the extension can be the reason for refusal.
    writeFile(dir_ + "/music.xyz", riff(fmtChunk({}) + chunk("data", "abcd")));
    struct Case {
        std::string path;
        MCIERROR err;
    } cases[] = {
        {dir_ + "/music.xyz", MCIERR_EXTENSION_NOT_FOUND}, {dir_ + "/music", MCIERR_EXTENSION_NOT_FOUND},
        {dir_ + "/missing.wav", MCIERR_FILE_NOT_FOUND},    {dir_ + "/folder.wav", MCIERR_FILE_NOT_FOUND},
        {dir_ + "/noise.wav", MCIERR_INVALID_FILE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(open(c.path), c.err) << c.path;
        // Holds for each case because open() stores an id only on success.
        EXPECT_EQ(id_, 0u);
    }
    EXPECT_TRUE(posted().empty());
}

TEST_F(WaveDevice, OpenFailsWithoutAnAudioDevice) {
    // Replaces the driver set in SetUp, before the first open of this test.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_EQ(open(path_), MCIERR_HARDWARE);
    EXPECT_EQ(id_, 0u);
}

TEST_F(WaveDevice, NaturalEndPostsOneNoticeAndLeavesTheDeviceOpen) {
    ASSERT_EQ(open(path_), 0u);
    // 2205 samples at 22050 per second last 0.1 s, which keeps the wait for the natural end short.
    ASSERT_EQ(seek(kSamples - 2205), 0u); // the last 0.1 s
    ASSERT_EQ(play(fakeWindow(7)), 0u);
    ASSERT_EQ(waitForPosted(1, 5s), 1u);
    auto p = posted()[0];
    EXPECT_EQ(p.hwnd, fakeWindow(7));
    EXPECT_EQ(p.msg, static_cast<UINT>(MM_MCINOTIFY));
    EXPECT_EQ(p.wParam, MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(p.lParam, static_cast<LPARAM>(id_));
    EXPECT_EQ(status(MCI_STATUS_POSITION), kSamples);
    EXPECT_EQ(status(MCI_STATUS_MODE), MCI_MODE_STOP);
    // Leaves time for a second, unwanted notice to show up before the count is checked again.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(posted().size(), 1u);
    // Played again from the start of a short range, it ends with a notice again.
    ASSERT_EQ(play(fakeWindow(7), MCI_FROM | MCI_TO, 0, 1000), 0u);
    EXPECT_EQ(waitForPosted(2, 5s), 2u);
    // A waiting play returns at its end.
    ASSERT_EQ(play(fakeWindow(7), MCI_WAIT | MCI_FROM, kSamples - 2205), 0u);
    // Read without waiting for the notice: MCI_WAIT alone must guarantee that the end has been
    // reached.
    EXPECT_EQ(status(MCI_STATUS_POSITION), kSamples);
    EXPECT_EQ(waitForPosted(3, 5s), 3u);
}

TEST_F(WaveDevice, ProgramInterruptionsPostNoNotice) {
    // Each interruption ends a play that would have finished within 0.1 s.
    struct Case {
        const char* what;
        std::function<void(WaveDevice&)> interrupt;
    } cases[] = {
        {"stop", [](WaveDevice& t) { EXPECT_EQ(mciSendCommand(t.id_, MCI_STOP, MCI_WAIT, 0), 0u); }},
        {"close", [](WaveDevice& t) { EXPECT_EQ(t.close(), 0u); }},
        {"seek", [](WaveDevice& t) { EXPECT_EQ(t.seek(0), 0u); }},
        {"pause", [](WaveDevice& t) { EXPECT_EQ(mciSendCommand(t.id_, MCI_PAUSE, MCI_WAIT, 0), 0u); }},
    };
    for (auto& c : cases) {
        // The list of posted notices is shared by the cases, so a notice from one would otherwise
        // be blamed on the next.
        clearPosted();
        ASSERT_EQ(open(path_), 0u) << c.what;
        ASSERT_EQ(play(fakeWindow(3), MCI_FROM, kSamples - 2205), 0u);
        c.interrupt(*this);
        // Four times the 0.1 s left to play, so a play that was not really interrupted would have
        // posted by now.
        std::this_thread::sleep_for(400ms);
        EXPECT_TRUE(posted().empty()) << c.what;
        // The "close" case has already set id_ to 0.
        if (id_)
            close();
    }
}

// The close of a playing device returns while SDL's audio thread is held in
// its callback; let go afterwards, that thread finds nothing of the closed
// device (a freed device would show under the address sanitizer) and posts
// nothing for its play.
TEST_F(WaveDevice, CloseDoesNotWaitForTheAudioThread) {
    ASSERT_EQ(open(path_), 0u);
    ASSERT_EQ(play(fakeWindow(6), MCI_FROM, kSamples - 2205), 0u); // ends within 0.1 s
    {
        AudioThreadHold hold;
        ASSERT_TRUE(hold.waitEntered());
        ASSERT_EQ(close(), 0u);
        EXPECT_TRUE(hold.release()) << "the close waited for the audio thread";
    }
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(posted().empty());
}

// One device holds the output at a time; it is free for the next as soon as
// the close returns.
TEST_F(WaveDevice, OneDeviceHoldsTheOutputAtATime) {
    ASSERT_EQ(open(path_), 0u);
    const MCIDEVICEID first = id_;
    ASSERT_EQ(play(fakeWindow(1)), 0u);
    id_ = 0;
    EXPECT_EQ(open(path_), MCIERR_HARDWARE);
    EXPECT_EQ(id_, 0u);
    id_ = first;
    ASSERT_EQ(close(), 0u);
    ASSERT_EQ(open(path_), 0u);
    ASSERT_EQ(play(fakeWindow(2), MCI_FROM, kSamples - 2205), 0u);
    ASSERT_EQ(waitForPosted(1, 5s), 1u);
    EXPECT_EQ(posted()[0].hwnd, fakeWindow(2));
}

TEST_F(WaveDevice, NewPlayReplacesTheNoticeOfThePlayItEnds) {
    ASSERT_EQ(open(path_), 0u);
    ASSERT_EQ(play(fakeWindow(1)), 0u); // would run 3 s
    // Sent while the first play is still running. Only the window of this second play may get a
    // notice, and the first one gets none at all.
    ASSERT_EQ(play(fakeWindow(2), MCI_FROM, kSamples - 2205), 0u);
    ASSERT_EQ(waitForPosted(1, 5s), 1u);
    // Catches a late notice for window 1 that would arrive after the expected one.
    std::this_thread::sleep_for(300ms);
    auto p = posted();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].hwnd, fakeWindow(2));
}

TEST_F(WaveDevice, PauseAndResumeKeepThePendingNotice) {
    ASSERT_EQ(open(path_), 0u);
    // 4410 samples are 0.2 s, enough for the pause to arrive before the natural end.
    ASSERT_EQ(play(fakeWindow(5), MCI_FROM, kSamples - 4410), 0u);
    ASSERT_EQ(mciSendCommand(id_, MCI_PAUSE, MCI_WAIT, 0), 0u);
    DWORD at = status(MCI_STATUS_POSITION);
    EXPECT_EQ(status(MCI_STATUS_MODE), MCI_MODE_PAUSE);
    // As long as the whole range that was left, so a device that kept running would show a
    // different position.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(status(MCI_STATUS_POSITION), at);
    // Resume carries no parameters and no window; the notice must come from the play that was
    // paused.
    ASSERT_EQ(mciSendCommand(id_, MCI_RESUME, 0, 0), 0u);
    ASSERT_EQ(waitForPosted(1, 5s), 1u);
    EXPECT_EQ(posted()[0].hwnd, fakeWindow(5));
}

// The program pauses its music by taking the position, stopping and closing;
// it resumes by opening again and seeking there. The device must then be fed
// from exactly that sample on.
TEST_F(WaveDevice, ResumeByReopeningContinuesAtTheSameSample) {
    std::string first = dir_ + "/first.raw", second = dir_ + "/second.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", first.c_str(), 1);
    ASSERT_EQ(open(path_), 0u);
    ASSERT_EQ(play(fakeWindow(9)), 0u);
    std::this_thread::sleep_for(300ms);
    ASSERT_EQ(mciSendCommand(id_, MCI_STOP, MCI_WAIT, 0), 0u);
    DWORD at = status(MCI_STATUS_POSITION);
    EXPECT_GT(at, 0u);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(status(MCI_STATUS_POSITION), at) << "stop keeps the position";
    ASSERT_EQ(close(), 0u);
    endSession();
    expectPlayed(readRaw(first), 0, at);

    setenv("SDL_DISKAUDIOFILE", second.c_str(), 1);
    ASSERT_EQ(open(path_), 0u);
    ASSERT_EQ(seek(at), 0u);
    EXPECT_EQ(status(MCI_STATUS_POSITION), at);
    ASSERT_EQ(play(fakeWindow(9), MCI_TO, 0, at + 4410), 0u);
    ASSERT_EQ(waitForPosted(1, 5s), 1u);
    ASSERT_EQ(close(), 0u);
    endSession();
    expectPlayed(readRaw(second), at, at + 4410);
}

// The output is 16-bit: an 8-bit wave goes through a conversion, which must
// give every sample once, in order, across a pause, and end with the notice.
TEST_F(WaveDevice, ConvertedWavePlaysWholeAcrossAPause) {
    constexpr std::uint32_t kBytes = kRate; // one second
    WaveSpec w;
    w.bits = 8;
    std::string pcm;
    for (std::uint32_t i = 0; i < kBytes; ++i)
        pcm += static_cast<char>(i % 2 ? 0x20 + i % 64 : 0xE0 - i % 64); // never the silence 0x80
    const std::string eight = dir_ + "/eight.wav", raw = dir_ + "/eight.raw";
    writeFile(eight, riff(fmtChunk(w) + chunk("data", pcm)));
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    ASSERT_EQ(open(eight), 0u);
    EXPECT_EQ(status(MCI_WAVE_STATUS_BITSPERSAMPLE), 8u);
    const DWORD from = 2000, to = kBytes - 3000;
    ASSERT_EQ(play(fakeWindow(8), MCI_FROM | MCI_TO, from, to), 0u);
    std::this_thread::sleep_for(250ms);
    ASSERT_EQ(mciSendCommand(id_, MCI_PAUSE, MCI_WAIT, 0), 0u);
    std::this_thread::sleep_for(250ms);
    ASSERT_EQ(mciSendCommand(id_, MCI_RESUME, 0, 0), 0u);
    ASSERT_EQ(waitForPosted(1, 5s), 1u);
    EXPECT_EQ(posted()[0].wParam, MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(status(MCI_STATUS_POSITION), to);
    ASSERT_EQ(close(), 0u);
    endSession();
    std::vector<std::int16_t> want;
    for (DWORD i = from; i < to; ++i)
        want.push_back(static_cast<std::int16_t>((static_cast<std::uint8_t>(pcm[i]) - 128) * 256));
    // SDL converts through floats: a sample may come out one step off.
    const std::vector<std::int16_t> got = sounding(readRaw(raw));
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        ASSERT_NEAR(got[i], want[i], 1) << "at sample " << from + i;
}

// A wave of a higher rate than the output's, played when nothing else plays,
// is heard at its own rate: every sample once, not resampled to the output
// that a low-rate click opened.
TEST_F(WaveDevice, AHigherRateAfterALowRateClickIsNotResampledDown) {
    WaveSpec low;
    low.rate = 11025;
    const std::string click = dir_ + "/click.wav", raw = dir_ + "/out.raw";
    writeFile(click, riff(fmtChunk(low) + chunk("data", patternPcm(1100))));
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    ASSERT_EQ(open(click), 0u);
    ASSERT_EQ(play(fakeWindow(1)), 0u);
    ASSERT_EQ(waitForPosted(1, 5s), 1u);
    ASSERT_EQ(close(), 0u);
    clearPosted();
    constexpr DWORD kFrom = kSamples - kRate / 2; // the last half second
    ASSERT_EQ(open(path_), 0u);
    ASSERT_EQ(play(fakeWindow(2), MCI_FROM, kFrom), 0u);
    ASSERT_EQ(waitForPosted(1, 5s), 1u);
    ASSERT_EQ(close(), 0u);
    endSession();
    expectPlayed(readRaw(raw), kFrom, kSamples);
}

TEST_F(WaveDevice, StaleIdsAndBadPlayRangesAreRefused) {
    ASSERT_EQ(open(path_), 0u);
    MCIDEVICEID old = id_;
    // The start lies behind the end, though both are inside the file.
    EXPECT_EQ(play(fakeWindow(1), MCI_FROM | MCI_TO, 100, 50), MCIERR_OUTOFRANGE);
    EXPECT_EQ(play(fakeWindow(1), MCI_TO, 0, kSamples + 1), MCIERR_OUTOFRANGE);
    // MCI_PLAY with a notice needs a parameter block to name the window, so a null one is refused
    // even for a valid id.
    EXPECT_EQ(mciSendCommand(old, MCI_PLAY, MCI_NOTIFY, 0), MCIERR_MISSING_PARAMETER);
    ASSERT_EQ(close(), 0u);
    // A new device does not take the closed one's id.
    ASSERT_EQ(open(path_), 0u);
    EXPECT_NE(id_, old);
    // The old id must fail although another device is open; otherwise a late command could stop
    // the wrong one.
    EXPECT_EQ(mciSendCommand(old, MCI_STOP, MCI_WAIT, 0), MCIERR_INVALID_DEVICE_ID);
    EXPECT_EQ(mciSendCommand(old, MCI_CLOSE, MCI_WAIT, 0), MCIERR_INVALID_DEVICE_ID);
    EXPECT_TRUE(posted().empty());
}

TEST_F(WaveDevice, TranscriptRecordsCommandsAndNotices) {
    // Emptied before recording starts, since the transcript is not tied to the fixture and could
    // hold lines from earlier tests.
    platform::media::clearTranscript();
    platform::media::recordTranscript(true);
    ASSERT_EQ(open(path_), 0u);
    ASSERT_EQ(play(fakeWindow(0x2a), MCI_FROM, kSamples - 1000), 0u);
    // Puts the notice line before the close line, giving the transcript a fixed order.
    ASSERT_EQ(waitForPosted(1, 5s), 1u);
    // Status queries leave no line in the expected transcript.
    status(MCI_STATUS_POSITION);
    ASSERT_EQ(close(), 0u);
    EXPECT_EQ(open(dir_ + "/none.wav"), MCIERR_FILE_NOT_FOUND);
    platform::media::recordTranscript(false);
    std::string dos = dosPath(path_);
    std::string none = dosPath(dir_ + "/none.wav");
    auto t = platform::media::transcript();
    // The id comes from the notice because close() has already cleared id_. Flags are combined
    // values: 0x5 is MCI_NOTIFY (1) with MCI_FROM (4), 0x2 is MCI_WAIT and 0x400 is
    // MCI_SET_TIME_FORMAT. 275 is MCIERR_FILE_NOT_FOUND.
    std::vector<std::string> want = {
        "open " + dos + " -> 0 id " + std::to_string(posted()[0].lParam),
        "set " + std::to_string(posted()[0].lParam) + " flags 0x400 -> 0",
        "play " + std::to_string(posted()[0].lParam) + " flags 0x5 -> 0",
        "notice " + std::to_string(posted()[0].lParam) + " code 1 to 0x2a",
        "close " + std::to_string(posted()[0].lParam) + " flags 0x2 -> 0",
        "open " + none + " -> 275 id 0",
    };
    EXPECT_EQ(t, want);
}

// Sound files of the time were often ADPCM: decoded whole, they play like PCM.
TEST_F(WaveDevice, CompressedWaveFilesAreDecoded) {
    if (std::system("ffmpeg -version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "ffmpeg is missing";
    std::string adpcm = dir_ + "/adpcm.wav";
    std::string cmd = "ffmpeg -y -loglevel error -f lavfi -i sine=frequency=440:sample_rate=22050:duration=1 "
                      "-c:a adpcm_ms '" +
                      adpcm + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    ASSERT_EQ(open(adpcm), 0u);
    EXPECT_EQ(status(MCI_WAVE_STATUS_SAMPLESPERSEC), kRate);
    // ADPCM stores about 4 bits per sample; 16 shows that the status describes the decoded sound.
    EXPECT_EQ(status(MCI_WAVE_STATUS_BITSPERSAMPLE), 16u);
    DWORD length = status(MCI_STATUS_LENGTH);
    EXPECT_GE(length, kRate - 1024); // ADPCM blocks round the length
    EXPECT_LE(length, kRate + 1024);
    // Starts from the reported length, as the encoder's rounding makes the exact one unknown.
    ASSERT_EQ(play(fakeWindow(4), MCI_FROM, length - 2205), 0u);
    EXPECT_EQ(waitForPosted(1, 5s), 1u);

    // A compressed format that is not really there is refused.
    WaveSpec bogus;
    bogus.format = 0x55; // MPEG layer 3, with no frames in the data
    writeFile(dir_ + "/bogus.wav", riff(fmtChunk(bogus) + chunk("data", "abcdefgh")));
    // The ADPCM device is still open. The failed open leaves id_ pointing at it, so TearDown
    // closes it.
    EXPECT_EQ(open(dir_ + "/bogus.wav"), MCIERR_INVALID_FILE);
}
