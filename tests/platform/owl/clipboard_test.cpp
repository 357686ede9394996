#include "fixture.h"

#include "platform/gdi/wingdi.h"
#include "platform/owl/clipboard.h"

#include <cstring>

namespace owl_test {
namespace {

HGLOBAL blockOf(const void* bytes, std::size_t n) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, n);
    std::memcpy(GlobalLock(h), bytes, n);
    GlobalUnlock(h);
    return h;
}

struct ClipboardTest : OwlTest {
    void TearDown() override {
        platform::win::setClipboardBridge(nullptr);
        platform::win::resetClipboard();
        OwlTest::TearDown();
    }
};

TEST_F(ClipboardTest, FourFormatsRoundTripAndBelongToTheClipboard) {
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
    EXPECT_EQ(platform::win::globalBlockCount(), before + 3);
    EXPECT_EQ(GetClipboardOwner(), frame->HWindow);

    TClipboard clip(nullptr);
    ASSERT_TRUE(clip.IsOpen());
    EXPECT_EQ(clip.GetText(), text);
    const auto bytes = platform::win::clipboardBytes(CF_TEXT);
    ASSERT_TRUE(bytes);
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
    EXPECT_EQ(SetClipboardData(CF_TEXT, h), nullptr);
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    ASSERT_TRUE(OpenClipboard(nullptr));
    GlobalFree(h);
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
    EXPECT_EQ(desktop.puts, 1);
    EXPECT_EQ(desktop.text, "Le\xC3\xA3o");
    desktop.text = "A\xC3\xA7\xC3\xA3o"; // copied elsewhere on the desktop
    TClipboard clip(nullptr);
    EXPECT_EQ(clip.GetText(), "A\xE7\xE3o");
}

} // namespace
} // namespace owl_test
