#include "demo/gen/canvas.h"

#include "platform/gdi/dib.h"
#include "platform/owl/dc.h"
#include "platform/owl/dib.h"
#include "platform/owl/gdiobject.h"
#include "platform/rtl/cp1252.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace demo {

namespace {

std::uint8_t clamp8(double v) {
    return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : std::lround(v));
}

double coverage(double distanceInside) {
    // Distance of the pixel centre inside the edge, in pixels: half a pixel
    // either side blends.
    return std::clamp(distanceInside + 0.5, 0.0, 1.0);
}

std::string cp1252(const std::string& utf8) {
    auto s = platform::rtl::utf8ToCp1252(utf8);
    if (!s)
        throw std::runtime_error("text outside Windows-1252: " + utf8);
    return *s;
}

} // namespace

Rgb mix(Rgb a, Rgb b, double t) {
    return {clamp8(a.r + (b.r - a.r) * t), clamp8(a.g + (b.g - a.g) * t), clamp8(a.b + (b.b - a.b) * t)};
}

Rgb scale(Rgb c, double f) {
    return {clamp8(c.r * f), clamp8(c.g * f), clamp8(c.b * f)};
}

Canvas::Canvas(int width, int height, Rgb fill)
    : w_(width), h_(height), px_(static_cast<std::size_t>(width) * height, fill) {}

void Canvas::set(int x, int y, Rgb c) {
    if (x >= 0 && y >= 0 && x < w_ && y < h_)
        px_[static_cast<std::size_t>(y) * w_ + x] = c;
}

void Canvas::blend(int x, int y, Rgb c, double a) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || a <= 0)
        return;
    Rgb& p = px_[static_cast<std::size_t>(y) * w_ + x];
    p = mix(p, c, std::min(a, 1.0));
}

void Canvas::verticalGradient(Rgb top, Rgb bottom) {
    for (int y = 0; y < h_; ++y) {
        const Rgb c = mix(top, bottom, h_ > 1 ? static_cast<double>(y) / (h_ - 1) : 0);
        for (int x = 0; x < w_; ++x)
            set(x, y, c);
    }
}

void Canvas::glow(double cx, double cy, double r, Rgb c, double strength) {
    const int x0 = std::max(0, static_cast<int>(cx - r)), x1 = std::min(w_ - 1, static_cast<int>(cx + r));
    const int y0 = std::max(0, static_cast<int>(cy - r)), y1 = std::min(h_ - 1, static_cast<int>(cy + r));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / r;
            if (d >= 1)
                continue;
            const double f = strength * (1 - d) * (1 - d);
            Rgb& p = px_[static_cast<std::size_t>(y) * w_ + x];
            p = {clamp8(p.r + c.r * f), clamp8(p.g + c.g * f), clamp8(p.b + c.b * f)};
        }
}

void Canvas::stars(unsigned seed, int count, int top, int bottom) {
    if (bottom < 0)
        bottom = h_;
    unsigned s = seed;
    auto next = [&] {
        s = s * 1103515245u + 12345u;
        return (s >> 8) & 0xFFFF;
    };
    for (int i = 0; i < count; ++i) {
        const double x = next() % w_, y = top + next() % std::max(1, bottom - top);
        const double bright = 0.35 + (next() % 65) / 100.0;
        const Rgb c = scale(Rgb{235, 235, 255}, bright);
        if (next() % 9 == 0)
            glow(x, y, 5, c, 0.5);
        blend(static_cast<int>(x), static_cast<int>(y), c, 1);
    }
}

void Canvas::disk(double cx, double cy, double r, Rgb c) {
    for (int y = static_cast<int>(cy - r) - 1; y <= static_cast<int>(cy + r) + 1; ++y)
        for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x)
            blend(x, y, c, coverage(r - std::hypot(x + 0.5 - cx, y + 0.5 - cy)));
}

void Canvas::sphere(double cx, double cy, double r, Rgb base) {
    for (int y = static_cast<int>(cy - r) - 1; y <= static_cast<int>(cy + r) + 1; ++y)
        for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x) {
            const double dx = (x + 0.5 - cx) / r, dy = (y + 0.5 - cy) / r;
            const double d2 = dx * dx + dy * dy;
            const double a = coverage(r - std::sqrt(d2) * r);
            if (a <= 0)
                continue;
            const double nz = std::sqrt(std::max(0.0, 1 - d2));
            // Light from the upper left and a little toward the viewer.
            const double light = std::max(0.0, -0.5 * dx - 0.5 * dy + 0.7 * nz);
            const double shine = std::pow(light, 18) * 0.8;
            Rgb c = scale(base, 0.25 + 0.95 * light);
            c = mix(c, Rgb{255, 255, 255}, std::min(1.0, shine));
            blend(x, y, c, a);
        }
}

void Canvas::ring(double cx, double cy, double r, double width, Rgb c) {
    const double half = width / 2;
    for (int y = static_cast<int>(cy - r - half) - 1; y <= static_cast<int>(cy + r + half) + 1; ++y)
        for (int x = static_cast<int>(cx - r - half) - 1; x <= static_cast<int>(cx + r + half) + 1; ++x)
            blend(x, y, c, coverage(half - std::fabs(std::hypot(x + 0.5 - cx, y + 0.5 - cy) - r)));
}

void Canvas::line(double x0, double y0, double x1, double y1, double width, Rgb c) {
    const double half = width / 2;
    const double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    for (int y = static_cast<int>(std::min(y0, y1) - half) - 1;
         y <= static_cast<int>(std::max(y0, y1) + half) + 1; ++y)
        for (int x = static_cast<int>(std::min(x0, x1) - half) - 1;
             x <= static_cast<int>(std::max(x0, x1) + half) + 1; ++x) {
            const double px = x + 0.5 - x0, py = y + 0.5 - y0;
            const double t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0, 1.0) : 0;
            blend(x, y, c, coverage(half - std::hypot(px - t * dx, py - t * dy)));
        }
}

double Canvas::roundRectCoverage(double x, double y, double x0, double y0, double x1, double y1,
                                 double r) const {
    // Signed distance to a rounded rectangle, negative inside.
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const double hx = (x1 - x0) / 2 - r, hy = (y1 - y0) / 2 - r;
    const double qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    const double inside = std::min(std::max(qx, qy), 0.0);
    return coverage(-(outside + inside - r));
}

std::vector<Rgb> Canvas::render() const {
    std::vector<Rgb> out = px_;
    if (!texts_.empty()) {
        TDib dib(w_, h_, 0);
        const std::size_t stride = platform::gdi::dibStride(w_, 24);
        auto* bits = static_cast<std::uint8_t*>(dib.GetBits());
        auto row = [&](int y) { return bits + stride * static_cast<std::size_t>(h_ - 1 - y); };
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const Rgb c = px_[static_cast<std::size_t>(y) * w_ + x];
                row(y)[3 * x] = c.b;
                row(y)[3 * x + 1] = c.g;
                row(y)[3 * x + 2] = c.r;
            }
        TMemoryDC dc;
        TBitmap bitmap(dc, dib);
        dc.SelectObject(bitmap);
        dc.SetBkMode(TRANSPARENT);
        for (const Text& t : texts_) {
            const std::string s = cp1252(t.utf8);
            TFont font(t.face, -t.height, 0, 0, 0, t.weight);
            dc.SelectObject(font);
            int x = t.x, y = t.y;
            if (t.centred) {
                const TSize size = dc.GetTextExtent(s.c_str(), static_cast<int>(s.size()));
                x -= size.cx / 2;
                y -= size.cy / 2;
            }
            if (t.shadow) {
                dc.SetTextColor(RGB(10, 8, 20));
                dc.TextOut(x + 1, y + 1, s.c_str());
            }
            dc.SetTextColor(RGB(t.color.r, t.color.g, t.color.b));
            dc.TextOut(x, y, s.c_str());
            dc.RestoreFont();
        }
        dc.RestoreBitmap();
        TDib drawn(bitmap);
        const std::size_t dstride = platform::gdi::dibStride(w_, drawn.BitsPixel());
        const int bytes = drawn.BitsPixel() / 8;
        const bool topDown = drawn.GetInfoHeader().biHeight < 0;
        const auto* dbits = static_cast<const std::uint8_t*>(drawn.GetBits());
        for (int y = 0; y < h_; ++y) {
            const std::uint8_t* r = dbits + dstride * static_cast<std::size_t>(topDown ? y : h_ - 1 - y);
            for (int x = 0; x < w_; ++x)
                out[static_cast<std::size_t>(y) * w_ + x] = {r[bytes * x + 2], r[bytes * x + 1],
                                                             r[bytes * x]};
        }
    }
    if (cutRadius_ >= 0)
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                Rgb& p = out[static_cast<std::size_t>(y) * w_ + x];
                if (roundRectCoverage(x + 0.5, y + 0.5, 0, 0, w_, h_, cutRadius_) < 0.5)
                    p = {};
                else if (p.r == 0 && p.g == 0 && p.b == 0)
                    p = {1, 1, 1};
            }
    return out;
}

void Canvas::save(const std::string& dosPath) const {
    const std::vector<Rgb> px = render();
    TDib dib(w_, h_, 0);
    const std::size_t stride = platform::gdi::dibStride(w_, 24);
    auto* bits = static_cast<std::uint8_t*>(dib.GetBits());
    for (int y = 0; y < h_; ++y) {
        std::uint8_t* r = bits + stride * static_cast<std::size_t>(h_ - 1 - y);
        for (int x = 0; x < w_; ++x) {
            const Rgb c = px[static_cast<std::size_t>(y) * w_ + x];
            r[3 * x] = c.b;
            r[3 * x + 1] = c.g;
            r[3 * x + 2] = c.r;
        }
    }
    if (!dib.WriteFile(dosPath.c_str()))
        throw std::runtime_error("cannot write " + dosPath);
}

} // namespace demo
