#pragma once
// Device-independent bitmaps: checking, decoding and encoding the packed form
// (info header, colour table, pixel bits) and the .bmp file form. Supported:
// 1, 4, 8 and 24 bits per pixel, BI_RGB (either row order), BI_RLE8 and
// BI_RLE4. Nothing here reads past the bytes it is given.

#include "platform/gdi/surface.h"
#include "platform/gdi/wingdi.h"
#include "platform/result.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform::gdi {

// Where the parts of a checked DIB lie.
struct DibLayout {
    BITMAPINFOHEADER header{}; // as stored, except biSizeImage computed when 0 (BI_RGB)
    DWORD storedSizeImage = 0; // the header's own size field
    const RGBQUAD* colors = nullptr;
    int colorCount = 0;
    const BYTE* bits = nullptr;
    std::size_t bitsSize = 0;  // bytes of pixel data the picture uses
    int width = 0, height = 0; // height is positive; topDown tells the row order
    bool topDown = false;
    int bpp = 0;
    std::size_t stride = 0;    // bytes per row of BI_RGB data
    std::size_t totalSize = 0; // header + colour table + bits
};

// Bytes per row of a BI_RGB picture: rows are padded to 4 bytes.
constexpr std::size_t dibStride(int width, int bpp) {
    return ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bpp) + 31) / 32) * 4;
}

// Checks a packed DIB of `size` bytes. The block may be longer than its
// parts; a block shorter than its header says is refused.
Result<DibLayout> parsePackedDib(const void* data, std::size_t size);
// The same for a header with its colour table and separate bits, as the
// drawing calls receive them; bitsSize is what the caller can vouch for.
Result<DibLayout> parseDibParts(const BITMAPINFO* info, const void* bits, std::size_t bitsSize);

// Pixels of a DIB with rows top-down.
struct DibPixels {
    int width = 0, height = 0;
    int bpp = 8;                     // 1, 4, 8 or 24
    std::vector<RGBQUAD> colors;     // colour table (bpp <= 8, or optional at 24)
    std::vector<std::uint8_t> index; // bpp <= 8: one colour index per pixel
    std::vector<std::uint32_t> rgb;  // bpp 24: 0x00RRGGBB per pixel

    Rgb colorAt(int x, int y) const;
};

Result<DibPixels> decodeDib(const DibLayout& dib);
// A packed DIB. compression BI_RLE8 needs 8 bits, BI_RLE4 4 bits.
Result<std::vector<std::uint8_t>> encodeDib(const DibPixels& px, DWORD compression = BI_RGB);

// .bmp files: the file header, then the packed DIB (the bits at the file
// header's offset).
Result<std::vector<std::uint8_t>> packedFromBmpFile(std::string_view file);
// The longest .bmp file worth reading: the largest picture checkHeader
// accepts (64 Mi pixels of 24 bits, rows padded) with the largest header and
// colour table, and room for a gap before the bits. Longer files are refused
// unread.
constexpr std::uint64_t kMaxBmpFileSize = std::uint64_t{256} << 20;
std::vector<std::uint8_t> bmpFileFromPacked(const std::vector<std::uint8_t>& packed);

} // namespace platform::gdi
