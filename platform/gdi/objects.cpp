#include "platform/gdi/objects.h"

#include "platform/gdi/dcimpl.h"
#include "platform/gdi/stockcolors.h"

#include <cstring>
#include <unordered_map>

namespace platform::gdi {

namespace {

std::uintptr_t g_nextId = 0x10000;

std::unordered_map<std::uintptr_t, std::shared_ptr<GdiObject>>& table() {
    static std::unordered_map<std::uintptr_t, std::shared_ptr<GdiObject>> t;
    return t;
}

// The stock flag is what makes DeleteObject and SetPaletteEntries leave the object alone.
template <typename T> std::shared_ptr<T> makeStock() {
    auto o = std::make_shared<T>();
    o->stock = true;
    return o;
}

std::shared_ptr<GdiObject> makeStockObject(int index) {
    auto brush = [](COLORREF c, UINT style) {
        auto b = makeStock<BrushObj>();
        b->lb = LOGBRUSH{style, c, 0};
        return std::static_pointer_cast<GdiObject>(b);
    };
    auto pen = [](COLORREF c, UINT style) {
        auto p = makeStock<PenObj>();
        p->lp = LOGPEN{style, POINT{0, 0}, c};
        return std::static_pointer_cast<GdiObject>(p);
    };
    auto font = [](const char* face, int height, int weight, BYTE pitch) {
        auto f = makeStock<FontObj>();
        f->lf.lfHeight = height;
        f->lf.lfWeight = weight;
        f->lf.lfPitchAndFamily = pitch;
        // Copying at most LF_FACESIZE - 1 characters leaves the last byte of the zero-initialised
        // lf as the terminator.
        std::strncpy(f->lf.lfFaceName, face, LF_FACESIZE - 1);
        return std::static_pointer_cast<GdiObject>(f);
    };
    switch (index) {
    case WHITE_BRUSH:
        return brush(RGB(255, 255, 255), BS_SOLID);
    case LTGRAY_BRUSH:
        return brush(RGB(192, 192, 192), BS_SOLID);
    case GRAY_BRUSH:
        return brush(RGB(128, 128, 128), BS_SOLID);
    case DKGRAY_BRUSH:
        return brush(RGB(64, 64, 64), BS_SOLID);
    case BLACK_BRUSH:
        return brush(RGB(0, 0, 0), BS_SOLID);
    case NULL_BRUSH:
        return brush(0, BS_NULL);
    case WHITE_PEN:
        return pen(RGB(255, 255, 255), PS_SOLID);
    case BLACK_PEN:
        return pen(RGB(0, 0, 0), PS_SOLID);
    case NULL_PEN:
        return pen(0, PS_NULL);
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT:
        return font("Courier New", 16, FW_NORMAL, FIXED_PITCH | FF_MODERN);
    case ANSI_VAR_FONT:
        return font("MS Sans Serif", 13, FW_NORMAL, VARIABLE_PITCH | FF_SWISS);
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
        return font("System", 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS);
    // The entries keep the order of kStaticColors, and RealizePalette relies on it when it maps
    // them to system entries by position alone.
    case DEFAULT_PALETTE: {
        auto p = makeStock<PaletteObj>();
        for (const Rgb& c : kStaticColors)
            p->entries.push_back(PALETTEENTRY{c.r, c.g, c.b, 0});
        return p;
    }
    default:
        return nullptr;
    }
}

} // namespace

// Adds before returning, so the first id is 0x10004 and the next 0x10008; zero stays free to mean
// no handle. Metafiles draw from the same counter, so their ids never coincide with those of
// objects.
std::uintptr_t nextHandleId() {
    return g_nextId += 4;
}

std::uintptr_t addObject(std::shared_ptr<GdiObject> obj) {
    std::uintptr_t id = nextHandleId();
    // Must come before the move below, which empties obj. The stored id lets code holding only the
    // object, such as SelectPalette, give its handle back.
    obj->id = id;
    table()[id] = std::move(obj);
    return id;
}

std::shared_ptr<GdiObject> findObject(std::uintptr_t id) {
    auto it = table().find(id);
    return it == table().end() ? nullptr : it->second;
}

bool removeObject(std::uintptr_t id) {
    return table().erase(id) > 0;
}

// The result is cached by index, so repeated requests return the same object and handle. A null
// for an unknown index is cached too, but never enters the handle table.
std::shared_ptr<GdiObject> stockObject(int index) {
    static std::unordered_map<int, std::shared_ptr<GdiObject>> stock;
    auto it = stock.find(index);
    if (it != stock.end())
        return it->second;
    auto o = makeStockObject(index);
    if (o)
        addObject(o);
    stock[index] = o;
    return o;
}

std::shared_ptr<PaletteObj> defaultPalette() {
    return std::static_pointer_cast<PaletteObj>(stockObject(DEFAULT_PALETTE));
}

std::shared_ptr<BitmapObj> stockBitmap() {
    // The initialiser runs once, so every caller shares this one object and its single
    // registration.
    static std::shared_ptr<BitmapObj> bm = [] {
        auto b = makeStock<BitmapObj>();
        b->surface = std::make_unique<Surface>(1, 1, 32);
        addObject(b);
        return b;
    }();
    return bm;
}

NearestColors& PaletteObj::nearestColors() const {
    if (!nearest.ready()) {
        std::vector<Rgb> colors;
        colors.reserve(entries.size());
        for (const PALETTEENTRY& e : entries)
            colors.push_back(Rgb{e.peRed, e.peGreen, e.peBlue});
        nearest.assign(colors.data(), static_cast<int>(colors.size()));
    }
    return nearest;
}

// The face is opened once from lf and then kept, so later edits to lf have no effect on it. The
// raw pointer is valid only as long as this object holds the face.
const FontFace* FontObj::realize() {
    if (!face)
        face = FontFace::open(lf);
    return face.get();
}

} // namespace platform::gdi

using namespace platform::gdi;

HGDIOBJ GetStockObject(int index) {
    auto o = stockObject(index);
    return o ? toHandle<HGDIOBJ>(o->id) : nullptr;
}

BOOL DeleteObject(HGDIOBJ obj) {
    auto o = findObject(idOf(obj));
    if (!o)
        return FALSE;
    // Report success but keep the object: stockObject has it cached and would otherwise go on
    // handing out an id that no longer resolves.
    if (o->stock)
        return TRUE;
    // A DC that still has the object selected keeps it alive until it lets go.
    removeObject(o->id);
    return TRUE;
}

int GetObject(HGDIOBJ obj, int size, void* out) {
    auto o = findObject(idOf(obj));
    if (!o)
        return 0;
    // With no buffer the answer is the size needed; with one that is too small nothing is written
    // and the answer is 0.
    auto copy = [&](const void* src, int n) {
        if (!out)
            return n;
        if (size < n)
            return 0;
        std::memcpy(out, src, static_cast<size_t>(n));
        return n;
    };
    switch (o->type) {
    case ObjType::Pen:
        return copy(&static_cast<PenObj&>(*o).lp, sizeof(LOGPEN));
    case ObjType::Brush:
        return copy(&static_cast<BrushObj&>(*o).lb, sizeof(LOGBRUSH));
    case ObjType::Font:
        return copy(&static_cast<FontObj&>(*o).lf, sizeof(LOGFONT));
    case ObjType::Palette: {
        // A palette reports only its number of entries, as a WORD; the colours come from
        // GetPaletteEntries.
        WORD n = static_cast<WORD>(static_cast<PaletteObj&>(*o).entries.size());
        return copy(&n, sizeof(WORD));
    }
    case ObjType::Bitmap: {
        const Surface& s = *static_cast<BitmapObj&>(*o).surface;
        // The row size is the width times whole bytes per pixel: 100 pixels at depth 32 give 400.
        // The bits pointer stays null, so callers learn the format but get no access to the
        // pixels.
        BITMAP bm{0,      s.width(), s.height(), s.width() * (s.depth() / 8), 1, static_cast<WORD>(s.depth()),
                  nullptr};
        return copy(&bm, sizeof(BITMAP));
    }
    case ObjType::Region:
        return 0;
    }
    return 0;
}

HPEN CreatePen(int style, int width, COLORREF color) {
    // The width travels in the x member of the POINT; y is set to 0.
    LOGPEN lp{static_cast<UINT>(style), POINT{width, 0}, color};
    return CreatePenIndirect(&lp);
}

HPEN CreatePenIndirect(const LOGPEN* lp) {
    if (!lp)
        return nullptr;
    auto p = std::make_shared<PenObj>();
    p->lp = *lp;
    return toHandle<HPEN>(addObject(p));
}

HBRUSH CreateSolidBrush(COLORREF color) {
    LOGBRUSH lb{BS_SOLID, color, 0};
    return CreateBrushIndirect(&lb);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
    if (!lb)
        return nullptr;
    auto b = std::make_shared<BrushObj>();
    b->lb = *lb;
    return toHandle<HBRUSH>(addObject(b));
}

HFONT CreateFontIndirect(const LOGFONT* lf) {
    if (!lf)
        return nullptr;
    auto f = std::make_shared<FontObj>();
    f->lf = *lf;
    // The caller's array may be filled to its last byte, so a terminator is forced here before
    // anything reads the name as a string.
    f->lf.lfFaceName[LF_FACESIZE - 1] = 0;
    return toHandle<HFONT>(addObject(f));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                 DWORD quality, DWORD pitchAndFamily, const char* face) {
    // Zeroing the structure gives an empty face name when face is null and a terminator after the
    // bounded copy below.
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = static_cast<BYTE>(italic ? 1 : 0);
    lf.lfUnderline = static_cast<BYTE>(underline ? 1 : 0);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut ? 1 : 0);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    if (face)
        std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    auto r = std::make_shared<RegionObj>();
    // Sorts the corners so that they may come in any order: (10, 20, 0, 5) becomes left 0, top 5,
    // right 10, bottom 20.
    r->region = Region(
        RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)});
    return toHandle<HRGN>(addObject(r));
}

HRGN CreateRectRgnIndirect(const RECT* r) {
    return r ? CreateRectRgn(r->left, r->top, r->right, r->bottom) : nullptr;
}

HRGN CreatePolygonRgn(const POINT* pts, int count, int fillMode) {
    if (!pts || count < 0)
        return nullptr;
    auto r = std::make_shared<RegionObj>();
    r->region = Region::polygon(pts, count, fillMode == WINDING ? FillMode::Winding : FillMode::Alternate,
                                kRegionSpace);
    return toHandle<HRGN>(addObject(r));
}

namespace {
// Judges by the number of rectangles stored, so an L-shaped area, which needs at least two, is
// complex.
int regionType(const Region& r) {
    if (r.empty())
        return NULLREGION;
    return r.rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
} // namespace

int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode) {
    auto d = findRegion(dst);
    auto ra = findRegion(a);
    if (!d || !ra)
        return RGN_ERROR;
    // The result is built in a copy, so dst may be the same region as a or b, and an error return
    // leaves dst unchanged. For RGN_COPY, b is never looked up and may be null.
    Region out = ra->region;
    if (mode != RGN_COPY) {
        auto rb = findRegion(b);
        if (!rb)
            return RGN_ERROR;
        switch (mode) {
        case RGN_AND:
            out.intersect(rb->region);
            break;
        case RGN_OR:
            out.unite(rb->region);
            break;
        case RGN_DIFF:
            out.subtract(rb->region);
            break;
        case RGN_XOR: {
            // Joins b without a to a without b, both taken from the untouched sources. On one
            // axis, 0 to 10 and 5 to 15 leave 0 to 5 and 10 to 15.
            Region other = rb->region;
            other.subtract(ra->region);
            out.subtract(rb->region);
            out.unite(other);
            break;
        }
        default:
            return RGN_ERROR;
        }
    }
    d->region = std::move(out);
    return regionType(d->region);
}

int OffsetRgn(HRGN rgn, int dx, int dy) {
    auto r = findRegion(rgn);
    if (!r)
        return RGN_ERROR;
    r->region.offset(dx, dy);
    return regionType(r->region);
}

BOOL PtInRegion(HRGN rgn, int x, int y) {
    auto r = findRegion(rgn);
    return r && r->region.contains(x, y) ? TRUE : FALSE;
}

int GetRgnBox(HRGN rgn, RECT* out) {
    auto r = findRegion(rgn);
    if (!r)
        return RGN_ERROR;
    // The box is optional; a caller may pass null just to learn the region's type.
    if (out)
        *out = r->region.bounds();
    return regionType(r->region);
}
