#include "platform/backend/sdl/clipboard_bridge.h"

#include "platform/debug.h"

#include <SDL.h>

#include <cstring>

namespace platform::backend::sdl {

void ClipboardBridge::start() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "x11") == 0 && !selection_.open())
        platform::debug("x11: no connection for clipboard pictures");
}

void ClipboardBridge::putText(const std::string& utf8) {
    selection_.release();
    if (SDL_SetClipboardText(utf8.c_str()) != 0)
        platform::debug("sdl: cannot share the clipboard: %s", SDL_GetError());
}

void ClipboardBridge::putOffer(const platform::win::ClipboardOffer& offer) {
    if (offer.hasPicture() && selection_.isOpen() && selection_.own(offer))
        return;
    putText(offer.text.value_or(std::string()));
}

std::optional<std::string> ClipboardBridge::getText() {
    if (selection_.owns())
        return selection_.offer().text;
    if (!SDL_HasClipboardText())
        return std::nullopt;
    char* t = SDL_GetClipboardText();
    if (!t)
        return std::nullopt;
    std::string out(t);
    SDL_free(t);
    return out;
}

} // namespace platform::backend::sdl
