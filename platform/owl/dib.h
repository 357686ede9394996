#pragma once
// TDib: a device-independent bitmap in its packed form (info header, colour
// table, bits). It either owns its bytes or uses a caller's memory block
// without owning it. A picture that cannot be read is not OK (IsOK()).

#include "platform/gdi/dib.h"
#include "platform/gdi/wingdi.h"
#include "platform/geometry.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class TBitmap;
class TPalette;

class TDib {
public:
    // Reads a .bmp file by DOS path.
    explicit TDib(const char* name);
    // Uses a packed DIB in the caller's block (borrowed: it must outlive the
    // DIB). The block may be longer than the picture.
    TDib(const void* block, std::size_t size);
    // Owns a copy of packed bytes.
    explicit TDib(std::vector<std::uint8_t> packed);
    // A new zeroed picture: 2, 16 or 256 colours give 1, 4 or 8 bits with a
    // black colour table; any other count gives 24 bits without one.
    TDib(int width, int height, int nColors, UINT mode = DIB_RGB_COLORS);
    // The bitmap's pixels: 8 bits through `palette` when given (its colours,
    // or the static-colour layout for the default palette), else 24 bits.
    // Throws TXGdi when it cannot.
    TDib(const TBitmap& bitmap, const TPalette* palette = nullptr);
    TDib(const TDib& other);
    TDib& operator=(const TDib&) = delete;

    bool IsOK() const { return ok_; }
    int Width() const { return layout_.width; }
    int Height() const { return layout_.height; }
    TSize Size() const { return TSize(Width(), Height()); }
    int BitsPixel() const { return layout_.bpp; }
    DWORD Compression() const { return layout_.header.biCompression; }
    int NumColors() const { return layout_.colorCount; }
    // The pixel-data size: the header's field, computed when it is 0 (BI_RGB).
    DWORD SizeImage() const { return layout_.header.biSizeImage; }
    UINT Usage() const { return usage_; }

    const BITMAPINFOHEADER& GetInfoHeader() const {
        return *reinterpret_cast<const BITMAPINFOHEADER*>(data_);
    }
    const BITMAPINFO* GetInfo() const { return reinterpret_cast<const BITMAPINFO*>(data_); }
    BITMAPINFO* GetInfo() { return reinterpret_cast<BITMAPINFO*>(data_); }
    const RGBQUAD* GetColors() const {
        return NumColors() ? reinterpret_cast<const RGBQUAD*>(data_ + hdrSize()) : nullptr;
    }
    RGBQUAD* GetColors() { return NumColors() ? reinterpret_cast<RGBQUAD*>(data_ + hdrSize()) : nullptr; }
    const void* GetBits() const { return layout_.bits; }
    void* GetBits() { return const_cast<BYTE*>(layout_.bits); }
    // The memory block: the packed bytes, and their count (a borrowed block's whole size).
    const std::uint8_t* Data() const { return data_; }
    std::size_t BlockSize() const { return size_; }

    // Writes the .bmp file (DOS path); false on failure.
    bool WriteFile(const char* name) const;
    // The packed form, re-encoded when another compression is asked for
    // (BI_RLE8 needs 8 bits, BI_RLE4 4 bits); empty when that cannot be.
    std::vector<std::uint8_t> Packed(DWORD compression) const;

private:
    void adopt(std::vector<std::uint8_t> bytes);
    void view(const std::uint8_t* data, std::size_t size);
    std::size_t hdrSize() const { return GetInfoHeader().biSize; }

    std::vector<std::uint8_t> own_;
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    platform::gdi::DibLayout layout_;
    bool ok_ = false;
    UINT usage_ = DIB_RGB_COLORS;
};
