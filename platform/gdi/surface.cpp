#include "platform/gdi/surface.h"

#include "platform/gdi/nearest.h"
#include "platform/gdi/stockcolors.h"

#include <algorithm>
#include <cassert>

namespace platform::gdi {

SystemPalette::SystemPalette() {
    reset();
}

SystemPalette::~SystemPalette() = default;

void SystemPalette::reset() {
    for (int i = 0; i < 10; ++i) {
        entries_[static_cast<size_t>(i)] = kStaticColors[static_cast<size_t>(i)];
        // With i = 3, entry 3 gets static colour 3 and entry 249 gets static colour 13.
        entries_[static_cast<size_t>(kStaticHigh + i)] = kStaticColors[static_cast<size_t>(10 + i)];
    }
    for (int i = kStaticLow; i < kStaticHigh; ++i)
        entries_[static_cast<size_t>(i)] = Rgb{};
    owners_.fill(0);
    ++generation_;
}

void SystemPalette::setEntry(int i, Rgb c) {
    auto& e = entries_[static_cast<size_t>(i & 0xFF)];
    // An unchanged colour does not raise the generation, which spares presenters a refresh.
    if (!(e == c)) {
        e = c;
        ++generation_;
    }
}

int SystemPalette::nearest(Rgb c) const {
    if (!nearest_)
        nearest_ = std::make_unique<NearestColors>();
    if (!nearest_->ready() || nearestGeneration_ != generation_) {
        nearest_->assign(entries_.data(), kSize);
        nearestGeneration_ = generation_;
    }
    return nearest_->find(c);
}

int SystemPalette::find(Rgb c) const {
    for (int i = 0; i < kSize; ++i)
        if (entries_[static_cast<size_t>(i)] == c)
            return i;
    return -1;
}

Surface::Surface(int width, int height, int depth, std::shared_ptr<SystemPalette> palette)
    : width_(std::max(0, width)), height_(std::max(0, height)), depth_(depth == 8 ? 8 : 32),
      palette_(std::move(palette)), pixels_(static_cast<size_t>(width_) * height_, 0u) {
    // Afterwards a palette exists exactly when the depth is 8, so the conversions can use it
    // unchecked.
    if (depth_ == 8 && !palette_)
        palette_ = std::make_shared<SystemPalette>();
    if (depth_ == 32)
        palette_.reset();
}

Surface::Surface(int width, int height, int depth, std::shared_ptr<SystemPalette> palette, Unset)
    : width_(std::max(0, width)), height_(std::max(0, height)), depth_(depth == 8 ? 8 : 32),
      palette_(std::move(palette)), pixels_(static_cast<size_t>(width_) * height_) {
    if (depth_ == 8 && !palette_)
        palette_ = std::make_shared<SystemPalette>();
    if (depth_ == 32)
        palette_.reset();
}

std::unique_ptr<Surface> Surface::makeCompatible(int width, int height) const {
    return std::make_unique<Surface>(width, height, depth_, palette_);
}

Rgb Surface::colorOf(std::uint32_t value) const {
    if (depth_ == 8)
        return palette_->entry(static_cast<int>(value & 0xFF));
    return Rgb{static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value)};
}

std::uint32_t Surface::valueOf(Rgb c) const {
    // Lossy at 8 bits: colorOf returns the same colour only if the palette contains it.
    if (depth_ == 8)
        return static_cast<std::uint32_t>(palette_->nearest(c));
    return (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b;
}

void Surface::fill(std::uint32_t value) {
    std::fill(pixels_.begin(), pixels_.end(), value & valueMask());
    markDirty(RECT{0, 0, width_, height_});
    texts_.clear();
}

void Surface::addText(TextRun run) {
    if (!keepTexts_ || run.text.empty())
        return;
    if (!texts_.empty()) {
        TextRun& last = texts_.back();
        if (last.baseline == run.baseline && last.height == run.height && last.x + last.width == run.x) {
            last.text += run.text;
            last.width += run.width;
            return;
        }
    }
    texts_.push_back(std::move(run));
}

std::vector<std::uint32_t> Surface::toRgb32() const {
    if (depth_ == 32)
        return std::vector<std::uint32_t>(pixels_.begin(), pixels_.end());
    std::vector<std::uint32_t> out(pixels_.size());
    for (size_t i = 0; i < pixels_.size(); ++i) {
        Rgb c = palette_->entry(static_cast<int>(pixels_[i]));
        out[i] = (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b;
    }
    return out;
}

void Surface::markDirty(const RECT& r) {
    RECT c{std::max(0, r.left), std::max(0, r.top), std::min(width_, r.right), std::min(height_, r.bottom)};
    if (c.left >= c.right || c.top >= c.bottom)
        return;
    if (dirty_.left >= dirty_.right || dirty_.top >= dirty_.bottom) {
        dirty_ = c;
        return;
    }
    // One box covers all writes, so marks at {0,0,1,1} and {9,9,10,10} give {0,0,10,10}.
    dirty_ = RECT{std::min(dirty_.left, c.left), std::min(dirty_.top, c.top), std::max(dirty_.right, c.right),
                  std::max(dirty_.bottom, c.bottom)};
}

RECT Surface::takeDirty() {
    // Reading also clears the box, so a second reader would miss these changes. An empty rectangle
    // means nothing was marked.
    RECT r = dirty_;
    dirty_ = RECT{};
    return r;
}

} // namespace platform::gdi
