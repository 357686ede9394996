#pragma once
// Polygon regions: TMyContour is one closed polygon, TContArray a set of them
// with a bounding rectangle. They are the outlines of lands on the maps and
// the hit shapes of stored screen objects.

#include "platform/bids/objstrm.h"
#include "platform/geometry.h"

#include <cstdint>
#include <memory>
#include <vector>

struct ContourPoint {
    std::int16_t x = 0;
    std::int16_t y = 0;
    bool operator==(const ContourPoint&) const = default;
};

class TMyContour : public TStreamableBase {
public:
    static constexpr const char* kClassName = "TMyContour";
    static TStreamableBase* build() { return new TMyContour; }

    void addPoint(const TPoint& p);
    // Even-odd test with a ray towards smaller y; false without points.
    bool Contains(const TPoint& p) const;

    std::uint16_t count() const { return static_cast<std::uint16_t>(points_.size()); }
    const std::vector<ContourPoint>& points() const { return points_; }

    const char* streamableName() const override { return kClassName; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;

private:
    std::vector<ContourPoint> points_;
};

class TContArray : public TStreamableBase {
public:
    static constexpr const char* kClassName = "TContArray";
    static TStreamableBase* build() { return new TContArray; }

    // Appends the contour (owned), or a new empty one when null.
    void addNewCont(TMyContour* contour);
    // Adds the point to the last contour, making one when there is none.
    void addPoint(const TPoint& p);
    // Recomputes the bounding rectangle from the points, starting from the
    // 800 x 600 screen: min x 800, min y 600, max x 0, max y 0.
    void GetRect();
    // False outside the bounding rectangle (right and bottom exclusive);
    // otherwise true when any contour contains the point.
    bool Contains(const TPoint& p) const;

    std::uint16_t count() const { return static_cast<std::uint16_t>(conts_.size()); }
    const TMyContour* contour(int i) const {
        return i >= 0 && i < static_cast<int>(conts_.size()) ? conts_[i].get() : nullptr;
    }
    const TRect& rect() const { return rect_; }
    void setRect(const TRect& r) { rect_ = r; }

    static TContArray* readPtr(ipstream& is) { return is.readPointer<TContArray>(); }
    static void writePtr(opstream& os, const TContArray* c) { os.writeObjectPointer(c); }

    const char* streamableName() const override { return kClassName; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;

private:
    std::vector<std::unique_ptr<TMyContour>> conts_;
    TRect rect_;
};

// Reads a contour parameter of a text description: a word beginning with '0'
// (no contour, null, no error) or "CONT" (any letter case) '{' then contours,
// each 'C' '{' x, y, ... '}', and '}'. Returns a new set with its rectangle
// computed, or null. An empty set, a missing brace, a bad number or an odd
// number of coordinates sets `error`.
TContArray* getParContour(const char* text, int& pos, int& error);
