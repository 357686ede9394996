// Pixels, lines and shapes with the selected pen and brush.

#include "platform/gdi/dcimpl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform::gdi {

namespace {

// Writes device values into a DC's surface within its clip.
class Painter {
public:
    explicit Painter(Dc& dc) : dc_(dc), s_(dc.surface()), clip_(dc.clipRegion()) {}
    bool ok() const { return s_ != nullptr; }
    // The bounds of the pixels the painter may write.
    RECT clipBox() const { return clip_.bounds(); }
    void plot(int x, int y, std::uint32_t v) {
        if (clip_.contains(x, y)) {
            s_->setPixel(x, y, v);
            grow(x, y, x + 1, y + 1);
        }
    }
    void fill(const RECT& r, std::uint32_t v) {
        for (const RECT& c : clip_.rects()) {
            RECT i{std::max(c.left, r.left), std::max(c.top, r.top), std::min(c.right, r.right),
                   std::min(c.bottom, r.bottom)};
            if (i.left >= i.right || i.top >= i.bottom)
                continue;
            for (int y = i.top; y < i.bottom; ++y)
                std::fill(s_->row(y) + i.left, s_->row(y) + i.right, v & s_->valueMask());
            grow(i.left, i.top, i.right, i.bottom);
        }
    }
    void fill(const Region& r, std::uint32_t v) {
        for (const RECT& q : r.rects())
            fill(q, v);
    }
    ~Painter() {
        if (s_ && dirty_.left < dirty_.right)
            s_->markDirty(dirty_);
    }

private:
    void grow(int l, int t, int r, int b) {
        // An empty box is replaced rather than extended; otherwise its zero corner would stretch
        // the result to the origin.
        if (dirty_.left >= dirty_.right) {
            dirty_ = RECT{l, t, r, b};
            return;
        }
        dirty_ = RECT{std::min(dirty_.left, l), std::min(dirty_.top, t), std::max(dirty_.right, r),
                      std::max(dirty_.bottom, b)};
    }
    Dc& dc_;
    Surface* s_;
    Region clip_;
    RECT dirty_{};
};

// Callers test this before they dereference the pen, so it must cover the null pointer as well as
// PS_NULL.
bool hasPen(const Dc& dc) {
    return dc.a.pen && dc.a.pen->lp.lopnStyle != PS_NULL;
}
bool hasBrush(const Dc& dc) {
    return dc.a.brush && dc.a.brush->lb.lbStyle != BS_NULL;
}
int penWidth(const Dc& dc) {
    // A width that scales to 0 still draws one pixel. The upper limit bounds the work of stamp and
    // the number of passes in erode.
    return std::clamp(dc.scaleX(dc.a.pen ? dc.a.pen->lp.lopnWidth.x : 1), 1, 1024);
}

// Ellipses and arcs are scan-converted in a mask of their box: keep it bounded.
bool boxTooLarge(int w, int h) {
    // The product is formed in 64 bits because two int extents can overflow. A box of 8192 by 8192
    // is exactly at the limit and still allowed.
    return static_cast<long long>(w) * h > 64LL * 1024 * 1024;
}

// A filled disc of diameter w centred on (x, y).
void stamp(Painter& p, int x, int y, int w, std::uint32_t v) {
    if (w <= 1) {
        p.plot(x, y, v);
        return;
    }
    // For w = 5 the radius is 2.5, and rows -2 to 2 are 3, 5, 5, 5 and 3 pixels wide.
    double r = w / 2.0;
    for (int dy = -w; dy <= w; ++dy) {
        double yy = dy + 0.0;
        if (std::abs(yy) > r)
            continue;
        int half = static_cast<int>(std::floor(std::sqrt(r * r - yy * yy)));
        p.fill(RECT{x - half, y + dy, x + half + 1, y + dy + 1}, v);
    }
}

// The first k of 0..n+1 for which `pred` holds; pred is false, then true.
template <class Pred> long long firstStep(long long n, Pred pred) {
    long long lo = 0, hi = n + 1;
    while (lo < hi) {
        const long long m = lo + (hi - lo) / 2;
        if (pred(m))
            hi = m;
        else
            lo = m + 1;
    }
    return lo;
}

// The steps k of 0..n of a walk whose coordinate on one axis,
// from + sign * at(k) with at rising in k, lies in [lo, hi): one run
// [first, last], empty when first > last.
struct StepRange {
    long long first, last;
};
template <class At>
StepRange stepsWithin(long long from, int sign, long long lo, long long hi, long long n, At at) {
    const long long offLo = sign > 0 ? lo - from : from - (hi - 1);
    const long long offHi = sign > 0 ? hi - 1 - from : from - lo;
    return StepRange{firstStep(n, [&](long long k) { return at(k) >= offLo; }),
                     firstStep(n, [&](long long k) { return at(k) > offHi; }) - 1};
}

// Bresenham from a to b (surface coordinates). Thin lines leave out b.
// Only the steps whose pixel (with the pen's reach around it) can fall in the
// painter's clip box are walked, however long the line: after k steps along
// the longer axis the walk stands at an offset along the shorter one that is
// known in closed form, so it starts at the first visible step in exactly the
// state the whole walk would have there.
void line(Painter& p, POINT a, POINT b, int w, std::uint32_t v) {
    const long long dx = std::llabs(static_cast<long long>(b.x) - a.x);
    const long long dy = std::llabs(static_cast<long long>(b.y) - a.y);
    const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    // One step along the longer axis per pixel; n steps reach b.
    const bool xMajor = dx >= dy;
    const long long major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    const long long n = major;
    // The offset along the shorter axis after k steps.
    auto minorAt = [&](long long k) -> long long {
        if (major == 0)
            return 0;
        return static_cast<long long>((static_cast<__int128>(2) * minor * k + major) /
                                      (static_cast<__int128>(2) * major));
    };
    auto straight = [](long long k) { return k; };
    const RECT box = p.clipBox();
    if (box.left >= box.right || box.top >= box.bottom)
        return;
    const long long reach = w / 2 + 1;
    const long long l = box.left - reach, r = box.right + reach, t = box.top - reach, bt = box.bottom + reach;
    StepRange ks =
        xMajor ? stepsWithin(a.x, sx, l, r, n, straight) : stepsWithin(a.y, sy, t, bt, n, straight);
    StepRange km = xMajor ? stepsWithin(a.y, sy, t, bt, n, minorAt) : stepsWithin(a.x, sx, l, r, n, minorAt);
    const long long first = std::max(ks.first, km.first), last = std::min(ks.last, km.last);
    if (first > last)
        return;
    // The walk's state after `first` steps: its error term is
    // dx * (steps in y + 1) - dy * (steps in x + 1).
    const long long stepsX = xMajor ? first : minorAt(first), stepsY = xMajor ? minorAt(first) : first;
    long long err = static_cast<long long>(static_cast<__int128>(dx) * (stepsY + 1) -
                                           static_cast<__int128>(dy) * (stepsX + 1));
    long long x = a.x + sx * stepsX, y = a.y + sy * stepsY;
    for (long long k = first; k <= last; ++k) {
        if (k == n) {
            if (w > 1)
                stamp(p, static_cast<int>(x), static_cast<int>(y), w, v);
            break;
        }
        stamp(p, static_cast<int>(x), static_cast<int>(y), w, v);
        const long long e2 = 2 * err;
        if (e2 >= -dy) {
            err -= dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

RECT normRect(const Dc& dc, int l, int t, int r, int b) {
    // The corners are ordered after the mapping, so swapped arguments or a mirrored mapping still
    // give left <= right and top <= bottom.
    POINT p0 = dc.toSurface(l, t), p1 = dc.toSurface(r, b);
    return RECT{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::max(p0.x, p1.x), std::max(p0.y, p1.y)};
}

// The pixels of the ellipse inscribed in r, one bool per pixel of r.
std::vector<bool> ellipseMask(const RECT& r) {
    // Needs a non-empty box, since it divides by half the height. Callers also check boxTooLarge
    // before the mask is allocated.
    int w = r.right - r.left, h = r.bottom - r.top;
    std::vector<bool> m(static_cast<size_t>(w) * h, false);
    double a = w / 2.0, b = h / 2.0;
    for (int y = 0; y < h; ++y) {
        // Pixel centres are tested: in a 4 by 4 box row 0 has half-width 1.32, which takes columns
        // 1 and 2, and row 1 has 1.94, which takes all four.
        double yy = (y + 0.5 - b) / b;
        double t = 1 - yy * yy;
        if (t < 0)
            continue;
        double half = a * std::sqrt(t);
        for (int x = 0; x < w; ++x) {
            double xx = x + 0.5 - a;
            if (std::abs(xx) <= half)
                m[static_cast<size_t>(y) * w + x] = true;
        }
    }
    return m;
}

// Removes `n` layers of boundary pixels (4-neighbourhood).
std::vector<bool> erode(const std::vector<bool>& m, int w, int h, int n) {
    std::vector<bool> cur = m;
    for (int k = 0; k < n; ++k) {
        // Tests read cur while changes go to next, so one pass removes exactly one layer. Clearing
        // in place would let the removal run on through the shape.
        std::vector<bool> next = cur;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (!cur[static_cast<size_t>(y) * w + x])
                    continue;
                auto in = [&](int xx, int yy) {
                    // Pixels beyond the box count as unset, so a shape that touches the edge of
                    // its box is eroded there too.
                    return xx >= 0 && yy >= 0 && xx < w && yy < h && cur[static_cast<size_t>(yy) * w + xx];
                };
                if (!in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1))
                    next[static_cast<size_t>(y) * w + x] = false;
            }
        cur.swap(next);
    }
    return cur;
}

template <typename F> void record(Dc* dc, F f) {
    // f is captured by value and receives the playback DC as h, so it must own all it uses and
    // must not refer to the caller's locals.
    dc->rec->add([f](HDC h, std::vector<HGDIOBJ>&) { f(h); });
}

// A recorded call over points keeps a copy of them.
template <typename F> void recordPoints(Dc* dc, const POINT* pts, int count, F f) {
    // f takes the handle, points and count in the order of the public calls, so Polyline and
    // Polygon can be passed directly.
    record(dc, [v = std::vector<POINT>(pts, pts + count), f](HDC h) {
        f(h, v.data(), static_cast<int>(v.size()));
    });
}

// A recorded call that takes a brush replays with a brush made like this one.
template <typename F> void recordWithBrush(Dc* dc, const LOGBRUSH& lb, F f) {
    // The description is kept, not the handle, so the caller may delete its brush before playback.
    // Each playback creates its own brush and deletes it afterwards.
    record(dc, [lb, f](HDC h) {
        HBRUSH hb = CreateBrushIndirect(&lb);
        f(h, hb);
        DeleteObject(hb);
    });
}

} // namespace

} // namespace platform::gdi

using namespace platform::gdi;

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF c) {
    Dc* dc = findDc(hdc);
    if (!dc)
        return CLR_INVALID;
    if (dc->rec) {
        // Logical coordinates are recorded unconverted; the playback DC applies its own mapping.
        // The other recorded shapes do the same.
        record(dc, [=](HDC h) { SetPixel(h, x, y, c); });
        return c;
    }
    Painter p(*dc);
    if (!p.ok())
        return CLR_INVALID;
    std::uint32_t v = dc->penValue(c);
    POINT s = dc->toSurface(x, y);
    p.plot(s.x, s.y, v);
    // Returns the colour the stored value shows, which at 8 bits is a palette entry and may differ
    // from c. A pixel outside the clip is not written but still gets this result.
    Rgb shown = dc->surface()->colorOf(v);
    return RGB(shown.r, shown.g, shown.b);
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    Dc* dc = findDc(hdc);
    Surface* s = dc ? dc->surface() : nullptr;
    if (!s)
        return CLR_INVALID;
    POINT p = dc->toSurface(x, y);
    if (!dc->clipRegion().contains(p.x, p.y))
        return CLR_INVALID;
    return s->colorRefAt(p.x, p.y);
}

BOOL MoveToEx(HDC hdc, int x, int y, POINT* old) {
    Dc* dc = findDc(hdc);
    if (!dc)
        return FALSE;
    // There is no early return here: the recording DC also tracks the position itself, so that old
    // is filled in correctly. Playback passes null because the caller's pointer may be gone by
    // then.
    if (dc->rec)
        record(dc, [=](HDC h) { MoveToEx(h, x, y, nullptr); });
    if (old)
        *old = dc->a.pos;
    dc->a.pos = POINT{x, y};
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    Dc* dc = findDc(hdc);
    if (!dc)
        return FALSE;
    if (dc->rec) {
        record(dc, [=](HDC h) { LineTo(h, x, y); });
        dc->a.pos = POINT{x, y};
        return TRUE;
    }
    if (hasPen(*dc)) {
        Painter p(*dc);
        // The position is stored in logical units and converted only now, so a mapping changed
        // since MoveToEx applies to the start point too.
        line(p, dc->toSurface(dc->a.pos.x, dc->a.pos.y), dc->toSurface(x, y), penWidth(*dc),
             dc->penValue(dc->a.pen->lp.lopnColor));
    }
    // The position moves even when no pen draws.
    dc->a.pos = POINT{x, y};
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* pts, int count) {
    Dc* dc = findDc(hdc);
    if (!dc || !pts || count < 2)
        return FALSE;
    if (dc->rec) {
        recordPoints(dc, pts, count, Polyline);
        return TRUE;
    }
    if (!hasPen(*dc))
        return TRUE;
    // One Painter serves all segments, so the surface gets a single dirty box. The current
    // position is neither used nor moved.
    Painter p(*dc);
    std::uint32_t v = dc->penValue(dc->a.pen->lp.lopnColor);
    for (int i = 0; i + 1 < count; ++i)
        line(p, dc->toSurface(pts[i].x, pts[i].y), dc->toSurface(pts[i + 1].x, pts[i + 1].y), penWidth(*dc),
             v);
    return TRUE;
}

int FillRect(HDC hdc, const RECT* r, HBRUSH brush) {
    Dc* dc = findDc(hdc);
    auto b = findBrush(brush);
    if (!dc || !r || !b)
        return 0;
    if (dc->rec) {
        // The rectangle is copied because the caller's pointer need not be valid at playback.
        recordWithBrush(dc, b->lb, [rr = *r](HDC h, HBRUSH hb) { FillRect(h, &rr, hb); });
        return 1;
    }
    // A null brush counts as success without drawing; 0 is returned only for a DC, rectangle or
    // brush that is missing.
    if (b->lb.lbStyle == BS_NULL)
        return 1;
    Painter p(*dc);
    p.fill(normRect(*dc, r->left, r->top, r->right, r->bottom), dc->penValue(b->lb.lbColor));
    return 1;
}

int FrameRect(HDC hdc, const RECT* r, HBRUSH brush) {
    Dc* dc = findDc(hdc);
    auto b = findBrush(brush);
    if (!dc || !r || !b)
        return 0;
    if (dc->rec) {
        recordWithBrush(dc, b->lb, [rr = *r](HDC h, HBRUSH hb) { FrameRect(h, &rr, hb); });
        return 1;
    }
    RECT q = normRect(*dc, r->left, r->top, r->right, r->bottom);
    // An empty rectangle must stop here, since the strips below are one pixel thick and would
    // paint even when top equals bottom.
    if (q.left >= q.right || q.top >= q.bottom || b->lb.lbStyle == BS_NULL)
        return 1;
    Painter p(*dc);
    std::uint32_t v = dc->penValue(b->lb.lbColor);
    // The frame is one surface pixel thick whatever the mapping, and lies inside the rectangle.
    // Corners are written twice with the same value.
    p.fill(RECT{q.left, q.top, q.right, q.top + 1}, v);
    p.fill(RECT{q.left, q.bottom - 1, q.right, q.bottom}, v);
    p.fill(RECT{q.left, q.top, q.left + 1, q.bottom}, v);
    p.fill(RECT{q.right - 1, q.top, q.right, q.bottom}, v);
    return 1;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    Dc* dc = findDc(hdc);
    if (!dc)
        return FALSE;
    if (dc->rec) {
        record(dc, [=](HDC h) { Rectangle(h, left, top, right, bottom); });
        return TRUE;
    }
    RECT q = normRect(*dc, left, top, right, bottom);
    Painter p(*dc);
    if (!hasPen(*dc)) {
        // Without an outline the filled area is one pixel smaller.
        if (hasBrush(*dc))
            p.fill(RECT{q.left, q.top, q.right - 1, q.bottom - 1}, dc->penValue(dc->a.brush->lb.lbColor));
        return TRUE;
    }
    // The outline lies wholly inside the box. With w = 2 and a box of {0,0,10,10} the interior is
    // {2,2,8,8}.
    int w = penWidth(*dc);
    if (hasBrush(*dc))
        p.fill(RECT{q.left + w, q.top + w, q.right - w, q.bottom - w}, dc->penValue(dc->a.brush->lb.lbColor));
    std::uint32_t v = dc->penValue(dc->a.pen->lp.lopnColor);
    // The limits keep a wide pen inside the box: with w = 20 on a box 10 wide each strip becomes
    // the whole box, and the crossed interior is dropped by fill.
    p.fill(RECT{q.left, q.top, q.right, std::min(q.bottom, q.top + w)}, v);
    p.fill(RECT{q.left, std::max(q.top, q.bottom - w), q.right, q.bottom}, v);
    p.fill(RECT{q.left, q.top, std::min(q.right, q.left + w), q.bottom}, v);
    p.fill(RECT{std::max(q.left, q.right - w), q.top, q.right, q.bottom}, v);
    return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
    Dc* dc = findDc(hdc);
    if (!dc)
        return FALSE;
    if (dc->rec) {
        record(dc, [=](HDC h) { Ellipse(h, left, top, right, bottom); });
        return TRUE;
    }
    RECT q = normRect(*dc, left, top, right, bottom);
    int w = q.right - q.left, h = q.bottom - q.top;
    if (w <= 0 || h <= 0)
        return TRUE;
    if (boxTooLarge(w, h))
        return FALSE;
    Painter p(*dc);
    std::vector<bool> m = ellipseMask(q);
    // What erosion removes is the outline, as many layers deep as the pen is wide. Without a pen
    // inner equals m, so the outline branch below is never reached and pv stays unused.
    std::vector<bool> inner = hasPen(*dc) ? erode(m, w, h, penWidth(*dc)) : m;
    std::uint32_t pv = hasPen(*dc) ? dc->penValue(dc->a.pen->lp.lopnColor) : 0;
    std::uint32_t bv = hasBrush(*dc) ? dc->penValue(dc->a.brush->lb.lbColor) : 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            size_t i = static_cast<size_t>(y) * w + x;
            if (inner[i]) {
                if (hasBrush(*dc))
                    p.plot(q.left + x, q.top + y, bv);
            } else if (m[i]) {
                p.plot(q.left + x, q.top + y, pv);
            }
        }
    return TRUE;
}

BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
    Dc* dc = findDc(hdc);
    if (!dc)
        return FALSE;
    if (dc->rec) {
        record(dc, [=](HDC h) { Arc(h, left, top, right, bottom, xStart, yStart, xEnd, yEnd); });
        return TRUE;
    }
    if (!hasPen(*dc))
        return TRUE;
    RECT q = normRect(*dc, left, top, right, bottom);
    int w = q.right - q.left, h = q.bottom - q.top;
    if (w <= 0 || h <= 0)
        return TRUE;
    if (boxTooLarge(w, h))
        return FALSE;
    double cx = q.left + w / 2.0, cy = q.top + h / 2.0;
    // Angles with y pointing up; the arc runs counter-clockwise from start to end.
    auto angleOf = [&](double x, double y) {
        // Surface y grows downwards, hence the negation. Results are brought from atan2's range
        // into 0 to 2 pi.
        double a = std::atan2(-(y - cy), x - cx);
        return a < 0 ? a + 2 * M_PI : a;
    };
    // Only the directions of these points from the centre matter, so they need not lie on the
    // ellipse.
    POINT ps = dc->toSurface(xStart, yStart), pe = dc->toSurface(xEnd, yEnd);
    double a0 = angleOf(ps.x, ps.y), a1 = angleOf(pe.x, pe.y);
    double span = a1 - a0;
    // From 270 to 90 degrees the difference is -180, which becomes a span of 180. Equal directions
    // give a full turn and so the whole ellipse.
    if (span <= 0)
        span += 2 * M_PI;
    std::vector<bool> m = ellipseMask(q);
    std::vector<bool> inner = erode(m, w, h, penWidth(*dc));
    Painter p(*dc);
    std::uint32_t v = dc->penValue(dc->a.pen->lp.lopnColor);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            size_t i = static_cast<size_t>(y) * w + x;
            // Keeps only the ring between the ellipse and its eroded form, the same outline that
            // Ellipse draws.
            if (!m[i] || inner[i])
                continue;
            // Angles are measured from the start, so an arc across 0 needs no special case: with a
            // start of 270, a pixel at 10 degrees gives -260, then 100.
            double a = angleOf(q.left + x + 0.5, q.top + y + 0.5) - a0;
            if (a < 0)
                a += 2 * M_PI;
            if (a <= span)
                p.plot(q.left + x, q.top + y, v);
        }
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* pts, int count) {
    Dc* dc = findDc(hdc);
    if (!dc || !pts || count < 2)
        return FALSE;
    if (dc->rec) {
        recordPoints(dc, pts, count, Polygon);
        return TRUE;
    }
    std::vector<POINT> dev(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        dev[static_cast<size_t>(i)] = dc->toSurface(pts[i].x, pts[i].y);
    Painter p(*dc);
    if (hasBrush(*dc))
        p.fill(Region::polygon(dev.data(), count,
                               dc->a.polyFillMode == WINDING ? FillMode::Winding : FillMode::Alternate,
                               p.clipBox()),
               dc->penValue(dc->a.brush->lb.lbColor));
    if (hasPen(*dc)) {
        std::uint32_t v = dc->penValue(dc->a.pen->lp.lopnColor);
        for (int i = 0; i < count; ++i)
            line(p, dev[static_cast<size_t>(i)], dev[static_cast<size_t>((i + 1) % count)], penWidth(*dc), v);
    }
    return TRUE;
}

BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush) {
    Dc* dc = findDc(hdc);
    auto r = findRegion(rgn);
    auto b = findBrush(brush);
    if (!dc || !r || !b)
        return FALSE;
    if (dc->rec) {
        // The region's contents are copied into the recording, so later changes to the caller's
        // region do not affect it. Playback fills a temporary region object with them.
        recordWithBrush(dc, b->lb, [reg = r->region](HDC h, HBRUSH hb) {
            HRGN hr = CreateRectRgn(0, 0, 0, 0);
            if (auto ro = findRegion(hr))
                ro->region = reg;
            FillRgn(h, hr, hb);
            DeleteObject(hr);
        });
        return TRUE;
    }
    if (b->lb.lbStyle == BS_NULL)
        return TRUE;
    // Region coordinates are device units of the DC.
    Region reg = r->region;
    // Only the origin is added, with no scaling as in toSurface. The shift is made on a copy, so
    // the caller's region keeps its coordinates.
    POINT o = dc->surfaceOrigin();
    reg.offset(o.x, o.y);
    Painter p(*dc);
    p.fill(reg, dc->penValue(b->lb.lbColor));
    return TRUE;
}
