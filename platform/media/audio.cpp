#include "platform/media/audio.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/debug.h"

namespace platform::media {

namespace {

struct Output {
    // Program thread.
    SDL_AudioDeviceID dev = 0;
    // Under m; the audio thread reads them in each callback.
    std::mutex m;
    Voice* voice = nullptr;
    SDL_AudioSpec spec{};
    std::atomic<void (*)()> hook{nullptr};
};

// Never destroyed: SDL's audio thread may still call back while the process
// exits with the output open.
Output& output() {
    static Output* o = new Output;
    return *o;
}

void callback(void*, Uint8* stream, int len) {
    Output& o = output();
    if (auto hook = o.hook.load())
        hook();
    std::lock_guard lock(o.m);
    if (o.voice)
        o.voice->fill(stream, len, o.spec);
    else
        std::memset(stream, o.spec.silence, static_cast<std::size_t>(len));
}

bool openOutput(const VoiceFormat& f) {
    Output& o = output();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        debug("media: no audio: %s", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = f.freq;
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(f.channels);
    want.samples = static_cast<Uint16>(f.bufferSamples);
    want.callback = &callback;
    SDL_AudioSpec have{};
    // SDL converts to what the hardware takes: `have` is what was asked for.
    const SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (dev == 0) {
        debug("media: cannot open an audio device: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    {
        std::lock_guard lock(o.m);
        o.spec = have;
    }
    o.dev = dev;
    SDL_PauseAudioDevice(dev, 0);
    return true;
}

bool attached() {
    Output& o = output();
    std::lock_guard lock(o.m);
    return o.voice != nullptr;
}

} // namespace

bool attachVoice(Voice* voice, const VoiceFormat& format, SDL_AudioSpec& spec) {
    Output& o = output();
    if (o.dev && !SDL_WasInit(SDL_INIT_AUDIO))
        o.dev = 0; // SDL was quit under the output, and closed it
    if (o.dev && SDL_GetAudioDeviceStatus(o.dev) == SDL_AUDIO_STOPPED && !attached()) {
        debug("media: the audio device was lost; opening it again");
        closeAudioOutput();
    }
    // With nothing playing, a sound of a higher rate or more channels than
    // the output opens it again in the wider format, so that music after a
    // low-rate click is not played at the click's rate. That close joins
    // SDL's audio thread, once per widening.
    if (o.dev && !attached() && (format.freq > o.spec.freq || format.channels > o.spec.channels)) {
        VoiceFormat wider = format;
        wider.freq = std::max(format.freq, o.spec.freq);
        wider.channels = std::max(format.channels, static_cast<int>(o.spec.channels));
        wider.bufferSamples = std::max(format.bufferSamples, static_cast<int>(o.spec.samples));
        closeAudioOutput();
        return openOutput(wider) && attachVoice(voice, format, spec);
    }
    if (!o.dev && !openOutput(format))
        return false;
    std::lock_guard lock(o.m);
    if (o.voice && o.voice != voice) {
        debug("media: the audio output plays another sound");
        return false;
    }
    o.voice = voice;
    spec = o.spec;
    return true;
}

void detachVoice(Voice* voice) {
    Output& o = output();
    std::lock_guard lock(o.m);
    if (o.voice == voice)
        o.voice = nullptr;
}

std::mutex& outputLock() {
    return output().m;
}

void closeAudioOutput() {
    Output& o = output();
    {
        std::lock_guard lock(o.m);
        o.voice = nullptr;
    }
    if (!o.dev)
        return;
    // Not under m: the callback the close waits for takes it.
    if (SDL_WasInit(SDL_INIT_AUDIO)) {
        SDL_CloseAudioDevice(o.dev);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    o.dev = 0;
}

AudioStreamPtr makeAudioStream(const VoiceFormat& from, const SDL_AudioSpec& spec) {
    AudioStreamPtr s(SDL_NewAudioStream(from.format, static_cast<Uint8>(from.channels), from.freq,
                                        spec.format, spec.channels, spec.freq));
    if (!s)
        debug("media: no conversion to the audio output: %s", SDL_GetError());
    return s;
}

bool sameFormat(const VoiceFormat& a, const SDL_AudioSpec& spec) {
    return a.freq == spec.freq && a.format == spec.format && a.channels == spec.channels;
}

void setAudioThreadHook(void (*hook)()) {
    output().hook = hook;
}

} // namespace platform::media
