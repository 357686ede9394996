// Palettes on an emulated 8-bit screen, and their harmlessness at 32 bits.

#include "pixels.h"

#include "platform/gdi/dib.h"
#include "platform/gdi/nearest.h"
#include "platform/gdi/wingdi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace gdi_test;

namespace {

// A LOGPALETTE of n entries made by f(i).
struct LogPal {
    // The buffer holds the header and n entries, with one to spare because LOGPALETTE includes the
    // first. The pointer from lp() is good only while this object lives. Tests may change the
    // header afterwards to make a bad palette out of a good one.
    explicit LogPal(int n, const std::function<PALETTEENTRY(int)>& f)
        : buf(sizeof(LOGPALETTE) + n * sizeof(PALETTEENTRY)) {
        lp()->palVersion = 0x300;
        lp()->palNumEntries = static_cast<WORD>(n);
        for (int i = 0; i < n; ++i)
            lp()->palPalEntry[i] = f(i);
    }
    LOGPALETTE* lp() { return reinterpret_cast<LOGPALETTE*>(buf.data()); }
    std::vector<BYTE> buf;
};

// Each index from 0 to 255 gives its own colour, so a wrong mapping shows. Index 256, reached by
// the 257-entry palette, wraps to (0, 255, 77).
PALETTEENTRY rampEntry(int i) {
    return PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), 77, 0};
}

TEST(Palette, DefaultPaletteHoldsTheTwentyStaticColours) {
    HPALETTE def = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    // With no buffer the call returns the number of entries instead of copying them.
    ASSERT_EQ(GetPaletteEntries(def, 0, 0, nullptr), 20u);
    PALETTEENTRY e[20];
    ASSERT_EQ(GetPaletteEntries(def, 0, 20, e), 20u);
    EXPECT_EQ((std::array<BYTE, 3>{e[0].peRed, e[0].peGreen, e[0].peBlue}), (std::array<BYTE, 3>{0, 0, 0}));
    EXPECT_EQ((std::array<BYTE, 3>{e[19].peRed, e[19].peGreen, e[19].peBlue}),
              (std::array<BYTE, 3>{255, 255, 255}));
    EXPECT_TRUE(DeleteObject(def)) << "stock objects survive DeleteObject";
    EXPECT_EQ(GetPaletteEntries(def, 0, 0, nullptr), 20u);
    // Asking for more entries than there are gives the ones there are.
    EXPECT_EQ(GetPaletteEntries(def, 10, 236, e), 10u);
}

// The first palette is valid. Each of the others breaks one thing, the version or the entry count,
// so a null result can be tied to that field.
TEST(Palette, CreateRefusesBadLogicalPalettes) {
    LogPal ok(256, rampEntry);
    HPALETTE p = CreatePalette(ok.lp());
    ASSERT_NE(p, nullptr);
    DeleteObject(p);
    LogPal badVersion(4, rampEntry);
    badVersion.lp()->palVersion = 0x200;
    EXPECT_EQ(CreatePalette(badVersion.lp()), nullptr);
    // Room is made for one entry and only the count is set to zero, so the count is what gets
    // refused.
    LogPal empty(1, rampEntry);
    empty.lp()->palNumEntries = 0;
    EXPECT_EQ(CreatePalette(empty.lp()), nullptr);
    LogPal tooMany(257, rampEntry);
    EXPECT_EQ(CreatePalette(tooMany.lp()), nullptr);
}

TEST(Palette, ForegroundRealisationTakesFreeEntriesAndCountsChanges) {
    Canvas screen(4, 4, 8);
    // Entries 0-9 and 246-255 are the static colours; the rest a ramp.
    HPALETTE def = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    PALETTEENTRY statics[20];
    GetPaletteEntries(def, 0, 20, statics);
    // The twenty static colours are split over both ends: 0-9 come straight from statics, and
    // 246-255 from statics 10-19, since 246 - 236 = 10.
    LogPal page(256, [&](int i) {
        if (i < 10)
            return statics[i];
        if (i >= 246)
            return statics[i - 236];
        return rampEntry(i);
    });
    HPALETTE pal = CreatePalette(page.lp());
    HPALETTE old = SelectPalette(screen.dc, pal, FALSE);
    EXPECT_EQ(old, def);
    // The result counts changed system entries. The 20 static colours match entries that are
    // already there, so 256 - 20 = 236 ramp colours take the free ones.
    EXPECT_EQ(RealizePalette(screen.dc), 236u);
    EXPECT_EQ(RealizePalette(screen.dc), 0u) << "nothing changes the second time";
    PALETTEENTRY sys[256];
    ASSERT_EQ(GetSystemPaletteEntries(screen.dc, 0, 256, sys), 256u);
    // The free entries are filled in order from 10 to 245, so here a ramp colour has the same
    // index in the logical and the system palette.
    EXPECT_EQ(sys[10].peRed, 10);
    EXPECT_EQ(sys[245].peGreen, 255 - 245);
    EXPECT_EQ(sys[255].peBlue, 255);

    // The clearing palette: 256 black no-collapse entries take every free entry.
    LogPal clear(256, [](int) { return PALETTEENTRY{0, 0, 0, PC_NOCOLLAPSE}; });
    HPALETTE clr = CreatePalette(clear.lp());
    SelectPalette(screen.dc, clr, FALSE);
    // PC_NOCOLLAPSE stops black from being matched to static entry 0, where all 256 entries would
    // otherwise end up with nothing changed. Only 236 entries are free, so 236 is the most that
    // can change.
    EXPECT_EQ(RealizePalette(screen.dc), 236u);
    GetSystemPaletteEntries(screen.dc, 0, 256, sys);
    EXPECT_EQ(sys[100].peRed, 0);
    EXPECT_EQ(sys[255].peRed, 255) << "static entries never change";
    // The clearing palette has overwritten the ramp, so the earlier mapping of pal no longer holds
    // and all 236 entries must be set again.
    SelectPalette(screen.dc, pal, FALSE);
    EXPECT_EQ(RealizePalette(screen.dc), 236u) << "mapped afresh after clearing";
    // The default palette goes back before the two others are deleted, so neither is still
    // selected.
    SelectPalette(screen.dc, old, FALSE);
    DeleteObject(clr);
    DeleteObject(pal);
}

TEST(Palette, BackgroundRealisationKeepsTheForegroundEntries) {
    Canvas screen(2, 2, 8);
    // The 236 entries have reds from 1 to 236 and may not collapse, so together they use up every
    // free system entry.
    LogPal fg(236, [](int i) { return PALETTEENTRY{static_cast<BYTE>(i + 1), 1, 2, PC_NOCOLLAPSE}; });
    LogPal bg(2, [](int i) { return PALETTEENTRY{7, static_cast<BYTE>(200 + i), 9, 0}; });
    HPALETTE f = CreatePalette(fg.lp()), b = CreatePalette(bg.lp());
    SelectPalette(screen.dc, f, FALSE);
    EXPECT_EQ(RealizePalette(screen.dc), 236u);
    // TRUE selects the palette as a background one, which may take free entries but not those the
    // foreground palette holds.
    SelectPalette(screen.dc, b, TRUE);
    EXPECT_EQ(RealizePalette(screen.dc), 0u) << "no free entry is left for a background palette";
    PALETTEENTRY sys[256];
    GetSystemPaletteEntries(screen.dc, 0, 256, sys);
    // The first and last free entries still hold the foreground reds, 1 and 236, so the background
    // palette displaced nothing at either end.
    EXPECT_EQ(sys[10].peRed, 1);
    EXPECT_EQ(sys[245].peRed, 236);
    DeleteObject(f);
    DeleteObject(b);
}

// A DIB converted to a device bitmap through the realised page palette keeps
// its colours exactly; through the default palette it gets the nearest static ones.
TEST(Palette, DibConversionGoesThroughTheSelectedRealisedPalette) {
    Canvas screen(4, 1, 8);
    platform::gdi::DibPixels px;
    px.width = 4;
    px.height = 1;
    px.bpp = 8;
    // RGBQUAD is ordered blue, green, red, so {77, 245, 10, 0} is the colour (10, 245, 77). The
    // two middle colours are ramp entries 10 and 110; black and white are static.
    px.colors = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{77, 245, 10, 0}, RGBQUAD{77, 145, 110, 0},
                 RGBQUAD{255, 255, 255, 0}};
    px.index = {0, 1, 2, 3};
    auto packed = platform::gdi::encodeDib(px);
    ASSERT_TRUE(packed.ok());
    auto* info = reinterpret_cast<const BITMAPINFO*>(packed->data());
    auto layout = platform::gdi::parsePackedDib(packed->data(), packed->size());
    ASSERT_TRUE(layout.ok());

    // This conversion runs while the default palette is selected, so the ramp colour at x = 1 can
    // only land on a static entry.
    HBITMAP plain = CreateDIBitmap(screen.dc, &info->bmiHeader, CBM_INIT, layout->bits, info, DIB_RGB_COLORS);
    ASSERT_NE(plain, nullptr);
    Surface* ps = platform::gdi::surfaceOf(plain);
    EXPECT_EQ(ps->pixel(0, 0), 0u) << "black is static entry 0";
    EXPECT_EQ(ps->pixel(3, 0), 255u) << "white is static entry 255";
    EXPECT_TRUE(platform::gdi::SystemPalette::isStatic(static_cast<int>(ps->pixel(1, 0))));

    // A page palette: the static colours at both ends, a ramp between.
    HPALETTE def = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    PALETTEENTRY statics[20];
    GetPaletteEntries(def, 0, 20, statics);
    LogPal page(256, [&](int i) { return i < 10 ? statics[i] : i >= 246 ? statics[i - 236] : rampEntry(i); });
    HPALETTE pal = CreatePalette(page.lp());
    SelectPalette(screen.dc, pal, FALSE);
    // Realising must come before the conversion below, because the ramp colours are in the system
    // palette only after it.
    RealizePalette(screen.dc);
    HBITMAP conv = CreateDIBitmap(screen.dc, &info->bmiHeader, CBM_INIT, layout->bits, info, DIB_RGB_COLORS);
    Surface* cs = platform::gdi::surfaceOf(conv);
    // rampEntry(10) is (10, 245, 77), rampEntry(110) is (110, 145, 77).
    EXPECT_EQ(cs->rgbAt(1, 0), (platform::gdi::Rgb{10, 245, 77}));
    EXPECT_FALSE(platform::gdi::SystemPalette::isStatic(static_cast<int>(cs->pixel(1, 0))));
    EXPECT_EQ(cs->rgbAt(2, 0), (platform::gdi::Rgb{110, 145, 77}));
    EXPECT_EQ(cs->pixel(0, 0), 0u) << "masks need black at entry 0";
    EXPECT_EQ(cs->pixel(3, 0), 255u) << "and white at entry 255";

    // Reading back to 24 bits gives the colours the device shows.
    std::vector<BYTE> bits(platform::gdi::dibStride(4, 24));
    // A 24-bit format has no colour table, so the header alone describes it. One row of 4 pixels
    // takes 12 bytes, already a multiple of four, so there is no padding.
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = 4;
    bi.bmiHeader.biHeight = 1;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    ASSERT_EQ(GetDIBits(screen.dc, conv, 0, 1, bits.data(), &bi, DIB_RGB_COLORS), 1);
    // Pixel 2 starts at byte 2 * 3 = 6, and its bytes run blue, green, red, so red is at offset 2.
    EXPECT_EQ(bits[6 + 2], 110);
    EXPECT_EQ(bits[6 + 1], 145);
    EXPECT_EQ(bits[6 + 0], 77);
    // pal is still selected, so the default palette replaces it before it is deleted.
    SelectPalette(screen.dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    DeleteObject(pal);
    DeleteObject(plain);
    DeleteObject(conv);
}

// Reading a picture back as a DIB of 1, 4 or 8 bits gives each pixel the
// nearest colour of the returned table, ties to the lower index, whichever
// way the nearest entry is found (the palette's own inverse table, one of the
// read's own, or a plain search): checked against the plain search over a
// picture of varied colours, through palettes with repeated entries.
TEST(Palette, ReadingBackToFewBitsGivesTheNearestTableEntry) {
    constexpr int kW = 512, kH = 128;
    Canvas screen(4, 4, 8);
    Canvas rgb(4, 4, 32);
    MemBitmap picture(rgb.dc, kW, kH);
    std::uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // A third at random, a third of grey and channel ramps (ties
            // between neighbouring entries), a third of coarse steps.
            std::uint32_t v = next() >> 8 & 0xFFFFFF;
            if (x % 3 == 1)
                v = static_cast<std::uint32_t>(x / 2 % 256) * 0x010101u ^ static_cast<std::uint32_t>(y % 4)
                                                                              << 8 * (y % 3);
            else if (x % 3 == 2)
                v &= 0xC0C0C0;
            picture.pixels().setPixel(x, y, v);
        }
    auto entry = [](int i) {
        // Every eighth entry repeats the one before it.
        const int k = i % 8 == 7 ? i - 1 : i;
        return PALETTEENTRY{static_cast<BYTE>(k * 37), static_cast<BYTE>(k * 91 + 3),
                            static_cast<BYTE>(255 - k), 0};
    };
    LogPal full(256, entry), few(40, entry);
    HPALETTE fullPal = CreatePalette(full.lp()), fewPal = CreatePalette(few.lp());
    struct Case {
        HPALETTE pal; // null: the default palette
        int bpp;
        DWORD clrUsed;
        UINT start, lines;
    } cases[] = {
        {fullPal, 8, 0, 0, kH}, {fullPal, 8, 100, 0, kH}, {fullPal, 8, 0, 5, 3},  {fewPal, 8, 0, 0, kH},
        {nullptr, 8, 0, 0, kH}, {fullPal, 4, 0, 0, kH},   {nullptr, 4, 0, 0, kH}, {fullPal, 1, 0, 0, kH},
    };
    for (const Case& c : cases) {
        SelectPalette(screen.dc, c.pal ? c.pal : static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)),
                      FALSE);
        RealizePalette(screen.dc);
        std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
        auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
        bi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi->bmiHeader.biWidth = kW;
        bi->bmiHeader.biHeight = -kH;
        bi->bmiHeader.biPlanes = 1;
        bi->bmiHeader.biBitCount = static_cast<WORD>(c.bpp);
        bi->bmiHeader.biClrUsed = c.clrUsed;
        const std::size_t stride = platform::gdi::dibStride(kW, c.bpp);
        std::vector<BYTE> bits(stride * c.lines);
        const std::string name = "palette " +
                                 std::string(c.pal == fullPal ? "full"
                                             : c.pal          ? "few"
                                                              : "default") +
                                 ", " + std::to_string(c.bpp) + " bits, " + std::to_string(c.clrUsed) +
                                 " colours, lines " + std::to_string(c.start) + "+" + std::to_string(c.lines);
        ASSERT_EQ(GetDIBits(screen.dc, picture.bitmap, c.start, c.lines, bits.data(), bi, DIB_RGB_COLORS),
                  static_cast<int>(c.lines))
            << name;
        const int n = c.clrUsed ? static_cast<int>(c.clrUsed) : 1 << c.bpp;
        std::vector<platform::gdi::Rgb> table;
        for (int i = 0; i < n; ++i)
            table.push_back({bi->bmiColors[i].rgbRed, bi->bmiColors[i].rgbGreen, bi->bmiColors[i].rgbBlue});
        int wrong = 0;
        for (UINT line = 0; line < c.lines; ++line)
            for (int x = 0; x < kW; ++x) {
                const int y = static_cast<int>(c.start + line);
                const int want =
                    platform::gdi::NearestColors::searchAll(table.data(), n, picture.pixels().rgbAt(x, y));
                const BYTE* row = bits.data() + line * stride;
                const int got = c.bpp == 8   ? row[x]
                                : c.bpp == 4 ? (row[x >> 1] >> ((x & 1) ? 0 : 4) & 0xF)
                                             : (row[x >> 3] >> (7 - (x & 7)) & 1);
                if (got != want && wrong++ < 3)
                    ADD_FAILURE() << name << ": pixel " << x << "," << y << " is entry " << got << ", not "
                                  << want;
            }
        EXPECT_EQ(wrong, 0) << name;
    }
    SelectPalette(screen.dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    DeleteObject(fullPal);
    DeleteObject(fewPal);
}

// Colours copied onto an 8-bit screen show the nearest colour of the DC's
// palette, ties to the lower index, whether rows are copied whole (SRCCOPY)
// or a pixel at a time (another operation, or a stretch).
TEST(Palette, ColoursCopiedOntoThePaletteScreenGetTheNearestEntry) {
    constexpr int kW = 300, kH = 60;
    Canvas screen(kW, kH, 8);
    Canvas rgb(4, 4, 32);
    MemBitmap picture(rgb.dc, kW, kH);
    std::uint32_t seed = 777;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            seed = seed * 1664525u + 1013904223u;
            // Random colours, and greys between neighbouring entries.
            picture.pixels().setPixel(x, y,
                                      x % 2 ? seed >> 8 : static_cast<std::uint32_t>(x) % 256 * 0x010101u);
        }
    // 200 colours that all get a free system entry, every tenth a repeat.
    auto entry = [](int i) {
        const int k = i % 10 == 9 ? i - 1 : i;
        return PALETTEENTRY{static_cast<BYTE>(k * 53 + 7), static_cast<BYTE>(k * 29),
                            static_cast<BYTE>(k * 131), 0};
    };
    LogPal page(200, entry);
    HPALETTE pal = CreatePalette(page.lp());
    HPALETTE def = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    for (HPALETTE through : {pal, def}) {
        SelectPalette(screen.dc, through, FALSE);
        RealizePalette(screen.dc);
        std::vector<platform::gdi::Rgb> colors(GetPaletteEntries(through, 0, 0, nullptr));
        for (std::size_t i = 0; i < colors.size(); ++i) {
            PALETTEENTRY e;
            GetPaletteEntries(through, static_cast<UINT>(i), 1, &e);
            colors[i] = {e.peRed, e.peGreen, e.peBlue};
        }
        const std::string name = through == pal ? "page palette" : "default palette";
        for (int way = 0; way < 3; ++way) {
            PatBlt(screen.dc, 0, 0, kW, kH, BLACKNESS);
            if (way == 0)
                BitBlt(screen.dc, 0, 0, kW, kH, picture.dc, 0, 0, SRCCOPY);
            else if (way == 1)
                BitBlt(screen.dc, 0, 0, kW, kH, picture.dc, 0, 0, SRCPAINT); // onto black: the source
            else
                StretchBlt(screen.dc, 0, 0, kW, kH, picture.dc, 0, 0, kW, kH, SRCCOPY);
            int wrong = 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    const platform::gdi::Rgb c = picture.pixels().rgbAt(x, y);
                    const int want = platform::gdi::NearestColors::searchAll(
                        colors.data(), static_cast<int>(colors.size()), c);
                    if (!(screen.surface->rgbAt(x, y) == colors[static_cast<std::size_t>(want)]) &&
                        wrong++ < 3)
                        ADD_FAILURE() << name << ", way " << way << ": pixel " << x << "," << y
                                      << " is not entry " << want;
                }
            EXPECT_EQ(wrong, 0) << name << ", way " << way;
        }
    }
    SelectPalette(screen.dc, def, FALSE);
    DeleteObject(pal);
}

TEST(Palette, EveryPaletteCallIsHarmlessAtThirtyTwoBits) {
    Canvas screen(2, 2, 32);
    EXPECT_EQ(GetDeviceCaps(screen.dc, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(screen.dc, RASTERCAPS) & RC_PALETTE, 0);
    LogPal page(256, rampEntry);
    HPALETTE pal = CreatePalette(page.lp());
    // Selecting still works without palette hardware: the DC remembers the handle and gives it
    // back in the last check, but realising it changes no entries.
    HPALETTE old = SelectPalette(screen.dc, pal, FALSE);
    EXPECT_NE(old, nullptr);
    EXPECT_EQ(RealizePalette(screen.dc), 0u);
    EXPECT_EQ(GetSystemPaletteEntries(screen.dc, 0, 256, nullptr), 0u);
    // The blue is one step away from ramp entry 10, (10, 245, 77). Matching through the palette
    // would leave 0x4D in the low byte instead of 0x4E.
    HBRUSH b = CreateSolidBrush(RGB(10, 245, 78));
    RECT r{0, 0, 2, 2};
    FillRect(screen.dc, &r, b);
    EXPECT_EQ(screen.surface->pixel(1, 1), 0x000AF54Eu) << "true colour is not bent to the palette";
    EXPECT_EQ(SelectPalette(screen.dc, old, FALSE), pal);
    DeleteObject(b);
    DeleteObject(pal);
}

} // namespace
