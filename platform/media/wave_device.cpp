// The waveaudio device: a whole PCM file in memory, played as a voice of the
// program's audio output (converted where the output has another format).
// Positions are sample indices; the audio callback advances them and posts the
// end notice, everything else changes them under the output's lock.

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

class WaveDevice final : public MciDevice, private Voice {
public:
    // length_ is computed from wave_ after the move, which works because wave_ is declared before
    // it.
    explicit WaveDevice(WaveData w) : wave_(std::move(w)), length_(wave_.sampleCount()) {}
    ~WaveDevice() override { close(); }

    MCIERROR start() {
        VoiceFormat f;
        f.freq = static_cast<int>(wave_.samplesPerSec);
        f.format = wave_.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
        f.channels = wave_.channels;
        // About 1/20 s per buffer: the end notice comes at most that early.
        f.bufferSamples = 512;
        while (f.bufferSamples < static_cast<int>(wave_.samplesPerSec / 20) && f.bufferSamples < 8192)
            f.bufferSamples *= 2;
        if (!attachVoice(this, f, spec_))
            return MCIERR_HARDWARE;
        attached_ = true;
        if (!sameFormat(f, spec_)) {
            AudioStreamPtr convert = makeAudioStream(f, spec_);
            if (!convert) {
                close();
                return MCIERR_HARDWARE;
            }
            std::lock_guard lock(outputLock());
            convert_ = std::move(convert);
        }
        return 0;
    }

    // Never waits on the audio thread: once the voice is detached no fill
    // runs, so nothing is posted after this returns.
    void close() override {
        if (attached_) {
            notice_.disarm();
            detachVoice(this);
            attached_ = false;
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
            if (mode_ == Mode::Playing)
                setMode(Mode::Paused, /*disarm=*/false);
            return 0;
        case MCI_RESUME:
            if (mode_ == Mode::Paused)
                setMode(Mode::Playing, false);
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
        {
            std::lock_guard lock(outputLock());
            // The play this one replaces ends without a notice.
            notice_.disarm();
            draining_ = false;
            clearConversion();
            pos_ = static_cast<std::uint32_t>(from);
            to_ = static_cast<std::uint32_t>(to);
            if (flags & MCI_NOTIFY)
                notice_.arm(reinterpret_cast<HWND>(p->dwCallback));
            mode_ = Mode::Playing;
        }
        if (flags & MCI_WAIT) {
            std::unique_lock lock(waitM_);
            waitCv_.wait(lock, [&] { return mode_ != Mode::Playing || !attached_; });
        }
        return 0;
    }

    // A pause keeps what the conversion holds, so that a resume goes on
    // where it stopped.
    void setMode(Mode m, bool disarm) {
        {
            std::lock_guard lock(outputLock());
            mode_ = m;
            if (disarm) {
                notice_.disarm();
                draining_ = false;
                clearConversion();
            }
        }
        wakeWaiters();
    }

    void halt(Mode m) { setMode(m, true); }

    MCIERROR seek(DWORD flags, MCI_SEEK_PARMS* p) {
        std::uint64_t to = 0;
        if (MCIERROR err = seekTarget(
                flags, p, length_, [this](DWORD v) { return fromFormat(v); }, to))
            return err;
        {
            std::lock_guard lock(outputLock());
            mode_ = Mode::Stopped;
            notice_.disarm();
            draining_ = false;
            clearConversion();
            pos_ = static_cast<std::uint32_t>(to);
        }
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

    // Under the output's lock.
    void clearConversion() {
        if (convert_)
            SDL_AudioStreamClear(convert_.get());
    }

    // Audio thread, under the output's lock.
    void fill(Uint8* stream, int len, const SDL_AudioSpec& spec) override {
        const auto room = static_cast<std::size_t>(len);
        std::size_t done = 0;
        bool ended = false;
        // The end is told one buffer after the last samples went out, so that
        // a receiver that closes the device at once does not cut them off.
        if (draining_ && mode_ == Mode::Stopped) {
            draining_ = false;
            std::memset(stream, spec.silence, room);
            notice_.fire(MCI_NOTIFY_SUCCESSFUL, id());
            wakeWaiters();
            return;
        }
        if (mode_ == Mode::Playing) {
            done = convert_ ? convertSamples(stream, room) : copySamples(stream, room);
            if (muted_)
                std::memset(stream, spec.silence, done);
            if (pos_ >= to_ && (!convert_ || SDL_AudioStreamAvailable(convert_.get()) == 0)) {
                mode_ = Mode::Stopped;
                ended = true;
            }
        }
        std::memset(stream + done, spec.silence, room - done);
        if (ended)
            draining_ = true;
    }

    // The samples in the output's own format; the bytes written.
    std::size_t copySamples(Uint8* stream, std::size_t room) {
        const std::uint32_t align = wave_.blockAlign;
        const std::uint32_t pos = pos_;
        const std::uint32_t n = std::min(static_cast<std::uint32_t>(room / align), to_ > pos ? to_ - pos : 0);
        std::memcpy(stream, wave_.pcm.data() + static_cast<std::size_t>(pos) * align,
                    static_cast<std::size_t>(n) * align);
        pos_ = pos + n;
        return static_cast<std::size_t>(n) * align;
    }

    // The samples through the conversion, which keeps what does not fit; the
    // position counts the samples handed to it.
    std::size_t convertSamples(Uint8* stream, std::size_t room) {
        constexpr std::uint32_t kChunk = 1024; // samples handed over at a time
        SDL_AudioStream* s = convert_.get();
        const std::uint32_t align = wave_.blockAlign;
        std::size_t done = 0;
        while (done < room) {
            if (int avail = SDL_AudioStreamAvailable(s); avail > 0) {
                const int got = SDL_AudioStreamGet(
                    s, stream + done, static_cast<int>(std::min<std::size_t>(avail, room - done)));
                if (got <= 0)
                    break;
                done += static_cast<std::size_t>(got);
                continue;
            }
            const std::uint32_t pos = pos_;
            if (pos >= to_)
                break;
            const std::uint32_t n = std::min(to_ - pos, kChunk);
            if (SDL_AudioStreamPut(s, wave_.pcm.data() + static_cast<std::size_t>(pos) * align,
                                   static_cast<int>(n * align)) != 0) {
                debug("media: conversion failed: %s", SDL_GetError());
                pos_ = to_.load();
                break;
            }
            pos_ = pos + n;
            if (pos_ >= to_)
                SDL_AudioStreamFlush(s); // its last samples out too
        }
        return done;
    }

    WaveData wave_;
    std::uint32_t length_ = 0; // samples
    SDL_AudioSpec spec_{};     // the output's format
    DWORD timeFormat_ = MCI_FORMAT_MILLISECONDS;
    std::atomic<bool> attached_{false}; // holds the output; set by the program thread

    // Shared with the audio thread.
    std::atomic<Mode> mode_{Mode::Stopped};
    std::atomic<std::uint32_t> pos_{0};
    std::atomic<std::uint32_t> to_{0};
    std::atomic<bool> muted_{false};
    bool draining_ = false;  // under the output's lock
    AudioStreamPtr convert_; // null when the output takes the wave's format; under the output's lock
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
