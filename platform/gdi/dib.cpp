#include "platform/gdi/dib.h"

#include <algorithm>
#include <cstring>

namespace platform::gdi {

namespace {

constexpr long kMaxSide = 32768;
// A second limit beside kMaxSide, because two legal sides can still multiply to too much: 32768 x
// 32768 passes the side check but is 1024M pixels, while 8192 x 8192 is exactly the 64M allowed.
constexpr long long kMaxPixels = 64LL * 1024 * 1024;

// Validates the fields and derives row length, colour count and bits size from them. It sees no
// buffer, so each caller must still compare the sizes with the bytes it has.
Result<DibLayout> checkHeader(const BITMAPINFOHEADER& h) {
    DibLayout d;
    d.header = h;
    // Kept apart because d.header.biSizeImage is filled in below when an uncompressed header
    // leaves it 0.
    d.storedSizeImage = h.biSizeImage;
    // Longer headers are accepted, but their extra fields are not read; biSize then serves to find
    // the colour table behind them.
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > 4096)
        return fail("unsupported DIB header size");
    // The lower bound on biHeight must come before the negation below: the most negative LONG has
    // no positive counterpart.
    if (h.biWidth <= 0 || h.biWidth > kMaxSide || h.biHeight == 0 || h.biHeight > kMaxSide ||
        h.biHeight < -kMaxSide)
        return fail("bad DIB dimensions");
    if (h.biPlanes != 1)
        return fail("bad DIB plane count");
    d.bpp = h.biBitCount;
    if (d.bpp != 1 && d.bpp != 4 && d.bpp != 8 && d.bpp != 24)
        return fail("unsupported DIB bit count");
    d.width = h.biWidth;
    d.topDown = h.biHeight < 0;
    d.height = d.topDown ? -h.biHeight : h.biHeight;
    // Multiplied in 64 bits, since two sides of 32768 give 2^30 and the limit should not depend on
    // the width of int or long.
    if (static_cast<long long>(d.width) * d.height > kMaxPixels)
        return fail("DIB too large");
    switch (h.biCompression) {
    case BI_RGB:
        break;
    // Run-length data is taken bottom-up only; decodeRle counts its rows from the bottom and has
    // no other direction.
    case BI_RLE8:
        if (d.bpp != 8 || d.topDown)
            return fail("bad RLE8 DIB");
        break;
    case BI_RLE4:
        if (d.bpp != 4 || d.topDown)
            return fail("bad RLE4 DIB");
        break;
    default:
        return fail("unsupported DIB compression");
    }
    if (d.bpp <= 8) {
        long max = 1L << d.bpp;
        if (h.biClrUsed > static_cast<DWORD>(max))
            return fail("DIB colour count too large");
        // Zero means a full table: at 4 bits, biClrUsed 0 gives 16 entries and biClrUsed 5 gives
        // 5. The table size moves the start of the bits, so this count must be exact.
        d.colorCount = h.biClrUsed ? static_cast<int>(h.biClrUsed) : static_cast<int>(max);
    } else {
        // 24-bit pixels don't index a table, but one may still be stored, and its entries have to
        // be skipped to reach the bits.
        if (h.biClrUsed > 256)
            return fail("DIB colour count too large");
        d.colorCount = static_cast<int>(h.biClrUsed);
    }
    d.stride = dibStride(d.width, d.bpp);
    if (h.biCompression == BI_RGB) {
        d.bitsSize = d.stride * static_cast<std::size_t>(d.height);
        if (h.biSizeImage == 0)
            d.header.biSizeImage = static_cast<DWORD>(d.bitsSize);
    } else {
        // The length of run-length data depends on its content, so it can't be worked out from
        // width and height as above.
        if (h.biSizeImage == 0)
            return fail("RLE DIB without a size");
        d.bitsSize = h.biSizeImage;
    }
    return d;
}

} // namespace

Result<DibLayout> parsePackedDib(const void* data, std::size_t size) {
    if (!data || size < sizeof(BITMAPINFOHEADER))
        return fail("DIB block shorter than its header");
    BITMAPINFOHEADER h;
    // Copied out rather than read in place, as the block may not be aligned for the structure.
    std::memcpy(&h, data, sizeof h);
    auto d = checkHeader(h);
    if (!d)
        return d;
    const BYTE* base = static_cast<const BYTE*>(data);
    std::size_t table = static_cast<std::size_t>(d->colorCount) * sizeof(RGBQUAD);
    // For an 8-bit, 256-colour picture with a 40-byte header, the bits start at 40 + 1024 = 1064
    // and need adds their size to that. Bytes beyond need are tolerated.
    std::size_t need = h.biSize + table + d->bitsSize;
    if (h.biSize > size || need > size)
        return fail("DIB block shorter than its header says");
    d->colors = reinterpret_cast<const RGBQUAD*>(base + h.biSize);
    d->bits = base + h.biSize + table;
    d->totalSize = need;
    return d;
}

Result<DibLayout> parseDibParts(const BITMAPINFO* info, const void* bits, std::size_t bitsSize) {
    if (!info || !bits)
        return fail("missing DIB parts");
    auto d = checkHeader(info->bmiHeader);
    if (!d)
        return d;
    // Only the bits have a known length here. The caller must make sure that info really holds the
    // header and the whole colour table.
    if (d->bitsSize > bitsSize)
        return fail("DIB bits shorter than the header says");
    d->colors =
        reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(info) + info->bmiHeader.biSize);
    d->bits = static_cast<const BYTE*>(bits);
    // The size the picture would have as one packed block, although here its parts lie in separate
    // memory.
    d->totalSize =
        info->bmiHeader.biSize + static_cast<std::size_t>(d->colorCount) * sizeof(RGBQUAD) + d->bitsSize;
    return d;
}

Rgb DibPixels::colorAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height)
        return Rgb{};
    std::size_t i = static_cast<std::size_t>(y) * width + x;
    if (bpp == 24) {
        std::uint32_t v = rgb[i];
        return Rgb{static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v)};
    }
    std::uint8_t k = index[i];
    // Pixel values may exceed a short table: value 200 with 16 colours gives a default Rgb instead
    // of reading past the end.
    if (k >= colors.size())
        return Rgb{};
    return Rgb{colors[k].rgbRed, colors[k].rgbGreen, colors[k].rgbBlue};
}

namespace {

// Expands RLE data into bottom-up rows; pixels the data leaves out stay 0.
void decodeRle(const DibLayout& d, DibPixels& px) {
    const BYTE* p = d.bits;
    const BYTE* end = d.bits + d.bitsSize;
    const bool four = d.header.biCompression == BI_RLE4;
    long x = 0, y = 0; // y counts from the bottom row
    auto put = [&](int v) {
        if (x >= 0 && x < d.width && y >= 0 && y < d.height)
            px.index[static_cast<std::size_t>(d.height - 1 - y) * d.width + x] = static_cast<std::uint8_t>(v);
        // x moves on even when the pixel was dropped, so data running past the right edge doesn't
        // wrap into the next row.
        ++x;
    };
    // Codes are two bytes long; a lone last byte is ignored. Truncated data ends the decoding
    // quietly and keeps the pixels so far.
    while (end - p >= 2) {
        int n = p[0], c = p[1];
        p += 2;
        if (n > 0) {
            // At 4 bits a run alternates the two nibbles of c, high one first: n = 5 with c = 0x12
            // gives 1, 2, 1, 2, 1.
            for (int i = 0; i < n; ++i)
                put(four ? ((i & 1) ? (c & 0x0F) : (c >> 4)) : c);
            continue;
        }
        if (c == 0) {
            x = 0;
            ++y;
        } else if (c == 1) {
            return;
        } else if (c == 2) {
            if (end - p < 2)
                return;
            // A jump moves right and up from the current place; x isn't reset, and the skipped
            // pixels keep their 0.
            x += p[0];
            y += p[1];
            p += 2;
        } else {
            // Literal stretches are padded to an even byte count. Five 4-bit pixels take 3 bytes
            // and are stored in 4.
            std::size_t bytes = four ? (static_cast<std::size_t>(c) + 1) / 2 : static_cast<std::size_t>(c);
            std::size_t padded = (bytes + 1) & ~std::size_t(1);
            if (static_cast<std::size_t>(end - p) < bytes)
                return;
            for (int i = 0; i < c; ++i)
                put(four ? ((i & 1) ? (p[i / 2] & 0x0F) : (p[i / 2] >> 4)) : p[i]);
            // The check above asks for the pixel bytes but not the pad, so a missing final pad is
            // accepted and the step is cut to stay within end.
            p += std::min<std::size_t>(padded, static_cast<std::size_t>(end - p));
        }
        if (y >= d.height)
            return;
    }
}

} // namespace

Result<DibPixels> decodeDib(const DibLayout& d) {
    if (!d.bits)
        return fail("DIB without bits");
    DibPixels px;
    px.width = d.width;
    px.height = d.height;
    px.bpp = d.bpp;
    if (d.colors)
        px.colors.assign(d.colors, d.colors + d.colorCount);
    const std::size_t n = static_cast<std::size_t>(d.width) * d.height;
    if (d.bpp == 24)
        px.rgb.assign(n, 0);
    else
        px.index.assign(n, 0);
    if (d.header.biCompression != BI_RGB) {
        decodeRle(d, px);
        return px;
    }
    for (int row = 0; row < d.height; ++row) {
        const BYTE* src = d.bits + static_cast<std::size_t>(row) * d.stride;
        int y = d.topDown ? row : d.height - 1 - row;
        std::size_t o = static_cast<std::size_t>(y) * d.width;
        switch (d.bpp) {
        case 1:
            for (int x = 0; x < d.width; ++x)
                px.index[o + x] = (src[x >> 3] >> (7 - (x & 7))) & 1;
            break;
        case 4:
            for (int x = 0; x < d.width; ++x)
                px.index[o + x] = (x & 1) ? (src[x >> 1] & 0x0F) : (src[x >> 1] >> 4);
            break;
        case 8:
            for (int x = 0; x < d.width; ++x)
                px.index[o + x] = src[x];
            break;
        default:
            for (int x = 0; x < d.width; ++x) {
                const BYTE* q = src + 3 * x;
                px.rgb[o + x] = (std::uint32_t(q[2]) << 16) | (std::uint32_t(q[1]) << 8) | q[0];
            }
        }
    }
    return px;
}

namespace {

// One row of symbols (bytes for RLE8, nibbles for RLE4) as RLE codes.
void encodeRleRow(const std::uint8_t* s, int n, bool four, std::vector<std::uint8_t>& out) {
    int i = 0;
    auto runAt = [&](int k) {
        int r = 1;
        // A count has to fit one byte, so 300 equal symbols come out as runs of 255 and 45.
        while (k + r < n && r < 255 && s[k + r] == s[k])
            ++r;
        return r;
    };
    while (i < n) {
        int r = runAt(i);
        if (r >= 2) {
            out.push_back(static_cast<std::uint8_t>(r));
            out.push_back(four ? static_cast<std::uint8_t>((s[i] << 4) | s[i]) : s[i]);
            i += r;
            continue;
        }
        // Literal stretch up to the next run of two or more.
        int j = i;
        while (j < n && j - i < 255 && (runAt(j) < 2))
            ++j;
        int count = j - i;
        // After a zero byte, the counts 0, 1 and 2 mean end of line, end of picture and jump, so
        // one or two literals are written as runs of length 1. In 8-bit data, 7 7 7 1 2 3 becomes
        // 3 7, then 0 3 1 2 3 and a pad 0.
        if (count < 3) {
            for (int k = i; k < j; ++k) {
                out.push_back(1);
                out.push_back(four ? static_cast<std::uint8_t>(s[k] << 4) : s[k]);
            }
        } else {
            out.push_back(0);
            out.push_back(static_cast<std::uint8_t>(count));
            std::size_t start = out.size();
            if (four) {
                for (int k = 0; k < count; k += 2)
                    out.push_back(
                        static_cast<std::uint8_t>((s[i + k] << 4) | (k + 1 < count ? s[i + k + 1] : 0)));
            } else {
                out.insert(out.end(), s + i, s + j);
            }
            if ((out.size() - start) & 1)
                out.push_back(0);
        }
        i = j;
    }
}

void putHeader(std::vector<std::uint8_t>& out, const BITMAPINFOHEADER& h,
               const std::vector<RGBQUAD>& colors) {
    out.resize(sizeof h + colors.size() * sizeof(RGBQUAD));
    std::memcpy(out.data(), &h, sizeof h);
    if (!colors.empty())
        std::memcpy(out.data() + sizeof h, colors.data(), colors.size() * sizeof(RGBQUAD));
}

} // namespace

Result<std::vector<std::uint8_t>> encodeDib(const DibPixels& px, DWORD compression) {
    if (px.width <= 0 || px.height <= 0)
        return fail("empty picture");
    const std::size_t n = static_cast<std::size_t>(px.width) * px.height;
    // The depth decides which array must be filled: rgb at 24 bits, index otherwise. The loops
    // below index it without further checks.
    if (px.bpp == 24 ? px.rgb.size() != n : px.index.size() != n)
        return fail("pixel count does not match the size");
    if (px.bpp != 1 && px.bpp != 4 && px.bpp != 8 && px.bpp != 24)
        return fail("unsupported bit count");
    if ((compression == BI_RLE8 && px.bpp != 8) || (compression == BI_RLE4 && px.bpp != 4) ||
        (compression != BI_RGB && compression != BI_RLE8 && compression != BI_RLE4))
        return fail("compression does not fit the bit count");
    std::vector<RGBQUAD> colors = px.colors;
    if (px.bpp <= 8 && colors.size() > (1u << px.bpp))
        colors.resize(1u << px.bpp);
    if (px.bpp == 24 && colors.size() > 256)
        colors.resize(256);

    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = px.width;
    h.biHeight = px.height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(px.bpp);
    h.biCompression = compression;
    // A full table is written as 0, a shorter one by its length. An empty table also yields 0,
    // which readers take as full, so the next step grows it to match; otherwise the bits would be
    // looked for too far on.
    h.biClrUsed = static_cast<DWORD>(px.bpp <= 8 && colors.size() == (1u << px.bpp) ? 0 : colors.size());
    if (px.bpp <= 8 && h.biClrUsed == 0)
        colors.resize(1u << px.bpp);

    std::vector<std::uint8_t> bits;
    if (compression == BI_RGB) {
        const std::size_t stride = dibStride(px.width, px.bpp);
        // Zeroed first because the 1- and 4-bit cases OR their pixels in, and so that row padding
        // is 0.
        bits.assign(stride * px.height, 0);
        for (int y = 0; y < px.height; ++y) {
            std::uint8_t* row = bits.data() + static_cast<std::size_t>(px.height - 1 - y) * stride;
            std::size_t o = static_cast<std::size_t>(y) * px.width;
            for (int x = 0; x < px.width; ++x) {
                switch (px.bpp) {
                case 1:
                    row[x >> 3] |= static_cast<std::uint8_t>((px.index[o + x] & 1) << (7 - (x & 7)));
                    break;
                case 4:
                    row[x >> 1] |= static_cast<std::uint8_t>((px.index[o + x] & 0x0F) << ((x & 1) ? 0 : 4));
                    break;
                case 8:
                    row[x] = px.index[o + x];
                    break;
                default: {
                    std::uint32_t v = px.rgb[o + x];
                    row[3 * x] = static_cast<std::uint8_t>(v);
                    row[3 * x + 1] = static_cast<std::uint8_t>(v >> 8);
                    row[3 * x + 2] = static_cast<std::uint8_t>(v >> 16);
                }
                }
            }
        }
    } else {
        const bool four = compression == BI_RLE4;
        std::vector<std::uint8_t> sym(static_cast<std::size_t>(px.width));
        for (int row = 0; row < px.height; ++row) {
            int y = px.height - 1 - row; // RLE rows run bottom-up
            for (int x = 0; x < px.width; ++x)
                sym[static_cast<std::size_t>(x)] =
                    px.index[static_cast<std::size_t>(y) * px.width + x] & (four ? 0x0F : 0xFF);
            encodeRleRow(sym.data(), px.width, four, bits);
            bits.push_back(0);
            bits.push_back(row + 1 < px.height ? 0 : 1); // end of line, or of the picture
        }
    }
    // Set after the encoding, as the length of run-length data isn't known earlier; checkHeader
    // refuses such data with a size of 0.
    h.biSizeImage = static_cast<DWORD>(bits.size());
    std::vector<std::uint8_t> out;
    putHeader(out, h, colors);
    out.insert(out.end(), bits.begin(), bits.end());
    return out;
}

Result<std::vector<std::uint8_t>> packedFromBmpFile(std::string_view file) {
    if (file.size() < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER))
        return fail("file too short for a bitmap");
    BITMAPFILEHEADER fh;
    std::memcpy(&fh, file.data(), sizeof fh);
    if (fh.bfType != 0x4D42)
        return fail("not a bitmap file");
    std::string_view rest = file.substr(sizeof fh);
    BITMAPINFOHEADER h;
    std::memcpy(&h, rest.data(), sizeof h);
    auto d = checkHeader(h);
    if (!d)
        return fail(d.error());
    std::size_t table = static_cast<std::size_t>(d->colorCount) * sizeof(RGBQUAD);
    std::size_t head = h.biSize + table;
    if (head > rest.size())
        return fail("bitmap file shorter than its header says");
    // The bits lie at the file header's offset; 0 (or a bad value) means right after the table.
    std::size_t off = fh.bfOffBits >= sizeof fh + head ? fh.bfOffBits - sizeof fh : head;
    if (off > rest.size() || rest.size() - off < d->bitsSize)
        return fail("bitmap file shorter than its header says");
    // Filled by copying only: a picture's worth of zeros first would cost as much again.
    std::vector<std::uint8_t> packed;
    packed.reserve(head + d->bitsSize);
    packed.insert(packed.end(), rest.data(), rest.data() + head);
    packed.insert(packed.end(), rest.data() + off, rest.data() + off + d->bitsSize);
    return packed;
}

std::vector<std::uint8_t> bmpFileFromPacked(const std::vector<std::uint8_t>& packed) {
    BITMAPFILEHEADER fh{};
    fh.bfType = 0x4D42;
    fh.bfSize = static_cast<DWORD>(sizeof fh + packed.size());
    std::size_t off = packed.size();
    // Parsing finds where the bits start: 14 + 40 + 1024 = 1078 for a 256-colour picture with a
    // 40-byte header. If the block doesn't parse, the offset stays at the end of the file and the
    // bytes are still copied unchanged.
    if (auto d = parsePackedDib(packed.data(), packed.size()))
        off = static_cast<std::size_t>(d->bits - packed.data());
    fh.bfOffBits = static_cast<DWORD>(sizeof fh + off);
    std::vector<std::uint8_t> out(sizeof fh + packed.size());
    std::memcpy(out.data(), &fh, sizeof fh);
    if (!packed.empty())
        std::memcpy(out.data() + sizeof fh, packed.data(), packed.size());
    return out;
}

} // namespace platform::gdi
