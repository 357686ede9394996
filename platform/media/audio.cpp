/*
 * Starts and stops SDL's audio subsystem; SDL counts the starts, so each successful acquireAudio
 * needs one releaseAudio.
 */
#include "platform/media/audio.h"

#include <SDL.h>

#include "platform/debug.h"

namespace platform::media {

bool acquireAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        debug("media: no audio: %s", SDL_GetError());
        return false;
    }
    return true;
}

void releaseAudio() {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace platform::media
