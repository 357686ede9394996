#pragma once
// Regions: sets of pixels kept as disjoint rectangles. Used for clipping
// (window clip and update regions) and for polygon hit tests.

#include "platform/types.h"

#include <vector>

namespace platform::gdi {

enum class FillMode { Alternate = 1, Winding = 2 };

// The coordinates a region made without a surface needs (CreatePolygonRgn):
// the 16-bit coordinate space of the platform the layer stands in for. Every
// point the program reads from its data (contours, window rectangles) is a
// 16-bit pair, no surface side passes 32768, and the pixels outside this box
// are never shown nor hit-tested.
inline constexpr RECT kRegionSpace{-32768, -32768, 32768, 32768};

class Region {
public:
    Region() = default;
    explicit Region(const RECT& r);
    // The pixels whose centres lie inside the polygon (scan-converted) and
    // inside `clip`. Only the rows of the clip box are scanned, and a row
    // keeps at most one rectangle per span inside the box, so the work is
    // bounded by the box's height times the edges, the memory by the box's
    // rows times its spans, however far the points reach.
    static Region polygon(const POINT* pts, int count, FillMode mode, const RECT& clip);

    bool empty() const { return rects_.empty(); }
    const std::vector<RECT>& rects() const { return rects_; }
    RECT bounds() const;
    bool contains(int x, int y) const;
    // True when some pixel of r lies in the region.
    bool touches(const RECT& r) const;

    Region& unite(const Region& o);
    Region& intersect(const Region& o);
    Region& subtract(const Region& o);
    Region& intersect(const RECT& r) { return intersect(Region(r)); }
    Region& subtract(const RECT& r) { return subtract(Region(r)); }
    Region& unite(const RECT& r) { return unite(Region(r)); }
    Region& offset(int dx, int dy);

    bool operator==(const Region& o) const;

private:
    std::vector<RECT> rects_; // disjoint, non-empty
};

} // namespace platform::gdi
