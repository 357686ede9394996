#pragma once
// The nearest colour of a colour table (at most 256), by squared RGB
// distance with ties to the lower index, answered through an inverse table:
// the RGB cube in 32 x 32 x 32 cells of 8 x 8 x 8 colours, two bytes each
// (64 KB per table), small enough to stay in a core's cache while a picture
// is mapped. A cell holds the one entry nearest to all of its colours or,
// where the entries' borders cross it, a list of the entries nearest to some
// of them, shared by every cell with the same list (32 bytes a list of up to
// four entries, 64 of up to eight: with their index, about 260 KB for 256
// colours scattered over the cube, 10 KB for the 20 static colours or a ramp
// of 256 greys).
// Cells are filled on first use: a block of 32 x 32 x 32 colours at a time
// for a row of pixels, the one cell for a single colour. The part is split
// while more than one entry can be nearest in it, leaving out the entries
// that another beats all over it, so a search of a cell's list gives exactly
// the answer of a search of all entries. Owned by the table it serves; not
// thread-safe.

#include "platform/gdi/surface.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace platform::gdi {

class NearestColors {
public:
    // What mapRow writes for each index; entries past the colours are never read.
    using Values = std::array<std::uint32_t, 256>;

    // Takes a copy of the colours (the first 256) and forgets every answer.
    void assign(const Rgb* colors, int count);
    // Forgets the colours; ready() is false until the next assign().
    void clear();
    bool ready() const { return ready_; }

    // The index of the nearest colour; -1 when there are none.
    int find(Rgb c) {
        if (colors_.empty())
            return -1;
        const std::uint32_t v = std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b;
        const std::uint16_t cell = cells_[cellIndex(v)];
        return cell < kFirstShort ? cell : resolve(v, 256 >> kBits);
    }

    // For n pixels of 0x00RRGGBB: out[i] = value[nearest index] (0 where
    // there are no colours).
    void mapRow(const std::uint32_t* rgb, std::size_t n, const Values& value, std::uint32_t* out);
    // The same with value[] of an element per colour, each masked.
    void mapRow(const std::uint32_t* rgb, std::size_t n, const std::uint32_t* value, std::uint32_t mask,
                std::uint32_t* out);
    // The same for n pixels of a 24-bit DIB row: blue, green, red.
    void mapRow24(const std::uint8_t* bgr, std::size_t n, const Values& value, std::uint32_t* out);

    // The plain search over all colours that the table must agree with.
    static int searchAll(const Rgb* colors, int count, Rgb c);

private:
    // Cell values: below kFirstShort the one nearest index; then a list of
    // four's place in shorts_ plus kFirstShort; then a list of eight's place
    // in eights_ (by pairs) plus kFirstEight; then a long list's place in
    // longs_ plus kFirstLong; then the two marks.
    static constexpr std::uint16_t kFirstShort = 256;
    static constexpr std::uint16_t kFirstEight = 0x6000;
    static constexpr std::uint16_t kFirstLong = 0x8000;
    static constexpr std::uint16_t kSearchAll = 0xFFFE; // no room for another list: search every colour
    static constexpr std::uint16_t kUnfilled = 0xFFFF;
    static constexpr int kBits = 5;            // cells per side: 1 << kBits
    static constexpr std::size_t kBlock = 256; // pixels mapped at a time
    // The cell of 0x00RRGGBB: the top kBits bits of each channel.
    static std::uint32_t cellIndex(std::uint32_t v) {
        constexpr int s = 8 - kBits;
        constexpr std::uint32_t m = (1u << kBits) - 1;
        return (v >> (16 + s - 2 * kBits) & (m << 2 * kBits)) | (v >> (8 + s - kBits) & (m << kBits)) |
               (v >> s & m);
    }
    // Four entries of a list, laid out for a search without branches: red
    // and green, blue and index. A list of fewer repeats its last entry.
    struct alignas(16) Short {
        std::int16_t rg[8];
        std::int16_t bi[8];
    };

    struct Entries; // of the table, in index order
    // The answer for a colour whose cell holds no single index, filling the
    // part of `fillSide` colours around it if the cell is not filled yet.
    int resolve(std::uint32_t v, int fillSide);
    void mapBlock(const std::uint32_t* in, std::size_t count, const Values& value, std::uint32_t* to);
    void fill(std::uint32_t v, int side);
    void fillBox(const int lo[3], int side, const Entries& candidates);
    void keepPossible(const Entries& from, const int lo[3], int side, Entries& out) const;
    void setCells(const int lo[3], int side, std::uint16_t cell);
    std::uint16_t listOf(const Entries& entries);
    int searchLong(std::uint16_t cell, std::uint32_t v) const;

    bool ready_ = false;
    std::vector<Rgb> colors_;
    std::vector<std::uint16_t> cells_;
    // The lists of the cells. shorts_[0] and eights_[0, 1] are no list;
    // a list of eight takes two blocks of four. A long list is its
    // count, then that many entries, each index << 24 | RGB. known_ maps a
    // hash of a list's indices to its cell value.
    std::vector<Short> shorts_, eights_;
    std::vector<std::uint32_t> longs_;
    std::unordered_map<std::uint64_t, std::uint16_t> known_;
};

} // namespace platform::gdi
