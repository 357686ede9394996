// Picture files and numbered sequences into pictures and device bitmaps,
// their error boxes, and transparency masks.

#include "picture_fixture.h"

#include "platform/gdi/device.h"
#include "platform/owl/dc.h"

namespace {

// The run's length fixes the number of digits: two stars hold 0 to 99, and 100 gives an empty
// name. A name without a run before the first dot is the same for any frame number.
TEST(SequenceFrameName, PutsThePaddedNumberInPlaceOfTheRunBeforeTheFirstDot) {
    struct Case {
        const char* name;
        int k;
        const char* want;
    } cases[] = {
        {"K:\\x**.bmp", 0, "K:\\x00.bmp"}, {"K:\\x**.bmp", 11, "K:\\x11.bmp"},
        {"K:\\x**.bmp", 100, ""},                                     // more digits than the run
        {"anim***.bmp", 7, "anim007.bmp"}, {"a*b.bmp", 3, "a*b.bmp"}, // '*' not just before the '.'
        {"x*.y*.bmp", 4, "x4.y*.bmp"},                                // only the first '.' counts
        {"pic.bmp", 5, "pic.bmp"},         {"*.bmp", 9, "9.bmp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sequenceFrameName(c.name, c.k), c.want) << c.name << " frame " << c.k;
}

using Loader = PictureFiles;

TEST_F(Loader, TwelveFramesOfASequence) {
    writeFrames("x", std::vector<int>(12, 4));
    // Loading counts up from 0 and ends at the first missing number. As x12 is absent, x13 is not
    // reached and the count stays 12.
    writeBmp("x13.bmp", 4, 4, [](int, int) { return 0u; }); // after a gap: not a frame

    DibArray dibs, dibMasks;
    std::uint32_t size = 0;
    std::int16_t count = -1;
    int w = 0, h = 0;
    EXPECT_EQ(loadDibSequence("K:\\x**.bmp", dibs, dibMasks, size, count, &w, &h, false), 0);
    EXPECT_EQ(count, 12);
    ASSERT_EQ(dibs.size(), 12u);
    EXPECT_TRUE(dibMasks.empty()) << "no mask array without masks";
    for (int k = 0; k < 12; ++k) {
        ASSERT_TRUE(dibs[k]) << k;
        // Each frame is filled with its index plus one, so any byte of its pixels tells which file
        // it came from.
        EXPECT_EQ(static_cast<const BYTE*>(dibs[k]->GetBits())[0], k + 1) << "frames in order";
    }
    // The size is that of one frame, not the total: four pixels of three bytes make a 12-byte row,
    // times four rows.
    EXPECT_EQ(size, 12u * 4);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 4);

    // Already loaded: nothing changes.
    count = 0;
    // A filled array is taken as loaded before the name matters: this name has no files and would
    // otherwise give 1. To load something else, the arrays must be emptied first.
    EXPECT_EQ(loadDibSequence("K:\\nothing**.bmp", dibs, dibMasks, size, count, nullptr, nullptr, false), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(dibs.size(), 12u);

    BitmapArray bitmaps, masks;
    // With 0 the first frame sets the size; another value would be demanded of that frame.
    size = 0;
    EXPECT_EQ(loadBitmapSequence("K:\\x**.bmp", bitmaps, masks, size, count, nullptr, nullptr, true, nullptr),
              0);
    ASSERT_EQ(bitmaps.size(), 12u);
    ASSERT_EQ(masks.size(), 12u);
    for (int k = 0; k < 12; ++k) {
        ASSERT_TRUE(bitmaps[k] && masks[k]) << k;
        EXPECT_EQ(bitmaps[k]->Size(), TSize(4, 4));
    }
    // Declared after the arrays, the DC is destroyed before the bitmap selected into it.
    TMemoryDC dc;
    dc.SelectObject(*bitmaps[11]);
    EXPECT_EQ(dc.GetPixel(3, 3), RGB(12, 12, 12));
    EXPECT_TRUE(boxes().empty());
}

// An empty or null name asks for no picture and counts as success, while a name that cannot be
// used gives 1. The count starts at -1 to tell a written 0 from one left alone.
TEST_F(Loader, NamesThatLoadNothing) {
    writeFrames("x", {4, 4, 4});
    std::remove((root_ + "/x00.bmp").c_str());
    // The file exists and is a valid bitmap, so the refusal comes from its name.
    writeBmp("noext", 2, 2, [](int, int) { return 0u; });
    struct Case {
        const char* name;
        int result;
        std::int16_t count; // -1: left alone
    } cases[] = {
        {"K:\\x**.bmp", 1, 0}, // frame 0 missing: no frames, no box
        {"K:\\noext", 1, -1},  // a name needs a '.'
        {"", 0, -1},
        {nullptr, 0, -1},
    };
    for (const Case& c : cases) {
        DibArray dibs, masks;
        std::uint32_t size = 0;
        std::int16_t count = -1;
        EXPECT_EQ(loadDibSequence(c.name, dibs, masks, size, count, nullptr, nullptr, true), c.result)
            << (c.name ? c.name : "null");
        EXPECT_EQ(count, c.count);
        EXPECT_TRUE(dibs.empty() && masks.empty());
    }
    EXPECT_TRUE(boxes().empty());
}

TEST_F(Loader, AStarNotBeforeTheDotIsPartOfOnePlainName) {
    writeBmp("a*b.bmp", 3, 2, [](int, int) { return 0xFF0000u; });
    // A decoy: were the star replaced by the frame number, this 5 x 5 file would be loaded instead
    // of the 3 x 2 one.
    writeBmp("a0b.bmp", 5, 5, [](int, int) { return 0u; });
    DibArray dibs, masks;
    std::uint32_t size = 0;
    std::int16_t count = 0;
    int w = 0, h = 0;
    EXPECT_EQ(loadDibSequence("K:\\a*b.bmp", dibs, masks, size, count, &w, &h, false), 0);
    EXPECT_EQ(count, 1);
    ASSERT_EQ(dibs.size(), 1u);
    EXPECT_EQ(dibs[0]->Width(), 3);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
}

TEST_F(Loader, AMissingFileIsShownAndFailsTheLoad) {
    BitmapArray images, masks;
    std::uint32_t size = 0;
    std::int16_t count = 0;
    int w = 77;
    EXPECT_EQ(loadBitmapSequence("K:\\none.bmp", images, masks, size, count, &w, nullptr, false, nullptr), 1);
    // A plain name counts as one frame even when its file cannot be opened, and leaves a null
    // entry, so callers must test the entries and not just the count. A sequence without frame 0
    // instead gives a count of 0 and no box.
    EXPECT_EQ(count, 1);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_FALSE(images[0]);
    // The caller's width is not touched when no frame was loaded.
    EXPECT_EQ(w, 77);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "Cannot open bitmap file: K:\\none.bmp");
    EXPECT_EQ(boxes()[0].caption, "Error");
}

// One box for the first frame whose size differs; the frames before it are
// kept, later ones are still read (an unreadable one is still shown) but not
// stored.
TEST_F(Loader, FramesOfUnequalSizes) {
    writeFrames("f", {4, 4, 8, 4, 4});
    // This replaces the good f04 from writeFrames, so it has to come second.
    writeFile("f04.bmp", {'B', 'M', 0, 0}); // unreadable
    DibArray dibs, masks;
    std::uint32_t size = 0;
    std::int16_t count = 0;
    EXPECT_EQ(loadDibSequence("K:\\f**.bmp", dibs, masks, size, count, nullptr, nullptr, true), 1);
    EXPECT_EQ(count, 5);
    ASSERT_EQ(dibs.size(), 5u);
    ASSERT_EQ(masks.size(), 5u);
    EXPECT_TRUE(dibs[0] && dibs[1] && masks[0] && masks[1]);
    // Frame 3 has the right size and is readable, yet stays null because it follows the bad frame
    // 2. The masks have gaps at the same indexes as the frames.
    for (int k = 2; k < 5; ++k)
        EXPECT_FALSE(dibs[k] || masks[k]) << k;
    // The first frame's 48 bytes remain the reference; the 8 x 8 frame has 24 * 8 = 192 and does
    // not replace it.
    EXPECT_EQ(size, 12u * 4);
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[0].text, "Corrupt size file: K:\\f02.bmp ");
    EXPECT_EQ(boxes()[1].text, "Cannot open bitmap file: K:\\f04.bmp");
    for (const auto& b : boxes()) {
        EXPECT_EQ(b.caption, "Error");
        EXPECT_EQ(b.owner, nullptr);
        EXPECT_EQ(b.flags, MB_OK);
        EXPECT_EQ(b.result, IDOK) << "answered, and the load went on";
    }
}

TEST_F(Loader, TheCallersImageSizeBindsTheFirstFrame) {
    writeFrames("g", {4, 4});
    BitmapArray images, masks;
    // A 4 x 4 frame has 48 bytes, not 999, so frame 0 is already refused and nothing is stored.
    // The mismatch is shown once, not again for g01.
    std::uint32_t size = 999;
    std::int16_t count = 0;
    EXPECT_EQ(loadBitmapSequence("K:\\g**.bmp", images, masks, size, count, nullptr, nullptr, false, nullptr),
              1);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_FALSE(images[0] || images[1]);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "Corrupt size file: K:\\g00.bmp ");
}

// BI_RGB files often leave the size field 0: the size is computed from the
// width, height and depth, so such a frame loads and matches one that
// states its size.
TEST_F(Loader, APixelDataSizeFieldOfZeroIsComputed) {
    // The frame with the empty size field comes first, so the computed size becomes the one that
    // the second frame must match.
    writeBmp(
        "z0.bmp", 5, 3, [](int, int) { return 0x102030u; }, true);
    writeBmp(
        "z1.bmp", 5, 3, [](int, int) { return 0x102030u; }, false);
    DibArray dibs, masks;
    std::uint32_t size = 0;
    std::int16_t count = 0;
    EXPECT_EQ(loadDibSequence("K:\\z*.bmp", dibs, masks, size, count, nullptr, nullptr, false), 0);
    EXPECT_EQ(count, 2);
    // Rows are padded to a multiple of four bytes: 5 * 3 = 15 becomes 16, times three rows.
    EXPECT_EQ(size, 16u * 3);
    EXPECT_TRUE(dibs[0] && dibs[1]);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(Loader, BitmapsThroughAPaletteOnAnEightBitScreen) {
    platform::gdi::Surface* shown = &platform::gdi::screenSurface();
    platform::gdi::Surface screen(16, 16, 8);
    // The local surface takes the screen's place for the load and must be swapped out again before
    // it goes out of scope.
    platform::gdi::setScreenSurface(&screen);
    // Pixel functions give 0x00RRGGBB, so the left pixel is red and the right one blue; RGB() puts
    // red in the low byte instead.
    writeBmp("p.bmp", 2, 1, [](int x, int) { return x ? 0x0000FFu : 0xFF0000u; });
    // LOGPALETTE already contains one entry, so this leaves room for the two used below.
    std::vector<std::uint8_t> buf(sizeof(LOGPALETTE) + 2 * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 2;
    lp->palPalEntry[0] = PALETTEENTRY{255, 0, 0, 0};
    lp->palPalEntry[1] = PALETTEENTRY{0, 0, 255, 0};
    TPalette palette(lp);
    BitmapArray images, masks;
    std::uint32_t size = 0;
    std::int16_t count = 0;
    EXPECT_EQ(loadBitmapSequence("K:\\p.bmp", images, masks, size, count, nullptr, nullptr, false, &palette),
              0);
    ASSERT_EQ(images.size(), 1u);
    ASSERT_TRUE(images[0]);
    {
        TMemoryDC dc;
        dc.SelectObject(*images[0]);
        EXPECT_EQ(dc.GetPixel(0, 0), RGB(255, 0, 0));
        EXPECT_EQ(dc.GetPixel(1, 0), RGB(0, 0, 255));
    }
    // The bitmaps made for the 8-bit screen are released while it is still in place; the DC above
    // has already let go of its bitmap.
    images.clear();
    platform::gdi::setScreenSurface(shown);
}

using Mask = PictureFiles;

// White (255) exactly where the frame is pure black; rows keep their order.
TEST_F(Mask, WhiteWherePureBlackOnly) {
    const std::uint32_t colours[3][4] = {
        {0x000000, 0x010000, 0x000001, 0xFFFFFF},
        {0x000100, 0x000000, 0xFF0000, 0x000000},
        {0x808080, 0x000000, 0x000000, 0x0000FF},
    };
    TDib frame(packed24(4, 3, [&](int x, int y) { return colours[y][x]; }));
    auto mask = makeMaskDib(&frame);
    ASSERT_TRUE(mask && mask->IsOK());
    EXPECT_EQ(mask->BitsPixel(), 8);
    EXPECT_EQ(mask->Size(), TSize(4, 3));
    ASSERT_EQ(mask->NumColors(), 256);
    const RGBQUAD* table = mask->GetColors();
    EXPECT_EQ(table[0].rgbRed | table[0].rgbGreen | table[0].rgbBlue, 0);
    EXPECT_EQ(table[255].rgbRed & table[255].rgbGreen & table[255].rgbBlue, 255);

    auto layout = platform::gdi::parsePackedDib(mask->Data(), mask->BlockSize());
    ASSERT_TRUE(layout);
    auto px = platform::gdi::decodeDib(*layout);
    ASSERT_TRUE(px);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(px->index[static_cast<std::size_t>(y) * 4 + x], colours[y][x] == 0 ? 255 : 0)
                << x << "," << y;

    // The header and colour table of the frame converted through the
    // default palette, as the blitting code expects them.
    TBitmap bitmap(frame);
    TPalette defaultPalette(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)));
    TDib converted(bitmap, &defaultPalette);
    ASSERT_EQ(mask->BlockSize(), converted.BlockSize());
    const std::size_t head = sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD);
    EXPECT_EQ(std::vector<std::uint8_t>(mask->Data(), mask->Data() + head),
              std::vector<std::uint8_t>(converted.Data(), converted.Data() + head));

    EXPECT_EQ(makeMaskDib(nullptr), nullptr);
    TDib unreadable(std::vector<std::uint8_t>{1, 2, 3});
    EXPECT_EQ(makeMaskDib(&unreadable), nullptr);
    EXPECT_TRUE(boxes().empty());
}

// Drawn the stored windows' way, mask with AND then frame with XOR, the
// background shows through the frame's black.
TEST_F(Mask, MaskedFrameOverABackground) {
    writeBmp("m.bmp", 2, 2, [](int x, int y) { return x == y ? 0u : 0x00FF00u; });
    BitmapArray images, masks;
    std::uint32_t size = 0;
    std::int16_t count = 0;
    ASSERT_EQ(loadBitmapSequence("K:\\m.bmp", images, masks, size, count, nullptr, nullptr, true, nullptr),
              0);
    ASSERT_TRUE(images[0] && masks[0]);
    TBitmap pageBitmap(TDib(packed24(2, 2, [](int, int) { return 0x0000C8u; })));
    TMemoryDC page, frameDc, maskDc;
    page.SelectObject(pageBitmap);
    frameDc.SelectObject(*images[0]);
    maskDc.SelectObject(*masks[0]);
    // AND must come first. On the diagonal the white mask keeps the background's blue 200, and
    // elsewhere the black mask clears it to 0.
    page.BitBlt(0, 0, 2, 2, maskDc, 0, 0, SRCAND);
    // XOR with the frame's black leaves the diagonal blue, and XOR of green with the cleared
    // pixels gives pure green. In the reverse order the AND would wipe out the green.
    page.BitBlt(0, 0, 2, 2, frameDc, 0, 0, SRCINVERT);
    EXPECT_EQ(page.GetPixel(0, 0), RGB(0, 0, 200));
    EXPECT_EQ(page.GetPixel(1, 1), RGB(0, 0, 200));
    EXPECT_EQ(page.GetPixel(1, 0), RGB(0, 255, 0));
    EXPECT_EQ(page.GetPixel(0, 1), RGB(0, 255, 0));
}

} // namespace
