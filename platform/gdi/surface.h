#pragma once
// Pixel surfaces: the screen, device bitmaps and printer pages.
//
// A surface holds device pixel values: 0x00RRGGBB at 32 bits, a system
// palette index at 8 bits. Raster operations work bitwise on these values.
// Surfaces of 8 bits share one system palette with the screen they are
// compatible with, so an index means the same colour in all of them.

#include "platform/types.h"

#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace platform::gdi {

struct Rgb {
    BYTE r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

class NearestColors;

// The hardware palette of an 8-bit screen: 256 entries, of which 0-9 and
// 246-255 hold the 20 static colours and never change.
class SystemPalette {
public:
    SystemPalette();
    ~SystemPalette();
    SystemPalette(const SystemPalette&) = delete;
    SystemPalette& operator=(const SystemPalette&) = delete;
    static constexpr int kSize = 256;
    static constexpr int kStaticLow = 10;   // entries 0..9 are static
    static constexpr int kStaticHigh = 246; // entries 246..255 are static

    const Rgb& entry(int i) const { return entries_[static_cast<size_t>(i & 0xFF)]; }
    void setEntry(int i, Rgb c);
    static bool isStatic(int i) { return i < kStaticLow || i >= kStaticHigh; }
    // Nearest entry by squared RGB distance; ties go to the lower index.
    // Through an inverse table rebuilt after a change; not thread-safe.
    int nearest(Rgb c) const;
    // Exact match among all entries, or -1.
    int find(Rgb c) const;
    // Resets the free entries (10..245) to black and unowned.
    void reset();

    // Realisation bookkeeping: which logical palette last wrote each free entry.
    std::uint64_t owner(int i) const { return owners_[static_cast<size_t>(i & 0xFF)]; }
    void setOwner(int i, std::uint64_t id) { owners_[static_cast<size_t>(i & 0xFF)] = id; }

    // Bumped on every change, so that presenters know to refresh.
    std::uint64_t generation() const { return generation_; }

private:
    std::array<Rgb, kSize> entries_{};
    std::array<std::uint64_t, kSize> owners_{};
    std::uint64_t generation_ = 0;
    mutable std::unique_ptr<NearestColors> nearest_;
    mutable std::uint64_t nearestGeneration_ = 0;
};

// A text drawn on a surface that keeps its texts: Windows-1252 bytes, the
// left end of the baseline, the advance and the cell height, in pixels.
struct TextRun {
    std::string text;
    int x = 0, baseline = 0, width = 0, height = 0;
};

// Values of a vector sized without a value are left as they are: for
// pixels that are all written before anything reads them.
template <class T> struct UninitializedAllocator : std::allocator<T> {
    template <class U> struct rebind { using other = UninitializedAllocator<U>; };
    UninitializedAllocator() = default;
    template <class U> UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

class Surface {
public:
    // depth is 32 or 8. An 8-bit surface without a palette gets a new system
    // palette; compatible surfaces share it. Contents start all zero (black).
    Surface(int width, int height, int depth, std::shared_ptr<SystemPalette> palette = nullptr);
    // The same with contents left unset, for a caller that writes every
    // pixel before the surface is read.
    struct Unset {};
    Surface(int width, int height, int depth, std::shared_ptr<SystemPalette> palette, Unset);

    // A new surface of the same depth (and, at 8 bits, the same palette).
    std::unique_ptr<Surface> makeCompatible(int width, int height) const;

    int width() const { return width_; }
    int height() const { return height_; }
    int depth() const { return depth_; }
    // All bits of a device pixel value at this depth (0xFFFFFF or 0xFF).
    std::uint32_t valueMask() const { return depth_ == 8 ? 0xFFu : 0xFFFFFFu; }
    // Null at 32 bits.
    SystemPalette* systemPalette() const { return palette_.get(); }
    const std::shared_ptr<SystemPalette>& sharedPalette() const { return palette_; }

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // Device value; 0 outside the surface.
    std::uint32_t pixel(int x, int y) const {
        return contains(x, y) ? pixels_[static_cast<size_t>(y) * width_ + x] : 0;
    }
    // Ignored outside the surface; the value is masked to the depth.
    void setPixel(int x, int y, std::uint32_t v) {
        if (contains(x, y))
            pixels_[static_cast<size_t>(y) * width_ + x] = v & valueMask();
    }
    // The colour a device value shows.
    Rgb colorOf(std::uint32_t value) const;
    Rgb rgbAt(int x, int y) const { return colorOf(pixel(x, y)); }
    COLORREF colorRefAt(int x, int y) const {
        Rgb c = rgbAt(x, y);
        return RGB(c.r, c.g, c.b);
    }
    // The device value that shows the colour best (nearest palette entry at 8 bits).
    std::uint32_t valueOf(Rgb c) const;

    // Row access: width() values per row, one device value each.
    std::uint32_t* row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
    const std::uint32_t* row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }

    void fill(std::uint32_t value);

    // Pixels as 0x00RRGGBB, row by row, for presenting and saving.
    std::vector<std::uint32_t> toRgb32() const;

    // Bounding box of the pixels written since the last takeDirty(); for presenters.
    void markDirty(const RECT& r);
    RECT takeDirty();

    // Texts drawn while the surface keeps them (a printer's sheet, whose
    // document carries its text beside its pixels); fill() forgets them.
    // A text that goes on where the last one ended, on its baseline and in
    // its height, extends it, so text drawn a character at a time reads as
    // one run.
    void keepTexts(bool on) {
        keepTexts_ = on;
        texts_.clear();
    }
    bool keepsTexts() const { return keepTexts_; }
    void addText(TextRun run);
    const std::vector<TextRun>& texts() const { return texts_; }

private:
    int width_;
    int height_;
    int depth_;
    std::shared_ptr<SystemPalette> palette_;
    std::vector<std::uint32_t, UninitializedAllocator<std::uint32_t>> pixels_;
    RECT dirty_{};
    bool keepTexts_ = false;
    std::vector<TextRun> texts_;
};

} // namespace platform::gdi
