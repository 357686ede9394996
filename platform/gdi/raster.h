#pragma once
// Internal: raster operations and the block transfer all copies go through.

#include "platform/gdi/dcimpl.h"

#include <cstdint>

namespace platform::gdi {

// The ternary operation `code` (bits 16-23 of a raster-operation value) on
// destination, source and pattern values, bit by bit.
inline std::uint32_t applyRop3(std::uint8_t code, std::uint32_t d, std::uint32_t s, std::uint32_t p) {
    switch (code) {
    case 0xCC:
        return s;
    case 0x88:
        return s & d;
    case 0xEE:
        return s | d;
    case 0x66:
        return s ^ d;
    case 0xF0:
        return p;
    case 0x00:
        return 0;
    case 0xFF:
        return ~0u;
    case 0x55:
        return ~d;
    case 0x33:
        return ~s;
    case 0x5A:
        return p ^ d;
    default:
        break;
    }
    // Each set bit k of the code (k = pattern<<2 | source<<1 | destination)
    // contributes the bits where P, S and D take those values.
    std::uint32_t r = 0;
    for (int k = 0; k < 8; ++k)
        if (code & (1u << k))
            r |= ((k & 4) ? p : ~p) & ((k & 2) ? s : ~s) & ((k & 1) ? d : ~d);
    return r;
}

inline std::uint8_t ropCode(DWORD rop) {
    return static_cast<std::uint8_t>(rop >> 16);
}
inline bool ropUsesSource(std::uint8_t code) {
    return ((code >> 2) & 0x33) != (code & 0x33);
}
inline bool ropUsesDest(std::uint8_t code) {
    return ((code >> 1) & 0x55) != (code & 0x55);
}

// Copies from `src` (surface coordinates, extents may be negative to
// mirror; null for operations without a source) into the logical rectangle
// x, y, w, h of `dst`. Source pixels are converted to the destination's
// format; destination pixels whose source lies outside `src` stay as they
// were. With `stretch` false the extents of the source are those of the
// destination.
bool blitCore(Dc& dst, int x, int y, int w, int h, const Surface* src, int sx, int sy, int sw, int sh,
              DWORD rop, bool stretch);

} // namespace platform::gdi
