// The class library's drawing classes, and a masked animation composed in
// memory and copied to a screen the way stored windows do it.

#include "pixels.h"

#include "platform/gdi/png.h"
#include "platform/owl/dc.h"
#include "platform/owl/dib.h"
#include "platform/owl/gdiobject.h"
#include "platform/rtl/drive.h"
#include "tests/support/packed_dib.h"

#include <filesystem>

#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>

using namespace gdi_test;
using platform::gdi::DibPixels;

namespace {

// Makes the screen surface for the test's lifetime.
struct ScreenOf {
    ScreenOf(int w, int h, int depth) : surface(w, h, depth) { platform::gdi::setScreenSurface(&surface); }
    ~ScreenOf() { platform::gdi::setScreenSurface(nullptr); }
    Surface surface;
};

using testdib::packed24;

TEST(OwlDib, UsesABorrowedBlockThatMayBeLonger) {
    std::vector<std::uint8_t> block = packed24(5, 2, [](int x, int y) { return 0x00010203u * (x + y); });
    reinterpret_cast<BITMAPINFOHEADER*>(block.data())->biSizeImage = 0;
    block.resize(block.size() + 3);
    TDib dib(block.data(), block.size());
    ASSERT_TRUE(dib.IsOK());
    EXPECT_EQ(dib.Width(), 5);
    EXPECT_EQ(dib.BitsPixel(), 24);
    EXPECT_EQ(dib.NumColors(), 0);
    EXPECT_EQ(dib.SizeImage(), 16u * 2);
    EXPECT_EQ(dib.GetBits(), block.data() + sizeof(BITMAPINFOHEADER)) << "no copy is made";
    EXPECT_EQ(dib.BlockSize(), block.size());

    TDib shortBlock(block.data(), sizeof(BITMAPINFOHEADER) + 10);
    EXPECT_FALSE(shortBlock.IsOK());
    TDib none(nullptr, 0);
    EXPECT_FALSE(none.IsOK());
    EXPECT_EQ(none.Width(), 0);
    EXPECT_THROW(TBitmap(none, nullptr), TXGdi);

    TDib copy(dib);
    ASSERT_TRUE(copy.IsOK());
    EXPECT_NE(copy.GetBits(), dib.GetBits());
    EXPECT_EQ(copy.Packed(BI_RGB).size(), block.size() - 3);
}

TEST(OwlDib, WritesAndReadsBitmapFilesByDosPath) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("gdi_dib_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    platform::DriveMap saved = platform::rtl::driveMap();
    platform::rtl::setDriveMap({{'D', dir.string()}});
    TDib rle(*platform::gdi::encodeDib(
        [] {
            DibPixels px;
            px.width = 9;
            px.height = 2;
            px.bpp = 8;
            px.colors.assign(256, RGBQUAD{1, 2, 3, 0});
            px.index.assign(18, 4);
            return px;
        }(),
        BI_RLE8));
    ASSERT_TRUE(rle.IsOK());
    ASSERT_TRUE(rle.WriteFile("D:\\PIC.BMP"));
    TDib back("d:\\pic.bmp");
    ASSERT_TRUE(back.IsOK());
    EXPECT_EQ(back.Compression(), BI_RLE8);
    EXPECT_EQ(back.Width(), 9);
    EXPECT_EQ(back.SizeImage(), rle.SizeImage());
    EXPECT_EQ(std::memcmp(back.GetBits(), rle.GetBits(), rle.SizeImage()), 0);
    TDib missing("D:\\NONE.BMP");
    EXPECT_FALSE(missing.IsOK());
    platform::rtl::setDriveMap(saved);
    fs::remove_all(dir);
}

TEST(OwlDib, BlankPicturesAndPalettesFromColourTables) {
    TDib d8(3, 2, 256);
    ASSERT_TRUE(d8.IsOK());
    EXPECT_EQ(d8.BitsPixel(), 8);
    EXPECT_EQ(d8.NumColors(), 256);
    d8.GetColors()[7] = RGBQUAD{30, 20, 10, 0};
    TPalette pal(d8);
    EXPECT_EQ(pal.GetNumEntries(), 256);
    PALETTEENTRY e;
    pal.GetPaletteEntries(7, 1, &e);
    EXPECT_EQ(e.peRed, 10);
    EXPECT_EQ(e.peBlue, 30);
    TPalette copy(pal);
    EXPECT_NE(static_cast<HPALETTE>(copy), static_cast<HPALETTE>(pal));
    EXPECT_EQ(copy.GetNumEntries(), 256);
    TDib d24(3, 2, 0);
    EXPECT_EQ(d24.BitsPixel(), 24);
    EXPECT_THROW(TPalette{d24}, TXGdi);
    // 8 bits run-length encoded and back.
    std::vector<std::uint8_t> rle = d8.Packed(BI_RLE8);
    TDib back(rle);
    ASSERT_TRUE(back.IsOK());
    EXPECT_EQ(back.Compression(), BI_RLE8);
    EXPECT_EQ(back.GetColors()[7].rgbRed, 10);
}

// The mask of a frame: through the default palette into 8 bits, black at
// index 0 and white at index 255.
TEST(OwlDib, EightBitPictureThroughTheDefaultPalette) {
    ScreenOf screen(8, 8, 32);
    TDib frame(packed24(2, 1, [](int x, int) { return x ? 0xFFFFFFu : 0u; }));
    TBitmap bm(frame);
    TPalette def(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)));
    TDib pic(bm, &def);
    ASSERT_TRUE(pic.IsOK());
    EXPECT_EQ(pic.BitsPixel(), 8);
    const BYTE* bits = static_cast<const BYTE*>(pic.GetBits());
    EXPECT_EQ(bits[0], 0);
    EXPECT_EQ(bits[1], 255);
    EXPECT_EQ(pic.GetColors()[255].rgbGreen, 255);
    TDib rgb(bm);
    EXPECT_EQ(rgb.BitsPixel(), 24);
}

TEST(OwlDc, RestoresWhatItReplacedAndToleratesDeletedFonts) {
    ScreenOf screen(8, 8, 32);
    TMemoryDC mem;
    TBitmap bm(mem, 4, 4);
    mem.SelectObject(bm);
    {
        TFont font("Arial", -12, 0, 0, 0, FW_BOLD);
        mem.SelectObject(font);
    } // deleted while still selected
    EXPECT_GT(mem.GetTextExtent("ab", 2).cx, 0);
    EXPECT_TRUE(mem.TextOut(0, 0, "ab"));
    TBrush red(RGB(255, 0, 0));
    mem.FillRect(TRect(0, 0, 4, 4), red);
    EXPECT_EQ(mem.GetPixel(3, 3), RGB(255, 0, 0));
    mem.RestoreObjects();
    // The bitmap is free for another DC once restored.
    TMemoryDC other;
    other.SelectObject(bm);
    EXPECT_EQ(other.GetPixel(0, 0), RGB(255, 0, 0));
}

// A page picture (composed) with an animated masked figure over it: each
// step puts the saved background back, draws the mask with AND and the
// frame with XOR into the composed picture, and copies the window-sized
// area to the screen. The screenshots are written to the test's folder.
TEST(OwlDc, MaskedAnimationOverABackgroundReachesTheScreen) {
    for (int depth : {32, 8}) {
        ScreenOf screen(48, 32, depth);
        HDC scr = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
        TDC screenDc(scr);
        // Background: vertical bands in static colours.
        TDib backDib(packed24(48, 32, [](int x, int) { return x % 16 < 8 ? 0x00808000u : 0x00008080u; }));
        TBitmap composed(backDib);
        TMemoryDC page(screenDc);
        page.SelectObject(composed);
        // A 10 x 10 red disc on black, and its mask.
        auto inside = [](int x, int y) { return (x - 5) * (x - 5) + (y - 5) * (y - 5) <= 16; };
        TBitmap frame(TDib(packed24(10, 10, [&](int x, int y) { return inside(x, y) ? 0x00FF0000u : 0u; })));
        TBitmap mask(TDib(packed24(10, 10, [&](int x, int y) { return inside(x, y) ? 0u : 0xFFFFFFu; })));
        TMemoryDC frameDc(screenDc), maskDc(screenDc), saved(screenDc);
        frameDc.SelectObject(frame);
        maskDc.SelectObject(mask);
        TBitmap under(screenDc, 10, 10);
        saved.SelectObject(under);
        const TPoint steps[] = {{2, 3}, {14, 10}, {30, 20}};
        TPoint last(-1, -1);
        for (int i = 0; i < 3; ++i) {
            TPoint at = steps[i];
            if (last.x >= 0)
                page.BitBlt(last.x, last.y, 10, 10, saved, 0, 0, SRCCOPY);
            saved.BitBlt(0, 0, 10, 10, page, at.x, at.y, SRCCOPY);
            page.BitBlt(at.x, at.y, 10, 10, maskDc, 0, 0, SRCAND);
            page.BitBlt(at.x, at.y, 10, 10, frameDc, 0, 0, SRCINVERT);
            screenDc.BitBlt(0, 0, 48, 32, page, 0, 0, SRCCOPY);
            last = at;
            std::string shot =
                "gdi_masked_animation_" + std::to_string(depth) + "_" + std::to_string(i) + ".png";
            ASSERT_TRUE(platform::gdi::writePng(screen.surface, shot).ok());
        }
        // Only the last position shows the disc; the rest is background.
        auto& s = screen.surface;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 48; ++x) {
                bool disc = x >= 30 && y >= 20 && x < 40 && y < 30 && inside(x - 30, y - 20);
                platform::gdi::Rgb want =
                    disc ? platform::gdi::Rgb{255, 0, 0}
                         : (x % 16 < 8 ? platform::gdi::Rgb{128, 128, 0} : platform::gdi::Rgb{0, 128, 128});
                ASSERT_EQ(s.rgbAt(x, y), want) << "depth " << depth << " at " << x << "," << y;
            }
        page.RestoreObjects();
        DeleteDC(scr);
    }
}

} // namespace
