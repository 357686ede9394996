// Block transfers: BitBlt, StretchBlt, PatBlt.

#include "platform/gdi/nearest.h"
#include "platform/gdi/raster.h"

#include <algorithm>
#include <cstdlib>

namespace platform::gdi {

namespace {

// Converts source device values into destination device values.
class Converter {
public:
    Converter(const Surface* src, const Dc& dst) {
        if (!src)
            return;
        int dd = dst.depth();
        if (src->depth() == dd && (dd == 32 || src->systemPalette() == dst.systemPalette())) {
            identity_ = true;
        } else if (src->depth() == 8) {
            table_.resize(256);
            for (int i = 0; i < 256; ++i)
                table_[static_cast<size_t>(i)] =
                    dst.pictureValue(src->colorOf(static_cast<std::uint32_t>(i)));
        } else {
            // Colours onto a palette device: the nearest entry of the DC's
            // palette, through its inverse table, and that entry's value.
            const PaletteObj& pal = dst.palette();
            nearest_ = &pal.nearestColors();
            for (size_t i = 0; i < pal.entries.size() && i < entryValue_.size(); ++i)
                entryValue_[i] = dst.paletteEntryValue(static_cast<int>(i));
        }
    }
    bool identity() const { return identity_; }
    // Converts whole rows where the source holds colours.
    bool mapsRows() const { return nearest_ != nullptr; }
    std::uint32_t operator()(std::uint32_t v) {
        if (identity_)
            return v;
        if (!table_.empty())
            return table_[v & 0xFF];
        const int k =
            nearest_->find(Rgb{static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v)});
        return k < 0 ? 0 : entryValue_[static_cast<size_t>(k)];
    }
    void row(const std::uint32_t* in, std::size_t n, std::uint32_t* out) {
        nearest_->mapRow(in, n, entryValue_, out);
    }

private:
    bool identity_ = false;
    std::vector<std::uint32_t> table_;
    NearestColors* nearest_ = nullptr;
    NearestColors::Values entryValue_{};
};

// Source offset of destination pixel i of n, for a source of m pixels.
inline int sampleAt(int i, int n, int m) {
    // Samples at the middle of the pixel, (i + 1/2) * m / n in whole numbers. Two pixels from four
    // take 1 and 3; four from two take 0, 0, 1, 1. For i in 0..n-1 the result stays in 0..m-1.
    return static_cast<int>((2LL * i + 1) * m / (2LL * n));
}

} // namespace

bool blitCore(Dc& dst, int x, int y, int w, int h, const Surface* src, int sx, int sy, int sw, int sh,
              DWORD rop, bool stretch) {
    Surface* out = dst.surface();
    if (!out)
        return false;
    const std::uint8_t code = ropCode(rop);
    const bool needSrc = ropUsesSource(code);
    if (needSrc && !src)
        return false;

    // Keep coordinates where their sums cannot overflow; surfaces are far smaller.
    auto bound = [](int v, int lim) { return std::clamp(v, -lim, lim); };
    x = bound(x, 1 << 28);
    y = bound(y, 1 << 28);
    w = bound(w, 1 << 24);
    h = bound(h, 1 << 24);
    sx = bound(sx, 1 << 28);
    sy = bound(sy, 1 << 28);
    sw = bound(sw, 1 << 24);
    sh = bound(sh, 1 << 24);
    POINT p0 = dst.toSurface(x, y), p1 = dst.toSurface(x + w, y + h);
    int dw = p1.x - p0.x, dh = p1.y - p0.y;
    if (dw == 0 || dh == 0)
        return true;
    if (!stretch) {
        sw = dw;
        sh = dh;
    }
    if (sw == 0 || sh == 0)
        return true;
    const bool flipX = (dw < 0) != (sw < 0);
    const bool flipY = (dh < 0) != (sh < 0);
    // A negative extent runs from its start backwards, the start included.
    auto span = [](int start, int ext, int& lo, int& hi) {
        lo = ext < 0 ? start + ext + 1 : start;
        hi = ext < 0 ? start + 1 : start + ext;
    };
    RECT dr;
    span(p0.x, dw, dr.left, dr.right);
    span(p0.y, dh, dr.top, dr.bottom);
    const int adw = dr.right - dr.left, adh = dr.bottom - dr.top;
    int sl, sr, st, sb;
    span(sx, sw, sl, sr);
    span(sy, sh, st, sb);
    const int asw = std::abs(sw), ash = std::abs(sh);

    // Copying within one surface: read from a snapshot of the part of the
    // source area that lies on the surface. Its origin moves with it, so
    // source pixels off the surface stay outside the snapshot too.
    std::unique_ptr<Surface> snapshot;
    if (needSrc && src == out) {
        const int cl = std::max(sl, 0), ct = std::max(st, 0);
        const int cw = std::max(0, std::min(sl + asw, src->width()) - cl);
        const int ch = std::max(0, std::min(st + ash, src->height()) - ct);
        snapshot = src->makeCompatible(cw, ch);
        for (int j = 0; j < ch; ++j)
            std::copy(src->row(ct + j) + cl, src->row(ct + j) + cl + cw, snapshot->row(j));
        src = snapshot.get();
        sl -= cl;
        st -= ct;
    }

    Converter convert(needSrc ? src : nullptr, dst);
    std::uint32_t pattern = 0;
    if (dst.a.brush && dst.a.brush->lb.lbStyle == BS_SOLID)
        pattern = dst.penValue(dst.a.brush->lb.lbColor);
    const std::uint32_t mask = out->valueMask();
    const int mode = dst.a.stretchMode;
    const bool combine =
        stretch && needSrc && (mode == BLACKONWHITE || mode == WHITEONBLACK) && (asw > adw || ash > adh);

    // Source column (or -1 when outside the source) for each destination column.
    auto srcIndex = [&](int i, int n, int m, bool flip) {
        int o = stretch ? sampleAt(i, n, m) : i;
        return flip ? m - 1 - o : o;
    };
    auto srcSpan = [&](int i, int n, int m, bool flip, int& a, int& b) {
        a = static_cast<int>(1LL * i * m / n);
        b = std::max(a + 1, static_cast<int>(1LL * (i + 1) * m / n));
        if (flip) {
            int na = m - b, nb = m - a;
            a = na;
            b = nb;
        }
    };

    Region clip = dst.clipRegion();
    for (const RECT& c : clip.rects()) {
        RECT r{std::max(c.left, dr.left), std::max(c.top, dr.top), std::min(c.right, dr.right),
               std::min(c.bottom, dr.bottom)};
        if (r.left >= r.right || r.top >= r.bottom)
            continue;
        for (int py = r.top; py < r.bottom; ++py) {
            int oy = srcIndex(py - dr.top, adh, ash, flipY);
            int syy = st + oy;
            if (needSrc && (syy < 0 || syy >= src->height()))
                continue;
            std::uint32_t* row = out->row(py);
            if (needSrc && !stretch && code == 0xCC && convert.mapsRows()) {
                // Colours onto a palette device, a row at a time.
                int x0 = std::max<int>(r.left, dr.left - sl),
                    x1 = std::min<int>(r.right, dr.left - sl + src->width());
                if (x0 < x1)
                    convert.row(src->row(syy) + (sl - dr.left) + x0, static_cast<std::size_t>(x1 - x0),
                                row + x0);
                continue;
            }
            if (needSrc && !stretch && convert.identity()) {
                // Rows in the same format, one to one.
                int x0 = std::max<int>(r.left, dr.left - sl),
                    x1 = std::min<int>(r.right, dr.left - sl + src->width());
                const std::uint32_t* in = src->row(syy) + (sl - dr.left);
                if (code == 0xCC) {
                    if (x0 < x1)
                        std::copy(in + x0, in + x1, row + x0);
                } else {
                    for (int px = x0; px < x1; ++px)
                        row[px] = applyRop3(code, row[px], in[px], pattern) & mask;
                }
                continue;
            }
            for (int px = r.left; px < r.right; ++px) {
                std::uint32_t s = 0;
                if (needSrc) {
                    int ox = srcIndex(px - dr.left, adw, asw, flipX);
                    int sxx = sl + ox;
                    if (sxx < 0 || sxx >= src->width())
                        continue;
                    if (combine) {
                        int xa, xb, ya, yb;
                        srcSpan(px - dr.left, adw, asw, flipX, xa, xb);
                        srcSpan(py - dr.top, adh, ash, flipY, ya, yb);
                        bool first = true;
                        for (int yy = ya; yy < yb; ++yy)
                            for (int xx = xa; xx < xb; ++xx) {
                                if (!src->contains(sl + xx, st + yy))
                                    continue;
                                std::uint32_t v = convert(src->pixel(sl + xx, st + yy));
                                s = first ? v : (mode == BLACKONWHITE ? (s & v) : (s | v));
                                first = false;
                            }
                    } else {
                        s = convert(src->pixel(sxx, syy));
                    }
                }
                std::uint32_t& d = row[px];
                d = applyRop3(code, d, s, pattern) & mask;
            }
        }
        out->markDirty(r);
    }
    return true;
}

namespace {

// The part of a source area that lies on its surface, as device-independent
// pixels for a recording, and where the area's first pixel falls in it (at or
// before 0): replayed from there, source pixels off the surface stay outside
// the capture and leave the destination as a direct copy does.
struct Capture {
    std::shared_ptr<Surface> pixels;
    int firstX = 0, firstY = 0;
};

// Copies the pixels at the time of recording, so later drawing on the source does not alter the
// replay. The limits match those in blitCore. A source without a surface gives an empty capture,
// and its replay leaves the destination alone.
Capture captureForRecord(const Dc& src, int sx, int sy, int sw, int sh) {
    const Surface* s = src.surface();
    sw = std::clamp(sw, -(1 << 24), 1 << 24);
    sh = std::clamp(sh, -(1 << 24), 1 << 24);
    POINT o = src.toSurface(std::clamp(sx, -(1 << 28), 1 << 28), std::clamp(sy, -(1 << 28), 1 << 28));
    // As blitCore reads it: a negative extent runs back from its start, the start included.
    const int l = sw < 0 ? o.x + sw + 1 : o.x, t = sh < 0 ? o.y + sh + 1 : o.y;
    const int cl = std::max(l, 0), ct = std::max(t, 0);
    const int cw = s ? std::max(0, std::min(l + std::abs(sw), s->width()) - cl) : 0;
    const int ch = s ? std::max(0, std::min(t + std::abs(sh), s->height()) - ct) : 0;
    // A left edge of -3 is cut at 0 and gives firstX -3; a left edge of 5 is cut at 5 and gives 0.
    Capture cap{std::make_shared<Surface>(cw, ch, 32), l - cl, t - ct};
    for (int j = 0; j < ch; ++j)
        for (int i = 0; i < cw; ++i) {
            Rgb c = s->rgbAt(cl + i, ct + j);
            cap.pixels->setPixel(i, j, (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b);
        }
    return cap;
}

BOOL recordBlit(Dc& dst, Dc* src, int x, int y, int w, int h, int sx, int sy, int sw, int sh, DWORD rop,
                bool stretch) {
    int cw = stretch ? sw : w, ch = stretch ? sh : h;
    Capture cap;
    if (ropUsesSource(ropCode(rop))) {
        if (!src)
            return FALSE;
        cap = captureForRecord(*src, sx, sy, cw, ch);
    }
    cw = std::clamp(cw, -(1 << 24), 1 << 24);
    ch = std::clamp(ch, -(1 << 24), 1 << 24);
    // The start that puts the area's first pixel at firstX, firstY of the capture.
    const int startX = cw < 0 ? cap.firstX - cw - 1 : cap.firstX;
    const int startY = ch < 0 ? cap.firstY - ch - 1 : cap.firstY;
    // The position stays in logical units, so the mapping of the replay DC applies. It replays as
    // a stretch even for BitBlt, since that DC may scale and the captured size must then stay the
    // source size; at equal sizes the sampling is one to one. The closure shares ownership of the
    // pixels.
    dst.rec->add([=](HDC hd, std::vector<HGDIOBJ>&) {
        if (Dc* d = findDc(hd))
            blitCore(*d, x, y, w, h, cap.pixels.get(), startX, startY, cw, ch, rop, true);
    });
    return TRUE;
}

// BitBlt and StretchBlt: the source size counts only for a stretch.
BOOL blitCall(HDC hdst, int x, int y, int w, int h, HDC hsrc, int xSrc, int ySrc, int wSrc, int hSrc,
              DWORD rop, bool stretch) {
    Dc* dst = findDc(hdst);
    if (!dst)
        return FALSE;
    // No source handle is allowed, for operations that read none; a handle that is given but
    // unknown fails.
    Dc* src = hsrc ? findDc(hsrc) : nullptr;
    if (hsrc && !src)
        return FALSE;
    if (dst->rec)
        return recordBlit(*dst, src, x, y, w, h, xSrc, ySrc, wSrc, hSrc, rop, stretch);
    const Surface* ss = src ? src->surface() : nullptr;
    POINT so = src ? src->toSurface(xSrc, ySrc) : POINT{};
    int sw = 0, sh = 0;
    if (stretch) {
        // The source size goes through the source DC's own mapping, which may differ from the
        // destination's.
        sw = src ? src->scaleX(wSrc) : wSrc;
        sh = src ? src->scaleY(hSrc) : hSrc;
    }
    return blitCore(*dst, x, y, w, h, ss, so.x, so.y, sw, sh, rop, stretch) ? TRUE : FALSE;
}

} // namespace

} // namespace platform::gdi

using namespace platform::gdi;

BOOL BitBlt(HDC hdst, int x, int y, int w, int h, HDC hsrc, int xSrc, int ySrc, DWORD rop) {
    return blitCall(hdst, x, y, w, h, hsrc, xSrc, ySrc, w, h, rop, false);
}

BOOL StretchBlt(HDC hdst, int x, int y, int w, int h, HDC hsrc, int xSrc, int ySrc, int wSrc, int hSrc,
                DWORD rop) {
    return blitCall(hdst, x, y, w, h, hsrc, xSrc, ySrc, wSrc, hSrc, rop, true);
}

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
    Dc* dc = findDc(hdc);
    // There is no source to read here, so operations that use one are refused before they reach a
    // recording.
    if (!dc || ropUsesSource(ropCode(rop)))
        return FALSE;
    if (dc->rec)
        return recordBlit(*dc, nullptr, x, y, w, h, 0, 0, w, h, rop, false);
    return blitCore(*dc, x, y, w, h, nullptr, 0, 0, 0, 0, rop, false) ? TRUE : FALSE;
}
