// Bitmaps and DIBs on devices: device bitmaps made from DIBs through the
// DC's palette, pixels read back into DIBs, and DIBs drawn onto DCs.

#include "platform/gdi/dib.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/stockcolors.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace platform::gdi {

namespace {

// Colours of the DIB's table, or of the DC's palette for DIB_PAL_COLORS.
std::vector<RGBQUAD> resolveColors(const DibLayout& d, const Dc& dc, UINT usage) {
    std::vector<RGBQUAD> out;
    // A picture without a table gives an empty result. storePixels then uses the default colour
    // for each index of a picture of 8 bits or less, while a 24-bit picture never looks at the
    // table there.
    if (!d.colors)
        return out;
    if (usage != DIB_PAL_COLORS) {
        out.assign(d.colors, d.colors + d.colorCount);
        return out;
    }
    const PaletteObj& pal = dc.palette();
    // With DIB_PAL_COLORS the table area holds 16-bit palette indices instead of RGBQUADs, so the
    // same memory is read as WORDs: entry 3 lies 6 bytes in, not 12.
    const WORD* idx = reinterpret_cast<const WORD*>(d.colors);
    for (int i = 0; i < d.colorCount; ++i) {
        WORD k = idx[i];
        // An index past the end of the palette becomes black instead of being skipped, so later
        // entries keep their positions and pixel indices still match the table.
        PALETTEENTRY e = k < pal.entries.size() ? pal.entries[k] : PALETTEENTRY{0, 0, 0, 0};
        out.push_back(RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0});
    }
    return out;
}

// Derives the length of the bits from the header alone, because the drawing calls receive a bare
// pointer. Compressed data cannot be sized from its dimensions, so biSizeImage is taken as it
// stands. BI_RGB is stride times rows: 10 x 3 pixels at 8 bits have a stride of 12 and give 36. A
// null header, or a BI_RGB width of zero or less, gives 0.
std::size_t trustedBitsSize(const BITMAPINFO* info) {
    if (!info)
        return 0;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biCompression != BI_RGB)
        return h.biSizeImage;
    long height = h.biHeight < 0 ? -static_cast<long>(h.biHeight) : h.biHeight;
    return h.biWidth > 0 ? dibStride(h.biWidth, h.biBitCount) * static_cast<std::size_t>(height) : 0;
}

// The device value of a picture colour in `target`, through the DC's palette
// where the target is a palette device.
struct ValueMap {
    const Dc& dc;
    const Surface& target;
    std::uint32_t operator()(Rgb c) const {
        // A 32-bit target takes the colour directly as 0x00RRGGBB, with no palette involved.
        if (target.depth() == 32)
            return (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b;
        // The DC's own mapping applies only while the DC and the target report the same system
        // palette; otherwise the value would index a different set of colours, so the target
        // chooses it.
        if (dc.depth() == 8 && dc.systemPalette() == target.systemPalette())
            return dc.pictureValue(c);
        return target.valueOf(c);
    }
};

// Where pictures of more than 8 bits go to the target through the DC's
// palette: the palette's inverse table, and the device value of each entry.
struct ThroughPalette {
    NearestColors* nearest = nullptr;
    NearestColors::Values value{};
};
ThroughPalette throughPalette(const Dc& dc, const Surface& target) {
    ThroughPalette t;
    if (target.depth() != 8 || dc.depth() != 8 || dc.systemPalette() != target.systemPalette())
        return t;
    const PaletteObj& pal = dc.palette();
    for (size_t i = 0; i < pal.entries.size() && i < t.value.size(); ++i)
        t.value[i] = dc.paletteEntryValue(static_cast<int>(i)) & target.valueMask();
    t.nearest = &pal.nearestColors();
    return t;
}

// Writes decoded rows [y0, y1) (top-down) into the target, `dy` rows lower.
void storePixels(const DibPixels& px, const Dc& dc, Surface& target, int y0, int y1, int dy = 0) {
    ValueMap map{dc, target};
    std::vector<std::uint32_t> table;
    if (px.bpp <= 8) {
        table.resize(256);
        for (int i = 0; i < 256; ++i) {
            Rgb c = static_cast<size_t>(i) < px.colors.size()
                        ? Rgb{px.colors[static_cast<size_t>(i)].rgbRed,
                              px.colors[static_cast<size_t>(i)].rgbGreen,
                              px.colors[static_cast<size_t>(i)].rgbBlue}
                        : Rgb{};
            table[static_cast<size_t>(i)] = map(c);
        }
    }
    // Through the DC's palette: the nearest entry of each colour, then that
    // entry's device value, which is the same for every pixel.
    const ThroughPalette through = px.bpp > 8 ? throughPalette(dc, target) : ThroughPalette{};
    const int width = std::min(px.width, target.width());
    const std::uint32_t mask = target.valueMask();
    for (int y = std::max(0, y0); y < std::min(y1, px.height); ++y) {
        if (y + dy < 0 || y + dy >= target.height())
            continue;
        std::uint32_t* out = target.row(y + dy);
        const std::size_t from = static_cast<std::size_t>(y) * px.width;
        if (through.nearest) {
            through.nearest->mapRow(px.rgb.data() + from, static_cast<std::size_t>(width), through.value,
                                    out);
            continue;
        }
        for (int x = 0; x < width; ++x) {
            std::uint32_t v;
            if (px.bpp <= 8) {
                v = table[px.index[from + x]];
            } else {
                std::uint32_t c = px.rgb[from + x];
                Rgb rgb{static_cast<BYTE>(c >> 16), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c)};
                v = map(rgb);
            }
            out[x] = v & mask;
        }
    }
    target.markDirty(RECT{0, 0, target.width(), target.height()});
}

// Writes the rows of an uncompressed 24-bit DIB into the target, `dy` rows
// lower, straight from its bits, where they go through the DC's palette.
// False, with nothing written, otherwise.
bool storeRgbThroughPalette(const DibLayout& d, const Dc& dc, Surface& target, int dy) {
    if (!d.bits || d.bpp != 24 || d.header.biCompression != BI_RGB)
        return false;
    const ThroughPalette through = throughPalette(dc, target);
    if (!through.nearest)
        return false;
    const std::size_t width = static_cast<std::size_t>(std::min(d.width, target.width()));
    for (int row = 0; row < d.height; ++row) {
        const int y = (d.topDown ? row : d.height - 1 - row) + dy;
        if (y >= 0 && y < target.height())
            through.nearest->mapRow24(d.bits + static_cast<std::size_t>(row) * d.stride, width, through.value,
                                      target.row(y));
    }
    target.markDirty(RECT{0, 0, target.width(), target.height()});
    return true;
}

// An uncompressed DIB straight onto a true-colour surface, a row at a time:
// the values storePixels gives there, without decoding the whole picture
// first. False (nothing written) for any other picture or surface.
bool storeToTrueColor(const DibLayout& d, const std::vector<RGBQUAD>& colors, Surface& target) {
    if (target.depth() != 32 || d.header.biCompression != BI_RGB || !d.bits)
        return false;
    std::uint32_t table[256] = {};
    for (std::size_t i = 0; i < colors.size() && i < 256; ++i)
        table[i] = (std::uint32_t(colors[i].rgbRed) << 16) | (std::uint32_t(colors[i].rgbGreen) << 8) |
                   colors[i].rgbBlue;
    const int width = std::min(d.width, target.width());
    for (int row = 0; row < d.height; ++row) {
        const int y = d.topDown ? row : d.height - 1 - row;
        if (y >= target.height())
            continue;
        const BYTE* src = d.bits + static_cast<std::size_t>(row) * d.stride;
        std::uint32_t* out = target.row(y);
        switch (d.bpp) {
        case 1:
            for (int x = 0; x < width; ++x)
                out[x] = table[(src[x >> 3] >> (7 - (x & 7))) & 1];
            break;
        case 4:
            for (int x = 0; x < width; ++x)
                out[x] = table[(x & 1) ? (src[x >> 1] & 0x0F) : (src[x >> 1] >> 4)];
            break;
        case 8:
            for (int x = 0; x < width; ++x)
                out[x] = table[src[x]];
            break;
        default:
            for (int x = 0; x < width; ++x, src += 3)
                out[x] = (std::uint32_t(src[2]) << 16) | (std::uint32_t(src[1]) << 8) | src[0];
        }
    }
    target.markDirty(RECT{0, 0, target.width(), target.height()});
    return true;
}

std::unique_ptr<Surface> newCompatible(const Dc& dc, int w, int h) {
    // An 8-bit DC with a system palette passes a shared palette on to the new surface: the one of
    // its own 8-bit surface if it has one, otherwise compatPalette. Any other depth gives a 32-bit
    // surface.
    if (dc.depth() == 8) {
        auto pal = dc.systemPalette()
                       ? (dc.surface() && dc.surface()->depth() == 8 ? dc.surface()->sharedPalette()
                                                                     : dc.compatPalette)
                       : nullptr;
        return std::make_unique<Surface>(w, h, 8, pal);
    }
    return std::make_unique<Surface>(w, h, 32);
}

// A 32-bit surface of the decoded picture (top-down rows).
std::unique_ptr<Surface> rgbSurface(const DibPixels& px) {
    // Table colours turn into plain RGB here, so px.colors must already hold the output of
    // resolveColors.
    auto s = std::make_unique<Surface>(px.width, px.height, 32);
    for (int y = 0; y < px.height; ++y)
        for (int x = 0; x < px.width; ++x) {
            Rgb c = px.colorAt(x, y);
            s->setPixel(x, y, (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b);
        }
    return s;
}

// The table a DIB of `bpp` bits gets when read from a device through the DC's palette.
std::vector<RGBQUAD> outputTable(const Dc& dc, int bpp, DWORD clrUsed) {
    // A clrUsed of 0, or one larger than the depth can index, means a full table: at 4 bits, 0 and
    // 20 both give 16 entries, while 10 gives 10.
    std::size_t n = clrUsed && clrUsed <= (1u << bpp) ? clrUsed : (1u << bpp);
    std::vector<RGBQUAD> t(n, RGBQUAD{0, 0, 0, 0});
    auto q = [](const Rgb& c) { return RGBQUAD{c.b, c.g, c.r, 0}; };
    const PaletteObj& pal = dc.palette();
    // Below 8 bits the static colours are used even when the DC has another palette selected. Only
    // an 8-bit table is filled from a palette that is not the default one.
    if (&pal == defaultPalette().get() || bpp < 8) {
        // The static colours where an 8-bit screen has them: black first, white last.
        if (bpp == 1) {
            t[0] = q(kStaticColors[0]);
            if (n > 1)
                t[1] = q(kStaticColors[19]);
        } else if (bpp == 4) {
            // Sixteen entries come from twenty static colours by leaving out the middle four: 0 to
            // 7 take colours 0 to 7, and 8 to 15 take 12 to 19.
            for (std::size_t i = 0; i < n; ++i)
                t[i] = q(kStaticColors[i < 8 ? i : i + 4]);
        } else {
            for (std::size_t i = 0; i < 10 && i < n; ++i)
                t[i] = q(kStaticColors[i]);
            // The upper ten belong at 246 to 255, and the entries between the two groups stay
            // black. A shorter table loses the end: with 250 entries only 246 to 249 are filled.
            for (std::size_t i = 0; i < 10; ++i)
                if (246 + i < n)
                    t[246 + i] = q(kStaticColors[10 + i]);
        }
        return t;
    }
    for (std::size_t i = 0; i < n && i < pal.entries.size(); ++i)
        t[i] = RGBQUAD{pal.entries[i].peBlue, pal.entries[i].peGreen, pal.entries[i].peRed, 0};
    return t;
}

// Whether a DIB colour table is exactly the palette's colours, so that the
// palette's inverse table answers for it.
bool tableIsPalette(const std::vector<RGBQUAD>& t, const PaletteObj& pal) {
    if (t.size() != pal.entries.size())
        return false;
    for (std::size_t i = 0; i < t.size(); ++i)
        if (t[i].rgbRed != pal.entries[i].peRed || t[i].rgbGreen != pal.entries[i].peGreen ||
            t[i].rgbBlue != pal.entries[i].peBlue)
            return false;
    return true;
}

// Whether the palette's colours are `colors`, in their order, so that its
// inverse table answers for them.
bool paletteIs(const PaletteObj& pal, const std::vector<Rgb>& colors) {
    if (colors.size() != pal.entries.size())
        return false;
    for (std::size_t i = 0; i < colors.size(); ++i)
        if (!(colors[i] == Rgb{pal.entries[i].peRed, pal.entries[i].peGreen, pal.entries[i].peBlue}))
            return false;
    return true;
}

// Below this many pixels times distinct colours a plain search is cheaper than filling
// an inverse table of its own (64 KB) for one read.
constexpr long long kOwnTableWorth = 1LL << 20;

// Copies the DIB parts for a recording.
struct DibCopy {
    std::vector<BYTE> info, bits;
};
std::shared_ptr<DibCopy> copyDib(const DibLayout& d, const BITMAPINFO* info, UINT usage) {
    auto c = std::make_shared<DibCopy>();
    // Table entries take 2 bytes as palette indices and 4 as RGBQUADs, so 256 entries are 512 or
    // 1024 bytes.
    std::size_t table = static_cast<std::size_t>(d.colorCount) * (usage == DIB_PAL_COLORS ? 2 : 4);
    const BYTE* p = reinterpret_cast<const BYTE*>(info);
    c->info.assign(p, p + info->bmiHeader.biSize + table);
    // The copy is read back through a BITMAPINFO pointer, so it is padded with zeros to at least
    // that size.
    c->info.resize(std::max(c->info.size(), sizeof(BITMAPINFO)));
    c->bits.assign(d.bits, d.bits + d.bitsSize);
    return c;
}

// A copy of the header and colour table describing only `n` scan lines of an
// uncompressed picture (the bits of a partial transfer hold no more).
std::vector<BYTE> partialInfo(const BITMAPINFO* info, UINT usage, int n) {
    // The bits are not at hand here, so info itself fills their argument, with SIZE_MAX as the
    // size. Only the check and the colour count are used from the result.
    auto whole = parseDibParts(info, info, SIZE_MAX);
    if (!whole)
        return {};
    // Header sizes are at most 4096 and tables at most 256 entries (checked above).
    const std::size_t head =
        std::min<std::size_t>(info->bmiHeader.biSize, 4096) +
        static_cast<std::size_t>(std::clamp(whole->colorCount, 0, 256)) * (usage == DIB_PAL_COLORS ? 2 : 4);
    std::vector<BYTE> out(head + sizeof(BITMAPINFO));
    const BYTE* from = reinterpret_cast<const BYTE*>(info);
    std::copy(from, from + head, out.begin());
    auto* h = reinterpret_cast<BITMAPINFOHEADER*>(out.data());
    if (h->biCompression == BI_RGB) {
        // The sign carries the row order and must survive: -100 rows cut to 20 become -20. The
        // image size described the whole picture, so it is zeroed to be computed again for n rows.
        h->biHeight = h->biHeight < 0 ? -n : n;
        h->biSizeImage = 0;
    }
    return out;
}

} // namespace

} // namespace platform::gdi

using namespace platform::gdi;

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    Dc* dc = findDc(hdc);
    // The product is formed in 64 bits because two ints can overflow. 8192 x 8192 is exactly the
    // limit and passes; a width or height of 0 is accepted too.
    if (!dc || width < 0 || height < 0 || static_cast<long long>(width) * height > 64LL * 1024 * 1024)
        return nullptr;
    auto bm = std::make_shared<BitmapObj>();
    bm->surface = newCompatible(*dc, width, height);
    return toHandle<HBITMAP>(addObject(bm));
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage) {
    Dc* dc = findDc(hdc);
    if (!dc || !header || header->biWidth <= 0 || header->biHeight == 0)
        return nullptr;
    int h = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    if (static_cast<long long>(header->biWidth) * h > 64LL * 1024 * 1024)
        return nullptr;
    auto bm = std::make_shared<BitmapObj>();
    if (!(init & CBM_INIT)) {
        bm->surface = newCompatible(*dc, header->biWidth, h);
    } else {
        auto d = parseDibParts(info, bits, trustedBitsSize(info));
        if (!d)
            return nullptr;
        // A true-colour bitmap the bits cover whole is written before it is
        // read: its pixels need no zeros first.
        const bool covered = dc->depth() != 8 && d->header.biCompression == BI_RGB && d->bits &&
                             d->width >= header->biWidth && d->height >= h;
        bm->surface = covered ? std::make_unique<Surface>(header->biWidth, h, 32, nullptr, Surface::Unset{})
                              : newCompatible(*dc, header->biWidth, h);
        if (!storeRgbThroughPalette(*d, *dc, *bm->surface, 0) &&
            !storeToTrueColor(*d, resolveColors(*d, *dc, usage), *bm->surface)) {
            auto px = decodeDib(*d);
            if (!px)
                return nullptr;
            px->colors = resolveColors(*d, *dc, usage);
            storePixels(*px, *dc, *bm->surface, 0, px->height);
        }
    }
    return toHandle<HBITMAP>(addObject(bm));
}

int GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage) {
    Dc* dc = findDc(hdc);
    auto bm = findBitmap(hbm);
    if (!dc || !bm || !info)
        return 0;
    const Surface& s = *bm->surface;
    BITMAPINFOHEADER& h = info->bmiHeader;
    if (!bits) {
        h.biSize = sizeof(BITMAPINFOHEADER);
        h.biWidth = s.width();
        h.biHeight = s.height();
        h.biPlanes = 1;
        if (h.biBitCount == 0)
            h.biBitCount = static_cast<WORD>(s.depth() == 8 ? 8 : 24);
        h.biCompression = BI_RGB;
        h.biSizeImage = static_cast<DWORD>(dibStride(s.width(), h.biBitCount) * s.height());
        return s.height();
    }
    int bpp = h.biBitCount;
    if ((bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24) || h.biCompression != BI_RGB ||
        h.biWidth != s.width())
        return 0;
    bool topDown = h.biHeight < 0;
    int height = topDown ? -h.biHeight : h.biHeight;
    if (height != s.height())
        return 0;
    std::vector<RGBQUAD> table;
    if (bpp <= 8) {
        table = outputTable(*dc, bpp, h.biClrUsed);
        if (usage == DIB_RGB_COLORS)
            std::memcpy(reinterpret_cast<BYTE*>(info) + h.biSize, table.data(),
                        table.size() * sizeof(RGBQUAD));
    }
    const std::size_t stride = dibStride(s.width(), bpp);
    h.biSizeImage = static_cast<DWORD>(stride * height);
    const UINT end = std::min<UINT>(start + lines, static_cast<UINT>(std::max(height, 0)));
    const UINT count = end > start ? end - start : 0;
    // The nearest table entry of each pixel (ties to the lower index) through
    // an inverse table: the palette's own when the table holds the palette's
    // colours in its order, else one for this table when the picture pays
    // for it. The values of an 8-bit bitmap are each looked up once.
    NearestColors own;
    NearestColors* nearest = nullptr;
    std::vector<Rgb> colors;
    // The table index of each colour the inverse table answers with.
    NearestColors::Values value{};
    if (bpp <= 8) {
        for (const RGBQUAD& q : table)
            colors.push_back(Rgb{q.rgbRed, q.rgbGreen, q.rgbBlue});
        const PaletteObj& pal = dc->palette();
        if (tableIsPalette(table, pal)) {
            nearest = &pal.nearestColors();
            for (std::uint32_t i = 0; i < colors.size(); ++i)
                value[i] = i;
        } else {
            // Each colour once, at its first index: a repeated colour (the
            // black of the unused entries) is never nearer than its first
            // place, and the order of the others keeps the ties.
            std::vector<Rgb> distinct;
            for (std::uint32_t i = 0; i < colors.size(); ++i)
                if (std::find(distinct.begin(), distinct.end(), colors[i]) == distinct.end()) {
                    value[distinct.size()] = i;
                    distinct.push_back(colors[i]);
                }
            if (paletteIs(pal, distinct)) {
                nearest = &pal.nearestColors();
            } else if (s.depth() == 32 &&
                       static_cast<long long>(s.width()) * count * static_cast<long long>(distinct.size()) >=
                           kOwnTableWorth) {
                own.assign(distinct.data(), static_cast<int>(distinct.size()));
                nearest = &own;
            }
        }
    }
    auto nearestIndex = [&](Rgb c) {
        return nearest ? static_cast<BYTE>(value[static_cast<std::size_t>(nearest->find(c))])
                       : static_cast<BYTE>(std::max(
                             0, NearestColors::searchAll(colors.data(), static_cast<int>(colors.size()), c)));
    };
    const bool byValue = bpp <= 8 && s.depth() == 8;
    std::array<BYTE, 256> indexOfValue{};
    if (byValue)
        for (std::uint32_t v = 0; v < indexOfValue.size(); ++v)
            indexOfValue[v] = nearestIndex(s.colorOf(v));
    std::vector<std::uint32_t> indexRow(bpp <= 8 && !byValue ? static_cast<std::size_t>(s.width()) : 0);
    UINT done = 0;
    for (UINT scan = start; scan < end; ++scan, ++done) {
        int y = topDown ? static_cast<int>(scan) : height - 1 - static_cast<int>(scan);
        BYTE* row = static_cast<BYTE*>(bits) + static_cast<std::size_t>(scan - start) * stride;
        std::memset(row, 0, stride);
        const std::uint32_t* pixels = s.row(y);
        if (bpp == 24) {
            for (int x = 0; x < s.width(); ++x) {
                Rgb c = s.colorOf(pixels[x]);
                row[3 * x] = c.b;
                row[3 * x + 1] = c.g;
                row[3 * x + 2] = c.r;
            }
            continue;
        }
        if (!byValue) {
            // A 32-bit bitmap's values are its colours.
            if (nearest)
                nearest->mapRow(pixels, indexRow.size(), value, indexRow.data());
            else
                for (std::size_t x = 0; x < indexRow.size(); ++x)
                    indexRow[x] = nearestIndex(s.colorOf(pixels[x]));
        }
        for (int x = 0; x < s.width(); ++x) {
            const int k = byValue ? indexOfValue[pixels[x] & 0xFF]
                                  : static_cast<int>(indexRow[static_cast<std::size_t>(x)]);
            if (bpp == 8)
                row[x] = static_cast<BYTE>(k);
            else if (bpp == 4)
                row[x >> 1] |= static_cast<BYTE>(k << ((x & 1) ? 0 : 4));
            else
                row[x >> 3] |= static_cast<BYTE>((k & 1) << (7 - (x & 7)));
        }
    }
    return static_cast<int>(done);
}

int SetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
              UINT usage) {
    Dc* dc = findDc(hdc);
    auto bm = findBitmap(hbm);
    if (!dc || !bm || !info)
        return 0;
    const LONG fullH = info->bmiHeader.biHeight;
    const bool topDown = fullH < 0;
    const long long absH = topDown ? -static_cast<long long>(fullH) : fullH;
    if (static_cast<long long>(start) >= absH || lines == 0)
        return 0;
    const int n = static_cast<int>(std::min<long long>(lines, absH - start));
    std::vector<BYTE> part = partialInfo(info, usage, n);
    if (part.empty())
        return 0;
    auto* pi = reinterpret_cast<const BITMAPINFO*>(part.data());
    auto d = parseDibParts(pi, bits, trustedBitsSize(pi));
    if (!d)
        return 0;
    // Scan lines count from the bottom of a bottom-up picture.
    const int dy =
        topDown ? static_cast<int>(start) : static_cast<int>(absH) - static_cast<int>(start) - d->height;
    if (storeRgbThroughPalette(*d, *dc, *bm->surface, dy))
        return d->height;
    auto px = decodeDib(*d);
    if (!px)
        return 0;
    px->colors = resolveColors(*d, *dc, usage);
    storePixels(*px, *dc, *bm->surface, 0, px->height, dy);
    return px->height;
}

int StretchDIBits(HDC hdc, int x, int y, int w, int h, int xSrc, int ySrc, int wSrc, int hSrc,
                  const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
    Dc* dc = findDc(hdc);
    if (!dc)
        return 0;
    auto d = parseDibParts(info, bits, trustedBitsSize(info));
    if (!d)
        return 0;
    // The recorded call owns copies of header, table and bits, because the caller's buffers may be
    // gone at replay. Palette indices are stored unresolved and so go through the palette of the
    // DC being played to.
    if (auto* r = recorder(dc)) {
        auto copy = copyDib(*d, info, usage);
        r->add([=](HDC hd, std::vector<HGDIOBJ>&) {
            StretchDIBits(hd, x, y, w, h, xSrc, ySrc, wSrc, hSrc, copy->bits.data(),
                          reinterpret_cast<const BITMAPINFO*>(copy->info.data()), usage, rop);
        });
        return hSrc;
    }
    auto px = decodeDib(*d);
    if (!px)
        return 0;
    px->colors = resolveColors(*d, *dc, usage);
    auto src = rgbSurface(*px);
    // Source coordinates of a bottom-up picture count from its bottom-left corner.
    int top = d->topDown ? ySrc : px->height - ySrc - hSrc;
    // For example, ySrc 10 and hSrc 20 in a bottom-up picture of 100 rows give top = 70.
    blitCore(*dc, x, y, w, h, src.get(), xSrc, top, wSrc, hSrc, rop, true);
    return hSrc;
}

int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD w, DWORD h, int xSrc, int ySrc, UINT startScan, UINT lines,
                      const void* bits, const BITMAPINFO* info, UINT usage) {
    Dc* dc = findDc(hdc);
    if (!dc || !info)
        return 0;
    // The bits hold scan lines startScan .. startScan + lines - 1.
    long fullH = info->bmiHeader.biHeight;
    long absH = fullH < 0 ? -fullH : fullH;
    if (static_cast<long long>(startScan) >= absH || lines == 0)
        return 0;
    UINT n = static_cast<UINT>(std::min<long long>(lines, absH - static_cast<long long>(startScan)));
    std::vector<BYTE> infoCopy = partialInfo(info, usage, static_cast<int>(n));
    if (infoCopy.empty())
        return 0;
    auto* part = reinterpret_cast<BITMAPINFO*>(infoCopy.data());
    auto d = parseDibParts(part, bits, trustedBitsSize(part));
    if (!d)
        return 0;
    if (auto* r = recorder(dc)) {
        auto copy = copyDib(*d, part, usage);
        // The copy holds just the n supplied lines, so the replay starts at scan 0 and ySrc moves
        // by the same amount: ySrc 15 with startScan 10 is replayed as 5 with 0.
        r->add([=](HDC hd, std::vector<HGDIOBJ>&) {
            SetDIBitsToDevice(hd, x, y, w, h, xSrc, ySrc - static_cast<int>(startScan), 0, n,
                              copy->bits.data(), reinterpret_cast<const BITMAPINFO*>(copy->info.data()),
                              usage);
        });
        return static_cast<int>(n);
    }
    auto px = decodeDib(*d);
    if (!px)
        return 0;
    px->colors = resolveColors(*d, *dc, usage);
    auto src = rgbSurface(*px);
    // The surface holds only the transferred lines, so ySrc is rebased on startScan, here for
    // bottom-up and in the next statement for top-down. With 20 lines from scan 10, ySrc 12 and h
    // 5, bottom-up gives localY 2 and top = 20 - 2 - 5 = 13; top-down gives top = 2.
    int localY = ySrc - static_cast<int>(d->topDown ? 0 : startScan);
    int top = d->topDown ? localY - static_cast<int>(startScan) : px->height - localY - static_cast<int>(h);
    blitCore(*dc, x, y, static_cast<int>(w), static_cast<int>(h), src.get(), xSrc, top, static_cast<int>(w),
             static_cast<int>(h), SRCCOPY, true);
    return static_cast<int>(n);
}
