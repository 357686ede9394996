// The inverse colour table against the plain search over all entries.

#include "platform/gdi/nearest.h"
#include "platform/gdi/wingdi.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using platform::gdi::NearestColors;
using platform::gdi::Rgb;

namespace {

Rgb rgbOf(std::uint32_t v) {
    return Rgb{static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v)};
}

// Every colour of the cube, or `sample` random ones, through find and mapRow.
void expectExact(const std::vector<Rgb>& colors, std::uint32_t sample) {
    NearestColors t;
    t.assign(colors.data(), static_cast<int>(colors.size()));
    std::mt19937 rng(7);
    std::vector<std::uint32_t> row(4096), out(row.size()), value(256);
    for (int i = 0; i < 256; ++i)
        value[static_cast<size_t>(i)] = static_cast<std::uint32_t>(i) * 3 + 1;
    const std::uint32_t total = sample ? sample : 1u << 24;
    int wrong = 0;
    for (std::uint32_t first = 0; first < total && wrong < 10; first += row.size()) {
        for (std::size_t i = 0; i < row.size(); ++i)
            row[i] = sample ? rng() & 0xFFFFFF : (first + static_cast<std::uint32_t>(i));
        t.mapRow(row.data(), row.size(), value.data(), 0xFF, out.data());
        for (std::size_t i = 0; i < row.size() && wrong < 10; ++i) {
            int want =
                NearestColors::searchAll(colors.data(), static_cast<int>(colors.size()), rgbOf(row[i]));
            int got = t.find(rgbOf(row[i]));
            if (got != want || out[i] != (value[static_cast<size_t>(want)] & 0xFF)) {
                ++wrong;
                ADD_FAILURE() << std::hex << row[i] << ": " << std::dec << got << ", row " << out[i]
                              << ", plain " << want;
            }
        }
    }
}

TEST(NearestColors, AgreesWithThePlainSearch) {
    // The 20 static colours: large cells with many candidates, every colour checked.
    const std::vector<Rgb> statics = {{0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},
                                      {0, 0, 128},     {128, 0, 128},   {0, 128, 128},   {192, 192, 192},
                                      {192, 220, 192}, {166, 202, 240}, {255, 251, 240}, {160, 160, 164},
                                      {128, 128, 128}, {255, 0, 0},     {0, 255, 0},     {255, 255, 0},
                                      {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
    expectExact(statics, 0);

    std::mt19937 rng(1981);
    std::vector<Rgb> random(256);
    for (Rgb& c : random)
        c = rgbOf(rng());
    expectExact(random, 1u << 22);

    // Ties: repeated colours (the lower index wins) and entries equidistant
    // from whole planes of colours.
    std::vector<Rgb> ties;
    for (int i = 0; i < 256; ++i)
        ties.push_back(Rgb{static_cast<BYTE>(i / 64 * 64), static_cast<BYTE>(i % 4 * 68),
                           static_cast<BYTE>(i % 2 * 255)});
    expectExact(ties, 1u << 22);

    expectExact({Rgb{10, 20, 30}}, 1u << 16);
}

// Single colours asked before any row (filling a cell at a time) and 24-bit
// rows (the last pixel's bytes the end of the buffer) against the plain
// search, through palettes whose cells hold lists of every length.
TEST(NearestColors, SingleColoursAndTwentyFourBitRowsAgreeWithThePlainSearch) {
    std::mt19937 rng(11);
    std::vector<Rgb> random(256), greys, few(5);
    for (Rgb& c : random)
        c = rgbOf(rng());
    for (int i = 0; i < 256; ++i)
        greys.push_back(Rgb{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i)});
    for (Rgb& c : few)
        c = rgbOf(rng());
    NearestColors::Values value;
    for (std::size_t i = 0; i < value.size(); ++i)
        value[i] = static_cast<std::uint32_t>(i) * 5 + 2;
    for (const std::vector<Rgb>* colors : {&random, &greys, &few}) {
        const int n = static_cast<int>(colors->size());
        NearestColors singles, rows;
        singles.assign(colors->data(), n);
        rows.assign(colors->data(), n);
        constexpr std::size_t kRow = 1001;
        std::vector<std::uint32_t> out(kRow);
        int wrong = 0;
        for (int r = 0; r < 120 && wrong < 10; ++r) {
            const auto bgr = std::make_unique<std::uint8_t[]>(3 * kRow);
            std::vector<Rgb> row(kRow);
            for (std::size_t i = 0; i < kRow; ++i) {
                row[i] = rgbOf(rng());
                bgr[3 * i] = row[i].b;
                bgr[3 * i + 1] = row[i].g;
                bgr[3 * i + 2] = row[i].r;
            }
            rows.mapRow24(bgr.get(), kRow, value, out.data());
            for (std::size_t i = 0; i < kRow && wrong < 10; ++i) {
                const int want = NearestColors::searchAll(colors->data(), n, row[i]);
                const int got = singles.find(row[i]);
                if (got != want || out[i] != value[static_cast<std::size_t>(want)]) {
                    ++wrong;
                    ADD_FAILURE() << n << " colours, " << int(row[i].r) << "," << int(row[i].g) << ","
                                  << int(row[i].b) << ": " << got << ", 24-bit row " << out[i] << ", plain "
                                  << want;
                }
            }
        }
    }
    NearestColors empty;
    empty.assign(nullptr, 0);
    const std::uint8_t bgr[] = {1, 2, 3};
    std::uint32_t out = 99;
    empty.mapRow24(bgr, 1, value, &out);
    EXPECT_EQ(out, 0u);
}

TEST(NearestColors, EmptyTableAndReassignment) {
    NearestColors t;
    t.assign(nullptr, 0);
    EXPECT_EQ(t.find(Rgb{1, 2, 3}), -1);
    std::vector<std::uint32_t> in{0x123456}, out{99}, value{5};
    t.mapRow(in.data(), 1, value.data(), 0xFF, out.data());
    EXPECT_EQ(out[0], 0u);

    std::vector<Rgb> two{{0, 0, 0}, {255, 255, 255}};
    t.assign(two.data(), 2);
    EXPECT_EQ(t.find(Rgb{200, 200, 200}), 1);
    two[1] = Rgb{0, 0, 1}; // answers made before must not survive the change
    t.assign(two.data(), 2);
    EXPECT_EQ(t.find(Rgb{200, 200, 200}), 1);
    EXPECT_EQ(t.find(Rgb{0, 0, 0}), 0);
    two = {{200, 200, 200}, {0, 0, 0}};
    t.assign(two.data(), 2);
    EXPECT_EQ(t.find(Rgb{200, 200, 200}), 0);
}

TEST(NearestColors, FollowPaletteChanges) {
    platform::gdi::SystemPalette sys;
    const Rgb c{50, 100, 150};
    const int before = sys.nearest(c);
    sys.setEntry(10, c);
    EXPECT_EQ(sys.nearest(c), 10);
    sys.reset();
    EXPECT_EQ(sys.nearest(c), before);

    std::vector<BYTE> buf(sizeof(LOGPALETTE) + 2 * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 2;
    lp->palPalEntry[0] = PALETTEENTRY{0, 0, 0, 0};
    lp->palPalEntry[1] = PALETTEENTRY{255, 255, 255, 0};
    HPALETTE pal = CreatePalette(lp);
    EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(40, 40, 40)), 0u);
    PALETTEENTRY grey{40, 40, 40, 0};
    ASSERT_EQ(SetPaletteEntries(pal, 1, 1, &grey), 1u);
    EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(40, 40, 40)), 1u);
    DeleteObject(pal);
}

} // namespace
