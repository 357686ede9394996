// Device contexts: making and freeing them, capabilities, object selection,
// attributes, mapping and clipping.

#include "platform/gdi/dcimpl.h"

#include "platform/rtl/muldiv.h"

#include <cstring>
#include <strings.h>
#include <unordered_map>

namespace platform::gdi {

namespace {

// Owns the DCs by handle id. A pointer from findDc is borrowed and dies when its DC is removed, so
// keep the handle and look it up again.
std::unordered_map<std::uintptr_t, std::unique_ptr<Dc>>& dcTable() {
    static std::unordered_map<std::uintptr_t, std::unique_ptr<Dc>> t;
    return t;
}

Surface* g_screen = nullptr;

// A fresh DC has its drawing objects from the start: the stock black pen, white brush and system
// font, and the default palette.
void initAttrs(DcAttrs& a) {
    a.pen = std::static_pointer_cast<PenObj>(stockObject(BLACK_PEN));
    a.brush = std::static_pointer_cast<BrushObj>(stockObject(WHITE_BRUSH));
    a.font = std::static_pointer_cast<FontObj>(stockObject(SYSTEM_FONT));
    a.palette = defaultPalette();
}

std::unique_ptr<Dc> newDc(Dc::Kind kind) {
    auto dc = std::make_unique<Dc>();
    dc->kind = kind;
    initAttrs(dc->a);
    return dc;
}

} // namespace

// Frees the bitmap for selection into another DC. The id check leaves a mark made by a different
// DC alone.
Dc::~Dc() {
    if (bitmap && bitmap->selectedIn == id)
        bitmap->selectedIn = 0;
}

// Null for a metafile, which has no pixels, and for a memory DC without a bitmap; callers must
// expect it.
Surface* Dc::surface() const {
    switch (kind) {
    case Kind::Surface:
        return target;
    case Kind::Memory:
        return bitmap ? bitmap->surface.get() : nullptr;
    case Kind::Metafile:
        return nullptr;
    }
    return nullptr;
}

// The area that may be drawn on, in surface coordinates and never beyond the surface. The device
// clip is already in those coordinates, while the clip set by the program counts from the DC's
// origin and is shifted first.
Region Dc::clipRegion() const {
    Surface* s = surface();
    if (!s)
        return Region();
    Region r = kind == Kind::Surface ? deviceClip : Region(RECT{0, 0, s->width(), s->height()});
    r.intersect(RECT{0, 0, s->width(), s->height()});
    if (a.clip) {
        Region c = *a.clip;
        POINT o = surfaceOrigin();
        c.offset(o.x, o.y);
        r.intersect(c);
    }
    return r;
}

// The stock bitmap is only a placeholder: while it is selected, a memory DC reports the depth of
// the DC or screen it was made from, so that bitmaps made for it get that depth.
int Dc::depth() const {
    if (kind == Kind::Memory && bitmap && !bitmap->stock)
        return bitmap->surface->depth();
    if (kind == Kind::Surface && target)
        return target->depth();
    return compatDepth;
}

// Follows the same rule as depth(): the surface's own palette counts only at 8 bits and not for
// the stock bitmap.
SystemPalette* Dc::systemPalette() const {
    if (Surface* s = surface(); s && s->depth() == 8 && !(kind == Kind::Memory && bitmap && bitmap->stock))
        return s->systemPalette();
    return compatPalette.get();
}

// Subtracts the window origin, scales by viewport extent over window extent and adds the viewport
// origin. With window origin 10 and extent 100, viewport origin 5 and extent 200, a logical 30
// gives 20 * 200 / 100 + 5 = 45. MM_TEXT ignores the extents.
POINT Dc::toDevice(int x, int y) const {
    if (a.mapMode == MM_TEXT)
        return POINT{x - a.winOrg.x + a.vpOrg.x, y - a.winOrg.y + a.vpOrg.y};
    return POINT{rtl::MulDiv(x - a.winOrg.x, a.vpExt.cx, a.winExt.cx) + a.vpOrg.x,
                 rtl::MulDiv(y - a.winOrg.y, a.vpExt.cy, a.winExt.cy) + a.vpOrg.y};
}

// Lengths are scaled without the origins and keep their sign, so a mirrored mapping turns a
// positive length negative.
int Dc::scaleX(int len) const {
    return a.mapMode == MM_TEXT ? len : rtl::MulDiv(len, a.vpExt.cx, a.winExt.cx);
}
int Dc::scaleY(int len) const {
    return a.mapMode == MM_TEXT ? len : rtl::MulDiv(len, a.vpExt.cy, a.winExt.cy);
}

const PaletteObj& Dc::palette() const {
    return a.palette ? *a.palette : *defaultPalette();
}

namespace {

// Turns an index of the logical palette into one of the system palette. Callers must pass an index
// within the entries, or a negative one, which gives 0.
std::uint32_t mapLogical(const Dc& dc, const PaletteObj& pal, int index) {
    SystemPalette* sys = dc.systemPalette();
    if (index < 0 || !sys)
        return 0;
    // The stored mapping holds only for the system palette it was made on; for another one the
    // nearest colour is looked up instead.
    if (pal.mappedOn.get() == sys && static_cast<size_t>(index) < pal.mapping.size())
        return pal.mapping[static_cast<size_t>(index)];
    const PALETTEENTRY& e = pal.entries[static_cast<size_t>(index)];
    return static_cast<std::uint32_t>(sys->nearest(Rgb{e.peRed, e.peGreen, e.peBlue}));
}

std::uint32_t rgbValue(Rgb c) {
    return (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b;
}

} // namespace

// The top byte of a COLORREF selects its form: 1 is an index into the logical palette in the low
// 16 bits, 2 is an RGB value to be matched in that palette, and others are taken as plain RGB. An
// index past the palette's end gives black on deep surfaces.
std::uint32_t Dc::penValue(COLORREF c) const {
    const PaletteObj& pal = palette();
    BYTE form = static_cast<BYTE>(c >> 24);
    Rgb rgb{GetRValue(c), GetGValue(c), GetBValue(c)};
    if (form == 1) {
        size_t i = c & 0xFFFF;
        if (i < pal.entries.size())
            rgb = Rgb{pal.entries[i].peRed, pal.entries[i].peGreen, pal.entries[i].peBlue};
        else
            rgb = Rgb{};
    }
    if (depth() != 8)
        return rgbValue(rgb);
    if (form == 1 || form == 2)
        return mapLogical(*this, pal,
                          form == 1 && (c & 0xFFFF) < pal.entries.size() ? int(c & 0xFFFF)
                                                                         : pal.nearestIndex(rgb));
    // Plain colours take the nearest static colour.
    const PaletteObj& def = *defaultPalette();
    int i = def.nearestIndex(rgb);
    // The static colours sit at the two ends of the system palette: index 9 stays 9, 10 becomes
    // 246 and 19 becomes 255.
    return static_cast<std::uint32_t>(i < 10 ? i : i + 236);
}

// Unlike a plain pen colour, a picture colour is matched against the palette selected in the DC,
// so it can use more than the static colours.
std::uint32_t Dc::pictureValue(Rgb c) const {
    if (depth() != 8)
        return rgbValue(c);
    const PaletteObj& pal = palette();
    return mapLogical(*this, pal, pal.nearestIndex(c));
}

std::uint32_t Dc::paletteEntryValue(int index) const {
    return mapLogical(*this, palette(), index);
}

Dc* findDc(HDC h) {
    auto it = dcTable().find(idOf(h));
    return it == dcTable().end() ? nullptr : it->second.get();
}

std::uintptr_t addDc(std::unique_ptr<Dc> dc) {
    std::uintptr_t id = nextHandleId();
    // Set before the DC becomes reachable: selecting a bitmap stores this id as its owner, and the
    // destructor compares against it.
    dc->id = id;
    dcTable()[id] = std::move(dc);
    return id;
}

bool removeDc(HDC h) {
    return dcTable().erase(idOf(h)) > 0;
}

// The DC borrows the surface, which must outlive it, but copies the clip; a later change of the
// visible area has to come through setDeviceClip.
HDC makeSurfaceDC(Surface& target, POINT origin, const Region& clip, const DeviceCaps& caps) {
    auto dc = newDc(Dc::Kind::Surface);
    dc->target = &target;
    dc->origin = origin;
    dc->deviceClip = clip;
    dc->caps = caps;
    dc->compatDepth = target.depth();
    dc->compatPalette = target.sharedPalette();
    return toHandle<HDC>(addDc(std::move(dc)));
}

void setDeviceClip(HDC hdc, const Region& clip) {
    // Unknown handles and other kinds of DC are ignored, since only a surface DC uses a device
    // clip.
    if (Dc* dc = findDc(hdc); dc && dc->kind == Dc::Kind::Surface)
        dc->deviceClip = clip;
}

void setScreenSurface(Surface* screen) {
    g_screen = screen;
}

// Until a screen is set, an 800 by 600 surface of 32 bits stands in, so callers get a valid
// reference in either case.
Surface& screenSurface() {
    if (g_screen)
        return *g_screen;
    static Surface fallback(800, 600, 32);
    return fallback;
}

Surface* surfaceOf(HDC hdc) {
    Dc* dc = findDc(hdc);
    return dc ? dc->surface() : nullptr;
}

Surface* surfaceOf(HBITMAP bm) {
    auto b = findBitmap(bm);
    // The raw pointer does not keep the bitmap alive; it is good only as long as the bitmap
    // exists.
    return b ? b->surface.get() : nullptr;
}

} // namespace platform::gdi

using namespace platform::gdi;

HDC CreateDC(const char* driver, const char*, const char*, const void*) {
    // The screen is the only device offered here; its name is compared without case.
    if (!driver || strcasecmp(driver, "DISPLAY") != 0)
        return nullptr;
    Surface& s = screenSurface();
    return makeSurfaceDC(s, POINT{0, 0}, Region(RECT{0, 0, s.width(), s.height()}));
}

HDC CreateCompatibleDC(HDC hdc) {
    // A null handle asks for a DC like the screen, while a handle that is given but unknown fails.
    Dc* ref = hdc ? findDc(hdc) : nullptr;
    if (hdc && !ref)
        return nullptr;
    auto dc = newDc(Dc::Kind::Memory);
    dc->bitmap = stockBitmap();
    if (ref) {
        dc->caps = ref->caps;
        dc->compatDepth = ref->depth();
        // An 8-bit reference passes on its palette, so that equal indices mean equal colours in
        // both DCs and copies between them need no conversion. For a surface DC it is taken from
        // the surface itself.
        dc->compatPalette = ref->depth() == 8 ? std::shared_ptr<SystemPalette>(ref->compatPalette) : nullptr;
        if (ref->kind == Dc::Kind::Surface && ref->target && ref->target->depth() == 8)
            dc->compatPalette = ref->target->sharedPalette();
    } else {
        Surface& s = screenSurface();
        dc->compatDepth = s.depth();
        dc->compatPalette = s.sharedPalette();
    }
    // The capabilities may come from a metafile, but a memory DC draws on pixels and must not
    // report itself as one.
    if (dc->caps.technology == DT_METAFILE)
        dc->caps.technology = DT_RASDISPLAY;
    return toHandle<HDC>(addDc(std::move(dc)));
}

BOOL DeleteDC(HDC hdc) {
    return removeDc(hdc) ? TRUE : FALSE;
}

int SaveDC(HDC hdc) {
    Dc* dc = findDc(hdc);
    if (!dc)
        return 0;
    if (auto* r = recorder(dc))
        r->add([](HDC h, std::vector<HGDIOBJ>&) { SaveDC(h); });
    // Saves the attributes, clip included. The selected bitmap is not among them, so RestoreDC
    // does not bring an earlier one back. The returned level counts from 1.
    dc->saved.push_back(dc->a);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved) {
    Dc* dc = findDc(hdc);
    if (!dc)
        return FALSE;
    int n = static_cast<int>(dc->saved.size());
    // A negative value counts back from the latest save: with three saved, -1 is level 3 and -3 is
    // level 1. Level 0 and levels past the end fail and change nothing.
    int level = saved < 0 ? n + 1 + saved : saved;
    if (level < 1 || level > n)
        return FALSE;
    if (auto* r = recorder(dc))
        r->add([saved](HDC h, std::vector<HGDIOBJ>&) { RestoreDC(h, saved); });
    dc->a = dc->saved[static_cast<size_t>(level - 1)];
    // Drops the restored level together with those saved after it, so each can be restored only
    // once.
    dc->saved.resize(static_cast<size_t>(level - 1));
    return TRUE;
}

int GetDeviceCaps(HDC hdc, int index) {
    Dc* dc = findDc(hdc);
    if (!dc)
        return 0;
    int depth = dc->depth();
    // Memory and metafile DCs have no display area of their own here and report the size of the
    // screen.
    Surface* s = dc->kind == Dc::Kind::Surface ? dc->target : &screenSurface();
    int w = s ? s->width() : 0, h = s ? s->height() : 0;
    switch (index) {
    case TECHNOLOGY:
        return dc->kind == Dc::Kind::Metafile ? DT_METAFILE : dc->caps.technology;
    case HORZRES:
        return w;
    case VERTRES:
        return h;
    case HORZSIZE:
        // Millimetres are pixels * 25.4 / pixels per inch, with both sides times ten to stay in
        // whole numbers: 960 pixels at 96 per inch give 254.
        return platform::rtl::MulDiv(w, 254, dc->caps.logPixelsX * 10);
    case VERTSIZE:
        return platform::rtl::MulDiv(h, 254, dc->caps.logPixelsY * 10);
    case BITSPIXEL:
        return depth == 8 ? 8 : 32;
    case PLANES:
        return 1;
    case NUMCOLORS:
        // Only the 20 static colours count on a palette device; -1 says that there are more than
        // the index can usefully tell.
        return depth == 8 ? 20 : -1;
    case RASTERCAPS:
        return RC_BITBLT | RC_STRETCHBLT | RC_DI_BITMAP | (depth == 8 ? RC_PALETTE : 0);
    case LOGPIXELSX:
        return dc->caps.logPixelsX;
    case LOGPIXELSY:
        return dc->caps.logPixelsY;
    case SIZEPALETTE:
        return depth == 8 ? 256 : 0;
    case NUMRESERVED:
        return depth == 8 ? 20 : 0;
    case COLORRES:
        return depth == 8 ? 18 : 24;
    default:
        return 0;
    }
}

namespace {

// Records the selection of an object into a metafile: the replay makes an
// equal object, selects it and frees it at the end.
void recordSelect(MetaRecorder& rec, const GdiObject& o) {
    switch (o.type) {
    case ObjType::Pen: {
        LOGPEN lp = static_cast<const PenObj&>(o).lp;
        // The description is copied into the closure, so the replay still works after the program
        // has deleted its own pen. The new handle goes into made, the list of objects to free
        // after the replay.
        rec.add([lp](HDC h, std::vector<HGDIOBJ>& made) {
            HPEN p = CreatePenIndirect(&lp);
            made.push_back(p);
            SelectObject(h, p);
        });
        break;
    }
    case ObjType::Brush: {
        LOGBRUSH lb = static_cast<const BrushObj&>(o).lb;
        rec.add([lb](HDC h, std::vector<HGDIOBJ>& made) {
            HBRUSH b = CreateBrushIndirect(&lb);
            made.push_back(b);
            SelectObject(h, b);
        });
        break;
    }
    case ObjType::Font: {
        LOGFONT lf = static_cast<const FontObj&>(o).lf;
        rec.add([lf](HDC h, std::vector<HGDIOBJ>& made) {
            HFONT f = CreateFontIndirect(&lf);
            made.push_back(f);
            SelectObject(h, f);
        });
        break;
    }
    // Other types add nothing to the recording here.
    default:
        break;
    }
}

} // namespace

// Returns the handle of the object it replaces, so that the caller can select it back later. Null
// means failure, except that an empty slot has no previous object to report either.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) {
    Dc* dc = findDc(hdc);
    auto o = findObject(idOf(obj));
    if (!dc || !o)
        return nullptr;
    if (auto* r = recorder(dc))
        recordSelect(*r, *o);
    // The slot shares ownership, so an object lives at least as long as it stays selected.
    auto swap = [](auto& slot, auto next) {
        std::uintptr_t prev = slot ? slot->id : 0;
        slot = next;
        return toHandle<HGDIOBJ>(prev);
    };
    switch (o->type) {
    case ObjType::Pen:
        return swap(dc->a.pen, std::static_pointer_cast<PenObj>(o));
    case ObjType::Brush:
        return swap(dc->a.brush, std::static_pointer_cast<BrushObj>(o));
    case ObjType::Font:
        return swap(dc->a.font, std::static_pointer_cast<FontObj>(o));
    case ObjType::Bitmap: {
        auto bm = std::static_pointer_cast<BitmapObj>(o);
        // Only a memory DC draws on a bitmap; the other kinds refuse one and stay as they are.
        if (dc->kind != Dc::Kind::Memory)
            return nullptr;
        // A bitmap can be selected into one DC at a time.
        if (!bm->stock && bm->selectedIn && bm->selectedIn != dc->id)
            return nullptr;
        // The old mark is cleared before the new one is set. In the other order, selecting the
        // same bitmap again would leave it unmarked and open to a second DC.
        if (dc->bitmap && dc->bitmap->selectedIn == dc->id)
            dc->bitmap->selectedIn = 0;
        HGDIOBJ prev = toHandle<HGDIOBJ>(dc->bitmap ? dc->bitmap->id : 0);
        dc->bitmap = bm;
        if (!bm->stock)
            bm->selectedIn = dc->id;
        return prev;
    }
    case ObjType::Region:
        // For a region the result is the kind of the new clip, such as SIMPLEREGION, and not a
        // previous handle.
        return reinterpret_cast<HGDIOBJ>(
            static_cast<std::uintptr_t>(SelectClipRgn(hdc, static_cast<HRGN>(obj))));
    case ObjType::Palette:
        return nullptr; // palettes go through SelectPalette
    }
    return nullptr;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
    Dc* dc = findDc(hdc);
    if (!dc)
        return nullptr;
    // An empty slot has id 0 here, as in SelectObject.
    auto h = [](const auto& p) { return toHandle<HGDIOBJ>(p ? p->id : 0); };
    switch (type) {
    case OBJ_PEN:
        return h(dc->a.pen);
    case OBJ_BRUSH:
        return h(dc->a.brush);
    case OBJ_FONT:
        return h(dc->a.font);
    case OBJ_PAL:
        return h(dc->a.palette);
    case OBJ_BITMAP:
        return h(dc->bitmap);
    default:
        return nullptr;
    }
}

// Simple attribute setters: record, then set and return the previous value.
#define KORV_ATTR(Setter, Getter, Type, field, Invalid)                                                      \
    Type Setter(HDC hdc, Type v) {                                                                           \
        Dc* dc = findDc(hdc);                                                                                \
        if (!dc)                                                                                             \
            return Invalid;                                                                                  \
        if (auto* r = recorder(dc))                                                                          \
            r->add([v](HDC h, std::vector<HGDIOBJ>&) { Setter(h, v); });                                     \
        Type prev = dc->a.field;                                                                             \
        dc->a.field = v;                                                                                     \
        return prev;                                                                                         \
    }                                                                                                        \
    Type Getter(HDC hdc) {                                                                                   \
        Dc* dc = findDc(hdc);                                                                                \
        return dc ? dc->a.field : Invalid;                                                                   \
    }

// The last argument is what setter and getter both return for an unknown handle. CLR_INVALID
// cannot be mistaken for a plain RGB colour, whose top byte is 0.
KORV_ATTR(SetTextColor, GetTextColor, COLORREF, textColor, CLR_INVALID)
KORV_ATTR(SetBkColor, GetBkColor, COLORREF, bkColor, CLR_INVALID)
KORV_ATTR(SetBkMode, GetBkMode, int, bkMode, 0)
KORV_ATTR(SetStretchBltMode, GetStretchBltMode, int, stretchMode, 0)
KORV_ATTR(SetMapMode, GetMapMode, int, mapMode, 0)
#undef KORV_ATTR

int SetPolyFillMode(HDC hdc, int mode) {
    Dc* dc = findDc(hdc);
    if (!dc)
        return 0;
    // While recording, the value is also set on the DC itself, so that the next call returns the
    // right previous mode.
    if (auto* r = recorder(dc))
        r->add([mode](HDC h, std::vector<HGDIOBJ>&) { SetPolyFillMode(h, mode); });
    int prev = dc->a.polyFillMode;
    dc->a.polyFillMode = mode;
    return prev;
}

namespace {
// Shared body of the four origin and extent setters: field picks the attribute to change, and self
// is the public function that a recording calls again.
template <typename T, typename F>
BOOL setPair(HDC hdc, int x, int y, T* old, F field, BOOL (*self)(HDC, int, int, T*)) {
    Dc* dc = findDc(hdc);
    if (!dc)
        return FALSE;
    // The replay passes null for the old value, since the caller's variable may be gone by then.
    if (auto* r = recorder(dc))
        r->add([x, y, self](HDC h, std::vector<HGDIOBJ>&) { self(h, x, y, nullptr); });
    T& slot = field(dc->a);
    if (old)
        *old = slot;
    slot = T{x, y};
    return TRUE;
}
} // namespace

BOOL SetWindowOrgEx(HDC hdc, int x, int y, POINT* old) {
    return setPair(
        hdc, x, y, old, [](DcAttrs& a) -> POINT& { return a.winOrg; }, &SetWindowOrgEx);
}
BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* old) {
    return setPair(
        hdc, x, y, old, [](DcAttrs& a) -> POINT& { return a.vpOrg; }, &SetViewportOrgEx);
}
BOOL SetWindowExtEx(HDC hdc, int x, int y, SIZE* old) {
    // Refused before anything is recorded or stored: toDevice divides by the window extent.
    if (x == 0 || y == 0)
        return FALSE;
    return setPair(
        hdc, x, y, old, [](DcAttrs& a) -> SIZE& { return a.winExt; }, &SetWindowExtEx);
}
BOOL SetViewportExtEx(HDC hdc, int x, int y, SIZE* old) {
    // DPtoLP divides by the viewport extent, so zero is refused here too.
    if (x == 0 || y == 0)
        return FALSE;
    return setPair(
        hdc, x, y, old, [](DcAttrs& a) -> SIZE& { return a.vpExt; }, &SetViewportExtEx);
}

BOOL LPtoDP(HDC hdc, POINT* pts, int count) {
    Dc* dc = findDc(hdc);
    // A null array is accepted only when there are no points to convert.
    if (!dc || (!pts && count > 0))
        return FALSE;
    for (int i = 0; i < count; ++i)
        pts[i] = dc->toDevice(pts[i].x, pts[i].y);
    return TRUE;
}

BOOL DPtoLP(HDC hdc, POINT* pts, int count) {
    Dc* dc = findDc(hdc);
    if (!dc || (!pts && count > 0))
        return FALSE;
    const DcAttrs& a = dc->a;
    // The reverse of toDevice, with the extents in swapped roles. It is not exact where the device
    // is coarser: with window extent 100 and viewport extent 50, several logical points share one
    // device point and cannot all come back.
    for (int i = 0; i < count; ++i) {
        if (a.mapMode == MM_TEXT)
            pts[i] = POINT{pts[i].x - a.vpOrg.x + a.winOrg.x, pts[i].y - a.vpOrg.y + a.winOrg.y};
        else
            pts[i] = POINT{platform::rtl::MulDiv(pts[i].x - a.vpOrg.x, a.winExt.cx, a.vpExt.cx) + a.winOrg.x,
                           platform::rtl::MulDiv(pts[i].y - a.vpOrg.y, a.winExt.cy, a.vpExt.cy) + a.winOrg.y};
    }
    return TRUE;
}

namespace {
// Judges the area that can really be drawn on, so a simple clip can report NULLREGION when it lies
// wholly outside the surface or its visible part.
int clipType(const Dc& dc) {
    Region r = dc.clipRegion();
    if (r.empty())
        return NULLREGION;
    return r.rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
} // namespace

int SelectClipRgn(HDC hdc, HRGN rgn) {
    Dc* dc = findDc(hdc);
    if (!dc)
        return RGN_ERROR;
    // No region removes the program's clip and leaves only the bounds of the device. An unknown
    // handle fails below and keeps the old clip.
    if (!rgn) {
        dc->a.clip.reset();
    } else {
        auto r = findRegion(rgn);
        if (!r)
            return RGN_ERROR;
        dc->a.clip = r->region; // a copy: the caller may change or free its region
    }
    return clipType(*dc);
}

namespace {
RECT deviceRect(const Dc& dc, int l, int t, int r, int b) {
    POINT p0 = dc.toDevice(l, t), p1 = dc.toDevice(r, b);
    // A mirrored mapping can swap the corners, so they are put in order before they become a
    // rectangle for region work.
    return RECT{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::max(p0.x, p1.x), std::max(p0.y, p1.y)};
}
// Without a clip of its own, the DC starts from its whole drawable area. That comes in surface
// coordinates and is shifted back by the origin, because clipRegion adds the origin again when it
// reads the stored clip.
Region currentClip(const Dc& dc) {
    if (dc.a.clip)
        return *dc.a.clip;
    Region all = dc.clipRegion();
    POINT o = dc.surfaceOrigin();
    all.offset(-o.x, -o.y);
    return all;
}
} // namespace

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    Dc* dc = findDc(hdc);
    if (!dc)
        return RGN_ERROR;
    // A recording has no surface to work out the real clip from, so the call is only stored, the
    // DC's own clip stays as it is and a simple region is reported.
    if (auto* r = recorder(dc)) {
        r->add([=](HDC h, std::vector<HGDIOBJ>&) { IntersectClipRect(h, left, top, right, bottom); });
        return SIMPLEREGION;
    }
    Region c = currentClip(*dc);
    // The rectangle is mapped now and the clip kept in device units, so later changes of the
    // mapping do not move it.
    c.intersect(deviceRect(*dc, left, top, right, bottom));
    dc->a.clip = c;
    return clipType(*dc);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
    Dc* dc = findDc(hdc);
    if (!dc)
        return RGN_ERROR;
    if (auto* r = recorder(dc)) {
        r->add([=](HDC h, std::vector<HGDIOBJ>&) { ExcludeClipRect(h, left, top, right, bottom); });
        return SIMPLEREGION;
    }
    Region c = currentClip(*dc);
    // Cutting a hole out of the middle leaves several rectangles, reported as COMPLEXREGION;
    // cutting out the whole area leaves NULLREGION.
    c.subtract(deviceRect(*dc, left, top, right, bottom));
    dc->a.clip = c;
    return clipType(*dc);
}

int GetClipBox(HDC hdc, RECT* out) {
    Dc* dc = findDc(hdc);
    if (!dc || !out)
        return RGN_ERROR;
    RECT b = dc->clipRegion().bounds();
    POINT o = dc->surfaceOrigin();
    // The bounds are in surface coordinates; the origin comes off first because DPtoLP expects
    // device points counted from it.
    POINT pts[2] = {{b.left - o.x, b.top - o.y}, {b.right - o.x, b.bottom - o.y}};
    DPtoLP(hdc, pts, 2);
    *out = RECT{pts[0].x, pts[0].y, pts[1].x, pts[1].y};
    return clipType(*dc);
}
