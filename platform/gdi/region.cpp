#include "platform/gdi/region.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace platform::gdi {

namespace {

// Crossed edges count as empty too, which is how intersectRect reports rectangles that do not
// meet.
bool isEmpty(const RECT& r) {
    return r.left >= r.right || r.top >= r.bottom;
}

RECT intersectRect(const RECT& a, const RECT& b) {
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

// Appends the parts of r outside cut (up to four rectangles).
void subtractRect(const RECT& r, const RECT& cut, std::vector<RECT>& out) {
    // Cutting {2,3,5,6} out of {0,0,10,10} leaves {0,0,10,3}, {0,6,10,10}, {0,3,2,6} and
    // {5,3,10,6}: 91 of 100 pixels.
    RECT i = intersectRect(r, cut);
    if (isEmpty(i)) {
        out.push_back(r);
        return;
    }
    if (r.top < i.top)
        out.push_back(RECT{r.left, r.top, r.right, i.top});
    if (i.bottom < r.bottom)
        out.push_back(RECT{r.left, i.bottom, r.right, r.bottom});
    // The side pieces span only the rows of the overlap, so they stay disjoint from the full-width
    // bands above and below.
    if (r.left < i.left)
        out.push_back(RECT{r.left, i.top, i.left, i.bottom});
    if (i.right < r.right)
        out.push_back(RECT{i.right, i.top, r.right, i.bottom});
}

} // namespace

Region::Region(const RECT& r) {
    if (!isEmpty(r))
        rects_.push_back(r);
}

Region Region::polygon(const POINT* pts, int count, FillMode mode, const RECT& clip) {
    Region out;
    if (!pts || count < 3 || isEmpty(clip))
        return out;
    // The edges that are not horizontal, by their first row: an edge takes
    // part in rows y whose centre y + 0.5 lies in [top, bottom).
    struct Edge {
        POINT a, b;
        long top, bottom;
    };
    std::vector<Edge> edges;
    edges.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const POINT& a = pts[i];
        const POINT& b = pts[(i + 1) % count];
        if (a.y != b.y)
            edges.push_back(Edge{a, b, std::min<long>(a.y, b.y), std::max<long>(a.y, b.y)});
    }
    std::sort(edges.begin(), edges.end(), [](const Edge& p, const Edge& q) { return p.top < q.top; });
    long minY = LONG_MAX, maxY = LONG_MIN;
    for (const Edge& e : edges) {
        minY = std::min(minY, e.top);
        maxY = std::max(maxY, e.bottom);
    }
    struct Cross {
        double x;
        int dir;
    };
    std::vector<Cross> xs;
    std::vector<const Edge*> active;
    size_t next = 0;
    // Only the rows of the clip box are scanned.
    const long yEnd = std::min<long>(maxY, clip.bottom);
    for (long y = std::max<long>(minY, clip.top); y < yEnd; ++y) {
        for (; next < edges.size() && edges[next].top <= y; ++next)
            active.push_back(&edges[next]);
        std::erase_if(active, [y](const Edge* e) { return e->bottom <= y; });
        // Sample each row at its pixel centre; a pixel is inside when its centre is.
        const double cy = y + 0.5;
        xs.clear();
        for (const Edge* e : active) {
            const POINT& a = e->a;
            const POINT& b = e->b;
            // In double: the differences of far points overflow LONG.
            double t = (cy - a.y) / (double(b.y) - a.y);
            xs.push_back(Cross{a.x + t * (double(b.x) - a.x), a.y < b.y ? 1 : -1});
        }
        std::sort(xs.begin(), xs.end(), [](const Cross& p, const Cross& q) { return p.x < q.x; });
        int wind = 0;
        for (size_t k = 0; k + 1 < xs.size(); ++k) {
            wind += mode == FillMode::Winding ? xs[k].dir : 1;
            bool inside = mode == FillMode::Winding ? wind != 0 : (wind & 1) != 0;
            if (!inside)
                continue;
            // Pixels whose centre lies in [xs[k], xs[k+1]), cut to the clip
            // box; spans of a row never overlap.
            long x0 = std::max<long>(clip.left, static_cast<long>(std::ceil(xs[k].x - 0.5)));
            long x1 = std::min<long>(clip.right, static_cast<long>(std::ceil(xs[k + 1].x - 0.5)));
            if (x0 < x1)
                out.rects_.push_back(RECT{static_cast<LONG>(x0), static_cast<LONG>(y), static_cast<LONG>(x1),
                                          static_cast<LONG>(y + 1)});
        }
    }
    return out;
}

RECT Region::bounds() const {
    if (rects_.empty())
        return RECT{};
    // Starting from zeros would wrongly pull the origin into the box.
    RECT b = rects_.front();
    for (const RECT& r : rects_) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

bool Region::contains(int x, int y) const {
    for (const RECT& r : rects_)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return true;
    return false;
}

bool Region::touches(const RECT& q) const {
    for (const RECT& r : rects_)
        if (!isEmpty(intersectRect(r, q)))
            return true;
    return false;
}

Region& Region::unite(const Region& o) {
    // Add only the parts of each new rectangle not yet covered, so that the
    // rectangles stay disjoint.
    for (const RECT& add : o.rects_) {
        std::vector<RECT> pieces{add};
        for (const RECT& have : rects_) {
            std::vector<RECT> next;
            for (const RECT& p : pieces)
                subtractRect(p, have, next);
            pieces.swap(next);
            if (pieces.empty())
                break;
        }
        rects_.insert(rects_.end(), pieces.begin(), pieces.end());
    }
    return *this;
}

Region& Region::intersect(const Region& o) {
    // Overlaps of two disjoint lists are disjoint themselves, so no further cutting is needed.
    std::vector<RECT> out;
    for (const RECT& a : rects_)
        for (const RECT& b : o.rects_) {
            RECT i = intersectRect(a, b);
            if (!isEmpty(i))
                out.push_back(i);
        }
    rects_.swap(out);
    return *this;
}

Region& Region::subtract(const Region& o) {
    for (const RECT& cut : o.rects_) {
        std::vector<RECT> out;
        for (const RECT& r : rects_)
            subtractRect(r, cut, out);
        rects_.swap(out);
    }
    return *this;
}

Region& Region::offset(int dx, int dy) {
    for (RECT& r : rects_) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
    return *this;
}

bool Region::operator==(const Region& o) const {
    // subtract changes its object, so the differences are taken on copies; the areas are equal
    // when neither has pixels the other lacks.
    Region a = *this, b = o;
    return a.subtract(o).empty() && b.subtract(*this).empty();
}

} // namespace platform::gdi
