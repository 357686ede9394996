// Text output and measurement with the selected font. Characters are
// measured one by one and their advances added: there is no kerning.

#include "platform/gdi/dcimpl.h"

#include <string>

namespace platform::gdi {
namespace {

// A DC without a font gets the stock system font here and keeps it, so later calls on that DC use
// the same one.
const FontFace* faceOf(Dc& dc) {
    if (!dc.a.font)
        dc.a.font = std::static_pointer_cast<FontObj>(stockObject(SYSTEM_FONT));
    return dc.a.font->realize();
}

// The BYTE cast keeps codes from 128 up positive where char is signed. A count of 0 gives width 0
// without touching text, which may then be null.
int extentOf(const FontFace& f, const char* text, int count) {
    int w = 0;
    for (int i = 0; i < count; ++i)
        w += f.advance(static_cast<BYTE>(text[i]));
    return w;
}

} // namespace
} // namespace platform::gdi

using namespace platform::gdi;

BOOL TextOut(HDC hdc, int x, int y, const char* text, int count) {
    Dc* dc = findDc(hdc);
    if (!dc || (!text && count > 0) || count < 0)
        return FALSE;
    if (dc->rec) {
        std::string s(text, static_cast<size_t>(count));
        dc->rec->add([x, y, s](HDC h, std::vector<HGDIOBJ>&) {
            TextOut(h, x, y, s.data(), static_cast<int>(s.size()));
        });
        return TRUE;
    }
    Surface* surf = dc->surface();
    if (!surf)
        return FALSE;
    const FontFace* f = faceOf(*dc);
    const TEXTMETRIC& tm = f->metrics();
    const UINT align = dc->a.textAlign;
    if (align & TA_UPDATECP) {
        x = dc->a.pos.x;
        y = dc->a.pos.y;
    }
    int width = extentOf(*f, text, count);
    if (align & TA_UPDATECP)
        dc->a.pos.x = (align & TA_CENTER) == TA_RIGHT    ? x - width
                      : (align & TA_CENTER) == TA_CENTER ? x
                                                         : x + width;
    POINT o = dc->toSurface(x, y);
    switch (align & TA_CENTER) {
    case TA_RIGHT:
        o.x -= width;
        break;
    case TA_CENTER:
        o.x -= width / 2;
        break;
    default:
        break;
    }
    switch (align & TA_BASELINE) {
    case TA_BOTTOM:
        o.y -= tm.tmHeight;
        break;
    case TA_BASELINE:
        o.y -= tm.tmAscent;
        break;
    default:
        break;
    }
    Region clip = dc->clipRegion();
    RECT cell{o.x, o.y, o.x + width, o.y + tm.tmHeight};
    if (dc->a.bkMode == OPAQUE) {
        std::uint32_t bk = dc->penValue(dc->a.bkColor);
        for (const RECT& c : clip.rects())
            for (int yy = std::max(c.top, cell.top); yy < std::min(c.bottom, cell.bottom); ++yy)
                for (int xx = std::max(c.left, cell.left); xx < std::min(c.right, cell.right); ++xx)
                    surf->setPixel(xx, yy, bk);
    }
    std::uint32_t fg = dc->penValue(dc->a.textColor);
    auto plot = [&](int px, int py) {
        if (clip.contains(px, py))
            surf->setPixel(px, py, fg);
    };
    int penX = o.x;
    for (int i = 0; i < count; ++i) {
        BYTE ch = static_cast<BYTE>(text[i]);
        f->forEachPixel(ch, penX, o.y, plot);
        penX += f->advance(ch);
    }
    if (surf->keepsTexts() && count > 0 && clip.touches(cell))
        surf->addText(TextRun{std::string(text, static_cast<size_t>(count)), o.x, o.y + tm.tmAscent,
                              penX - o.x, tm.tmHeight});
    int thick = std::max(1, static_cast<int>(tm.tmHeight / 16));
    auto rule = [&](int top) {
        for (int yy = top; yy < top + thick; ++yy)
            for (int xx = o.x; xx < penX; ++xx)
                plot(xx, yy);
    };
    if (tm.tmUnderlined)
        rule(o.y + tm.tmAscent + 1);
    if (tm.tmStruckOut)
        rule(o.y + tm.tmAscent - tm.tmAscent / 3);
    surf->markDirty(RECT{cell.left, cell.top, std::max(cell.right, penX) + tm.tmMaxCharWidth, cell.bottom});
    return TRUE;
}

BOOL GetTextExtentPoint(HDC hdc, const char* text, int count, SIZE* out) {
    Dc* dc = findDc(hdc);
    if (!dc || !out || (!text && count > 0) || count < 0)
        return FALSE;
    // No surface is needed to measure, so this also works on a DC where TextOut would fail for
    // want of one.
    const FontFace* f = faceOf(*dc);
    out->cx = extentOf(*f, text, count);
    out->cy = f->metrics().tmHeight;
    return TRUE;
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* out) {
    Dc* dc = findDc(hdc);
    if (!dc || !out)
        return FALSE;
    *out = faceOf(*dc)->metrics();
    return TRUE;
}

UINT SetTextAlign(HDC hdc, UINT align) {
    Dc* dc = findDc(hdc);
    if (!dc)
        return GDI_ERROR;
    // The change is recorded and also applied to the recording DC, so the returned previous value
    // and GetTextAlign stay right during a recording.
    if (dc->rec)
        dc->rec->add([align](HDC h, std::vector<HGDIOBJ>&) { SetTextAlign(h, align); });
    UINT prev = dc->a.textAlign;
    dc->a.textAlign = align;
    return prev;
}

UINT GetTextAlign(HDC hdc) {
    Dc* dc = findDc(hdc);
    return dc ? dc->a.textAlign : GDI_ERROR;
}
