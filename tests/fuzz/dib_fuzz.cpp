// Packed DIBs and .bmp files from untrusted bytes: checking, decoding,
// re-encoding and conversion to device bitmaps must stay inside the input.

#include "platform/gdi/device.h"
#include "platform/gdi/dib.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace platform::gdi;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Surface and device context are static, so they are made once and drawn on again by later
    // inputs.
    static Surface screen(16, 16, 8);
    static HDC dc = makeSurfaceDC(screen, POINT{0, 0}, Region(RECT{0, 0, 16, 16}));
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::uint8_t> fromFile;
    if (auto f = packedFromBmpFile(bytes))
        fromFile = std::move(*f);
    // The input is tried twice, as a packed DIB and as a .bmp file turned into one. When it is no
    // .bmp file, the second block is empty and the parser has to turn it down.
    for (const std::vector<std::uint8_t>& block : {std::vector<std::uint8_t>(data, data + size), fromFile}) {
        auto layout = parsePackedDib(block.data(), block.size());
        if (!layout)
            continue;
        auto px = decodeDib(*layout);
        if (!px)
            continue;
        (void)encodeDib(*px, px->bpp == 8 ? BI_RLE8 : px->bpp == 4 ? BI_RLE4 : BI_RGB);
        // Widened before multiplying, so that large sides cannot overflow an int. A 64 x 64
        // picture is just within the limit.
        if (static_cast<long long>(layout->width) * layout->height <= 4096) {
            auto* info = reinterpret_cast<const BITMAPINFO*>(block.data());
            HBITMAP bm = CreateDIBitmap(dc, &info->bmiHeader, CBM_INIT, layout->bits, info, DIB_RGB_COLORS);
            DeleteObject(bm);
            StretchDIBits(dc, 0, 0, 16, 16, 0, 0, layout->width, layout->height, layout->bits, info,
                          DIB_RGB_COLORS, SRCCOPY);
        }
    }
    return 0;
}
