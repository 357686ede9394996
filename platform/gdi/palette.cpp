// Logical palettes and their realisation on an 8-bit system palette. On
// other devices every palette operation succeeds and changes nothing.

#include "platform/gdi/dcimpl.h"

#include <algorithm>
#include <array>

namespace platform::gdi {

namespace {

Rgb rgbOf(const PALETTEENTRY& e) {
    return Rgb{e.peRed, e.peGreen, e.peBlue};
}

// Realises `pal` on `sys`; returns how many system entries changed colour.
// In the foreground the palette may take every free entry; in the
// background only those no other palette holds.
UINT realize(PaletteObj& pal, const std::shared_ptr<SystemPalette>& sysShared, bool background) {
    SystemPalette& sys = *sysShared;
    const size_t n = pal.entries.size();
    // One system index per logical entry. Starting over drops the result of an earlier
    // realisation, perhaps on another system palette.
    pal.mapping.assign(n, 0);
    pal.mappedOn = sysShared;
    std::array<bool, SystemPalette::kSize> claimed{};
    // Clears the old owners so that entries this palette does not take are left unowned, and a
    // background palette can have them later.
    if (!background)
        for (int i = SystemPalette::kStaticLow; i < SystemPalette::kStaticHigh; ++i)
            sys.setOwner(i, 0);
    UINT changed = 0;
    // The search position only moves forward across calls, so one realisation passes over the
    // system entries at most once when looking for free ones.
    int next = SystemPalette::kStaticLow;
    auto freeEntry = [&]() -> int {
        for (; next < SystemPalette::kStaticHigh; ++next) {
            if (claimed[static_cast<size_t>(next)])
                continue;
            std::uint64_t owner = sys.owner(next);
            // In the background, entries this palette already owns count as free, so realising it
            // again can reuse them.
            if (!background || owner == 0 || owner == pal.id)
                return next++;
        }
        return -1;
    };
    for (size_t i = 0; i < n; ++i) {
        const PALETTEENTRY& e = pal.entries[i];
        Rgb c = rgbOf(e);
        // An explicit entry carries a system index in peRed instead of a colour, so it is passed
        // through and claims nothing.
        if (e.peFlags & PC_EXPLICIT) {
            pal.mapping[i] = static_cast<std::uint8_t>(e.peRed);
            continue;
        }
        // Entries flagged PC_NOCOLLAPSE or PC_RESERVED skip the search for an equal colour and go
        // straight to asking for a slot of their own.
        if (!(e.peFlags & (PC_NOCOLLAPSE | PC_RESERVED))) {
            // Collapse onto an equal colour: a static one, one this palette
            // already holds, or (in the background) any.
            int hit = -1;
            for (int k = 0; k < SystemPalette::kSize && hit < 0; ++k)
                if (sys.entry(k) == c &&
                    (SystemPalette::isStatic(k) || claimed[static_cast<size_t>(k)] || background))
                    hit = k;
            if (hit >= 0) {
                pal.mapping[i] = static_cast<std::uint8_t>(hit);
                continue;
            }
        }
        int slot = freeEntry();
        // With no slot left, settle for the closest colour the system palette holds at this
        // moment. Later entries may still collapse onto an exact match.
        if (slot < 0) {
            pal.mapping[i] = static_cast<std::uint8_t>(sys.nearest(c));
            continue;
        }
        claimed[static_cast<size_t>(slot)] = true;
        // Only real colour changes count. Realising an unchanged palette twice running in the
        // foreground picks the same slots, and the second call returns 0.
        if (!(sys.entry(slot) == c)) {
            sys.setEntry(slot, c);
            ++changed;
        }
        sys.setOwner(slot, pal.id);
        pal.mapping[i] = static_cast<std::uint8_t>(slot);
    }
    return changed;
}

} // namespace

} // namespace platform::gdi

using namespace platform::gdi;

HPALETTE CreatePalette(const LOGPALETTE* lp) {
    // The upper limit matters because mapping stores system indices as bytes and an 8-bit surface
    // can address no more than 256 entries.
    if (!lp || lp->palVersion != 0x300 || lp->palNumEntries == 0 || lp->palNumEntries > 256)
        return nullptr;
    auto p = std::make_shared<PaletteObj>();
    p->entries.assign(lp->palPalEntry, lp->palPalEntry + lp->palNumEntries);
    return toHandle<HPALETTE>(addObject(p));
}

HPALETTE SelectPalette(HDC hdc, HPALETTE pal, BOOL forceBackground) {
    Dc* dc = findDc(hdc);
    auto p = findPalette(pal);
    if (!dc || !p)
        return nullptr;
    if (auto* r = recorder(dc)) {
        // Record the colours, not the handle: the palette may be changed or deleted before the
        // picture is played.
        std::vector<PALETTEENTRY> entries = p->entries;
        r->add([entries, forceBackground](HDC h, std::vector<HGDIOBJ>& made) {
            // LOGPALETTE ends in an array of varying length, so it is laid out in a byte buffer
            // with room for the header and all entries.
            std::vector<BYTE> buf(sizeof(LOGPALETTE) + entries.size() * sizeof(PALETTEENTRY));
            auto* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
            lp->palVersion = 0x300;
            lp->palNumEntries = static_cast<WORD>(entries.size());
            std::copy(entries.begin(), entries.end(), lp->palPalEntry);
            HPALETTE hp = CreatePalette(lp);
            // Handing over the handle lets PlayMetaFile delete the palette once RestoreDC has
            // deselected it.
            made.push_back(hp);
            SelectPalette(h, hp, forceBackground);
        });
    }
    // Selecting only swaps the DC's attributes; system colours stay as they are until
    // RealizePalette. The returned handle may no longer resolve if that palette was deleted while
    // selected.
    HPALETTE prev = toHandle<HPALETTE>(dc->a.palette ? dc->a.palette->id : 0);
    dc->a.palette = p;
    dc->a.paletteBackground = forceBackground != 0;
    return prev;
}

UINT RealizePalette(HDC hdc) {
    Dc* dc = findDc(hdc);
    if (!dc)
        return GDI_ERROR;
    if (auto* r = recorder(dc)) {
        r->add([](HDC h, std::vector<HGDIOBJ>&) { RealizePalette(h); });
        return 0;
    }
    SystemPalette* sys = dc->systemPalette();
    if (!sys || dc->depth() != 8)
        return 0;
    // An 8-bit surface brings its own palette; otherwise the one kept in the DC is used.
    std::shared_ptr<SystemPalette> shared =
        dc->surface() && dc->surface()->depth() == 8 ? dc->surface()->sharedPalette() : dc->compatPalette;
    if (!shared)
        return 0;
    PaletteObj& pal = dc->a.palette ? *dc->a.palette : *defaultPalette();
    if (&pal == defaultPalette().get()) {
        // The default palette is the static colours, always in place.
        pal.mapping.resize(pal.entries.size());
        // The first ten entries map to themselves and the rest to the top end: 9 stays 9, 10
        // becomes 246 and 19 becomes 255.
        for (size_t i = 0; i < pal.entries.size(); ++i)
            pal.mapping[i] = static_cast<std::uint8_t>(i < 10 ? i : i + 236);
        pal.mappedOn = shared;
        return 0;
    }
    return realize(pal, shared, dc->a.paletteBackground);
}

UINT GetPaletteEntries(HPALETTE pal, UINT start, UINT count, PALETTEENTRY* out) {
    auto p = findPalette(pal);
    if (!p)
        return 0;
    UINT n = static_cast<UINT>(p->entries.size());
    if (!out)
        return n;
    // This test also keeps the unsigned n - start below from wrapping. With 16 entries, start 10
    // and count 20, six are copied.
    if (start >= n)
        return 0;
    UINT k = std::min(count, n - start);
    std::copy_n(p->entries.begin() + start, k, out);
    return k;
}

UINT SetPaletteEntries(HPALETTE pal, UINT start, UINT count, const PALETTEENTRY* in) {
    auto p = findPalette(pal);
    if (!p || !in || p->stock)
        return 0;
    UINT n = static_cast<UINT>(p->entries.size());
    if (start >= n)
        return 0;
    UINT k = std::min(count, n - start);
    std::copy_n(in, k, p->entries.begin() + start);
    // Drops the mapping as well as the cached answers, so the palette counts as unrealised until
    // RealizePalette runs again.
    p->entriesChanged();
    return k;
}

UINT GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, PALETTEENTRY* out) {
    Dc* dc = findDc(hdc);
    SystemPalette* sys = dc ? dc->systemPalette() : nullptr;
    if (!sys || dc->depth() != 8)
        return 0;
    if (!out)
        return SystemPalette::kSize;
    UINT k = 0;
    // Stops at the end of the palette or of the caller's count, whichever comes first; a start
    // past the end returns 0.
    for (UINT i = start; i < SystemPalette::kSize && k < count; ++i, ++k) {
        const Rgb& c = sys->entry(static_cast<int>(i));
        out[k] = PALETTEENTRY{c.r, c.g, c.b, 0};
    }
    return k;
}

UINT GetNearestPaletteIndex(HPALETTE pal, COLORREF c) {
    auto p = findPalette(pal);
    if (!p)
        return CLR_INVALID;
    int i = p->nearestIndex(Rgb{GetRValue(c), GetGValue(c), GetBValue(c)});
    return i < 0 ? CLR_INVALID : static_cast<UINT>(i);
}

BOOL UpdateColors(HDC hdc) {
    return findDc(hdc) ? TRUE : FALSE;
}
