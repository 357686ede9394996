#pragma once
// The aspect grid: one block of 5043 bytes, a 41 x 41 byte table followed by a
// 41 x 41 table of signed 16-bit values, cell (row, column) at row * 41 + column.
// Above the diagonal: aspect number and deviation in arc-minutes; below: sign and
// arc-minutes of the midpoint; on it: sign and degree of the object.

#include <cstddef>
#include <cstdint>

namespace chart {

inline constexpr int kGridSide = 41;
inline constexpr long kGridBytes = kGridSide * kGridSide * 3;

// Allocates size bytes; on failure prints "Not enough memory for <name> (<size> bytes)."
// on standard output when a name is given and returns null.
void* allocNamed(long size, const char* name);

// Replaceable for tests that need the allocation to fail.
using Allocator = void* (*)(std::size_t);
extern Allocator gEngineAllocator;

class AspectGrid {
public:
    AspectGrid() = default;
    AspectGrid(const AspectGrid&) = delete;
    AspectGrid& operator=(const AspectGrid&) = delete;
    // A pending fill is made first, by the owner it was asked of: the block
    // leaves with current cells and no tie to that owner.
    AspectGrid(AspectGrid&& other) noexcept {
        other.settle();
        block_ = other.block_;
        other.block_ = nullptr;
    }
    ~AspectGrid() { release(); }

    // 1 when the block exists (allocated on first use), 0 when allocation failed.
    short allocate();
    // Frees the block; harmless when there is none.
    void release();
    bool exists() const { return block_ != nullptr; }

    // The cells are out of date: the first read calls fill(owner), which
    // writes them all. A cast whose grid nobody reads does not pay for it.
    using Filler = void (*)(void* owner);
    void fillOnFirstRead(Filler fill, void* owner) {
        fill_ = block_ ? fill : nullptr;
        owner_ = owner;
    }
    // Fills the cells now when a read is pending; afterwards they are current.
    void settle() const {
        if (fill_) {
            Filler f = fill_;
            fill_ = nullptr;
            f(owner_);
        }
    }

    std::uint8_t byteAt(int row, int column) const;
    std::int16_t valueAt(int row, int column) const;
    void setCell(int row, int column, std::uint8_t byte, std::int16_t value);

private:
    unsigned char* block_ = nullptr;
    mutable Filler fill_ = nullptr;
    void* owner_ = nullptr;
};

double angularDistance(double a, double b);
double midpointOf(double a, double b);
double gridAspectOrb(short a, short b, short aspect);
short aspectAllowed(short a, short aspect, short b);

} // namespace chart
