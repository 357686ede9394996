#include "platform/gdi/png.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace platform::gdi {

namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

void noFlush(png_structp) {}

} // namespace

Result<std::vector<std::uint8_t>> encodePngRgb32(int width, int height, const std::uint32_t* pixels) {
    if (width <= 0 || height <= 0 || !pixels)
        return fail("empty picture");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        return fail("libpng could not start");
    }
    std::vector<std::uint8_t> out;
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return fail("libpng could not encode the picture");
    }
    png_set_write_fn(png, &out, appendBytes, noFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* src = pixels + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            row[3 * static_cast<size_t>(x)] = static_cast<png_byte>(src[x] >> 16);
            row[3 * static_cast<size_t>(x) + 1] = static_cast<png_byte>(src[x] >> 8);
            row[3 * static_cast<size_t>(x) + 2] = static_cast<png_byte>(src[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

Result<void> writePngRgb32(int width, int height, const std::uint32_t* pixels, const std::string& path) {
    auto bytes = encodePngRgb32(width, height, pixels);
    if (!bytes)
        return fail(bytes.error());
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return fail("cannot create " + path);
    const bool written = std::fwrite(bytes->data(), 1, bytes->size(), f) == bytes->size();
    if (std::fclose(f) != 0 || !written)
        return fail("cannot write " + path);
    return {};
}

Result<void> writePng(const Surface& surface, const std::string& path) {
    std::vector<std::uint32_t> px = surface.toRgb32();
    return writePngRgb32(surface.width(), surface.height(), px.data(), path);
}

} // namespace platform::gdi
