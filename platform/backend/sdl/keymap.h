#pragma once
// Keyboard translation for the SDL backend: SDL keys to virtual-key codes,
// typed text to Windows-1252 characters.

#include <SDL.h>

#include <string>
#include <string_view>

#include "platform/types.h"

namespace platform::backend::sdl {

// The virtual key of a key event, 0 for keys the layer has no code for.
// Letters follow the keyboard's layout (the key that types 'a' is 'A');
// digits and punctuation keys go by their place on the keyboard. With Num
// Lock off the keypad gives the navigation keys.
UINT virtualKey(SDL_Keycode sym, SDL_Scancode scan, Uint16 mod);

// The printable Windows-1252 bytes of a piece of UTF-8 text; characters
// outside the code page and control characters are dropped.
std::string typedChars(std::string_view utf8);

} // namespace platform::backend::sdl
