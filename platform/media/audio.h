#pragma once
// The program's one audio output: an SDL audio device opened for the first
// sound and kept until the session ends (MCI_CLOSE of every device), lent to
// one voice at a time. A wave or clip device attaches its voice while it is
// open and detaches it when it closes; neither waits on SDL's audio thread,
// which only ever reads the output's own state under the output's lock.
//
// The output runs from its open to its close: with no voice, or a voice that
// does not play, its callback writes silence (SDL 2 plays silence for a paused
// device all the same, and pausing would take SDL's device lock, held across
// each callback, on the program thread).

#include <SDL.h>

#include <memory>
#include <mutex>

namespace platform::media {

// What plays through the output while it is attached.
class Voice {
public:
    virtual ~Voice() = default;
    // Audio thread, under the output's lock: the next `len` bytes of the
    // output, in the output's format `spec`.
    virtual void fill(Uint8* stream, int len, const SDL_AudioSpec& spec) = 0;
};

// The samples a voice gives, and the callback size it would like.
struct VoiceFormat {
    int freq = 0;
    SDL_AudioFormat format = AUDIO_S16SYS;
    int channels = 0;
    int bufferSamples = 0;
};

// Gives the output to `voice` and sets `spec` to the output's format. An
// output not open yet opens in the voice's rate, channels and buffer, 16-bit;
// an idle one whose rate or channels are below the voice's opens again wider.
// False when no audio driver works or another voice holds the output (the
// program plays one sound at a time). Program thread.
bool attachVoice(Voice* voice, const VoiceFormat& format, SDL_AudioSpec& spec);
// Takes the output back from `voice` (nothing when it does not hold it). It
// waits at most for a fill under way; once it returns the voice is not called
// again. Program thread.
void detachVoice(Voice* voice);

// The output's lock: the audio thread holds it around each fill, and a voice
// takes it to change what its fill reads. Short work only; never held while
// joining a thread that takes it. Any thread.
std::mutex& outputLock();

// Closes the output (joining SDL's audio thread) and the audio subsystem.
// Every voice is detached by then. At the end of the session; program thread.
void closeAudioOutput();

// An SDL audio stream from a voice's format to the output's `spec` (a queue
// that converts); null where SDL cannot convert. Used under the output's lock.
struct AudioStreamFree {
    void operator()(SDL_AudioStream* s) const { SDL_FreeAudioStream(s); }
};
using AudioStreamPtr = std::unique_ptr<SDL_AudioStream, AudioStreamFree>;
AudioStreamPtr makeAudioStream(const VoiceFormat& from, const SDL_AudioSpec& spec);
bool sameFormat(const VoiceFormat& a, const SDL_AudioSpec& spec);

// Tests: called by the audio thread at the start of each callback, before it
// takes the output's lock (a stand-in for a driver slow to come back). Null
// for none. Any thread.
void setAudioThreadHook(void (*hook)());

} // namespace platform::media
