#pragma once
// What the X server shows in an SDL window, read back with XGetImage on a
// connection of the test's own (apart, so that X's macros stay out of the tests).

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace sdl_test {

// Pixels as 0x00RRGGBB, row by row; empty when the window cannot be read.
std::vector<std::uint32_t> windowPixels(SDL_Window* w, int* width, int* height);

} // namespace sdl_test
