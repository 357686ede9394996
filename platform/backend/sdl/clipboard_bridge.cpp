/*
 * Passes clipboard text to and from SDL as UTF-8; a failed write is only logged, and a failed read
 * counts as no text.
 */
#include "platform/backend/sdl/clipboard_bridge.h"

#include "platform/debug.h"

#include <SDL.h>

namespace platform::backend::sdl {

void ClipboardBridge::putText(const std::string& utf8) {
    if (SDL_SetClipboardText(utf8.c_str()) != 0)
        platform::debug("sdl: cannot share the clipboard: %s", SDL_GetError());
}

std::optional<std::string> ClipboardBridge::getText() {
    if (!SDL_HasClipboardText())
        return std::nullopt;
    // SDL allocates this string: it is copied, then released with SDL_free().
    char* t = SDL_GetClipboardText();
    if (!t)
        return std::nullopt;
    std::string out(t);
    SDL_free(t);
    return out;
}

} // namespace platform::backend::sdl
