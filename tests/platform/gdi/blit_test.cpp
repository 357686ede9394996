// Block transfers: raster operations, the mask-then-image composition,
// clipping and stretching.

#include "pixels.h"

#include "platform/gdi/raster.h"
#include "platform/gdi/wingdi.h"

#include <gtest/gtest.h>

using namespace gdi_test;
using platform::gdi::applyRop3;

namespace {

// Between them the three words hold all eight combinations of pattern, source and destination bits
// at some position, so a wrong entry in an operation's truth table shows. Bit 13, for example, is
// set in all three, and bit 6 in pattern and source only.
constexpr std::uint32_t kDst = 0x00F0F00F;
constexpr std::uint32_t kSrc = 0x00CCAA55;
constexpr std::uint32_t kPat = 0x00123456; // brush RGB(0x12, 0x34, 0x56) is 0x00563412 as COLORREF

// The ternary operation evaluated bit by bit from its definition.
std::uint32_t rop3Oracle(std::uint8_t code, std::uint32_t d, std::uint32_t s, std::uint32_t p) {
    std::uint32_t r = 0;
    for (int bit = 0; bit < 32; ++bit) {
        // The three bits form an index from 0 to 7, with the pattern worth 4, the source 2 and the
        // destination 1, and the code's bit at that index is the result. For 0xCC, binary
        // 11001100, bits 2, 3, 6 and 7 are set; these are the indexes with the source bit on, so
        // the code copies the source.
        int k = (((p >> bit) & 1) << 2) | (((s >> bit) & 1) << 1) | ((d >> bit) & 1);
        r |= static_cast<std::uint32_t>((code >> k) & 1) << bit;
    }
    return r;
}

TEST(RasterOps, EveryTernaryCodeMatchesItsDefinition) {
    const std::uint32_t values[][3] = {
        {kDst, kSrc, kPat}, {0, 0xFFFFFFFF, 0x0F0F0F0F}, {0xA5A5A5A5, 0x5A5A5A5A, 0}};
    for (int code = 0; code < 256; ++code)
        for (const auto& v : values)
            ASSERT_EQ(applyRop3(static_cast<std::uint8_t>(code), v[0], v[1], v[2]),
                      rop3Oracle(static_cast<std::uint8_t>(code), v[0], v[1], v[2]))
                << "code " << code;
}

TEST(RasterOps, BitBltAppliesEachNamedOperationToDevicePixels) {
    struct Case {
        const char* name;
        DWORD rop;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {"SRCCOPY", SRCCOPY, kSrc},
        {"SRCAND", SRCAND, kSrc & kDst},
        {"SRCPAINT", SRCPAINT, kSrc | kDst},
        {"SRCINVERT", SRCINVERT, kSrc ^ kDst},
        {"SRCERASE", SRCERASE, kSrc & ~kDst},
        {"NOTSRCCOPY", NOTSRCCOPY, ~kSrc},
        {"NOTSRCERASE", NOTSRCERASE, ~(kSrc | kDst)},
        {"MERGECOPY", MERGECOPY, kSrc & kPat},
        {"MERGEPAINT", MERGEPAINT, ~kSrc | kDst},
        {"PATCOPY", PATCOPY, kPat},
        {"PATINVERT", PATINVERT, kPat ^ kDst},
        {"DSTINVERT", DSTINVERT, ~kDst},
        {"BLACKNESS", BLACKNESS, 0},
        {"WHITENESS", WHITENESS, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        // The destination is two pixels wide but only the first is drawn, which leaves the second
        // to reveal a write past the rectangle. A new canvas for each operation keeps one result
        // from becoming the next one's input.
        Canvas dst(2, 1);
        dst.surface->fill(kDst);
        MemBitmap src(dst.dc, 2, 1);
        src.pixels().fill(kSrc);
        // COLORREF keeps red in its low byte, while a 32-bit device pixel keeps it in the third.
        // The brush therefore has to be converted before it matches kPat.
        HBRUSH brush = CreateSolidBrush(RGB(0x12, 0x34, 0x56));
        HGDIOBJ oldBrush = SelectObject(dst.dc, brush);
        ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, c.rop)) << c.name;
        // The inverting operations also set the unused top byte of the expected value: ~kSrc is
        // 0xFF3355AA, of which only 0x3355AA is compared.
        EXPECT_EQ(dst.surface->pixel(0, 0), c.expected & 0xFFFFFF) << c.name;
        EXPECT_EQ(dst.surface->pixel(1, 0), kDst) << c.name << " wrote outside its rectangle";
        // The old brush goes back first, since GDI objects are to be deleted only when no DC holds
        // them.
        SelectObject(dst.dc, oldBrush);
        DeleteObject(brush);
    }
}

// Mask white where the image is black: (D AND M) XOR I keeps the
// background there and gives the image elsewhere, at 32 and at 8 bits.
TEST(RasterOps, MaskAndThenImageXorShowsImageOverBackground) {
    for (int depth : {32, 8}) {
        Canvas screen(4, 4, depth);
        MemBitmap back(screen.dc, 4, 4), image(screen.dc, 4, 4), mask(screen.dc, 4, 4);
        auto& bs = back.pixels();
        // At 8 bits the operations work on palette indexes and not on colours. White has to be the
        // index with all bits set, 255, for the AND to keep the background index unchanged.
        const std::uint32_t white = depth == 8 ? 255 : 0xFFFFFF;
        const std::uint32_t bgA = depth == 8 ? 3 : 0x00336699, bgB = depth == 8 ? 250 : 0x00AA5500;
        const std::uint32_t ink = depth == 8 ? 13 : 0x00FF0000;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                bs.setPixel(x, y, (x + y) % 2 ? bgA : bgB);
                bool covered = x >= 1 && x <= 2 && y >= 1 && y <= 2;
                image.pixels().setPixel(x, y, covered ? ink : 0);
                mask.pixels().setPixel(x, y, covered ? 0 : white);
            }
        // The AND must come first. Over a covered pixel with index 3 it gives 3 & 0 = 0, and the
        // XOR then gives 0 ^ 13 = 13; elsewhere 3 & 255 = 3 and 3 ^ 0 = 3. In the other order the
        // AND would wipe the ink to 0.
        ASSERT_TRUE(BitBlt(back.dc, 0, 0, 4, 4, mask.dc, 0, 0, SRCAND));
        ASSERT_TRUE(BitBlt(back.dc, 0, 0, 4, 4, image.dc, 0, 0, SRCINVERT));
        auto expected = makeSurface(4, 4, depth, [&](int x, int y) {
            bool covered = x >= 1 && x <= 2 && y >= 1 && y <= 2;
            return covered ? ink : ((x + y) % 2 ? bgA : bgB);
        });
        EXPECT_TRUE(samePixels(bs, *expected, "mask_xor_" + std::to_string(depth)));
    }
}

// A 4 x 4 source copied so that it sticks out over each edge of an 8 x 8
// destination, and over each edge of a clip rectangle inside it.
TEST(Clipping, CopiesStopAtEverySurfaceAndClipEdge) {
    struct Case {
        const char* name;
        int x, y;
    };
    const Case cases[] = {
        {"left", -2, 3}, {"top", 3, -2}, {"right", 6, 3}, {"bottom", 3, 6}, {"corner", -3, -3}};
    // The first clip equals the surface, so the surface edge does the cutting; the second lies one
    // pixel inside it, so the clip must cut before the surface does.
    for (const RECT clip : {RECT{0, 0, 8, 8}, RECT{1, 1, 7, 7}}) {
        for (const Case& c : cases) {
            auto screen = std::make_unique<Surface>(8, 8, 32);
            HDC dc = platform::gdi::makeSurfaceDC(*screen, POINT{0, 0}, Region(clip));
            MemBitmap src(dc, 4, 4);
            // Red counts columns and green counts rows, both from 1. A pixel thus tells which
            // source pixel it came from, and 0 can only mean that nothing was written.
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    src.pixels().setPixel(x, y, 0x010000u * (x + 1) + 0x000100u * (y + 1));
            ASSERT_TRUE(BitBlt(dc, c.x, c.y, 4, 4, src.dc, 0, 0, SRCCOPY));
            auto expected = makeSurface(8, 8, 32, [&](int x, int y) -> std::uint32_t {
                bool inClip = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
                // Cutting the destination must move the source start by the same amount. In the
                // "left" case x is -2, so destination column 0 shows source column 2; with the
                // smaller clip column 0 stays empty and column 1 shows source column 3.
                int sx = x - c.x, sy = y - c.y;
                if (!inClip || sx < 0 || sy < 0 || sx >= 4 || sy >= 4)
                    return 0;
                return 0x010000u * (sx + 1) + 0x000100u * (sy + 1);
            });
            EXPECT_TRUE(samePixels(*screen, *expected, std::string("clip_") + c.name)) << c.name;
            DeleteDC(dc);
        }
    }
}

// A window-sized copy from a smaller frame changes only what the frame covers.
TEST(Clipping, SourcePixelsOutsideTheSourceLeaveTheDestination) {
    Canvas dst(6, 6);
    dst.surface->fill(0x00777777);
    MemBitmap frame(dst.dc, 2, 3);
    frame.pixels().fill(0x00FF00FF);
    // The 5 x 5 request finds only 2 x 3 source pixels, so it writes columns 1 to 2 and rows 1 to
    // 3 and leaves the rest grey.
    ASSERT_TRUE(BitBlt(dst.dc, 1, 1, 5, 5, frame.dc, 0, 0, SRCCOPY));
    // Starting the source at (-1, -1) puts the frame on the same pixels again, where ANDing equal
    // values changes nothing. If missing source pixels were read as black, the AND would turn the
    // grey around the frame to 0.
    ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 6, 6, frame.dc, -1, -1, SRCAND));
    auto expected = makeSurface(6, 6, 32, [](int x, int y) -> std::uint32_t {
        if (x >= 1 && x < 3 && y >= 1 && y < 4)
            return 0x00FF00FF & 0x00FF00FF;
        return 0x00777777;
    });
    EXPECT_TRUE(samePixels(*dst.surface, *expected, "source_outside"));
}

// Within one surface the same holds, and a copy far larger than the surface
// costs only what lies on it.
TEST(Clipping, CopiesWithinOneSurfaceKeepWhatTheSourceDoesNotCover) {
    Canvas c(4, 2);
    c.surface->fill(0x00777777);
    c.surface->setPixel(3, 0, 0x00AA0000);
    c.surface->setPixel(0, 1, 0x0000BB00);
    // Two columns from x = 3: only the first lies on the surface.
    ASSERT_TRUE(BitBlt(c.dc, 1, 0, 2, 1, c.dc, 3, 0, SRCCOPY));
    // Destination column 1 takes its pixel from column 3, while column 2 would need column 4,
    // which does not exist, and keeps its grey.
    EXPECT_EQ(c.surface->pixel(1, 0), 0x00AA0000u);
    EXPECT_EQ(c.surface->pixel(2, 0), 0x00777777u);
    // Shifted up and left by one, stretched 1:1, and huge: each source pixel
    // off the surface leaves its destination.
    ASSERT_TRUE(BitBlt(c.dc, -1, -1, 4, 2, c.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(c.surface->pixel(3, 1), 0x00777777u) << "its source lies below the surface";
    // With the source starting at column -1, destination column 0 has no source and column 1 takes
    // column 0. StretchBlt has to keep the same rule as BitBlt even when the sizes are equal.
    ASSERT_TRUE(StretchBlt(c.dc, 0, 0, 2, 2, c.dc, -1, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(c.surface->pixel(0, 0), 0x00777777u) << "its source lies left of the surface";
    // The request covers 2^44 pixels, so the rectangle must be cut to the surface before a loop
    // runs over it. Each pixel is XORed with itself, which leaves 0 whatever the copies above had
    // put there.
    ASSERT_TRUE(BitBlt(c.dc, 0, 0, 1 << 22, 1 << 22, c.dc, 0, 0, SRCINVERT));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(c.surface->pixel(x, y), 0u) << x << "," << y;
}

TEST(Clipping, SurfaceDcDrawsAtItsOriginWithinItsClip) {
    Surface screen(10, 10, 32);
    // A window at (3, 2) of size 4 x 4, of which a child covers (1..2, 1..2) in window terms.
    Region clip(RECT{3, 2, 7, 6});
    // In surface terms the hole is columns 4 to 5 and rows 3 to 4, as a RECT's right and bottom
    // edges are not part of it. The clip is given in surface coordinates, while drawing uses the
    // DC's own.
    clip.subtract(RECT{4, 3, 6, 5});
    HDC dc = platform::gdi::makeSurfaceDC(screen, POINT{3, 2}, clip);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // The rectangle reaches past the window on all four sides, so the red area is shaped by the
    // clip alone.
    RECT all{-5, -5, 20, 20};
    FillRect(dc, &all, red);
    auto expected = makeSurface(
        10, 10, 32, [&](int x, int y) -> std::uint32_t { return clip.contains(x, y) ? 0x00FF0000 : 0; });
    EXPECT_TRUE(samePixels(screen, *expected, "window_clip"));
    // With the origin at (3, 2), DC point (0, 0) is surface pixel (3, 2), inside the clip. Point
    // (1, 1) is surface pixel (4, 3), which lies in the hole.
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 1, 1), CLR_INVALID) << "pixels outside the clip are not the DC's";
    DeleteObject(red);
    DeleteDC(dc);
}

TEST(Stretch, EnlargesMirrorsAndShrinksByMode) {
    Canvas dst(4, 4);
    MemBitmap src(dst.dc, 2, 2);
    const std::uint32_t q[4] = {0x00000011, 0x00000022, 0x00000033, 0x00000044};
    for (int i = 0; i < 4; ++i)
        src.pixels().setPixel(i % 2, i / 2, q[i]);
    ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, 4, 4, src.dc, 0, 0, 2, 2, SRCCOPY));
    auto doubled = makeSurface(4, 4, 32, [&](int x, int y) { return q[(y / 2) * 2 + x / 2]; });
    EXPECT_TRUE(samePixels(*dst.surface, *doubled, "stretch_double"));

    // A negative width draws leftwards from the start column: 3 with width -4 covers columns 3
    // down to 0. Column 3 shows source column 0, and column 0 shows source column (3 - 0) / 2 = 1.
    ASSERT_TRUE(StretchBlt(dst.dc, 3, 0, -4, 4, src.dc, 0, 0, 2, 2, SRCCOPY));
    auto mirrored = makeSurface(4, 4, 32, [&](int x, int y) { return q[(y / 2) * 2 + (3 - x) / 2]; });
    EXPECT_TRUE(samePixels(*dst.surface, *mirrored, "stretch_mirror"));

    // Shrinking a one-pixel black line on white: COLORONCOLOR drops rows,
    // BLACKONWHITE keeps the black.
    MemBitmap lined(dst.dc, 4, 4);
    lined.pixels().fill(0xFFFFFF);
    for (int x = 0; x < 4; ++x)
        lined.pixels().setPixel(x, 2, 0);
    Canvas small(2, 2);
    // A new DC starts in BLACKONWHITE mode, which combines the dropped rows with AND. Destination
    // row 1 stands for source rows 2 and 3, and black AND white is black.
    EXPECT_EQ(GetStretchBltMode(small.dc), BLACKONWHITE);
    ASSERT_TRUE(StretchBlt(small.dc, 0, 0, 2, 2, lined.dc, 0, 0, 4, 4, SRCCOPY));
    EXPECT_EQ(small.surface->pixel(0, 1), 0u);
    // The setter returns the mode it replaces, not the one it sets.
    EXPECT_EQ(SetStretchBltMode(small.dc, COLORONCOLOR), BLACKONWHITE);
    ASSERT_TRUE(StretchBlt(small.dc, 0, 0, 2, 2, lined.dc, 0, 0, 4, 4, SRCCOPY));
    EXPECT_EQ(small.surface->pixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(small.surface->pixel(0, 1), 0xFFFFFFu) << "sampled rows 1 and 3 are white";
}

TEST(Stretch, PrinterPageGetsOnePixelPerPoint) {
    // 72 x 36 pixels at 300 dpi: 300 x 150 device units.
    Surface page(400, 200, 32);
    // The same surface code serves a printer here; the capabilities passed in are what
    // GetDeviceCaps reports back.
    platform::gdi::DeviceCaps caps{DT_RASPRINTER, 300, 300};
    HDC prn = platform::gdi::makeSurfaceDC(page, POINT{0, 0}, Region(RECT{0, 0, 400, 200}), caps);
    EXPECT_EQ(GetDeviceCaps(prn, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(GetDeviceCaps(prn, LOGPIXELSY), 300);
    // The picture is made compatible with the screen and not with the printer, so the copy runs
    // between DCs of different devices.
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    MemBitmap pic(screen, 72, 36);
    pic.pixels().fill(0x00123456);
    SetStretchBltMode(prn, COLORONCOLOR);
    ASSERT_TRUE(StretchBlt(prn, 10, 20, 300, 150, pic.dc, 0, 0, 72, 36, SRCCOPY));
    EXPECT_EQ(page.pixel(10, 20), 0x00123456u);
    // The picture starts at (10, 20), so its last pixel is (10 + 300 - 1, 20 + 150 - 1) = (309,
    // 169). The two checks that follow look one column and one row further.
    EXPECT_EQ(page.pixel(309, 169), 0x00123456u);
    EXPECT_EQ(page.pixel(310, 169), 0u);
    EXPECT_EQ(page.pixel(309, 170), 0u);
    DeleteDC(prn);
    DeleteDC(screen);
}

TEST(Handles, StaleHandlesFailHarmlessly) {
    Canvas c(2, 2);
    HDC mem = CreateCompatibleDC(c.dc);
    HBITMAP bm = CreateCompatibleBitmap(c.dc, 2, 2);
    SelectObject(mem, bm);
    // The bitmap is still selected here on purpose: deleting the DC must let go of it without
    // deleting it.
    ASSERT_TRUE(DeleteDC(mem));
    EXPECT_FALSE(BitBlt(c.dc, 0, 0, 2, 2, mem, 0, 0, SRCCOPY));
    EXPECT_FALSE(DeleteDC(mem));
    // A deleted handle has to be recognised as such: the calls report failure or 0 instead of
    // reaching the old DC.
    EXPECT_EQ(GetDeviceCaps(mem, BITSPIXEL), 0);
    // The bitmap is free again once its DC is gone, and can go into another.
    HDC mem2 = CreateCompatibleDC(c.dc);
    // The non-null result is the bitmap that was selected before, which is how SelectObject
    // reports success.
    EXPECT_NE(SelectObject(mem2, bm), nullptr);
    HDC mem3 = CreateCompatibleDC(c.dc);
    EXPECT_EQ(SelectObject(mem3, bm), nullptr) << "a bitmap is in one DC at a time";
    // Both DCs go before the bitmap, so that it is no longer selected when DeleteObject is called.
    DeleteDC(mem3);
    DeleteDC(mem2);
    EXPECT_TRUE(DeleteObject(bm));
    EXPECT_FALSE(DeleteObject(bm));
    EXPECT_EQ(SelectObject(c.dc, bm), nullptr);
}

} // namespace
