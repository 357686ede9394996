#include "fixture.h"

#include "platform/gdi/dib.h"
#include "platform/gdi/wingdi.h"
#include "platform/owl/clipboard.h"
#include "tests/support/png_read.h"

#include <cstring>

namespace owl_test {
namespace {

// The caller owns the returned block until SetClipboardData accepts it; after that the clipboard
// frees it.
HGLOBAL blockOf(const void* bytes, std::size_t n) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, n);
    std::memcpy(GlobalLock(h), bytes, n);
    GlobalUnlock(h);
    return h;
}

struct ClipboardTest : OwlTest {
    void TearDown() override {
        // A bridge may be a local object of the test, already destroyed by now, so it is detached
        // before the clipboard is touched again.
        platform::win::setClipboardBridge(nullptr);
        platform::win::resetClipboard();
        OwlTest::TearDown();
    }
};

TEST_F(ClipboardTest, FourFormatsRoundTripAndBelongToTheClipboard) {
    // Taken before any block is made, so later counts show only what the clipboard holds.
    const std::size_t before = platform::win::globalBlockCount();
    const std::string text = "Sol em Le\xE3o\t10\xB0 23`";
    const unsigned char dib[44] = {40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0};
    HDC rec = CreateMetaFile(nullptr);
    HMETAFILE mf = CloseMetaFile(rec);
    METAFILEPICT pict{MM_TEXT, 320, 200, mf};
    LOGPALETTE lp{0x300, 1, {{10, 20, 30, 0}}};
    {
        TClipboard clip(frame->HWindow);
        ASSERT_TRUE(clip.IsOpen());
        EXPECT_FALSE(OpenClipboard(frame->HWindow)); // one opener at a time
        ASSERT_TRUE(clip.EmptyClipboard());
        EXPECT_TRUE(clip.SetClipboardData(CF_METAFILEPICT, blockOf(&pict, sizeof pict)));
        EXPECT_TRUE(clip.SetClipboardData(CF_PALETTE, CreatePalette(&lp)));
        EXPECT_TRUE(clip.SetClipboardData(CF_DIB, blockOf(dib, sizeof dib)));
        EXPECT_TRUE(clip.SetText("old"));
        EXPECT_TRUE(clip.SetText(text)); // the old block is freed
    }
    // The three blocks are the picture, the DIB and the newer text. The palette is a GDI object
    // and does not count as a global block.
    EXPECT_EQ(platform::win::globalBlockCount(), before + 3);
    // Closing does not give up ownership.
    EXPECT_EQ(GetClipboardOwner(), frame->HWindow);

    TClipboard clip(nullptr);
    ASSERT_TRUE(clip.IsOpen());
    EXPECT_EQ(clip.GetText(), text);
    const auto bytes = platform::win::clipboardBytes(CF_TEXT);
    ASSERT_TRUE(bytes);
    // The stored text includes its terminating zero.
    EXPECT_EQ(bytes->size(), text.size() + 1);
    EXPECT_EQ(bytes->back(), 0);
    EXPECT_EQ(platform::win::clipboardBytes(CF_DIB), (std::vector<unsigned char>(dib, dib + sizeof dib)));
    auto* got = static_cast<const METAFILEPICT*>(
        GlobalLock(static_cast<HGLOBAL>(clip.GetClipboardData(CF_METAFILEPICT))));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->xExt, 320);
    EXPECT_EQ(got->hMF, mf);
    PALETTEENTRY e{};
    EXPECT_EQ(GetPaletteEntries(static_cast<HPALETTE>(clip.GetClipboardData(CF_PALETTE)), 0, 1, &e), 1u);
    EXPECT_EQ(e.peGreen, 20);
    std::vector<UINT> formats;
    // Enumeration starts from 0 and ends when 0 comes back. The formats arrive in numeric order,
    // not in the order they were set.
    for (UINT f = clip.EnumClipboardFormats(0); f; f = clip.EnumClipboardFormats(f))
        formats.push_back(f);
    EXPECT_EQ(formats, (std::vector<UINT>{CF_TEXT, CF_METAFILEPICT, CF_DIB, CF_PALETTE}));

    ASSERT_TRUE(clip.EmptyClipboard());
    EXPECT_EQ(platform::win::globalBlockCount(), before);
    EXPECT_EQ(clip.CountClipboardFormats(), 0);
    EXPECT_FALSE(DeleteMetaFile(mf)); // freed with its picture block
}

TEST_F(ClipboardTest, NothingIsCopiedWhenItIsNotOpen) {
    EXPECT_FALSE(EmptyClipboard());
    HGLOBAL h = blockOf("x", 2);
    // A refused block stays with the caller, which is why the test frees it itself below.
    EXPECT_EQ(SetClipboardData(CF_TEXT, h), nullptr);
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    ASSERT_TRUE(OpenClipboard(nullptr));
    GlobalFree(h);
    // The clipboard is open now, so only the dead handle can cause the refusal.
    EXPECT_EQ(SetClipboardData(CF_TEXT, h), nullptr); // a freed block
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(CloseClipboard());
}

TEST_F(ClipboardTest, DesktopSeesUnicodeTextAndGivesItBack) {
    struct Desktop : platform::win::ClipboardBridge {
        std::string text;
        int puts = 0;
        void putText(const std::string& utf8) override {
            text = utf8;
            ++puts;
        }
        std::optional<std::string> getText() override { return text; }
    } desktop;
    platform::win::setClipboardBridge(&desktop);
    {
        TClipboard clip(nullptr);
        clip.EmptyClipboard();
        clip.SetText("Le\xE3o");
    }
    // Emptying and setting text within one opening reach the desktop as a single put.
    EXPECT_EQ(desktop.puts, 1);
    // The byte E3 of the Windows text becomes the UTF-8 pair C3 A3.
    EXPECT_EQ(desktop.text, "Le\xC3\xA3o");
    desktop.text = "A\xC3\xA7\xC3\xA3o"; // copied elsewhere on the desktop
    // Opened after the desktop text changed, so it must return the new text and not the one set
    // above.
    TClipboard clip(nullptr);
    EXPECT_EQ(clip.GetText(), "A\xE7\xE3o");
}

// The pixels of a .bmp file, rows top-down.
std::vector<std::uint32_t> bmpPixels(const std::vector<unsigned char>& file, int& w, int& h) {
    auto packed = platform::gdi::packedFromBmpFile(
        std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
    if (!packed)
        return {};
    auto layout = platform::gdi::parsePackedDib(packed->data(), packed->size());
    if (!layout)
        return {};
    auto px = platform::gdi::decodeDib(*layout);
    if (!px)
        return {};
    w = px->width;
    h = px->height;
    std::vector<std::uint32_t> out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const platform::gdi::Rgb c = px->colorAt(x, y);
            out.push_back((std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b);
        }
    return out;
}

// A page's copy: an 8-bit picture with its palette, a metafile picture and
// text. The desktop gets the text and the picture as PNG and BMP files of
// the same pixels.
TEST_F(ClipboardTest, APictureIsOfferedToTheDesktopAsPngAndBmp) {
    platform::gdi::DibPixels px;
    px.width = 3;
    px.height = 2;
    px.bpp = 8;
    px.colors = {{0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}, {40, 30, 20, 0}};
    px.index = {0, 1, 2, 3, 3, 0};
    const std::vector<std::uint32_t> want = {0xFF0000, 0x00FF00, 0x0000FF, 0x141E28, 0x141E28, 0xFF0000};
    const auto dib = *platform::gdi::encodeDib(px);
    LOGPALETTE lp{0x300, 1, {{255, 0, 0, 0}}};
    HDC rec = CreateMetaFile(nullptr);
    METAFILEPICT pict{MM_TEXT, 3, 2, CloseMetaFile(rec)};
    {
        TClipboard clip(frame->HWindow);
        ASSERT_TRUE(clip.EmptyClipboard());
        clip.SetClipboardData(CF_DIB, blockOf(dib.data(), dib.size()));
        clip.SetClipboardData(CF_PALETTE, CreatePalette(&lp));
        clip.SetClipboardData(CF_METAFILEPICT, blockOf(&pict, sizeof pict));
        clip.SetText("Le\xE3o");
    }
    const platform::win::ClipboardOffer& desk = driver.backend().desktopClipboard();
    EXPECT_EQ(desk.text, std::optional<std::string>("Le\xC3\xA3o"));
    const test_support::PngPixels png = test_support::readPng(desk.png);
    EXPECT_EQ(png.width, 3);
    EXPECT_EQ(png.height, 2);
    EXPECT_EQ(png.rgb, want);
    int w = 0, h = 0;
    EXPECT_EQ(bmpPixels(desk.bmp, w, h), want);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);

    // Emptied: the desktop loses the picture; text alone is shared as before.
    {
        TClipboard clip(frame->HWindow);
        clip.EmptyClipboard();
        clip.SetText("so texto");
    }
    EXPECT_FALSE(driver.backend().desktopClipboard().hasPicture());
    EXPECT_EQ(driver.backend().desktopClipboard().text, std::optional<std::string>("so texto"));
}

// A device bitmap without a DIB: read through its palette at 24 bits.
TEST_F(ClipboardTest, ABitmapAloneIsOfferedWithItsPixels) {
    HDC mem = CreateCompatibleDC(nullptr);
    HBITMAP bm = CreateCompatibleBitmap(mem, 2, 2);
    HGDIOBJ old = SelectObject(mem, bm);
    const COLORREF colours[4] = {RGB(255, 0, 0), RGB(0, 0, 255), RGB(255, 255, 255), RGB(0, 128, 0)};
    for (int i = 0; i < 4; ++i)
        SetPixel(mem, i % 2, i / 2, colours[i]);
    SelectObject(mem, old);
    DeleteDC(mem);
    {
        TClipboard clip(frame->HWindow);
        clip.EmptyClipboard();
        clip.SetClipboardData(CF_BITMAP, bm);
    }
    const platform::win::ClipboardOffer offer = platform::win::clipboardOffer();
    EXPECT_FALSE(offer.text);
    EXPECT_EQ(test_support::readPng(offer.png).rgb,
              (std::vector<std::uint32_t>{0xFF0000, 0x0000FF, 0xFFFFFF, 0x008000}));
    EXPECT_EQ(driver.backend().desktopClipboard().png, offer.png);
}

} // namespace
} // namespace owl_test
