#pragma once
// TDC: the class library's device context over an HDC, and its memory and
// recording kinds (window DCs are in windowdc.h). A TDC remembers the first
// object it replaced of each kind and puts it back on Restore... and when it
// goes; the DC and its attribute DC are one.

#include "platform/gdi/wingdi.h"
#include "platform/geometry.h"

class TPen;
class TBrush;
class TFont;
class TPalette;
class TBitmap;
class TRegion;
class TDib;

class TDC {
public:
    // Borrows the handle: the DC is not deleted by this object.
    explicit TDC(HDC hdc) : Handle(hdc) {}
    virtual ~TDC();
    TDC(const TDC&) = delete;
    TDC& operator=(const TDC&) = delete;

    HDC GetHDC() const { return Handle; }
    operator HDC() const { return Handle; }
    HDC GetAttributeHDC() const { return Handle; }

    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(Handle, index); }

    void SelectObject(const TPen& pen);
    void SelectObject(const TBrush& brush);
    void SelectObject(const TFont& font);
    void SelectObject(const TBitmap& bitmap);
    void SelectObject(const TPalette& palette, bool forceBackground = false);
    void SelectStockObject(int index);
    void RestorePen();
    void RestoreBrush();
    void RestoreFont();
    void RestorePalette();
    void RestoreBitmap();
    void RestoreObjects();
    UINT RealizePalette() { return ::RealizePalette(Handle); }

    COLORREF SetTextColor(COLORREF c) { return ::SetTextColor(Handle, c); }
    COLORREF GetTextColor() const { return ::GetTextColor(Handle); }
    COLORREF SetBkColor(COLORREF c) { return ::SetBkColor(Handle, c); }
    int SetBkMode(int mode) { return ::SetBkMode(Handle, mode); }
    int GetBkMode() const { return ::GetBkMode(Handle); }
    int SetStretchBltMode(int mode) { return ::SetStretchBltMode(Handle, mode); }
    int SetMapMode(int mode) { return ::SetMapMode(Handle, mode); }
    bool SetWindowOrg(const TPoint& p, TPoint* old = nullptr);
    bool SetWindowExt(const TSize& s, TSize* old = nullptr);
    bool SetViewportOrg(const TPoint& p, TPoint* old = nullptr);
    bool SetViewportExt(const TSize& s, TSize* old = nullptr);
    bool DPtoLP(TPoint* pts, int count = 1) const { return ::DPtoLP(Handle, pts, count) != 0; }
    bool LPtoDP(TPoint* pts, int count = 1) const { return ::LPtoDP(Handle, pts, count) != 0; }
    bool DPtoLP(TRect& r) const { return DPtoLP(reinterpret_cast<TPoint*>(&r), 2); }
    bool LPtoDP(TRect& r) const { return LPtoDP(reinterpret_cast<TPoint*>(&r), 2); }
    int SaveDC() { return ::SaveDC(Handle); }
    bool RestoreDC(int saved = -1) { return ::RestoreDC(Handle, saved) != 0; }

    int SelectClipRgn(const TRegion& rgn);
    int IntersectClipRect(const TRect& r) {
        return ::IntersectClipRect(Handle, r.left, r.top, r.right, r.bottom);
    }
    int GetClipBox(TRect& r) const { return ::GetClipBox(Handle, &r); }

    bool MoveTo(int x, int y) { return ::MoveToEx(Handle, x, y, nullptr) != 0; }
    bool MoveTo(const TPoint& p) { return MoveTo(p.x, p.y); }
    bool LineTo(int x, int y) { return ::LineTo(Handle, x, y) != 0; }
    bool LineTo(const TPoint& p) { return LineTo(p.x, p.y); }
    bool Rectangle(int l, int t, int r, int b) { return ::Rectangle(Handle, l, t, r, b) != 0; }
    bool Rectangle(const TRect& r) { return Rectangle(r.left, r.top, r.right, r.bottom); }
    bool Ellipse(int l, int t, int r, int b) { return ::Ellipse(Handle, l, t, r, b) != 0; }
    bool Ellipse(const TRect& r) { return Ellipse(r.left, r.top, r.right, r.bottom); }
    bool Arc(const TRect& r, const TPoint& start, const TPoint& end) {
        return ::Arc(Handle, r.left, r.top, r.right, r.bottom, start.x, start.y, end.x, end.y) != 0;
    }
    bool Polygon(const TPoint* pts, int count) { return ::Polygon(Handle, pts, count) != 0; }
    bool Polyline(const TPoint* pts, int count) { return ::Polyline(Handle, pts, count) != 0; }
    bool FillRect(const TRect& r, const TBrush& brush);
    bool FrameRect(const TRect& r, const TBrush& brush);
    bool FillRgn(const TRegion& rgn, const TBrush& brush);
    COLORREF SetPixel(int x, int y, COLORREF c) { return ::SetPixel(Handle, x, y, c); }
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(Handle, x, y); }
    bool PatBlt(const TRect& r, DWORD rop = PATCOPY) {
        return ::PatBlt(Handle, r.left, r.top, r.Width(), r.Height(), rop) != 0;
    }

    bool BitBlt(int x, int y, int w, int h, const TDC& src, int sx, int sy, DWORD rop = SRCCOPY) {
        return ::BitBlt(Handle, x, y, w, h, src, sx, sy, rop) != 0;
    }
    bool BitBlt(const TRect& dst, const TDC& src, const TPoint& srcPos, DWORD rop = SRCCOPY) {
        return BitBlt(dst.left, dst.top, dst.Width(), dst.Height(), src, srcPos.x, srcPos.y, rop);
    }
    bool StretchBlt(int x, int y, int w, int h, const TDC& src, int sx, int sy, int sw, int sh,
                    DWORD rop = SRCCOPY) {
        return ::StretchBlt(Handle, x, y, w, h, src, sx, sy, sw, sh, rop) != 0;
    }
    bool StretchBlt(const TRect& dst, const TDC& src, const TRect& srcRect, DWORD rop = SRCCOPY) {
        return StretchBlt(dst.left, dst.top, dst.Width(), dst.Height(), src, srcRect.left, srcRect.top,
                          srcRect.Width(), srcRect.Height(), rop);
    }
    // The DIB's pixels at dst (its size from dst), from src in the DIB
    // (origin bottom-left, as the old platform counts).
    int SetDIBitsToDevice(const TRect& dst, const TPoint& src, const TDib& dib);
    int StretchDIBits(const TRect& dst, const TRect& src, const TDib& dib, DWORD rop = SRCCOPY);

    // Texts are Windows-1252 bytes; len -1 means up to the terminating 0.
    bool TextOut(int x, int y, const char* text, int len = -1);
    bool TextOut(const TPoint& p, const char* text, int len = -1) { return TextOut(p.x, p.y, text, len); }
    TSize GetTextExtent(const char* text, int len) const;
    bool GetTextMetrics(TEXTMETRIC& tm) const { return ::GetTextMetrics(Handle, &tm) != 0; }

protected:
    TDC() = default;
    HDC Handle = nullptr;
    HGDIOBJ OrgPen = nullptr, OrgBrush = nullptr, OrgFont = nullptr, OrgBitmap = nullptr;
    HPALETTE OrgPalette = nullptr;
};

// A memory DC: draws into the bitmap selected into it.
class TMemoryDC : public TDC {
public:
    TMemoryDC(); // compatible with the screen
    explicit TMemoryDC(const TDC& dc);
    ~TMemoryDC() override;
};

// A DC that records drawing calls into a picture (metafile) in memory.
class TMetaFileDC : public TDC {
public:
    explicit TMetaFileDC(const char* fileName = nullptr);
    ~TMetaFileDC() override;
    // Ends the recording; the picture belongs to the caller (DeleteMetaFile).
    HMETAFILE Close();
};

// A recorded picture with its mapping mode and extent (the clipboard form).
class TMetaFilePict {
public:
    TMetaFilePict(HMETAFILE mf, const TSize& extent, int mappingMode = MM_TEXT, bool autoDelete = true)
        : Handle(mf), Extent(extent), MappingMode(mappingMode), ShouldDelete(autoDelete) {}
    ~TMetaFilePict();
    TMetaFilePict(const TMetaFilePict&) = delete;
    TMetaFilePict& operator=(const TMetaFilePict&) = delete;
    HMETAFILE GetHandle() const { return Handle; }
    TSize Size() const { return Extent; }
    int GetMappingMode() const { return MappingMode; }
    METAFILEPICT Pict() const { return METAFILEPICT{MappingMode, Extent.cx, Extent.cy, Handle}; }
    bool PlayOnto(TDC& dc) const { return ::PlayMetaFile(dc, Handle) != 0; }
    // Gives up the handle (to the clipboard, say).
    HMETAFILE Release() {
        ShouldDelete = false;
        return Handle;
    }

private:
    HMETAFILE Handle;
    TSize Extent;
    int MappingMode;
    bool ShouldDelete;
};
