// The avivideo device: a clip decoded by FFmpeg on a worker thread while it
// plays, each frame handed to the display when the layer's clock says it is
// due, the clip's sound queued to the program's audio output. Under the test clock a
// play has no worker: it follows the clock, and each move of it presents the
// frames due by then before the move returns. Positions are frame numbers
// (the device's default time format); a position is the next frame to show,
// so a play resumed after a pause neither repeats nor skips a frame.

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/debug.h"
#include "platform/media/audio.h"
#include "platform/media/device.h"
#include "platform/media/display.h"
#include "platform/media/transport.h"
#include "platform/media/video_clip.h"
#include "platform/rtl/clock.h"

namespace platform::media {

namespace {

class VideoDevice final : public MciDevice, private rtl::TestClockFollower, private Voice {
public:
    VideoDevice(std::unique_ptr<VideoClip> clip, const OpenRequest& req)
        : clip_(std::move(clip)), parent_(req.parent), style_(req.style) {
        DisplayRequest d;
        d.parent = parent_;
        d.style = style_;
        d.width = clip_->width();
        d.height = clip_->height();
        display_ = makeDisplay(d);
        dest_ = RECT{0, 0, clip_->width(), clip_->height()};
        if (clip_->hasAudio())
            openAudio();
        // The sink captures this, so the device must stay at one address for as long as the clip
        // may call it.
        clip_->setAudioSink([this](const std::int16_t* s, std::size_t frames) { queueAudio(s, frames); });
        showFrameAt(0);
    }

    ~VideoDevice() override { close(); }

    void close() override {
        stopPlayback();
        notice_.disarm();
        fullScreen_.reset();
        display_.reset();
        closeAudio();
    }

    bool endByUser() override {
        if (mode_ != Mode::Playing)
            return false;
        stopPlayback();
        mode_ = Mode::Stopped;
        notice_.fire(MCI_NOTIFY_ABORTED, id());
        fullScreen_.reset();
        return true;
    }

private:
    MCIERROR run(UINT msg, DWORD flags, DWORD_PTR param) override {
        switch (msg) {
        case MCI_PLAY:
            return play(flags, reinterpret_cast<MCI_PLAY_PARMS*>(param));
        case MCI_PAUSE:
            if (mode_ == Mode::Playing) {
                stopPlayback();
                mode_ = Mode::Paused;
            }
            return 0;
        case MCI_RESUME:
            if (mode_ == Mode::Paused) {
                mode_ = Mode::Playing;
                startPlayback();
            }
            return 0;
        case MCI_STOP:
            halt();
            return 0;
        case MCI_SEEK:
            return seek(flags, reinterpret_cast<MCI_SEEK_PARMS*>(param));
        case MCI_SET:
            return set(flags, reinterpret_cast<MCI_SET_PARMS*>(param));
        case MCI_SETAUDIO:
            return switchAudio(flags);
        case MCI_STATUS:
            return status(flags, reinterpret_cast<MCI_STATUS_PARMS*>(param));
        case MCI_REALIZE:
            return 0; // true-colour presentation: nothing to realise
        case MCI_WINDOW:
            return window(flags, reinterpret_cast<MCI_DGV_WINDOW_PARMS*>(param));
        case MCI_PUT:
            return put(flags, reinterpret_cast<MCI_DGV_RECT_PARMS*>(param));
        case MCI_WHERE:
            return where(flags, reinterpret_cast<MCI_DGV_RECT_PARMS*>(param));
        default:
            return MCIERR_UNSUPPORTED_FUNCTION;
        }
    }

    std::uint32_t length() const { return clip_->frameCount(); }

    // Conversion happens at the command boundary; pos_, to_ and length() stay in frames, so
    // changing timeFormat_ does not touch a running play.
    DWORD toFormat(std::uint32_t frames) const {
        return timeFormat_ == MCI_FORMAT_MILLISECONDS ? static_cast<DWORD>(clip_->frameToMs(frames)) : frames;
    }
    std::uint64_t fromFormat(DWORD v) const {
        return timeFormat_ == MCI_FORMAT_MILLISECONDS ? clip_->msToFrame(v) : v;
    }

    MCIERROR play(DWORD flags, MCI_PLAY_PARMS* p) {
        std::uint64_t from = 0, to = 0;
        const MCIERROR range = playRange(
            flags, p, pos_.load(), length(), [this](DWORD v) { return fromFormat(v); }, from, to);
        if (range == MCIERR_MISSING_PARAMETER)
            return range;
        if ((flags & MCI_MCIAVI_PLAY_WINDOW) && (flags & MCI_MCIAVI_PLAY_FULLSCREEN))
            return MCIERR_FLAGS_NOT_COMPATIBLE;
        if (range)
            return range;
        stopPlayback();
        // The play this one replaces ends without a notice.
        notice_.disarm();
        if (flags & MCI_MCIAVI_PLAY_FULLSCREEN) {
            if (!fullScreen_) {
                DisplayRequest d;
                d.width = clip_->width();
                d.height = clip_->height();
                d.fullScreen = true;
                d.deviceId = id();
                fullScreen_ = makeDisplay(d);
            }
        } else {
            fullScreen_.reset();
        }
        pos_ = static_cast<std::uint32_t>(from);
        to_ = static_cast<std::uint32_t>(to);
        if (flags & MCI_NOTIFY)
            notice_.arm(reinterpret_cast<HWND>(p->dwCallback));
        mode_ = Mode::Playing;
        startPlayback(/*mayFollowClock=*/!(flags & MCI_WAIT));
        if (flags & MCI_WAIT) {
            if (worker_.joinable())
                worker_.join();
            fullScreen_.reset();
        }
        return 0;
    }

    void halt() {
        stopPlayback();
        notice_.disarm();
        mode_ = Mode::Stopped;
        fullScreen_.reset();
    }

    MCIERROR seek(DWORD flags, MCI_SEEK_PARMS* p) {
        std::uint64_t to = 0;
        if (MCIERROR err = seekTarget(
                flags, p, length(), [this](DWORD v) { return fromFormat(v); }, to))
            return err;
        // Must come before showFrameAt: the worker has to be out of the decoder, and the Stopped
        // mode makes queueAudio drop sound that comes with a still frame.
        halt();
        pos_ = static_cast<std::uint32_t>(to);
        // The end itself is a valid position with no frame to show: in a 100-frame clip a seek to
        // 99 shows the last frame, a seek to 100 only moves pos_.
        if (to < length())
            showFrameAt(static_cast<std::uint32_t>(to));
        return 0;
    }

    // Decodes frame n and shows it in the window; it stays pending so that a
    // play from n shows it without decoding it again.
    void showFrameAt(std::uint32_t n) {
        if (!positionClip(n))
            return;
        auto got = clip_->nextFrame(pending_);
        // A decode error and the end of the clip are treated alike: nothing is pending, and the
        // unknown position forces a real seek next time.
        if (!got || !*got) {
            hasPending_ = false;
            clipNext_ = kUnknown;
            return;
        }
        hasPending_ = true;
        // Counted from the index the decoder reported, not from n, so clipNext_ stays right if the
        // decoder landed on another frame.
        clipNext_ = pending_.index + 1;
        if (display_)
            display_->present(frameOf(pending_));
    }

    // Makes n the next frame to decode and seeks only when needed. After frame 49 was decoded
    // clipNext_ is 50, so a play from 50 goes straight on. The pending frame is given up in either
    // case.
    bool positionClip(std::uint32_t n) {
        hasPending_ = false;
        if (clipNext_ == n)
            return true;
        auto r = clip_->seek(n);
        if (!r) {
            debug("media: %s", r.error().c_str());
            clipNext_ = kUnknown;
            return false;
        }
        clipNext_ = n;
        return true;
    }

    // The pixels are borrowed from p, so the result is usable only until p is decoded into again
    // or destroyed.
    static VideoFrame frameOf(const Picture& p) {
        VideoFrame f;
        f.width = p.width;
        f.height = p.height;
        f.pixels = p.pixels.data();
        f.index = p.index;
        return f;
    }

    MCIERROR set(DWORD flags, MCI_SET_PARMS* p) {
        if (!p)
            return MCIERR_MISSING_PARAMETER;
        if (flags & MCI_SET_TIME_FORMAT) {
            if (p->dwTimeFormat != MCI_FORMAT_FRAMES && p->dwTimeFormat != MCI_FORMAT_MILLISECONDS)
                return MCIERR_BAD_TIME_FORMAT;
            timeFormat_ = p->dwTimeFormat;
        }
        if (flags & MCI_SET_AUDIO)
            return switchAudio(flags);
        return 0;
    }

    MCIERROR switchAudio(DWORD flags) {
        std::optional<bool> off;
        if (MCIERROR err = audioSwitch(flags, off))
            return err;
        // An empty optional means the flags asked for no change, so the mute state stays as it is.
        if (off)
            setMuted(*off);
        return 0;
    }

    MCIERROR status(DWORD flags, MCI_STATUS_PARMS* p) {
        if (!p || !(flags & MCI_STATUS_ITEM))
            return MCIERR_MISSING_PARAMETER;
        // Items shared by the devices are answered first; the switch below handles those
        // particular to video.
        if (auto v = commonStatus(p->dwItem, toFormat(length()), toFormat(pos_), mode_, timeFormat_)) {
            p->dwReturn = *v;
            return 0;
        }
        switch (p->dwItem) {
        case MCI_DGV_STATUS_HWND:
            p->dwReturn = reinterpret_cast<DWORD_PTR>(display_ ? display_->window() : nullptr);
            return 0;
        case MCI_DGV_STATUS_FRAME_RATE:
            // Frames per second times 1000, rounded down: a rate of 30000/1001 gives 29970. The
            // 1000ull makes the product 64 bits wide, so it does not overflow.
            p->dwReturn = static_cast<DWORD>(1000ull * clip_->rateNum() / clip_->rateDen());
            return 0;
        default:
            return MCIERR_UNSUPPORTED_FUNCTION;
        }
    }

    MCIERROR window(DWORD flags, MCI_DGV_WINDOW_PARMS* p) {
        if (!p)
            return MCIERR_MISSING_PARAMETER;
        if (flags & MCI_DGV_WINDOW_HWND) {
            stopPlayback();
            DisplayRequest d;
            d.parent = p->hWnd ? p->hWnd : parent_;
            d.style = style_;
            d.width = clip_->width();
            d.height = clip_->height();
            d.useGivenWindow = p->hWnd != nullptr;
            d.deviceId = id();
            display_ = makeDisplay(d);
            if (display_)
                display_->place(dest_);
            if (mode_ == Mode::Playing)
                startPlayback();
        }
        if (flags & MCI_DGV_WINDOW_STATE) {
            if (!display_)
                return MCIERR_NO_WINDOW;
            display_->show(static_cast<int>(p->nCmdShow));
        }
        return 0;
    }

    MCIERROR put(DWORD flags, MCI_DGV_RECT_PARMS* p) {
        if (!p)
            return MCIERR_MISSING_PARAMETER;
        if ((flags & MCI_DGV_RECT) && (flags & MCI_DGV_PUT_DESTINATION)) {
            // Remembered even without a display, since window() places a new display at dest_.
            dest_ = p->rc;
            if (display_)
                display_->place(dest_);
        }
        return 0;
    }

    MCIERROR where(DWORD flags, MCI_DGV_RECT_PARMS* p) {
        if (!p)
            return MCIERR_MISSING_PARAMETER;
        if (flags & MCI_DGV_WHERE_SOURCE)
            p->rc = RECT{0, 0, clip_->width(), clip_->height()};
        else
            p->rc = dest_;
        return 0;
    }

    // Sound: the clip's samples queued to the output, converted to its format.
    void openAudio() {
        VoiceFormat f;
        f.freq = clip_->audioRate();
        f.format = AUDIO_S16SYS;
        f.channels = 2;
        f.bufferSamples = 1024;
        SDL_AudioSpec spec{};
        // Without the output the clip plays without its sound, as on a
        // machine without sound.
        if (!attachVoice(this, f, spec))
            return;
        AudioStreamPtr queue = makeAudioStream(f, spec);
        if (!queue) {
            detachVoice(this);
            return;
        }
        std::lock_guard lock(outputLock());
        queue_ = std::move(queue);
    }

    // Never waits on the audio thread; the worker is stopped by then.
    void closeAudio() {
        detachVoice(this);
        std::lock_guard lock(outputLock());
        queue_.reset();
    }

    // Audio thread, under the output's lock.
    void fill(Uint8* stream, int len, const SDL_AudioSpec& spec) override {
        int done = 0;
        if (sounding_ && queue_)
            if (int avail = SDL_AudioStreamAvailable(queue_.get()); avail > 0)
                done = std::max(0, SDL_AudioStreamGet(queue_.get(), stream, std::min(avail, len)));
        std::memset(stream + done, spec.silence, static_cast<std::size_t>(len - done));
    }

    // The play's thread (worker or clock mover).
    void queueAudio(const std::int16_t* s, std::size_t frames) {
        if (muted_ || mode_ != Mode::Playing)
            return;
        std::lock_guard lock(outputLock());
        if (queue_)
            SDL_AudioStreamPut(queue_.get(), s, static_cast<int>(frames * 2 * sizeof(std::int16_t)));
    }

    // Whether the queue goes out; a stop drops what it holds.
    void setSounding(bool on) {
        std::lock_guard lock(outputLock());
        sounding_ = on;
        if (!on && queue_)
            SDL_AudioStreamClear(queue_.get());
    }

    void setMuted(bool m) {
        muted_ = m;
        std::lock_guard lock(outputLock());
        if (m && queue_)
            SDL_AudioStreamClear(queue_.get());
    }

    // The play: a worker thread on the real clock, or a follower of the test
    // clock (a waiting play keeps its worker: the caller's thread is blocked).
    void startPlayback(bool mayFollowClock = true) {
        if (worker_.joinable())
            worker_.join(); // a play that ended by itself
        stop_ = false;
        setSounding(true);
        // The play starts when it is asked for, not when the thread first runs.
        first_ = pos_;
        t0_ = rtl::tickMillis();
        if (mayFollowClock && rtl::testClockActive()) {
            if (positionForPlay()) {
                following_ = true;
                rtl::followTestClock(this, t0_);
            }
            return;
        }
        worker_ = std::thread([this] { playLoop(); });
    }

    // Ends the play's worker or its following of the clock; the mode and the
    // pending notice are left as they are.
    void stopPlayback() {
        if (following_) {
            rtl::unfollowTestClock(this);
            following_ = false;
        }
        if (worker_.joinable()) {
            {
                std::lock_guard lock(wakeM_);
                stop_ = true;
            }
            wake_.notify_all();
            worker_.join();
        }
        setSounding(false);
    }

    // Waits until the clock reaches `due`; false when told to stop first.
    bool waitUntil(std::uint64_t due) {
        std::unique_lock lock(wakeM_);
        while (!stop_) {
            // Tested before waiting, so a frame that is already late is shown at once; late frames
            // are not dropped, and the loop catches up by not waiting.
            if (rtl::tickMillis() >= due)
                return true;
            // The clock may be a test clock moved by another thread: poll it.
            wake_.wait_for(lock, std::chrono::milliseconds(2));
        }
        return false;
    }

    void playLoop() {
        if (!positionForPlay())
            return;
        for (;;) {
            std::optional<std::uint64_t> due = presentDue(rtl::tickMillis());
            if (!due || !waitUntil(*due))
                return; // ended, or stopped or paused: the frame stays pending
        }
    }

    // The thread that moves the test clock, which is the program thread.
    std::optional<std::uint64_t> catchUp(std::uint64_t now) override {
        std::optional<std::uint64_t> due = presentDue(now);
        if (!due)
            following_ = false;
        return due;
    }

    // The clip at the play's first frame; false when it cannot get there (the
    // play then ended with a failure).
    bool positionForPlay() {
        if (hasPending_ && pending_.index == first_)
            return true;
        if (positionClip(first_))
            return true;
        endPlay(MCI_NOTIFY_FAILURE);
        return false;
    }

    // Presents the frames due by `now` and ends the play after its last one;
    // the tick at which the next frame comes due (it stays pending), or
    // nullopt once the play has ended.
    std::optional<std::uint64_t> presentDue(std::uint64_t now) {
        VideoDisplay* out = fullScreen_ ? fullScreen_.get() : display_.get();
        for (;;) {
            if (pos_ >= to_) {
                endPlay(MCI_NOTIFY_SUCCESSFUL);
                return std::nullopt;
            }
            if (!hasPending_) {
                auto got = clip_->nextFrame(pending_);
                if (!got) {
                    debug("media: %s", got.error().c_str());
                    clipNext_ = kUnknown;
                    endPlay(MCI_NOTIFY_FAILURE);
                    return std::nullopt;
                }
                if (!*got) {
                    // The clip held fewer frames than its header said.
                    clipNext_ = kUnknown;
                    pos_ = to_.load();
                    continue;
                }
                hasPending_ = true;
                clipNext_ = pending_.index + 1;
            }
            std::uint32_t idx = pending_.index;
            if (idx >= to_) {
                pos_ = to_.load();
                continue;
            }
            std::uint64_t due = t0_ + clip_->frameToMs(idx > first_ ? idx - first_ : 0);
            if (due > now)
                return due;
            if (out)
                out->present(frameOf(pending_));
            hasPending_ = false;
            pos_ = idx + 1;
        }
    }

    // The play's thread (worker or clock mover): the play ended by itself.
    void endPlay(WPARAM code) {
        // The mode changes before the notice goes out, so a receiver that asks for the status at
        // once finds the device stopped. The thread stays joinable until the program thread joins
        // it.
        mode_ = Mode::Stopped;
        notice_.fire(code, id());
    }

    // Matches no ordinary frame number, so the next positionClip has to seek.
    static constexpr std::uint32_t kUnknown = 0xFFFFFFFFu;

    std::unique_ptr<VideoClip> clip_;
    HWND parent_ = nullptr;
    DWORD style_ = 0;
    std::unique_ptr<VideoDisplay> display_;
    std::unique_ptr<VideoDisplay> fullScreen_;
    RECT dest_{};
    DWORD timeFormat_ = MCI_FORMAT_FRAMES;
    // The clip's sound; null without the output. Under the output's lock.
    AudioStreamPtr queue_;
    bool sounding_ = false;

    // The clip's decoder state: touched by the worker while it runs, else by
    // the program thread.
    Picture pending_;
    bool hasPending_ = false;
    std::uint32_t clipNext_ = 0; // frame the clip gives next

    std::atomic<Mode> mode_{Mode::Stopped};
    std::atomic<std::uint32_t> pos_{0};
    std::atomic<std::uint32_t> to_{0};
    std::atomic<bool> muted_{false};
    PendingNotice notice_;
    // The running play: set before its worker starts, read by the play.
    std::uint32_t first_ = 0;
    std::uint64_t t0_ = 0;
    bool following_ = false; // a follower of the test clock; program thread
    std::thread worker_;
    std::mutex wakeM_;
    std::condition_variable wake_;
    bool stop_ = false; // under wakeM_
};

} // namespace

// On failure out is left untouched and the error code is returned; the decoder's own reason goes
// only to the debug log.
MCIERROR openVideoDevice(const OpenRequest& req, std::unique_ptr<MciDevice>& out) {
    auto clip = VideoClip::open(req.linuxPath);
    if (!clip) {
        debug("media: %s", clip.error().c_str());
        // A file that is missing is told apart from one that cannot be played.
        FILE* f = std::fopen(req.linuxPath.c_str(), "rb");
        if (!f)
            return MCIERR_FILE_NOT_FOUND;
        std::fclose(f);
        return MCIERR_INVALID_FILE;
    }
    out = std::make_unique<VideoDevice>(std::move(clip.value()), req);
    return 0;
}

} // namespace platform::media
