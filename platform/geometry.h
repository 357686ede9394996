#pragma once
// TPoint, TSize and TRect: the class library's geometry over POINT, SIZE and
// RECT. Right and bottom edges are exclusive.

#include "platform/types.h"

#include <algorithm>

class TPoint : public POINT {
public:
    constexpr TPoint() : POINT{0, 0} {}
    constexpr TPoint(int x_, int y_) : POINT{x_, y_} {}
    constexpr TPoint(const POINT& p) : POINT(p) {}
    constexpr TPoint OffsetBy(int dx, int dy) const { return TPoint(x + dx, y + dy); }
    constexpr TPoint operator+(const TPoint& o) const { return TPoint(x + o.x, y + o.y); }
    constexpr TPoint operator-(const TPoint& o) const { return TPoint(x - o.x, y - o.y); }
    TPoint& operator+=(const TPoint& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    TPoint& operator-=(const TPoint& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const TPoint& o) const { return x == o.x && y == o.y; }
};

class TSize : public SIZE {
public:
    constexpr TSize() : SIZE{0, 0} {}
    constexpr TSize(int cx_, int cy_) : SIZE{cx_, cy_} {}
    constexpr TSize(const SIZE& s) : SIZE(s) {}
    constexpr bool operator==(const TSize& o) const { return cx == o.cx && cy == o.cy; }
};

class TRect : public RECT {
public:
    constexpr TRect() : RECT{0, 0, 0, 0} {}
    constexpr TRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    constexpr TRect(const RECT& r) : RECT(r) {}
    constexpr TRect(const TPoint& tl, const TSize& s) : RECT{tl.x, tl.y, tl.x + s.cx, tl.y + s.cy} {}
    constexpr TRect(const TPoint& tl, const TPoint& br) : RECT{tl.x, tl.y, br.x, br.y} {}

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr TSize Size() const { return TSize(Width(), Height()); }
    constexpr TPoint TopLeft() const { return TPoint(left, top); }
    constexpr TPoint BottomRight() const { return TPoint(right, bottom); }
    constexpr bool IsEmpty() const { return left >= right || top >= bottom; }
    constexpr bool IsNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    constexpr bool Contains(const TPoint& p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    constexpr bool Contains(const TRect& r) const {
        return r.left >= left && r.right <= right && r.top >= top && r.bottom <= bottom;
    }
    constexpr bool Touches(const TRect& r) const { return !(*this & r).IsEmpty(); }
    constexpr TRect OffsetBy(int dx, int dy) const {
        return TRect(left + dx, top + dy, right + dx, bottom + dy);
    }
    TRect& Offset(int dx, int dy) {
        *this = OffsetBy(dx, dy);
        return *this;
    }
    constexpr TRect InflatedBy(int dx, int dy) const {
        return TRect(left - dx, top - dy, right + dx, bottom + dy);
    }
    TRect& Inflate(int dx, int dy) {
        *this = InflatedBy(dx, dy);
        return *this;
    }
    constexpr TRect Normalized() const {
        return TRect(std::min(left, right), std::min(top, bottom), std::max(left, right),
                     std::max(top, bottom));
    }
    // Intersection; empty rectangles come out as an empty rectangle.
    constexpr TRect operator&(const TRect& o) const {
        TRect r(std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
                std::min(bottom, o.bottom));
        if (r.IsEmpty())
            return TRect();
        return r;
    }
    // Bounding union; an empty operand does not count.
    constexpr TRect operator|(const TRect& o) const {
        if (IsEmpty())
            return o;
        if (o.IsEmpty())
            return *this;
        return TRect(std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
                     std::max(bottom, o.bottom));
    }
    constexpr bool operator==(const TRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};
