// The video clip reader and the avivideo device, on clips made by ffmpeg at
// test time; a recording display stands in for the window layer.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/media/display.h"
#include "platform/media/mci.h"
#include "platform/media/video_clip.h"
#include "tests/platform/media/clip_maker.h"
#include "tests/platform/media/standins.h"
#include "tests/platform/media/transport_cases.h"

using namespace media_test;
using namespace platform::media;
using namespace std::chrono_literals;

namespace {

struct Codec {
    const char* name;
    const char* options;
    int tolerance; // per channel, for lossy codecs
};
const Codec kCodecs[] = {
    {"rawvideo", "-c:v rawvideo -pix_fmt bgr24", 0},
    {"rawvideo, 16 bits", "-c:v rawvideo -pix_fmt rgb555le", 8},
    // ffmpeg maps the frames onto a fixed 3-3-2 palette with dithering.
    {"rawvideo, 8 bits with a palette", "-c:v rawvideo -pix_fmt pal8", 64},
    {"msvideo1", "-c:v msvideo1", 12},
    {"cinepak", "-c:v cinepak", 24},
    {"mpeg4 with key frames every 10", "-c:v mpeg4 -g 10 -q:v 2", 10},
};

// Gives each test a folder of its own for clips and removes it afterwards. Where ffmpeg cannot be
// run the test is skipped, not failed.
class ClipDir : public ::testing::Test {
protected:
    void SetUp() override {
        if (!haveFfmpeg())
            GTEST_SKIP() << "ffmpeg is missing: video tests skipped";
        dir_ = makeTempDir();
        ASSERT_FALSE(dir_.empty());
    }
    void TearDown() override {
        // Stays empty when SetUp skipped the test, and TearDown runs even then.
        if (!dir_.empty())
            std::filesystem::remove_all(dir_);
    }
    std::string dir_;
};

using VideoClipTest = ClipDir;

TEST_F(VideoClipTest, ReadsSizeRateCountAndSeeksToExactFrames) {
    for (std::size_t c = 0; c < std::size(kCodecs); ++c) {
        const Codec& codec = kCodecs[c];
        std::string name = "clip" + std::to_string(c) + ".avi";
        ASSERT_TRUE(makeClip(dir_, name, codec.options, false)) << codec.name;
        auto clip = VideoClip::open(dir_ + "/" + name);
        ASSERT_TRUE(clip.ok()) << codec.name << ": " << clip.error();
        // Refers into `clip`, so it is valid only within this pass of the loop.
        VideoClip& v = **clip;
        EXPECT_EQ(v.width(), kClipW);
        EXPECT_EQ(v.height(), kClipH);
        EXPECT_EQ(v.frameCount(), static_cast<std::uint32_t>(kClipFrames)) << codec.name;
        // Compares the quotient, so that 15/1 and 30/2 are both accepted.
        EXPECT_EQ(v.rateNum() / v.rateDen(), 15);
        EXPECT_FALSE(v.hasAudio());
        // Frames between key frames, key frames, backwards and the last one.
        for (std::uint32_t target : {17u, 9u, 10u, 0u, 29u, 3u}) {
            // With a key frame every 10, frame 17 has to be decoded from 10 onwards, 9 is the last
            // of its group and 10 is a key frame itself. Going to 0 and from 29 to 3 moves
            // backwards.
            ASSERT_TRUE(v.seek(target).ok()) << codec.name << " " << target;
            Picture p;
            auto got = v.nextFrame(p);
            // The result has two layers: ok() is false on an error, and the value inside tells
            // whether a frame was delivered. The end of the clip is therefore ok with false, as
            // checked further down.
            ASSERT_TRUE(got.ok() && *got) << codec.name << " " << target;
            EXPECT_EQ(p.index, target) << codec.name;
            ASSERT_EQ(p.pixels.size(), static_cast<std::size_t>(kClipW * kClipH));
            // Row 12, column 16 is the middle of the 32 x 24 picture. As each frame has a single
            // colour, one pixel identifies it.
            EXPECT_TRUE(near(p.pixels[kClipW * 12 + 16], colourOf(static_cast<int>(target)), codec.tolerance))
                << codec.name << " frame " << target << std::hex << " got " << p.pixels[kClipW * 12 + 16];
            if (target + 1 < kClipFrames) {
                // Reading on without a seek must give the following frame, which shows that the
                // seek left the decoder in step and did not just find one picture.
                ASSERT_TRUE(v.nextFrame(p).ok());
                EXPECT_EQ(p.index, target + 1) << codec.name;
            }
        }
        EXPECT_FALSE(v.seek(kClipFrames).ok());
        // Reading on from the last frame meets the end.
        ASSERT_TRUE(v.seek(kClipFrames - 1).ok());
        Picture p;
        ASSERT_TRUE(*v.nextFrame(p));
        auto end = v.nextFrame(p);
        ASSERT_TRUE(end.ok());
        EXPECT_FALSE(*end);
    }
}

// Run-length frames with a palette, where frames between key frames change
// only part of the picture: a seek decodes from the key frame before it.
TEST_F(VideoClipTest, RunLengthClipsSeekExactlyThroughTheirDeltaFrames) {
    const std::string path = dir_ + "/rle.avi";
    ASSERT_TRUE(makeRleClip(path));
    auto clip = VideoClip::open(path);
    ASSERT_TRUE(clip.ok()) << clip.error();
    VideoClip& v = **clip;
    EXPECT_EQ(v.frameCount(), static_cast<std::uint32_t>(kClipFrames));
    const int keptRow = kClipH - 1 - kRleKeptRows / 2;
    for (std::uint32_t target : {17u, 9u, 10u, 0u, 29u, 3u}) {
        ASSERT_TRUE(v.seek(target).ok()) << target;
        Picture p;
        auto got = v.nextFrame(p);
        ASSERT_TRUE(got.ok() && *got) << target;
        EXPECT_EQ(p.index, target);
        EXPECT_EQ(p.pixels[kClipW * 2 + 16], colourOf(static_cast<int>(target))) << target;
        EXPECT_EQ(p.pixels[kClipW * keptRow + 16], colourOf(static_cast<int>(target / 10 * 10))) << target;
    }
}

// The sound codecs of the clips: each decodes to the two seconds of its tone.
TEST_F(VideoClipTest, DecodesPcmAndAdpcmSound) {
    for (const char* sound : {"pcm_s16le", "pcm_u8", "adpcm_ima_wav", "adpcm_ms"}) {
        const std::string name = std::string(sound) + ".avi";
        ASSERT_TRUE(makeClip(dir_, name, "-c:v msvideo1", true, sound)) << sound;
        auto clip = VideoClip::open(dir_ + "/" + name);
        ASSERT_TRUE(clip.ok()) << sound << ": " << clip.error();
        VideoClip& v = **clip;
        ASSERT_TRUE(v.hasAudio()) << sound;
        EXPECT_EQ(v.audioRate(), 22050) << sound;
        std::size_t frames = 0;
        int peak = 0;
        v.setAudioSink([&](const std::int16_t* s, std::size_t n) {
            frames += n;
            for (std::size_t i = 0; i < n * 2; ++i)
                peak = std::max(peak, std::abs(static_cast<int>(s[i])));
        });
        Picture p;
        int count = 0;
        while (*v.nextFrame(p))
            ++count;
        EXPECT_EQ(count, kClipFrames) << sound;
        // ADPCM blocks may leave a part of the last one out.
        EXPECT_GT(frames, 22050u * 19 / 10) << sound;
        EXPECT_LE(frames, 22050u * 2 + 2048) << sound;
        EXPECT_GT(peak, 2000) << sound << ": a tone, not silence";
    }
}

TEST_F(VideoClipTest, RefusesFilesThatAreNotClips) {
    // The text begins with RIFF and names AVI, so looking at the first letters alone is not enough
    // to refuse it.
    writeFileBytes(dir_ + "/noise.avi", "RIFF....AVI LIST garbage that is no clip");
    EXPECT_FALSE(VideoClip::open(dir_ + "/noise.avi").ok());
    EXPECT_FALSE(VideoClip::open(dir_ + "/missing.avi").ok());
}

// The window layer's part, recorded.
struct Recorder {
    // Guards the lists, which grow while the test thread sleeps or polls. A presented frame enters
    // frames, centre and onFullScreen under one lock, so equal indices in the three belong
    // together.
    std::mutex m;
    std::vector<DisplayRequest> requests;
    std::vector<int> shows;
    std::vector<DWORD> frames;         // indices presented, in order
    std::vector<std::uint32_t> centre; // their centre pixel
    std::vector<bool> onFullScreen;

    bool lastOnFullScreen() {
        std::lock_guard lock(m);
        return !onFullScreen.empty() && onFullScreen.back();
    }
    std::vector<DWORD> presented() {
        std::lock_guard lock(m);
        return frames;
    }
    // Waits until frame `index` has been presented.
    bool waitFor(DWORD index) {
        // Polls about once a millisecond, for some five seconds at least. It looks at the latest
        // frame and accepts a later one too, so a frame that was quickly followed by others is not
        // missed. A higher frame left from an earlier play would also satisfy it.
        for (int i = 0; i < 5000; ++i) {
            {
                // Released before the sleep, so that present can get in between two polls.
                std::lock_guard lock(m);
                if (!frames.empty() && frames.back() >= index)
                    return true;
            }
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }
};

// Writes what it is told into the test's Recorder, which it holds by reference and which must
// outlive it. In full-screen mode it reports no window.
class FakeDisplay : public VideoDisplay {
public:
    FakeDisplay(Recorder& r, const DisplayRequest& req) : rec_(r), full_(req.fullScreen) {}
    HWND window() const override { return full_ ? nullptr : fakeWindow(0x500); }
    void show(int n) override {
        std::lock_guard lock(rec_.m);
        rec_.shows.push_back(n);
    }
    void present(const VideoFrame& f) override {
        std::lock_guard lock(rec_.m);
        rec_.frames.push_back(f.index);
        // The middle pixel: for 32 x 24 that is 32 * 12 + 16 = 400.
        rec_.centre.push_back(f.pixels[f.width * (f.height / 2) + f.width / 2]);
        rec_.onFullScreen.push_back(full_);
    }

private:
    Recorder& rec_;
    bool full_;
};

class AviDevice : public ClipDir {
public:
    void SetUp() override {
        ClipDir::SetUp();
        if (IsSkipped())
            return;
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // A clip of the era: Video 1 frames with ADPCM sound.
        ASSERT_TRUE(makeClip(dir_, "clip.avi", "-c:v msvideo1", true, "adpcm_ms"));
        setDisplayFactory([this](const DisplayRequest& req) {
            std::lock_guard lock(rec_.m);
            rec_.requests.push_back(req);
            return std::make_unique<FakeDisplay>(rec_, req);
        });
        clearPosted();
    }
    void TearDown() override {
        if (id_)
            mciSendCommand(id_, MCI_CLOSE, 0, 0);
        // The session's end closes the audio output, so that the next test
        // opens it on the driver it names.
        mciSendCommand(MCI_ALL_DEVICE_ID, MCI_CLOSE, 0, 0);
        holdClock(false);
        setDisplayFactory(nullptr);
        ClipDir::TearDown();
    }

    // The open of the program's video window: a child of the given parent.
    MCIERROR open(const std::string& file) {
        std::string dos = dosPath(dir_ + "/" + file);
        MCI_DGV_OPEN_PARMS op;
        op.lpstrElementName = dos.c_str();
        op.dwStyle = 0x40000000; // WS_CHILD
        op.hWndParent = fakeWindow(0x42);
        MCIERROR e =
            mciSendCommand(0, MCI_OPEN, MCI_WAIT | MCI_OPEN_ELEMENT | MCI_DGV_OPEN_WS | MCI_DGV_OPEN_PARENT,
                           reinterpret_cast<DWORD_PTR>(&op));
        // Set only on success, so after a failed open there is nothing for TearDown to close.
        if (!e)
            id_ = op.wDeviceID;
        return e;
    }
    DWORD status(DWORD item) {
        MCI_STATUS_PARMS sp;
        sp.dwItem = item;
        EXPECT_EQ(mciSendCommand(id_, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&sp)), 0u);
        return static_cast<DWORD>(sp.dwReturn);
    }
    MCIERROR play(DWORD flags, DWORD from = 0, DWORD to = 0) {
        MCI_PLAY_PARMS pp;
        pp.dwCallback = mciCallback(fakeWindow(0x77));
        // The two positions count only when the flags include MCI_FROM or MCI_TO.
        pp.dwFrom = from;
        pp.dwTo = to;
        return mciSendCommand(id_, MCI_PLAY, flags, reinterpret_cast<DWORD_PTR>(&pp));
    }
    MCIERROR seek(DWORD to) {
        MCI_SEEK_PARMS sk;
        sk.dwTo = to;
        return mciSendCommand(id_, MCI_SEEK, MCI_WAIT | MCI_TO, reinterpret_cast<DWORD_PTR>(&sk));
    }
    void expectNoticeCount(std::size_t n) {
        waitForPosted(n, 5s);
        // Reaching n is not enough: the extra wait gives a surplus notice time to arrive and fail
        // the comparison.
        std::this_thread::sleep_for(100ms);
        EXPECT_EQ(posted().size(), n);
    }

    Recorder rec_;
    MCIDEVICEID id_ = 0;
};

constexpr DWORD kWindowPlay = MCI_NOTIFY | MCI_MCIAVI_PLAY_WINDOW;
constexpr int kTolerance = 12; // of the fixture's codec

TEST_F(AviDevice, OpensAsAChildDisplayShowingTheFirstFrame) {
    ASSERT_EQ(open("clip.avi"), 0u);
    ASSERT_EQ(rec_.requests.size(), 1u);
    EXPECT_EQ(rec_.requests[0].parent, fakeWindow(0x42));
    EXPECT_EQ(rec_.requests[0].style, 0x40000000u);
    EXPECT_EQ(rec_.requests[0].width, kClipW);
    EXPECT_EQ(rec_.requests[0].height, kClipH);
    EXPECT_EQ(status(MCI_STATUS_LENGTH), static_cast<DWORD>(kClipFrames));
    EXPECT_EQ(status(MCI_STATUS_POSITION), 0u);
    EXPECT_EQ(status(MCI_DGV_STATUS_FRAME_RATE), 15000u);
    EXPECT_EQ(status(MCI_DGV_STATUS_HWND), reinterpret_cast<DWORD_PTR>(fakeWindow(0x500)));
    EXPECT_EQ(rec_.presented(), std::vector<DWORD>{0});

    // The calls the program makes after the open.
    EXPECT_EQ(mciSendCommand(id_, MCI_SETAUDIO, MCI_SET_OFF, 0), 0u);
    EXPECT_EQ(mciSendCommand(id_, MCI_REALIZE, MCI_DGV_REALIZE_BKGD, 0), 0u);
    MCI_DGV_WINDOW_PARMS wp;
    wp.nCmdShow = 5;
    EXPECT_EQ(mciSendCommand(id_, MCI_WINDOW, MCI_DGV_WINDOW_STATE, reinterpret_cast<DWORD_PTR>(&wp)), 0u);
    EXPECT_EQ(rec_.shows, std::vector<int>{5});

    ASSERT_EQ(seek(17), 0u);
    EXPECT_EQ(status(MCI_STATUS_POSITION), 17u);
    EXPECT_EQ(rec_.presented().back(), 17u);
    EXPECT_TRUE(near(rec_.centre.back(), colourOf(17), kTolerance));
    EXPECT_EQ(seek(kClipFrames + 1), MCIERR_OUTOFRANGE);
    EXPECT_TRUE(posted().empty());
}

TEST_F(AviDevice, AnswersWrongCommandsAndOnesDoneAtOnceLikeEveryDevice) {
    ASSERT_EQ(open("clip.avi"), 0u);
    // Needs the device open and stopped, and leaves it stopped at the end of the clip.
    expectCommonTransport(id_, kClipFrames);
    EXPECT_EQ(play(MCI_MCIAVI_PLAY_WINDOW | MCI_MCIAVI_PLAY_FULLSCREEN), MCIERR_FLAGS_NOT_COMPATIBLE);
    EXPECT_EQ(
        mciSendCommand(id_, MCI_PLAY, MCI_FROM | MCI_MCIAVI_PLAY_WINDOW | MCI_MCIAVI_PLAY_FULLSCREEN, 0),
        MCIERR_MISSING_PARAMETER)
        << "a missing block is told first";
    EXPECT_EQ(mciSendCommand(id_, MCI_SETAUDIO, MCI_SET_ON | MCI_SET_OFF, 0), MCIERR_FLAGS_NOT_COMPATIBLE);
}

TEST_F(AviDevice, OpenFailsForMissingAndBrokenFiles) {
    writeFileBytes(dir_ + "/noise.avi", "not a clip at all");
    EXPECT_EQ(open("missing.avi"), MCIERR_FILE_NOT_FOUND);
    EXPECT_EQ(open("noise.avi"), MCIERR_INVALID_FILE);
    EXPECT_EQ(id_, 0u);
}

TEST_F(AviDevice, PlayIsPacedOnTheClockAndEndsWithOneNotice) {
    ASSERT_EQ(open("clip.avi"), 0u);
    // Held before the play starts, so that no real time slips into its pacing.
    holdClock(true);
    ASSERT_EQ(play(kWindowPlay | MCI_FROM | MCI_TO, 2, 8), 0u);
    ASSERT_TRUE(rec_.waitFor(2));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(rec_.presented().back(), 2u) << "the clock stands still";
    EXPECT_EQ(status(MCI_STATUS_MODE), MCI_MODE_PLAY);
    // 200 ms * 15 / 1000 = 3 frame times after frame 2.
    advanceClock(200); // frames 3, 4 and 5 come due (1/15 s each)
    ASSERT_TRUE(rec_.waitFor(5));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(rec_.presented().back(), 5u);
    EXPECT_TRUE(posted().empty());
    // With the 200 ms before, this makes 18 frame times, well beyond the 6 that the play from 2 to
    // 8 lasts.
    advanceClock(1000);
    expectNoticeCount(1);
    auto p = posted();
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p[0].hwnd, fakeWindow(0x77));
    EXPECT_EQ(p[0].msg, static_cast<UINT>(MM_MCINOTIFY));
    EXPECT_EQ(p[0].wParam, MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(p[0].lParam, static_cast<LPARAM>(id_));
    // The target is where the play stops, not a frame it shows: the position reads 8 while 7 is
    // the last frame presented.
    EXPECT_EQ(status(MCI_STATUS_POSITION), 8u);
    EXPECT_EQ(status(MCI_STATUS_MODE), MCI_MODE_STOP);
    // The seek preview of frame 0, then 2 to 7, each once.
    EXPECT_EQ(rec_.presented(), (std::vector<DWORD>{0, 2, 3, 4, 5, 6, 7}));
}

TEST_F(AviDevice, PauseAndResumeContinueWithTheNextFrameAndKeepTheNotice) {
    ASSERT_EQ(open("clip.avi"), 0u);
    holdClock(true);
    ASSERT_EQ(mciSendCommand(id_, MCI_SETAUDIO, MCI_SET_ON, 0), 0u); // the clip's sound plays too
    ASSERT_EQ(play(kWindowPlay | MCI_FROM, 0), 0u);
    // 300 ms are 4.5 frame times, so frame 4 is the last one due.
    advanceClock(300);
    ASSERT_TRUE(rec_.waitFor(4));
    ASSERT_EQ(mciSendCommand(id_, MCI_PAUSE, MCI_WAIT, 0), 0u);
    DWORD at = status(MCI_STATUS_POSITION);
    EXPECT_EQ(status(MCI_STATUS_MODE), MCI_MODE_PAUSE);
    std::size_t shown = rec_.presented().size();
    // 15 frame times pass during the pause. They must neither bring up frames now nor count after
    // the resume.
    advanceClock(1000);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(rec_.presented().size(), shown) << "paused";
    EXPECT_EQ(status(MCI_STATUS_POSITION), at);
    EXPECT_TRUE(posted().empty());

    ASSERT_EQ(mciSendCommand(id_, MCI_RESUME, 0, 0), 0u);
    // 45 frame times are more than the rest of the clip needs. Although they come due in one jump,
    // the check below wants each frame presented and none dropped to catch up.
    advanceClock(3000);
    expectNoticeCount(1);
    auto frames = rec_.presented();
    // Frame 0 from the open, then every frame once, in order.
    ASSERT_EQ(frames.size(), static_cast<std::size_t>(kClipFrames + 1));
    for (int n = 0; n < kClipFrames; ++n)
        EXPECT_EQ(frames[static_cast<std::size_t>(n) + 1], static_cast<DWORD>(n));
}

TEST_F(AviDevice, ProgramInterruptionsPostNoNotice) {
    // Each case gets the fixture itself, so that it can use the helpers and change id_.
    struct Case {
        const char* what;
        std::function<void(AviDevice&)> interrupt;
    } cases[] = {
        {"stop", [](AviDevice& t) { EXPECT_EQ(mciSendCommand(t.id_, MCI_STOP, MCI_WAIT, 0), 0u); }},
        {"seek", [](AviDevice& t) { EXPECT_EQ(t.seek(3), 0u); }},
        {"close",
         [](AviDevice& t) {
             EXPECT_EQ(mciSendCommand(t.id_, MCI_CLOSE, 0, 0), 0u);
             // Cleared so that neither the end of the loop nor TearDown closes the device a second
             // time.
             t.id_ = 0;
         }},
        {"new play", [](AviDevice& t) { EXPECT_EQ(t.play(MCI_MCIAVI_PLAY_WINDOW | MCI_FROM, 0), 0u); }},
    };
    for (auto& c : cases) {
        clearPosted();
        ASSERT_EQ(open("clip.avi"), 0u) << c.what;
        // From frame 25 there are 5 frames left, a third of a second on the running clock. The 600
        // ms below outlast that, so a notice sent at the natural end would be seen. The new play
        // in the last case asks for no notice itself, so any message would belong to the
        // interrupted one.
        ASSERT_EQ(play(kWindowPlay | MCI_FROM, 25), 0u);
        c.interrupt(*this);
        std::this_thread::sleep_for(600ms); // the interrupted play would have ended by now
        EXPECT_TRUE(posted().empty()) << c.what;
        if (id_) {
            mciSendCommand(id_, MCI_CLOSE, 0, 0);
            id_ = 0;
        }
    }
}

// The program's full-screen play of a paused clip: the position taken at the
// pause, a seek there, and a full-screen play from it.
TEST_F(AviDevice, FullScreenPlayAfterAPauseStartsAtThePausedFrame) {
    ASSERT_EQ(open("clip.avi"), 0u);
    holdClock(true);
    ASSERT_EQ(play(kWindowPlay | MCI_FROM, 0), 0u);
    advanceClock(250);
    ASSERT_TRUE(rec_.waitFor(3));
    ASSERT_EQ(mciSendCommand(id_, MCI_PAUSE, MCI_WAIT, 0), 0u);
    DWORD at = status(MCI_STATUS_POSITION);
    ASSERT_EQ(seek(at), 0u);
    ASSERT_EQ(play(MCI_NOTIFY | MCI_MCIAVI_PLAY_FULLSCREEN | MCI_FROM, at), 0u);
    for (int i = 0; i < 5000 && !rec_.lastOnFullScreen(); ++i)
        std::this_thread::sleep_for(1ms);
    {
        std::lock_guard lock(rec_.m);
        ASSERT_EQ(rec_.requests.size(), 2u);
        EXPECT_TRUE(rec_.requests[1].fullScreen);
        ASSERT_TRUE(rec_.onFullScreen.back());
        EXPECT_EQ(rec_.frames.back(), at) << "the first full-screen frame";
        EXPECT_TRUE(near(rec_.centre.back(), colourOf(static_cast<int>(at)), kTolerance));
    }
    EXPECT_TRUE(posted().empty()) << "pause and seek end the window play silently";
    // Ended by the user (a key or a click on the full screen).
    EXPECT_TRUE(endPlayByUser(id_));
    expectNoticeCount(1);
    EXPECT_EQ(posted()[0].wParam, MCI_NOTIFY_ABORTED);
    EXPECT_FALSE(endPlayByUser(id_)) << "nothing plays any more";
}

// The clip's sound reaches the audio device while it is switched on, and
// only then.
TEST_F(AviDevice, SoundPlaysOnlyWhenSwitchedOn) {
    for (bool on : {true, false}) {
        std::string raw = dir_ + (on ? "/on.raw" : "/off.raw");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
        clearPosted();
        ASSERT_EQ(open("clip.avi"), 0u);
        ASSERT_EQ(mciSendCommand(id_, MCI_SETAUDIO, on ? MCI_SET_ON : MCI_SET_OFF, 0), 0u);
        ASSERT_EQ(play(kWindowPlay | MCI_FROM, 20), 0u);
        ASSERT_EQ(waitForPosted(1, 5s), 1u);
        std::this_thread::sleep_for(200ms); // let the device drain its queue
        ASSERT_EQ(mciSendCommand(id_, MCI_CLOSE, 0, 0), 0u);
        id_ = 0;
        // The output outlives the device: closed, it has its file written.
        ASSERT_EQ(mciSendCommand(MCI_ALL_DEVICE_ID, MCI_CLOSE, 0, 0), 0u);
        std::ifstream f(raw, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        bool sound = bytes.find_first_not_of('\0') != std::string::npos;
        EXPECT_EQ(sound, on) << bytes.size() << " bytes written";
    }
    unsetenv("SDL_DISKAUDIOFILE");
}

} // namespace
