#include "platform/owl/dib.h"

#include "platform/debug.h"
#include "platform/gdi/device.h"
#include "platform/owl/gdiobject.h"
#include "platform/rtl/file.h"

#include <cstring>

using namespace platform;

void TDib::view(const std::uint8_t* data, std::size_t size) {
    // Header, colour table and bits must lie inside the block.
    auto layout = gdi::parsePackedDib(data, size);
    // The const is dropped because the non-const GetInfo(), GetColors() and GetBits() hand out
    // writable pointers. For a borrowed block, writing through them changes the caller's memory.
    data_ = const_cast<std::uint8_t*>(data);
    size_ = size;
    ok_ = layout.ok();
    if (ok_) {
        layout_ = *layout;
    } else {
        debug("picture refused: %s", layout.error().c_str());
        layout_ = gdi::DibLayout{};
        if (size < sizeof(BITMAPINFOHEADER)) {
            // Keep a zeroed header so that the accessors stay safe.
            own_.assign(sizeof(BITMAPINFOHEADER), 0);
            data_ = own_.data();
            size_ = 0;
        }
    }
}

void TDib::adopt(std::vector<std::uint8_t> bytes) {
    // The bytes must be in own_ before view() runs, because data_ and the layout point into that
    // buffer.
    own_ = std::move(bytes);
    view(own_.data(), own_.size());
}

TDib::TDib(const char* name) {
    auto file = name ? rtl::readWholeFile(name, gdi::kMaxBmpFileSize) : Result<std::string>(fail("no name"));
    if (!file) {
        adopt({});
        return;
    }
    auto packed = gdi::packedFromBmpFile(*file);
    adopt(packed ? std::move(*packed) : std::vector<std::uint8_t>{});
}

TDib::TDib(const void* block, std::size_t size) {
    view(static_cast<const std::uint8_t*>(block), block ? size : 0);
}

TDib::TDib(std::vector<std::uint8_t> packed) {
    adopt(std::move(packed));
}

TDib::TDib(int width, int height, int nColors, UINT mode) {
    gdi::DibPixels px;
    px.width = width;
    px.height = height;
    px.bpp = nColors == 2 ? 1 : nColors == 16 ? 4 : nColors == 256 ? 8 : 24;
    if (px.bpp <= 8) {
        px.colors.assign(static_cast<size_t>(nColors), RGBQUAD{0, 0, 0, 0});
        // Negative sides count as 0, and the product is formed in size_t, so 40000 by 60000 does
        // not overflow an int. If encodeDib refuses the size, the picture is simply not OK.
        px.index.assign(static_cast<size_t>(std::max(0, width)) * std::max(0, height), 0);
    } else {
        px.rgb.assign(static_cast<size_t>(std::max(0, width)) * std::max(0, height), 0);
    }
    auto packed = gdi::encodeDib(px);
    usage_ = mode;
    adopt(packed ? std::move(*packed) : std::vector<std::uint8_t>{});
}

TDib::TDib(const TBitmap& bitmap, const TPalette* palette) {
    gdi::Surface* s = gdi::surfaceOf(static_cast<HBITMAP>(bitmap));
    if (!s)
        throw TXGdi("cannot read the pixels of a bitmap");
    int bpp = palette ? 8 : 24;
    std::size_t table = bpp == 8 ? 256 * sizeof(RGBQUAD) : 0;
    // DIB rows are padded to a multiple of 4 bytes: 10 pixels at 24 bits need 30 bytes and take
    // 32.
    std::size_t bits = gdi::dibStride(s->width(), bpp) * s->height();
    std::vector<std::uint8_t> packed(sizeof(BITMAPINFOHEADER) + table + bits);
    auto* info = reinterpret_cast<BITMAPINFO*>(packed.data());
    info->bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER),
                                       s->width(),
                                       s->height(),
                                       1,
                                       static_cast<WORD>(bpp),
                                       BI_RGB,
                                       static_cast<DWORD>(bits),
                                       0,
                                       0,
                                       0,
                                       0};
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HPALETTE old = palette ? SelectPalette(screen, *palette, FALSE) : nullptr;
    int lines = GetDIBits(screen, bitmap, 0, static_cast<UINT>(s->height()),
                          packed.data() + sizeof(BITMAPINFOHEADER) + table, info, DIB_RGB_COLORS);
    if (old)
        SelectPalette(screen, old, FALSE);
    DeleteDC(screen);
    // Checked only after the palette and DC are released, so that the throw leaks neither. A
    // partial read counts as failure.
    if (lines != s->height())
        throw TXGdi("cannot convert a bitmap to a picture");
    adopt(std::move(packed));
}

TDib::TDib(const TDib& other) : usage_(other.usage_) {
    if (!other.ok_) {
        adopt({});
        return;
    }
    // Copies just the picture, not any extra bytes after it in a borrowed block, so BlockSize() of
    // the copy can be smaller. The copy owns its bytes even when the source did not.
    adopt(std::vector<std::uint8_t>(other.data_, other.data_ + other.layout_.totalSize));
}

std::vector<std::uint8_t> TDib::Packed(DWORD compression) const {
    if (!ok_)
        return {};
    // The same compression returns the bytes unchanged, without a decode and encode pass.
    if (compression == Compression())
        return std::vector<std::uint8_t>(data_, data_ + layout_.totalSize);
    auto px = gdi::decodeDib(layout_);
    if (!px)
        return {};
    auto packed = gdi::encodeDib(*px, compression);
    return packed ? std::move(*packed) : std::vector<std::uint8_t>{};
}

bool TDib::WriteFile(const char* name) const {
    if (!ok_ || !name)
        return false;
    std::vector<std::uint8_t> file = gdi::bmpFileFromPacked(Packed(Compression()));
    auto f = rtl::File::open(name, rtl::OpenMode::Create);
    if (!f)
        return false;
    return f->write(file.data(), file.size()).ok() && f->close().ok();
}
