#pragma once
// Packed device-independent bitmaps for tests: an info header and the bits.

#include "platform/gdi/wingdi.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace testdib {

// A 24-bit bitmap of w x h (rows of whole words), every pixel (r, g, b).
inline std::vector<std::uint8_t> packed24(int w, int h, std::uint8_t r = 0, std::uint8_t g = 0,
                                          std::uint8_t b = 0) {
    const int stride = (w * 3 + 3) & ~3;
    std::vector<std::uint8_t> bytes(sizeof(BITMAPINFOHEADER) + static_cast<std::size_t>(stride) * h);
    BITMAPINFOHEADER hd{};
    hd.biSize = sizeof hd;
    hd.biWidth = w;
    hd.biHeight = h;
    hd.biPlanes = 1;
    hd.biBitCount = 24;
    std::memcpy(bytes.data(), &hd, sizeof hd);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* px = bytes.data() + sizeof hd + y * stride + x * 3;
            px[0] = b, px[1] = g, px[2] = r;
        }
    return bytes;
}

} // namespace testdib
