#pragma once
// Fonts through fontconfig and FreeType. A FontFace is one face at one pixel
// size, made from the logical-font fields; glyphs are drawn without
// anti-aliasing (one bit per pixel), so that text works on 8-bit surfaces
// and pixels are reproducible.

#include "platform/gdi/wingdi.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::gdi {

// The face family that stands in for a face name of the old platform.
std::string substituteFamily(const char* faceName, BYTE pitchAndFamily);

class FontFace {
public:
    // Never null: an unknown face falls back to fontconfig's best match, and
    // when FreeType fails altogether a fixed box font stands in.
    static std::shared_ptr<const FontFace> open(const LOGFONT& lf);
    ~FontFace();

    const TEXTMETRIC& metrics() const { return tm_; }
    // Advance width of one Windows-1252 character, in pixels.
    int advance(BYTE ch) const;
    // The set pixels of a character drawn with its cell's top-left at (x, y).
    void forEachPixel(BYTE ch, int x, int y, const std::function<void(int, int)>& plot) const;
    const std::string& file() const { return file_; }
    const std::string& family() const { return family_; }

private:
    struct Glyph {
        int advance = 0;
        int left = 0, top = 0; // bitmap offset from the pen position (top: above the baseline)
        int width = 0, rows = 0;
        std::vector<std::uint8_t> bits; // one byte per pixel, 0 or 1
    };
    FontFace() = default;
    const Glyph& glyph(BYTE ch) const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
    TEXTMETRIC tm_{};
    std::string file_, family_;
    mutable std::array<std::optional<Glyph>, 256> glyphs_;
};

} // namespace platform::gdi
