#pragma once
// Packed device-independent bitmaps for tests: an info header and the bits.

#include "platform/gdi/dib.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace testdib {

using PixelFn = std::function<std::uint32_t(int x, int y)>; // 0x00RRGGBB

// A 24-bit BI_RGB bitmap of w x h with the pixels f gives.
inline std::vector<std::uint8_t> packed24(int w, int h, const PixelFn& f) {
    platform::gdi::DibPixels px;
    px.width = w;
    px.height = h;
    px.bpp = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px.rgb.push_back(f(x, y));
    return *platform::gdi::encodeDib(px);
}

// The same in one colour.
inline std::vector<std::uint8_t> packed24(int w, int h, std::uint8_t r = 0, std::uint8_t g = 0,
                                          std::uint8_t b = 0) {
    const std::uint32_t c = (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
    return packed24(w, h, [c](int, int) { return c; });
}

} // namespace testdib
