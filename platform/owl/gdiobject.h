#pragma once
// The class library's drawing objects over the drawing handles: pens,
// brushes, fonts, palettes, bitmaps and regions. Each owns its handle unless
// made from a borrowed one; construction that fails throws TXGdi.

#include "platform/gdi/wingdi.h"
#include "platform/geometry.h"

#include <stdexcept>
#include <string>

class TDC;
class TDib;

// The class library's drawing exception.
class TXGdi : public std::runtime_error {
public:
    explicit TXGdi(const std::string& what) : std::runtime_error(what) {}
};

class TGdiObject {
public:
    virtual ~TGdiObject();
    TGdiObject(const TGdiObject&) = delete;
    TGdiObject& operator=(const TGdiObject&) = delete;

    HGDIOBJ GetHandle() const { return Handle; }
    operator HGDIOBJ() const { return Handle; }
    bool IsGDIObject() const { return Handle != nullptr; }

protected:
    TGdiObject() = default;
    TGdiObject(HGDIOBJ handle, bool autoDelete) : Handle(handle), ShouldDelete(autoDelete) {}
    // Takes a freshly made handle; throws when it is null.
    void Adopt(HGDIOBJ handle, const char* what);
    HGDIOBJ Handle = nullptr;
    bool ShouldDelete = true;
};

class TPen : public TGdiObject {
public:
    TPen(COLORREF color, int width = 1, int style = PS_SOLID);
    explicit TPen(const LOGPEN* lp);
    TPen(HPEN handle, bool autoDelete = false) : TGdiObject(handle, autoDelete) {}
    operator HPEN() const { return static_cast<HPEN>(Handle); }
};

class TBrush : public TGdiObject {
public:
    explicit TBrush(COLORREF color);
    explicit TBrush(const LOGBRUSH* lb);
    TBrush(HBRUSH handle, bool autoDelete = false) : TGdiObject(handle, autoDelete) {}
    operator HBRUSH() const { return static_cast<HBRUSH>(Handle); }
};

class TFont : public TGdiObject {
public:
    // The logical-font fields in the class library's order. Negative heights
    // are character heights, positive ones cell heights.
    TFont(const char* facename = nullptr, int height = 0, int width = 0, int escapement = 0,
          int orientation = 0, int weight = FW_NORMAL, BYTE pitchAndFamily = DEFAULT_PITCH | FF_DONTCARE,
          BYTE italic = false, BYTE underline = false, BYTE strikeout = false, BYTE charSet = DEFAULT_CHARSET,
          BYTE outputPrecision = OUT_DEFAULT_PRECIS, BYTE clipPrecision = CLIP_DEFAULT_PRECIS,
          BYTE quality = DEFAULT_QUALITY);
    explicit TFont(const LOGFONT* lf);
    TFont(HFONT handle, bool autoDelete = false) : TGdiObject(handle, autoDelete) {}
    operator HFONT() const { return static_cast<HFONT>(Handle); }
    LOGFONT GetObject() const;
};

class TPalette : public TGdiObject {
public:
    explicit TPalette(const LOGPALETTE* lp);
    // A palette of the DIB's colour table (flags 0); throws without a table.
    explicit TPalette(const TDib& dib);
    TPalette(HPALETTE handle, bool autoDelete = false) : TGdiObject(handle, autoDelete) {}
    // A new palette with the same entries (the clipboard keeps its own).
    TPalette(const TPalette& other);
    operator HPALETTE() const { return static_cast<HPALETTE>(Handle); }
    UINT GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const;
    UINT SetPaletteEntries(UINT start, UINT count, const PALETTEENTRY* entries);
    UINT GetNearestPaletteIndex(COLORREF color) const;
    int GetNumEntries() const;
};

class TBitmap : public TGdiObject {
public:
    // A bitmap compatible with the DC, zero-filled (black).
    TBitmap(const TDC& dc, int width, int height);
    // A device bitmap of the DIB made on the DC, through its selected palette.
    TBitmap(const TDC& dc, const TDib& dib);
    // The same on a screen DC, with `palette` selected and realised when given.
    explicit TBitmap(const TDib& dib, const TPalette* palette = nullptr);
    TBitmap(HBITMAP handle, bool autoDelete = false) : TGdiObject(handle, autoDelete) {}
    operator HBITMAP() const { return static_cast<HBITMAP>(Handle); }
    int Width() const;
    int Height() const;
    TSize Size() const { return TSize(Width(), Height()); }
    int BitsPixel() const;
    bool GetObject(BITMAP& bm) const;
};

class TRegion : public TGdiObject {
public:
    TRegion();
    explicit TRegion(const TRect& rect);
    TRegion(const TPoint* points, int count, int fillMode);
    TRegion(HRGN handle, bool autoDelete = false) : TGdiObject(handle, autoDelete) {}
    operator HRGN() const { return static_cast<HRGN>(Handle); }
    bool Contains(const TPoint& p) const { return PtInRegion(*this, p.x, p.y) != 0; }
    TRect GetRgnBox() const;
    TRegion& operator+=(const TRegion& o);
    TRegion& operator-=(const TRegion& o);
    TRegion& operator&=(const TRegion& o);
};
