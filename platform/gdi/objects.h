#pragma once
// Internal: the drawing objects behind the handles, and the handle tables.
// Handles are never reused; a deleted object lives on while a DC still has it
// selected (DCs hold shared ownership), but its handle is gone.

#include "platform/gdi/font.h"
#include "platform/gdi/nearest.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/wingdi.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::gdi {

enum class ObjType {
    Pen = OBJ_PEN,
    Brush = OBJ_BRUSH,
    Palette = OBJ_PAL,
    Font = OBJ_FONT,
    Bitmap = OBJ_BITMAP,
    Region = OBJ_REGION
};

struct GdiObject {
    explicit GdiObject(ObjType t) : type(t) {}
    virtual ~GdiObject() = default;
    ObjType type;
    std::uintptr_t id = 0;
    bool stock = false;
};

struct PenObj : GdiObject {
    PenObj() : GdiObject(ObjType::Pen) {}
    LOGPEN lp{};
};

struct BrushObj : GdiObject {
    BrushObj() : GdiObject(ObjType::Brush) {}
    LOGBRUSH lb{};
};

struct FontObj : GdiObject {
    FontObj() : GdiObject(ObjType::Font) {}
    LOGFONT lf{};
    std::shared_ptr<const FontFace> face; // made on first use
    const FontFace* realize();
};

struct PaletteObj : GdiObject {
    PaletteObj() : GdiObject(ObjType::Palette) {}
    std::vector<PALETTEENTRY> entries;
    // System palette index of each entry after the last realisation; empty
    // until realised (colours then go to the nearest system entry).
    std::vector<std::uint8_t> mapping;
    std::shared_ptr<SystemPalette> mappedOn;
    // Nearest entry by squared RGB distance, ties to the lower index; -1 when
    // empty. Through an inverse table made on first use; not thread-safe.
    int nearestIndex(Rgb c) const { return nearestColors().find(c); }
    // The table behind nearestIndex, for loops over many colours.
    NearestColors& nearestColors() const;
    // Call after changing entries.
    void entriesChanged() {
        mapping.clear();
        nearest.clear();
    }

private:
    mutable NearestColors nearest;
};

struct BitmapObj : GdiObject {
    BitmapObj() : GdiObject(ObjType::Bitmap) {}
    std::unique_ptr<Surface> surface;
    std::uintptr_t selectedIn = 0; // the memory DC that holds it, or 0
};

struct RegionObj : GdiObject {
    RegionObj() : GdiObject(ObjType::Region) {}
    Region region;
};

// Registers an object and returns its handle value.
std::uintptr_t addObject(std::shared_ptr<GdiObject> obj);
std::shared_ptr<GdiObject> findObject(std::uintptr_t id);
bool removeObject(std::uintptr_t id);

template <typename T> std::shared_ptr<T> findAs(HGDIOBJ h, ObjType t) {
    auto o = findObject(reinterpret_cast<std::uintptr_t>(h));
    if (!o || o->type != t)
        return nullptr;
    return std::static_pointer_cast<T>(o);
}
inline std::shared_ptr<PenObj> findPen(HGDIOBJ h) {
    return findAs<PenObj>(h, ObjType::Pen);
}
inline std::shared_ptr<BrushObj> findBrush(HGDIOBJ h) {
    return findAs<BrushObj>(h, ObjType::Brush);
}
inline std::shared_ptr<FontObj> findFont(HGDIOBJ h) {
    return findAs<FontObj>(h, ObjType::Font);
}
inline std::shared_ptr<PaletteObj> findPalette(HGDIOBJ h) {
    return findAs<PaletteObj>(h, ObjType::Palette);
}
inline std::shared_ptr<BitmapObj> findBitmap(HGDIOBJ h) {
    return findAs<BitmapObj>(h, ObjType::Bitmap);
}
inline std::shared_ptr<RegionObj> findRegion(HGDIOBJ h) {
    return findAs<RegionObj>(h, ObjType::Region);
}

template <typename H> H toHandle(std::uintptr_t id) {
    return reinterpret_cast<H>(id);
}
inline std::uintptr_t idOf(const void* h) {
    return reinterpret_cast<std::uintptr_t>(h);
}

// Stock objects, made on first use.
std::shared_ptr<GdiObject> stockObject(int index);
std::shared_ptr<PaletteObj> defaultPalette();
// The 1 x 1 bitmap every memory DC starts with.
std::shared_ptr<BitmapObj> stockBitmap();

} // namespace platform::gdi
