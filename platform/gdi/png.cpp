/*
 * Writes 32-bit pixels to a PNG file as 8-bit RGB through libpng. writePng converts a surface to
 * such pixels and passes them to writePngRgb32, which packs and writes one row at a time. Failures
 * come back as a Result with a message.
 */
#include "platform/gdi/png.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace platform::gdi {

Result<void> writePngRgb32(int width, int height, const std::uint32_t* pixels, const std::string& path) {
    if (width <= 0 || height <= 0 || !pixels)
        return fail("empty picture");
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return fail("cannot create " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return fail("libpng could not start");
    }
    // Allocated before setjmp, so that a jump back skips no constructor and the vector is freed by
    // the normal return.
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    // libpng reports errors by jumping back here, so this branch must release everything opened
    // above.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return fail("cannot write " + path);
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* src = pixels + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            // The top byte is dropped: 0x00FF8040 is stored as FF, 80, 40.
            row[3 * static_cast<size_t>(x)] = static_cast<png_byte>(src[x] >> 16);
            row[3 * static_cast<size_t>(x) + 1] = static_cast<png_byte>(src[x] >> 8);
            row[3 * static_cast<size_t>(x) + 2] = static_cast<png_byte>(src[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered data, so a full disk may show up only here.
    if (std::fclose(f) != 0)
        return fail("cannot write " + path);
    return {};
}

Result<void> writePng(const Surface& surface, const std::string& path) {
    std::vector<std::uint32_t> px = surface.toRgb32();
    return writePngRgb32(surface.width(), surface.height(), px.data(), path);
}

} // namespace platform::gdi
