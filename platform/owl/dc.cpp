/*
 * Passes drawing calls on to the functions of the HDC in Handle and keeps account of what was
 * selected there. A selection runs through selectKeeping, or its palette counterpart, which stores
 * the replaced object in the Org slot of its kind if that slot is still empty. The Restore methods
 * select the stored object again and empty the slot. The memory DC and a closed recording do this
 * before their handle goes.
 */
#include "platform/owl/dc.h"

#include "platform/owl/dib.h"
#include "platform/owl/gdiobject.h"

#include <cstring>

TDC::~TDC() {
    RestoreObjects();
}

namespace {
// Selects obj and keeps the first object it replaced.
void selectKeeping(HDC dc, HGDIOBJ obj, HGDIOBJ& org) {
    HGDIOBJ prev = ::SelectObject(dc, obj);
    // With pen S in the DC, selecting A and then B stores S at the first call and ignores A at the
    // second, so a restore goes back to S and leaves neither A nor B selected.
    if (!org)
        org = prev;
}
void restore(HDC dc, HGDIOBJ& org) {
    if (org) {
        ::SelectObject(dc, org);
        // An empty slot makes a second restore do nothing and lets the next selection remember its
        // predecessor anew.
        org = nullptr;
    }
}
} // namespace

void TDC::SelectObject(const TPen& pen) {
    selectKeeping(Handle, pen, OrgPen);
}
void TDC::SelectObject(const TBrush& brush) {
    selectKeeping(Handle, brush, OrgBrush);
}
void TDC::SelectObject(const TFont& font) {
    selectKeeping(Handle, font, OrgFont);
}
void TDC::SelectObject(const TBitmap& bitmap) {
    selectKeeping(Handle, bitmap, OrgBitmap);
}

void TDC::SelectObject(const TPalette& palette, bool forceBackground) {
    HPALETTE prev = ::SelectPalette(Handle, palette, forceBackground ? TRUE : FALSE);
    if (!OrgPalette)
        OrgPalette = prev;
}

void TDC::SelectStockObject(int index) {
    HGDIOBJ obj = ::GetStockObject(index);
    // DEFAULT_PALETTE lies among the font numbers, so it must be taken out before the range test
    // below.
    if (index == DEFAULT_PALETTE) {
        HPALETTE prev = ::SelectPalette(Handle, static_cast<HPALETTE>(obj), FALSE);
        if (!OrgPalette)
            OrgPalette = prev;
        return;
    }
    // Stock numbers run brushes, pens, fonts: BLACK_PEN is 7, above NULL_BRUSH (5) but not above
    // NULL_PEN (8), so the replaced object goes to OrgPen.
    HGDIOBJ& org = index <= NULL_BRUSH ? OrgBrush : index <= NULL_PEN ? OrgPen : OrgFont;
    selectKeeping(Handle, obj, org);
}

void TDC::RestorePen() {
    restore(Handle, OrgPen);
}
void TDC::RestoreBrush() {
    restore(Handle, OrgBrush);
}
void TDC::RestoreFont() {
    restore(Handle, OrgFont);
}
void TDC::RestoreBitmap() {
    restore(Handle, OrgBitmap);
}
void TDC::RestorePalette() {
    if (OrgPalette) {
        ::SelectPalette(Handle, OrgPalette, FALSE);
        OrgPalette = nullptr;
    }
}
void TDC::RestoreObjects() {
    RestorePen();
    RestoreBrush();
    RestoreFont();
    RestorePalette();
    RestoreBitmap();
}

bool TDC::SetWindowOrg(const TPoint& p, TPoint* old) {
    return ::SetWindowOrgEx(Handle, p.x, p.y, old) != 0;
}
bool TDC::SetWindowExt(const TSize& s, TSize* old) {
    return ::SetWindowExtEx(Handle, s.cx, s.cy, old) != 0;
}
bool TDC::SetViewportOrg(const TPoint& p, TPoint* old) {
    return ::SetViewportOrgEx(Handle, p.x, p.y, old) != 0;
}
bool TDC::SetViewportExt(const TSize& s, TSize* old) {
    return ::SetViewportExtEx(Handle, s.cx, s.cy, old) != 0;
}

int TDC::SelectClipRgn(const TRegion& rgn) {
    return ::SelectClipRgn(Handle, rgn);
}

bool TDC::FillRect(const TRect& r, const TBrush& brush) {
    return ::FillRect(Handle, &r, brush) != 0;
}
bool TDC::FrameRect(const TRect& r, const TBrush& brush) {
    return ::FrameRect(Handle, &r, brush) != 0;
}
bool TDC::FillRgn(const TRegion& rgn, const TBrush& brush) {
    return ::FillRgn(Handle, rgn, brush) != 0;
}

int TDC::SetDIBitsToDevice(const TRect& dst, const TPoint& src, const TDib& dib) {
    if (!dib.IsOK())
        return 0;
    return ::SetDIBitsToDevice(Handle, dst.left, dst.top, static_cast<DWORD>(dst.Width()),
                               static_cast<DWORD>(dst.Height()), src.x, src.y, 0,
                               static_cast<UINT>(dib.Height()), dib.GetBits(), dib.GetInfo(), dib.Usage());
}

int TDC::StretchDIBits(const TRect& dst, const TRect& src, const TDib& dib, DWORD rop) {
    if (!dib.IsOK())
        return 0;
    return ::StretchDIBits(Handle, dst.left, dst.top, dst.Width(), dst.Height(), src.left, src.top,
                           src.Width(), src.Height(), dib.GetBits(), dib.GetInfo(), dib.Usage(), rop);
}

bool TDC::TextOut(int x, int y, const char* text, int len) {
    if (!text)
        return false;
    return ::TextOut(Handle, x, y, text, len < 0 ? static_cast<int>(std::strlen(text)) : len) != 0;
}

TSize TDC::GetTextExtent(const char* text, int len) const {
    SIZE s{};
    if (text)
        ::GetTextExtentPoint(Handle, text, len < 0 ? static_cast<int>(std::strlen(text)) : len, &s);
    return TSize(s);
}

TMemoryDC::TMemoryDC() {
    Handle = ::CreateCompatibleDC(nullptr);
}
TMemoryDC::TMemoryDC(const TDC& dc) {
    Handle = ::CreateCompatibleDC(dc);
}
TMemoryDC::~TMemoryDC() {
    // Has to precede DeleteDC, as the objects need a live DC to be put back. The base destructor
    // runs afterwards and finds the slots empty.
    RestoreObjects();
    ::DeleteDC(Handle);
}

TMetaFileDC::TMetaFileDC(const char* fileName) {
    Handle = ::CreateMetaFile(fileName);
}
TMetaFileDC::~TMetaFileDC() {
    // An unclosed recording is thrown away.
    if (Handle)
        ::DeleteDC(Handle);
}
HMETAFILE TMetaFileDC::Close() {
    // Done while the handle is still valid; closing ends it, and the null Handle then keeps the
    // destructor from deleting it.
    RestoreObjects();
    HMETAFILE mf = ::CloseMetaFile(Handle);
    Handle = nullptr;
    return mf;
}

TMetaFilePict::~TMetaFilePict() {
    if (ShouldDelete && Handle)
        ::DeleteMetaFile(Handle);
}
