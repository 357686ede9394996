/*
 * Wraps GDI handles in objects that delete them when destroyed. Constructors create a handle and
 * pass it to Adopt(), which throws TXGdi on null, so a finished object holds a real handle.
 * Palettes and bitmaps can also be built from a TDib, and regions combine in place through
 * operators.
 */
#include "platform/owl/gdiobject.h"

#include "platform/owl/dc.h"
#include "platform/owl/dib.h"

#include <vector>

TGdiObject::~TGdiObject() {
    if (Handle && ShouldDelete)
        DeleteObject(Handle);
}

// Takes ownership of the handle. A handle held earlier would not be freed, so this is meant to run
// once per object, from a constructor.
void TGdiObject::Adopt(HGDIOBJ handle, const char* what) {
    if (!handle)
        throw TXGdi(std::string("cannot create ") + what);
    Handle = handle;
    ShouldDelete = true;
}

TPen::TPen(COLORREF color, int width, int style) {
    Adopt(CreatePen(style, width, color), "pen");
}
TPen::TPen(const LOGPEN* lp) {
    Adopt(CreatePenIndirect(lp), "pen");
}

TBrush::TBrush(COLORREF color) {
    Adopt(CreateSolidBrush(color), "brush");
}
TBrush::TBrush(const LOGBRUSH* lb) {
    Adopt(CreateBrushIndirect(lb), "brush");
}

TFont::TFont(const char* facename, int height, int width, int escapement, int orientation, int weight,
             BYTE pitchAndFamily, BYTE italic, BYTE underline, BYTE strikeout, BYTE charSet,
             BYTE outputPrecision, BYTE clipPrecision, BYTE quality) {
    // CreateFont takes the pitch and family next to last, not after the weight as here. Many of
    // these arguments convert silently, so a wrong order would still compile.
    Adopt(CreateFont(height, width, escapement, orientation, weight, italic, underline, strikeout, charSet,
                     outputPrecision, clipPrecision, quality, pitchAndFamily, facename),
          "font");
}
TFont::TFont(const LOGFONT* lf) {
    Adopt(CreateFontIndirect(lf), "font");
}

LOGFONT TFont::GetObject() const {
    LOGFONT lf{};
    ::GetObject(Handle, sizeof lf, &lf);
    return lf;
}

namespace {
// Returns null for no entries or more than 256, which Adopt() in the callers turns into an
// exception.
HPALETTE paletteOf(const std::vector<PALETTEENTRY>& entries) {
    if (entries.empty() || entries.size() > 256)
        return nullptr;
    // LOGPALETTE already contains one entry, so the buffer has room for one more than needed. It
    // can go after the call because CreatePalette copies the entries.
    std::vector<BYTE> buf(sizeof(LOGPALETTE) + entries.size() * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = static_cast<WORD>(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        lp->palPalEntry[i] = entries[i];
    return CreatePalette(lp);
}
} // namespace

TPalette::TPalette(const LOGPALETTE* lp) {
    Adopt(CreatePalette(lp), "palette");
}

TPalette::TPalette(const TDib& dib) : TGdiObject() {
    std::vector<PALETTEENTRY> entries;
    const RGBQUAD* c = dib.GetColors();
    // Copied by field name, since RGBQUAD stores blue first and PALETTEENTRY red first. Without a
    // colour table the list stays empty and the constructor throws.
    for (int i = 0; c && i < dib.NumColors(); ++i)
        entries.push_back(PALETTEENTRY{c[i].rgbRed, c[i].rgbGreen, c[i].rgbBlue, 0});
    Adopt(paletteOf(entries), "palette from a picture without colour table");
}

// Makes a second GDI palette from the entries; sharing the handle would have both destructors
// delete it.
TPalette::TPalette(const TPalette& other) : TGdiObject() {
    std::vector<PALETTEENTRY> entries(static_cast<size_t>(other.GetNumEntries()));
    other.GetPaletteEntries(0, static_cast<UINT>(entries.size()), entries.data());
    Adopt(paletteOf(entries), "palette copy");
}

UINT TPalette::GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const {
    return ::GetPaletteEntries(*this, start, count, entries);
}
UINT TPalette::SetPaletteEntries(UINT start, UINT count, const PALETTEENTRY* entries) {
    return ::SetPaletteEntries(*this, start, count, entries);
}
UINT TPalette::GetNearestPaletteIndex(COLORREF color) const {
    return ::GetNearestPaletteIndex(*this, color);
}
int TPalette::GetNumEntries() const {
    // With no buffer and a count of 0, GDI returns the number of entries in the palette.
    return static_cast<int>(::GetPaletteEntries(*this, 0, 0, nullptr));
}

TBitmap::TBitmap(const TDC& dc, int width, int height) {
    Adopt(CreateCompatibleBitmap(dc, width, height), "bitmap");
}

TBitmap::TBitmap(const TDC& dc, const TDib& dib) {
    // An invalid picture has no usable bits or layout to hand to CreateDIBitmap, so it is refused
    // first.
    if (!dib.IsOK())
        throw TXGdi("cannot create a bitmap of an invalid picture");
    Adopt(CreateDIBitmap(dc, &dib.GetInfoHeader(), CBM_INIT, dib.GetBits(), dib.GetInfo(), dib.Usage()),
          "bitmap");
}

TBitmap::TBitmap(const TDib& dib, const TPalette* palette) {
    if (!dib.IsOK())
        throw TXGdi("cannot create a bitmap of an invalid picture");
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HPALETTE old = nullptr;
    if (palette) {
        old = SelectPalette(screen, *palette, FALSE);
        // The palette must be selected and realized before the bitmap is created, because the
        // colours are matched through the DC.
        RealizePalette(screen);
    }
    HBITMAP bm =
        CreateDIBitmap(screen, &dib.GetInfoHeader(), CBM_INIT, dib.GetBits(), dib.GetInfo(), dib.Usage());
    if (old)
        SelectPalette(screen, old, FALSE);
    DeleteDC(screen);
    // Comes after the clean-up, so that a failed creation throws without leaking the DC or leaving
    // the palette selected.
    Adopt(bm, "bitmap");
}

bool TBitmap::GetObject(BITMAP& bm) const {
    return ::GetObject(Handle, sizeof bm, &bm) == sizeof bm;
}

int TBitmap::Width() const {
    BITMAP bm{};
    // A failed query gives 0 here, as in Height() and BitsPixel(), and does not throw.
    return GetObject(bm) ? bm.bmWidth : 0;
}
int TBitmap::Height() const {
    BITMAP bm{};
    return GetObject(bm) ? bm.bmHeight : 0;
}
int TBitmap::BitsPixel() const {
    BITMAP bm{};
    return GetObject(bm) ? bm.bmBitsPixel : 0;
}

TRegion::TRegion() {
    // An empty region, which can serve as the start for adding others with +=.
    Adopt(CreateRectRgn(0, 0, 0, 0), "region");
}
TRegion::TRegion(const TRect& r) {
    Adopt(CreateRectRgnIndirect(&r), "region");
}
TRegion::TRegion(const TPoint* points, int count, int fillMode) {
    Adopt(CreatePolygonRgn(points, count, fillMode), "region");
}

TRect TRegion::GetRgnBox() const {
    RECT r{};
    ::GetRgnBox(*this, &r);
    // This is the bounding box, which can cover points outside the region. It is all zeros for an
    // empty one.
    return TRect(r);
}
TRegion& TRegion::operator+=(const TRegion& o) {
    CombineRgn(*this, *this, o, RGN_OR);
    return *this;
}
TRegion& TRegion::operator-=(const TRegion& o) {
    // GDI allows the target to be one of the sources. Operand order matters for RGN_DIFF: x from 0
    // to 10 minus 4 to 10 leaves 0 to 4.
    CombineRgn(*this, *this, o, RGN_DIFF);
    return *this;
}
TRegion& TRegion::operator&=(const TRegion& o) {
    CombineRgn(*this, *this, o, RGN_AND);
    return *this;
}
