/*
 * Decides whether a point lies inside an outline made of closed polygons, and stores such
 * outlines. TContArray checks its rectangle first and then asks its contours, which count the
 * edges crossed by a ray from the point. The rectangle does not follow as points are added: it
 * comes from the stream or from GetRect, which must be called after the last point.
 */
#include "screenlib/base/contour.h"

#include "screenlib/base/owned_read.h"

#include <algorithm>

void TMyContour::addPoint(const TPoint& p) {
    points_.push_back({static_cast<std::int16_t>(p.x), static_cast<std::int16_t>(p.y)});
}

bool TMyContour::Contains(const TPoint& p) const {
    const std::size_t n = points_.size();
    if (n == 0)
        return false;
    int crossings = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const ContourPoint a = points_[i];
        // The last point is joined to the first, so the closing edge need not be stored.
        const ContourPoint b = points_[(i + 1) % n];
        // Only edges that span P.x (open on the left) can cross the upward ray.
        if (!(std::min(a.x, b.x) < p.x && p.x <= std::max(a.x, b.x)))
            continue;
        if (p.y < a.y && p.y < b.y)
            continue;
        if (p.y > a.y && p.y > b.y) {
            ++crossings;
            continue;
        }
        // A vertical edge never gets here, as its x range is empty, so the divisor is not zero.
        // For an edge from (0,0) to (10,20) and p.x 5, yi is 10: p.y 12 counts as a crossing, 10
        // does not.
        const double yi = a.y + double(p.x - a.x) * double(b.y - a.y) / double(b.x - a.x);
        if (p.y > yi)
            ++crossings;
    }
    // An odd count means inside. In a square from (0,0) to (10,10), the point (5,5) crosses only
    // the edge at y 0, giving 1.
    return (crossings & 1) != 0;
}

void TMyContour::Read(ipstream& is, std::uint32_t) {
    points_.clear();
    const std::uint16_t n = static_cast<std::uint16_t>(is.readWord32());
    if (!countFits(is, n, 4))
        return;
    points_.resize(n);
    for (auto& pt : points_) {
        pt.x = static_cast<std::int16_t>(is.readWord16());
        pt.y = static_cast<std::int16_t>(is.readWord16());
    }
    if (!is.good())
        points_.clear();
}

void TMyContour::Write(opstream& os) const {
    os.writeWord32(count());
    for (const auto& pt : points_) {
        os.writeWord16(static_cast<std::uint16_t>(pt.x));
        os.writeWord16(static_cast<std::uint16_t>(pt.y));
    }
}

void TContArray::addNewCont(TMyContour* contour) {
    conts_.emplace_back(contour ? contour : new TMyContour);
}

void TContArray::addPoint(const TPoint& p) {
    if (conts_.empty())
        addNewCont(nullptr);
    conts_.back()->addPoint(p);
}

void TContArray::GetRect() {
    if (conts_.empty())
        return;
    // The start values also limit the result: with points from x 820 to 900, minX stays 800.
    int minX = 800, minY = 600, maxX = 0, maxY = 0;
    for (const auto& c : conts_)
        for (const auto& pt : c->points()) {
            minX = std::min<int>(minX, pt.x);
            minY = std::min<int>(minY, pt.y);
            maxX = std::max<int>(maxX, pt.x);
            maxY = std::max<int>(maxY, pt.y);
        }
    rect_ = TRect(minX, minY, maxX, maxY);
}

bool TContArray::Contains(const TPoint& p) const {
    if (conts_.empty() || !rect_.Contains(p))
        return false;
    // One contour is enough, so a contour drawn inside another does not cut a hole.
    return std::any_of(conts_.begin(), conts_.end(), [&](const auto& c) { return c->Contains(p); });
}

void TContArray::Read(ipstream& is, std::uint32_t) {
    conts_.clear();
    TRect r;
    is >> r;
    rect_ = r;
    const std::uint16_t n = static_cast<std::uint16_t>(is.readWord32());
    if (!countFits(is, n))
        return;
    // Null entries are dropped, so the array may end up with fewer than n contours.
    for (std::uint16_t i = 0; i < n && is.good(); ++i)
        if (auto c = readOwned<TMyContour>(is))
            conts_.push_back(std::move(c));
    if (!is.good())
        conts_.clear();
}

void TContArray::Write(opstream& os) const {
    os << rect_;
    os.writeWord32(count());
    for (const auto& c : conts_)
        os.writeObjectPointer(c.get());
}
