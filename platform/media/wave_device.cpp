// The waveaudio device: a whole PCM file in memory, played through one SDL
// audio device in the file's own format (SDL converts for the hardware).
// Positions are sample indices; the audio callback advances them and posts the
// end notice, everything else changes them under the device's audio lock.

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>

#include "platform/debug.h"
#include "platform/media/audio.h"
#include "platform/media/audio_file.h"
#include "platform/media/device.h"
#include "platform/media/read_file.h"
#include "platform/media/transport.h"
#include "platform/media/wave_file.h"

namespace platform::media {

namespace {

// 268435456 bytes; the limit is given both to the file read and to the decoding of compressed
// samples.
constexpr std::size_t kMaxWaveBytes = 256u << 20;

// Commands arrive through run on the program thread, while SDL calls fill on its audio thread. The
// two meet in mode_, pos_, to_, draining_ and notice_. start must succeed before any command is
// run, since the commands use dev_.
class WaveDevice final : public MciDevice {
public:
    // length_ is computed from wave_ after the move, which works because wave_ is declared before
    // it.
    explicit WaveDevice(WaveData w) : wave_(std::move(w)), length_(wave_.sampleCount()) {}
    ~WaveDevice() override { close(); }

    MCIERROR start() {
        if (!acquireAudio())
            return MCIERR_HARDWARE;
        // Noted before the device is opened, so that after a failed open the destructor still
        // gives the audio back.
        audioHeld_ = true;
        SDL_AudioSpec want{};
        want.freq = static_cast<int>(wave_.samplesPerSec);
        want.format = wave_.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
        want.channels = static_cast<Uint8>(wave_.channels);
        // About 1/20 s per buffer: the end notice comes at most that early.
        want.samples = 512;
        // Doubles up to the first power of two that covers 1/20 s: 44100 / 20 = 2205 gives 4096,
        // 8000 / 20 = 400 stays at 512, and 192000 stops at the cap of 8192.
        while (want.samples < wave_.samplesPerSec / 20 && want.samples < 8192)
            want.samples *= 2;
        want.callback = &WaveDevice::fill;
        want.userdata = this;
        // No changes are allowed, so fill works in the file's format. have_ is kept for its
        // silence byte, which differs between 8-bit unsigned and 16-bit samples.
        dev_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have_, 0);
        if (dev_ == 0) {
            debug("media: cannot open an audio device: %s", SDL_GetError());
            return MCIERR_HARDWARE;
        }
        return 0;
    }

    void close() override {
        if (dev_) {
            notice_.disarm();
            SDL_CloseAudioDevice(dev_); // waits for a running callback
            // Cleared before wakeWaiters, because a waiting play tests dev_ to learn that the
            // device is gone.
            dev_ = 0;
        }
        // Separate from dev_, since start can hold the audio without having opened a device.
        if (audioHeld_) {
            releaseAudio();
            audioHeld_ = false;
        }
        wakeWaiters();
    }

private:
    MCIERROR run(UINT msg, DWORD flags, DWORD_PTR param) override {
        switch (msg) {
        case MCI_PLAY:
            return play(flags, reinterpret_cast<MCI_PLAY_PARMS*>(param));
        case MCI_STOP:
            halt(Mode::Stopped);
            return 0;
        case MCI_PAUSE:
            // During the drain after the last samples the mode is already Stopped, so a pause then
            // changes nothing and the end notice still comes.
            if (mode_ == Mode::Playing)
                setMode(Mode::Paused, /*disarm=*/false);
            return 0;
        case MCI_RESUME:
            if (mode_ == Mode::Paused) {
                setMode(Mode::Playing, false);
                // setMode pauses the SDL device but does not start it again, so a resume has to do
                // that itself.
                SDL_PauseAudioDevice(dev_, 0);
            }
            return 0;
        case MCI_SEEK:
            return seek(flags, reinterpret_cast<MCI_SEEK_PARMS*>(param));
        case MCI_SET:
            return set(flags, reinterpret_cast<MCI_SET_PARMS*>(param));
        case MCI_STATUS:
            return status(flags, reinterpret_cast<MCI_STATUS_PARMS*>(param));
        default:
            return MCIERR_UNSUPPORTED_FUNCTION;
        }
    }

    // Time-format conversions; samples are the device's own unit.
    DWORD toFormat(std::uint32_t samples) const {
        switch (timeFormat_) {
        case MCI_FORMAT_SAMPLES:
            return samples;
        case MCI_FORMAT_BYTES:
            return samples * wave_.blockAlign;
        default:
            // The product needs 64 bits: at 44100 Hz a 32-bit one would overflow after about 97
            // seconds. 66150 samples give 1500 ms.
            return static_cast<DWORD>(static_cast<std::uint64_t>(samples) * 1000 / wave_.samplesPerSec);
        }
    }
    std::uint64_t fromFormat(DWORD v) const {
        switch (timeFormat_) {
        case MCI_FORMAT_SAMPLES:
            return v;
        case MCI_FORMAT_BYTES:
            // Rounds down to a whole block: with 4-byte blocks, byte 10 is in sample 2.
            return v / wave_.blockAlign;
        default:
            return static_cast<std::uint64_t>(v) * wave_.samplesPerSec / 1000;
        }
    }

    MCIERROR play(DWORD flags, MCI_PLAY_PARMS* p) {
        std::uint64_t from = 0, to = 0;
        if (MCIERROR err = playRange(
                flags, p, pos_.load(), length_, [this](DWORD v) { return fromFormat(v); }, from, to))
            return err;
        // fill must see the new range, mode and notice together; without the lock it could play
        // the old position against the new end.
        SDL_LockAudioDevice(dev_);
        // The play this one replaces ends without a notice.
        notice_.disarm();
        // Cancels the end report still due from a play whose last samples have just gone out.
        draining_ = false;
        pos_ = static_cast<std::uint32_t>(from);
        to_ = static_cast<std::uint32_t>(to);
        if (flags & MCI_NOTIFY)
            notice_.arm(reinterpret_cast<HWND>(p->dwCallback));
        mode_ = Mode::Playing;
        SDL_UnlockAudioDevice(dev_);
        SDL_PauseAudioDevice(dev_, 0);
        if (flags & MCI_WAIT) {
            // The audio lock is already released, as fill needs it to get to the end. The wait
            // also ends on a pause, stop, seek or close, each of which calls wakeWaiters.
            std::unique_lock lock(waitM_);
            waitCv_.wait(lock, [&] { return mode_ != Mode::Playing || !dev_; });
        }
        return 0;
    }

    void setMode(Mode m, bool disarm) {
        SDL_LockAudioDevice(dev_);
        mode_ = m;
        // A pause keeps the notice, so the play can still report its end after a resume; a stop
        // drops it along with a pending drain.
        if (disarm) {
            notice_.disarm();
            draining_ = false;
        }
        SDL_UnlockAudioDevice(dev_);
        if (m != Mode::Playing)
            SDL_PauseAudioDevice(dev_, 1);
        wakeWaiters();
    }

    void halt(Mode m) { setMode(m, true); }

    MCIERROR seek(DWORD flags, MCI_SEEK_PARMS* p) {
        std::uint64_t to = 0;
        if (MCIERROR err = seekTarget(
                flags, p, length_, [this](DWORD v) { return fromFormat(v); }, to))
            return err;
        // The position changes under the same lock as the mode, so fill cannot advance the old
        // position over the new one.
        SDL_LockAudioDevice(dev_);
        mode_ = Mode::Stopped;
        notice_.disarm();
        draining_ = false;
        pos_ = static_cast<std::uint32_t>(to);
        SDL_UnlockAudioDevice(dev_);
        SDL_PauseAudioDevice(dev_, 1);
        wakeWaiters();
        return 0;
    }

    MCIERROR set(DWORD flags, MCI_SET_PARMS* p) {
        if (!p)
            return MCIERR_MISSING_PARAMETER;
        if (flags & MCI_SET_TIME_FORMAT) {
            DWORD f = p->dwTimeFormat;
            if (f != MCI_FORMAT_MILLISECONDS && f != MCI_FORMAT_SAMPLES && f != MCI_FORMAT_BYTES)
                return MCIERR_BAD_TIME_FORMAT;
            timeFormat_ = f;
        }
        if (flags & MCI_SET_AUDIO) {
            std::optional<bool> off;
            if (MCIERROR err = audioSwitch(flags, off))
                return err;
            if (off)
                muted_ = *off;
        }
        return 0;
    }

    MCIERROR status(DWORD flags, MCI_STATUS_PARMS* p) {
        if (!p)
            return MCIERR_MISSING_PARAMETER;
        if (!(flags & MCI_STATUS_ITEM))
            return MCIERR_MISSING_PARAMETER;
        if (auto v = commonStatus(p->dwItem, toFormat(length_), toFormat(pos_), mode_, timeFormat_)) {
            p->dwReturn = *v;
            return 0;
        }
        switch (p->dwItem) {
        case MCI_WAVE_STATUS_SAMPLESPERSEC:
            p->dwReturn = wave_.samplesPerSec;
            return 0;
        case MCI_WAVE_STATUS_CHANNELS:
            p->dwReturn = wave_.channels;
            return 0;
        case MCI_WAVE_STATUS_BITSPERSAMPLE:
            p->dwReturn = wave_.bitsPerSample;
            return 0;
        default:
            return MCIERR_UNSUPPORTED_FUNCTION;
        }
    }

    // Taking waitM_ keeps a wake from falling between a waiter's test and its sleep. fill calls
    // this with the audio lock held, so the audio lock must not be taken while holding waitM_.
    void wakeWaiters() {
        std::lock_guard lock(waitM_);
        waitCv_.notify_all();
    }

    // Audio thread, with the device's audio lock held.
    static void fill(void* self, Uint8* stream, int len) {
        auto* d = static_cast<WaveDevice*>(self);
        std::size_t done = 0;
        bool ended = false;
        // The end is told one buffer after the last samples went out, so that
        // a receiver that closes the device at once does not cut them off.
        if (d->draining_ && d->mode_ == Mode::Stopped) {
            d->draining_ = false;
            std::memset(stream, d->have_.silence, static_cast<std::size_t>(len));
            d->notice_.fire(MCI_NOTIFY_SUCCESSFUL, d->id());
            d->wakeWaiters();
            return;
        }
        if (d->mode_ == Mode::Playing) {
            std::uint32_t align = d->wave_.blockAlign;
            std::uint32_t room = static_cast<std::uint32_t>(len) / align;
            std::uint32_t pos = d->pos_;
            // Unsigned, so the test keeps to_ - pos from wrapping. With 4-byte blocks and len 8192
            // there is room for 2048 samples; from 10000 to 10500 n is 500, so 2000 bytes are
            // sound and 6192 silence. The copy relies on to_ not exceeding length_.
            std::uint32_t n = std::min(room, d->to_ > pos ? d->to_ - pos : 0);
            if (!d->muted_)
                std::memcpy(stream, d->wave_.pcm.data() + static_cast<std::size_t>(pos) * align,
                            static_cast<std::size_t>(n) * align);
            else
                std::memset(stream, d->have_.silence, static_cast<std::size_t>(n) * align);
            done = static_cast<std::size_t>(n) * align;
            // Advances when muted too, so a muted play keeps its time and ends when it should.
            d->pos_ = pos + n;
            if (d->pos_ >= d->to_) {
                // The SDL device is left running, because the end is reported from the next
                // callback.
                d->mode_ = Mode::Stopped;
                ended = true;
            }
        }
        std::memset(stream + done, d->have_.silence, static_cast<std::size_t>(len) - done);
        if (ended)
            d->draining_ = true;
    }

    WaveData wave_;
    std::uint32_t length_ = 0; // samples
    SDL_AudioDeviceID dev_ = 0;
    SDL_AudioSpec have_{};
    bool audioHeld_ = false;
    DWORD timeFormat_ = MCI_FORMAT_MILLISECONDS;

    // Shared with the audio thread.
    std::atomic<Mode> mode_{Mode::Stopped};
    std::atomic<std::uint32_t> pos_{0};
    std::atomic<std::uint32_t> to_{0};
    std::atomic<bool> muted_{false};
    bool draining_ = false; // under the audio lock
    PendingNotice notice_;
    std::mutex waitM_;
    std::condition_variable waitCv_;
};

} // namespace

MCIERROR openWaveDevice(const OpenRequest& req, std::unique_ptr<MciDevice>& out) {
    auto bytes = readMediaFile(req.linuxPath, kMaxWaveBytes);
    if (!bytes) {
        debug("media: %s", bytes.error().c_str());
        return MCIERR_FILE_NOT_FOUND;
    }
    auto wave = parseWave(*bytes);
    if (!wave) {
        // Compressed samples (ADPCM and the like) are decoded whole instead.
        auto decoded = isRiffWave(*bytes) ? decodeAudioFile(req.linuxPath, kMaxWaveBytes) : wave;
        if (!decoded) {
            // Logs the parser's reason, even when it was the decoder that failed last.
            debug("media: %s: %s", req.linuxPath.c_str(), wave.error().c_str());
            return MCIERR_INVALID_FILE;
        }
        wave = std::move(decoded);
    }
    auto dev = std::make_unique<WaveDevice>(std::move(wave.value()));
    // out is set only after a successful start. On an error dev is destroyed, and its close gives
    // back whatever start had taken.
    if (MCIERROR err = dev->start())
        return err;
    out = std::move(dev);
    return 0;
}

} // namespace platform::media
