#pragma once
// Reads a PNG file's bytes back into 0x00RRGGBB pixels, rows top-down, for
// tests that check what was encoded. Empty when libpng refuses the bytes.
#include <png.h>

#include <cstdint>
#include <vector>

namespace test_support {

struct PngPixels {
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgb;
};

inline PngPixels readPng(const std::vector<unsigned char>& bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    PngPixels out;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return out;
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> buf(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, buf.data(), 0, nullptr)) {
        png_image_free(&image);
        return out;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgb.resize(buf.size() / 3);
    for (std::size_t i = 0; i < out.rgb.size(); ++i)
        out.rgb[i] =
            (std::uint32_t{buf[3 * i]} << 16) | (std::uint32_t{buf[3 * i + 1]} << 8) | buf[3 * i + 2];
    return out;
}

} // namespace test_support
