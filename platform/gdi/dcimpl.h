#pragma once
// Internal: the state behind an HDC.

#include "platform/gdi/device.h"
#include "platform/gdi/objects.h"

#include <functional>
#include <optional>

namespace platform::gdi {

// Attributes that SaveDC keeps.
struct DcAttrs {
    std::shared_ptr<PenObj> pen;
    std::shared_ptr<BrushObj> brush;
    std::shared_ptr<FontObj> font;
    std::shared_ptr<PaletteObj> palette;
    bool paletteBackground = false;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int stretchMode = BLACKONWHITE;
    int polyFillMode = ALTERNATE;
    UINT textAlign = 0; // TA_TOP | TA_LEFT
    POINT pos{};
    int mapMode = MM_TEXT;
    POINT winOrg{}, vpOrg{};
    SIZE winExt{1, 1}, vpExt{1, 1};
    std::optional<Region> clip; // the program's clip, in device units of the DC
};

class MetaRecorder;

struct Dc {
    enum class Kind { Surface, Memory, Metafile };
    Kind kind = Kind::Surface;
    std::uintptr_t id = 0;

    Surface* target = nullptr; // Surface kind: borrowed
    POINT origin{};            // Surface kind: DC device (0,0) on the surface
    Region deviceClip;         // Surface kind: in surface coordinates
    DeviceCaps caps;

    // Memory kind: the selected bitmap, and what a new compatible bitmap is made of.
    std::shared_ptr<BitmapObj> bitmap;
    int compatDepth = 32;
    std::shared_ptr<SystemPalette> compatPalette;

    DcAttrs a;
    std::vector<DcAttrs> saved;
    std::unique_ptr<MetaRecorder> rec;

    ~Dc();

    // The surface drawn on now, or null (metafile DCs).
    Surface* surface() const;
    // Where drawing may go, in surface coordinates.
    Region clipRegion() const;
    // DC device (0,0) in surface coordinates.
    POINT surfaceOrigin() const { return kind == Kind::Surface ? origin : POINT{}; }
    int depth() const;
    SystemPalette* systemPalette() const;

    // Logical to DC device units.
    POINT toDevice(int x, int y) const;
    POINT toSurface(int x, int y) const {
        POINT p = toDevice(x, y);
        POINT o = surfaceOrigin();
        return POINT{p.x + o.x, p.y + o.y};
    }
    int scaleX(int len) const;
    int scaleY(int len) const;
    // Device value of a logical colour: plain RGB values take the nearest
    // static colour at 8 bits; PALETTEINDEX and PALETTERGB forms use the
    // selected palette.
    std::uint32_t penValue(COLORREF c) const;
    // Device value of a picture colour: through the selected palette at 8 bits.
    std::uint32_t pictureValue(Rgb c) const;
    // The device value of entry `index` of the selected palette (0 for -1),
    // as pictureValue maps it.
    std::uint32_t paletteEntryValue(int index) const;
    // The selected palette (the default palette when none is).
    const PaletteObj& palette() const;
};

Dc* findDc(HDC h);
std::uintptr_t addDc(std::unique_ptr<Dc> dc);
bool removeDc(HDC h);
std::uintptr_t nextHandleId();

// Replaying a recorded call: the objects it creates are freed after the replay.
using MetaRecord = std::function<void(HDC, std::vector<HGDIOBJ>& created)>;
class MetaRecorder {
public:
    std::vector<MetaRecord> records;
    void add(MetaRecord r) { records.push_back(std::move(r)); }
};
// True when the DC records: the caller then records its call and returns.
inline MetaRecorder* recorder(Dc* dc) {
    return dc ? dc->rec.get() : nullptr;
}

} // namespace platform::gdi
