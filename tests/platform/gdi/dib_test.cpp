// DIBs: round trips of every supported form, hand-made RLE data, and
// refused or over-long blocks.

#include "platform/gdi/dib.h"

#include "pixels.h"
#include "platform/gdi/wingdi.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace platform::gdi;

namespace {

// Builds a picture whose pixels follow from their position alone, so the same arguments give the
// same picture. At 24 bits it fills rgb and has no colour table; at lower depths it fills the
// table and the indexes.
DibPixels pattern(int w, int h, int bpp) {
    DibPixels px;
    px.width = w;
    px.height = h;
    px.bpp = bpp;
    if (bpp == 24) {
        for (int i = 0; i < w * h; ++i)
            px.rgb.push_back(0x010203u * static_cast<std::uint32_t>(i) ^ 0x00A05010u);
        return px;
    }
    int colors = 1 << bpp;
    // RGBQUAD stores blue, green, red. The casts wrap, so at entry 100 green is 300 - 256 = 44;
    // red falls as blue rises, which makes swapped channels visible.
    for (int i = 0; i < colors; ++i)
        px.colors.push_back(
            RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(3 * i), static_cast<BYTE>(255 - i), 0});
    // Runs, single pixels and literal stretches, so RLE uses all its forms.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The left third repeats the row number, the middle changes from pixel to pixel and
            // the right third is 5. At width 40 these are columns 0 to 12, 13 to 25 and 26 to 39.
            // The remainder taken below keeps the indexes inside the colour table.
            int v = x < w / 3 ? y : (x < 2 * w / 3 ? x * 7 + y : 5);
            px.index.push_back(static_cast<std::uint8_t>(v % colors));
        }
    return px;
}

void expectSamePixels(const DibPixels& a, const DibPixels& b, const char* what) {
    // The sizes are asserted first, so the loops never read outside the smaller picture. A failed
    // assertion leaves only this helper, and the caller goes on.
    ASSERT_EQ(a.width, b.width) << what;
    ASSERT_EQ(a.height, b.height) << what;
    // Colours are compared rather than indexes, which lets one helper serve both the 24-bit and
    // the palette pictures.
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            ASSERT_EQ(a.colorAt(x, y), b.colorAt(x, y)) << what << " at " << x << "," << y;
}

TEST(Dib, EveryDepthAndCompressionSurvivesARoundTrip) {
    struct Case {
        int bpp;
        DWORD compression;
        int w, h;
    };
    // Several widths need row padding: 13 pixels at 1 bit take 2 bytes and are stored in 4, and 3
    // pixels at 24 bits take 9 and are stored in 12. The 600 pixel rows cannot fit one RLE record,
    // whose count byte ends at 255, and 41 is an odd number of 4-bit pixels.
    const Case cases[] = {{1, BI_RGB, 13, 5},  {4, BI_RGB, 7, 3},   {8, BI_RGB, 5, 4},  {24, BI_RGB, 3, 3},
                          {8, BI_RLE8, 40, 6}, {4, BI_RLE4, 41, 5}, {4, BI_RLE4, 1, 1}, {8, BI_RLE8, 600, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.bpp << " bits, compression " << c.compression << ", " << c.w << "x" << c.h);
        DibPixels px = pattern(c.w, c.h, c.bpp);
        auto packed = encodeDib(px, c.compression);
        ASSERT_TRUE(packed.ok()) << packed.error();
        auto layout = parsePackedDib(packed->data(), packed->size());
        ASSERT_TRUE(layout.ok()) << layout.error();
        EXPECT_EQ(layout->width, c.w);
        EXPECT_EQ(layout->bpp, c.bpp);
        // Checking the compression field makes sure that the encoder did not quietly store the
        // picture in another form.
        EXPECT_EQ(layout->header.biCompression, c.compression);
        EXPECT_EQ(layout->totalSize, packed->size());
        auto back = decodeDib(*layout);
        ASSERT_TRUE(back.ok());
        expectSamePixels(px, *back, "packed");

        // Through the file form and back.
        auto file = bmpFileFromPacked(*packed);
        std::string_view bytes(reinterpret_cast<const char*>(file.data()), file.size());
        auto again = packedFromBmpFile(bytes);
        ASSERT_TRUE(again.ok()) << again.error();
        // The file form puts a file header in front of the packed block; taking it off again must
        // give back the same bytes, not just the same picture.
        EXPECT_EQ(*again, *packed);
    }
}

TEST(Dib, RunLengthDataWithDeltaEndOfLineAndAbsoluteRuns) {
    // 6 x 3, RLE8, bottom-up.
    const BYTE bits[] = {
        3, 7,             // bottom row: 7 7 7
        0, 3, 1, 2, 3, 0, // absolute: 1 2 3, padded to a word
        0, 0,             // end of line
        0, 2, 2, 1,       // delta: right 2, up 1 -> (2, 2)
        2, 9,             // 9 9 at top row x 2..3
        0, 1,             // end of picture
    };
    // The vector starts zeroed, so green, red and the reserved byte of the table stay 0 and only
    // blue needs filling in. The colour count in the header is 0, which stands for the full 256
    // entries, 1024 bytes.
    std::vector<BYTE> block(sizeof(BITMAPINFOHEADER) + 256 * 4 + sizeof bits);
    BITMAPINFOHEADER h{sizeof h, 6, 3, 1, 8, BI_RLE8, sizeof bits, 0, 0, 0, 0};
    std::memcpy(block.data(), &h, sizeof h);
    for (int i = 0; i < 256; ++i)
        block[sizeof h + 4 * i] = static_cast<BYTE>(i); // blue = index
    std::memcpy(block.data() + sizeof h + 1024, bits, sizeof bits);
    auto layout = parsePackedDib(block.data(), block.size());
    ASSERT_TRUE(layout.ok()) << layout.error();
    auto px = decodeDib(*layout);
    ASSERT_TRUE(px.ok());
    // The rows are listed from the top, while the data starts at the bottom, so the first coded
    // row appears last. The delta moves from the start of the middle row to column 2 of the top
    // row, and the pixels it skips stay 0.
    const std::uint8_t expected[3][6] = {{0, 0, 9, 9, 0, 0}, {0, 0, 0, 0, 0, 0}, {7, 7, 7, 1, 2, 3}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(px->index[static_cast<size_t>(y * 6 + x)], expected[y][x]) << x << "," << y;
}

TEST(Dib, SizeFieldZeroIsComputedForUncompressedPictures) {
    DibPixels px = pattern(5, 3, 24);
    auto packed = encodeDib(px);
    ASSERT_TRUE(packed.ok());
    reinterpret_cast<BITMAPINFOHEADER*>(packed->data())->biSizeImage = 0;
    auto layout = parsePackedDib(packed->data(), packed->size());
    ASSERT_TRUE(layout.ok());
    // The layout keeps both figures: the size as stored, 0, and the one worked out from the
    // dimensions, 16 * 3 = 48.
    EXPECT_EQ(layout->storedSizeImage, 0u);
    EXPECT_EQ(layout->header.biSizeImage, 16u * 3) << "rows of 15 bytes padded to 16";

    // An RLE picture needs its size.
    auto rle = encodeDib(pattern(4, 2, 8), BI_RLE8);
    // The length of RLE data depends on the picture's content and cannot be worked out from width
    // and height, so 0 is refused here.
    reinterpret_cast<BITMAPINFOHEADER*>(rle->data())->biSizeImage = 0;
    EXPECT_FALSE(parsePackedDib(rle->data(), rle->size()).ok());
}

TEST(Dib, BlocksShorterThanTheirHeaderSaysAreRefused) {
    auto packed = encodeDib(pattern(9, 4, 8));
    ASSERT_TRUE(packed.ok());
    // The cuts sit at the borders between the parts: 39 is one byte short of the 40-byte header,
    // 40 leaves out the table, 40 + 1023 lacks the table's last byte, and the last cut lacks one
    // byte of the bits.
    for (std::size_t cut : {std::size_t(0), std::size_t(1), std::size_t(39), std::size_t(40),
                            std::size_t(40 + 1023), packed->size() - 1})
        EXPECT_FALSE(parsePackedDib(packed->data(), cut).ok()) << "length " << cut;
    // A few bytes more than header, table and bits are fine.
    std::vector<BYTE> longer = *packed;
    longer.resize(longer.size() + 6, 0xEE);
    auto layout = parsePackedDib(longer.data(), longer.size());
    ASSERT_TRUE(layout.ok());
    // The extra bytes are accepted but not counted as part of the picture.
    EXPECT_EQ(layout->totalSize, packed->size());

    struct Bad {
        const char* what;
        std::function<void(BITMAPINFOHEADER&)> spoil;
    };
    // Each entry spoils one header field of a block that is otherwise good, so the refusal can be
    // traced to that field. The huge height matters for arithmetic: rows of 9 pixels take 12
    // bytes, and 12 * 2^30 is 3 * 2^32, which would wrap to 0 in 32 bits.
    const Bad bad[] = {
        {"colour count above 256", [](BITMAPINFOHEADER& h) { h.biClrUsed = 257; }},
        {"16 bits", [](BITMAPINFOHEADER& h) { h.biBitCount = 16; }},
        {"zero width", [](BITMAPINFOHEADER& h) { h.biWidth = 0; }},
        {"huge height", [](BITMAPINFOHEADER& h) { h.biHeight = 1 << 30; }},
        {"bit fields", [](BITMAPINFOHEADER& h) { h.biCompression = 3; }},
        {"small header", [](BITMAPINFOHEADER& h) { h.biSize = 12; }},
        {"RLE at the wrong depth", [](BITMAPINFOHEADER& h) { h.biCompression = BI_RLE4; }},
    };
    for (const Bad& b : bad) {
        // A new copy for each entry keeps one spoiled field from hiding the next.
        std::vector<BYTE> copy = *packed;
        b.spoil(*reinterpret_cast<BITMAPINFOHEADER*>(copy.data()));
        EXPECT_FALSE(parsePackedDib(copy.data(), copy.size()).ok()) << b.what;
    }
}

TEST(Dib, TruncatedRunLengthDataStopsInsideTheBlock) {
    auto packed = encodeDib(pattern(30, 4, 8), BI_RLE8);
    ASSERT_TRUE(packed.ok());
    // Claim fewer bits than written: decoding stops at the claimed end.
    auto* h = reinterpret_cast<BITMAPINFOHEADER*>(packed->data());
    // Five bytes cannot hold the whole picture, and the end-of-picture mark lies beyond them. Such
    // data still counts as decodable: the decoder stops without an error, although the buffer goes
    // on.
    h->biSizeImage = 5;
    auto layout = parsePackedDib(packed->data(), packed->size());
    ASSERT_TRUE(layout.ok());
    EXPECT_TRUE(decodeDib(*layout).ok());
}

TEST(Dib, BmpFilesAreCheckedAgainstTheirLength) {
    auto packed = encodeDib(pattern(4, 4, 4));
    auto file = bmpFileFromPacked(*packed);
    std::string bytes(reinterpret_cast<const char*>(file.data()), file.size());
    EXPECT_TRUE(packedFromBmpFile(bytes).ok());
    EXPECT_FALSE(packedFromBmpFile(bytes.substr(0, bytes.size() - 1)).ok());
    // Twenty bytes hold the 14-byte file header but only 6 bytes of the picture header behind it.
    EXPECT_FALSE(packedFromBmpFile(bytes.substr(0, 20)).ok());
    // A BMP file starts with the letters BM, so changing the first byte alone must be enough for a
    // refusal.
    bytes[0] = 'X';
    EXPECT_FALSE(packedFromBmpFile(bytes).ok());
}

TEST(Dib, DeviceBitmapToTwentyFourBitsAndBack) {
    gdi_test::Canvas screen(3, 2);
    DibPixels px = pattern(3, 2, 24);
    auto packed = encodeDib(px);
    auto layout = parsePackedDib(packed->data(), packed->size());
    auto* info = reinterpret_cast<BITMAPINFO*>(packed->data());
    HBITMAP bm = CreateDIBitmap(screen.dc, &info->bmiHeader, CBM_INIT, layout->bits, info, DIB_RGB_COLORS);
    ASSERT_NE(bm, nullptr);
    // Read back into a fresh 24-bit DIB with colour counts 0.
    BITMAPINFO out{};
    out.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    out.bmiHeader.biWidth = 3;
    out.bmiHeader.biHeight = 2;
    out.bmiHeader.biPlanes = 1;
    out.bmiHeader.biBitCount = 24;
    // Three 24-bit pixels take 9 bytes and are padded to 12, so the two rows need 24 bytes.
    std::vector<BYTE> bits(dibStride(3, 24) * 2);
    ASSERT_EQ(GetDIBits(screen.dc, bm, 0, 2, bits.data(), &out, DIB_RGB_COLORS), 2);
    EXPECT_EQ(out.bmiHeader.biSizeImage, bits.size());
    // Whole rows are compared, so the padding bytes have to match as well as the pixels.
    EXPECT_EQ(0, std::memcmp(bits.data(), layout->bits, bits.size()));
    // Lighten every byte and write back.
    for (BYTE& b : bits)
        b = static_cast<BYTE>(b | 0x0F);
    ASSERT_EQ(SetDIBits(screen.dc, bm, 0, 2, bits.data(), &out, DIB_RGB_COLORS), 2);
    Surface* s = surfaceOf(bm);
    // The expected colour is worked out from the source picture, so a mistake in either transfer
    // shows up here. Both lookups count rows from the top, unlike the DIB's own bits.
    Rgb c = px.colorAt(2, 0);
    EXPECT_EQ(s->rgbAt(2, 0), (Rgb{static_cast<BYTE>(c.r | 0x0F), static_cast<BYTE>(c.g | 0x0F),
                                   static_cast<BYTE>(c.b | 0x0F)}));
    DeleteObject(bm);
}

// A device bitmap on a true-colour screen shows every pixel of the DIB, for
// each depth, either row order and RLE data alike.
TEST(Dib, DeviceBitmapOnTrueColourShowsEveryPixel) {
    struct Case {
        int bpp;
        DWORD compression;
        bool topDown;
        int w, h;
    };
    const Case cases[] = {{1, BI_RGB, false, 13, 5}, {4, BI_RGB, true, 7, 3},   {8, BI_RGB, false, 5, 4},
                          {8, BI_RGB, true, 6, 3},   {24, BI_RGB, false, 3, 3}, {24, BI_RGB, true, 5, 2},
                          {8, BI_RLE8, false, 40, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.bpp << " bits, compression " << c.compression << (c.topDown ? ", top-down" : ""));
        DibPixels px = pattern(c.w, c.h, c.bpp);
        auto packed = encodeDib(px, c.compression);
        ASSERT_TRUE(packed.ok());
        auto* info = reinterpret_cast<BITMAPINFO*>(packed->data());
        auto layout = parsePackedDib(packed->data(), packed->size());
        ASSERT_TRUE(layout.ok());
        if (c.topDown) {
            // The same rows stored from the top.
            std::vector<BYTE> rows(layout->bits, layout->bits + layout->bitsSize);
            BYTE* bits = const_cast<BYTE*>(layout->bits);
            for (int y = 0; y < c.h; ++y)
                std::memcpy(bits + y * layout->stride, rows.data() + (c.h - 1 - y) * layout->stride,
                            layout->stride);
            info->bmiHeader.biHeight = -c.h;
        }
        gdi_test::Canvas screen(c.w, c.h);
        HBITMAP bm =
            CreateDIBitmap(screen.dc, &info->bmiHeader, CBM_INIT, layout->bits, info, DIB_RGB_COLORS);
        ASSERT_NE(bm, nullptr);
        const Surface* s = surfaceOf(bm);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                ASSERT_EQ(s->rgbAt(x, y), px.colorAt(x, y)) << "at " << x << "," << y;
        DeleteObject(bm);
    }
    // Bits smaller than the bitmap: the rest of it is black.
    gdi_test::Canvas screen(6, 5);
    for (int round = 0; round < 8; ++round) { // surfaces made again over freed memory
        DibPixels px = pattern(3, 2, 24);
        auto packed = encodeDib(px);
        ASSERT_TRUE(packed.ok());
        auto* info = reinterpret_cast<BITMAPINFO*>(packed->data());
        auto layout = parsePackedDib(packed->data(), packed->size());
        BITMAPINFOHEADER larger = info->bmiHeader;
        larger.biWidth = 6;
        larger.biHeight = 5;
        HBITMAP bm = CreateDIBitmap(screen.dc, &larger, CBM_INIT, layout->bits, info, DIB_RGB_COLORS);
        ASSERT_NE(bm, nullptr);
        const Surface* s = surfaceOf(bm);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x)
                ASSERT_EQ(s->rgbAt(x, y), x < 3 && y < 2 ? px.colorAt(x, y) : Rgb{})
                    << "at " << x << "," << y;
        DeleteObject(bm);
    }
}

TEST(Dib, EightBitReadBackUsesTheDefaultPaletteLayout) {
    gdi_test::Canvas screen(2, 1);
    HDC mem = CreateCompatibleDC(screen.dc);
    HBITMAP bm = CreateCompatibleBitmap(screen.dc, 2, 1);
    SelectObject(mem, bm);
    SetPixel(mem, 1, 0, RGB(255, 255, 255));
    // BITMAPINFO declares a single colour entry, but an 8-bit read writes 256 of them behind the
    // header, so the buffer is sized by hand.
    std::vector<BYTE> buf(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    auto* bi = reinterpret_cast<BITMAPINFO*>(buf.data());
    bi->bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 2, 1, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
    BYTE bits[4] = {};
    // The bitmap has to be out of any DC when GetDIBits is called, as GDI requires; deleting the
    // DC releases it.
    DeleteDC(mem);
    ASSERT_EQ(GetDIBits(screen.dc, bm, 0, 1, bits, bi, DIB_RGB_COLORS), 1);
    EXPECT_EQ(bits[0], 0);
    // White must come back as index 255 and the untouched pixel as 0, with the returned table
    // giving the matching colours.
    EXPECT_EQ(bits[1], 255);
    EXPECT_EQ(bi->bmiColors[255].rgbRed, 255);
    EXPECT_EQ(bi->bmiColors[0].rgbRed, 0);
    DeleteObject(bm);
}

} // namespace

namespace {

// The bits of a partial transfer hold only the lines asked for.
TEST(Dib, SetDIBitsOfSomeScanLinesReadsOnlyThose) {
    gdi_test::Canvas screen(2, 4);
    HBITMAP bm = CreateCompatibleBitmap(screen.dc, 2, 4);
    BITMAPINFO bi{};
    // The header describes the whole bitmap, 4 rows high, although the buffer holds two. The start
    // and count arguments decide how much is read, and trusting the height would run past the
    // buffer.
    bi.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 2, 4, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    // Scan lines 1 and 2 (counted from the bottom): 8 bytes each, and no more.
    std::vector<BYTE> bits(2 * dibStride(2, 24), 0);
    // A 24-bit pixel is stored as blue, green, red, so red is at offset 2. A row of 6 bytes is
    // padded to 8, which puts the next scan line at offset 8.
    bits[2] = 0x11;     // scan 1, pixel 0, red
    bits[8 + 2] = 0x22; // scan 2, pixel 0, red
    ASSERT_EQ(SetDIBits(screen.dc, bm, 1, 2, bits.data(), &bi, DIB_RGB_COLORS), 2);
    Surface* s = surfaceOf(bm);
    EXPECT_EQ(s->pixel(0, 2), 0x00110000u);
    EXPECT_EQ(s->pixel(0, 1), 0x00220000u);
    EXPECT_EQ(s->pixel(0, 0), 0u);
    EXPECT_EQ(s->pixel(0, 3), 0u);
    EXPECT_EQ(SetDIBits(screen.dc, bm, 4, 1, bits.data(), &bi, DIB_RGB_COLORS), 0) << "past the last line";
    DeleteObject(bm);
}

} // namespace
