#pragma once
// The nearest colour of a colour table, by squared RGB distance with ties to
// the lower index, answered through an inverse table: the RGB cube in 64 x 64
// x 64 cells of 4 x 4 x 4 colours (1 MB per table), each filled on first use with the entries
// that can be nearest to some colour of the cell (those no farther from the
// cell than the farthest corner of the cell is from the entry that is best at
// its worst). A search among those gives exactly the answer of a search
// among all entries. Owned by the table it serves; not thread-safe.

#include "platform/gdi/surface.h"

#include <cstdint>
#include <vector>

namespace platform::gdi {

class NearestColors {
public:
    // Takes a copy of the colours and forgets every answer.
    void assign(const Rgb* colors, int count);
    // Forgets the colours; ready() is false until the next assign().
    void clear();
    bool ready() const { return ready_; }

    // The index of the nearest colour; -1 when there are none.
    int find(Rgb c) {
        if (colors_.empty())
            return -1;
        std::uint32_t& cell = cells_[cellIndex(std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b)];
        if (cell & kSingle)
            return static_cast<int>(cell & 0xFF);
        if (cell == 0)
            fillCell(cell, c);
        if (cell & kSingle)
            return static_cast<int>(cell & 0xFF);
        return searchCandidates(cell - 1, c);
    }

    // For n pixels of 0x00RRGGBB: out[i] = value[nearest index] & mask (0
    // where there are no colours).
    void mapRow(const std::uint32_t* rgb, std::size_t n, const std::uint32_t* value, std::uint32_t mask,
                std::uint32_t* out);

    // The plain search over all colours that the table must agree with.
    static int searchAll(const Rgb* colors, int count, Rgb c);

private:
    static constexpr std::uint32_t kSingle = 0x80000000u;
    // The cell of 0x00RRGGBB: the top six bits of each channel.
    static std::uint32_t cellIndex(std::uint32_t v) {
        return (v >> 6 & 0x3F000) | (v >> 4 & 0xFC0) | (v >> 2 & 0x3F);
    }
    void fillCell(std::uint32_t& cell, Rgb c);
    int searchCandidates(std::uint32_t start, Rgb c) const;

    bool ready_ = false;
    std::vector<Rgb> colors_;
    // Per cell: 0 not filled yet; kSingle | index when one entry serves the
    // whole cell; else 1 + the start in pool_ of a count and that many
    // candidates, each index << 24 | RGB, in index order.
    std::vector<std::uint32_t> cells_;
    std::vector<std::uint32_t> pool_;
};

} // namespace platform::gdi
