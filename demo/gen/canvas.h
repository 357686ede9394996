#pragma once
// A 24-bit drawing surface for the sample pictures and video frames: shapes
// are drawn with smooth edges in our own pixel code, texts through the
// layer's fonts when the picture is rendered. One thread; the layer's
// headless backend must be installed before the first render.

#include <cstdint>
#include <string>
#include <vector>

namespace demo {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

Rgb mix(Rgb a, Rgb b, double t); // t 0: a, 1: b
Rgb scale(Rgb c, double f);      // brighter above 1, clamped

struct Text {
    std::string utf8;
    int x = 0, y = 0; // top left, or the centre of the line when centred
    const char* face = "Arial";
    int height = 16; // character height in pixels
    int weight = 400;
    Rgb color{255, 255, 255};
    bool centred = false;
    bool shadow = false; // a dark copy one pixel down and right first
};

class Canvas {
public:
    Canvas(int width, int height, Rgb fill = {});

    int width() const { return w_; }
    int height() const { return h_; }
    Rgb at(int x, int y) const { return px_[static_cast<std::size_t>(y) * w_ + x]; }
    void set(int x, int y, Rgb c);
    // Covers the pixel by `a` (0..1) with c.
    void blend(int x, int y, Rgb c, double a);

    void verticalGradient(Rgb top, Rgb bottom);
    // Adds light around a point, fading to nothing at radius r.
    void glow(double cx, double cy, double r, Rgb c, double strength);
    void stars(unsigned seed, int count, int top = 0, int bottom = -1);
    void disk(double cx, double cy, double r, Rgb c);
    // A lit sphere: light from the upper left.
    void sphere(double cx, double cy, double r, Rgb base);
    void ring(double cx, double cy, double r, double width, Rgb c);
    void line(double x0, double y0, double x1, double y1, double width, Rgb c);
    // A rounded rectangle filled by `shade(fy)` (fy 0 at its top, 1 at its
    // bottom) with a border of `border` pixels in `edge` (none when 0).
    template <class Shade>
    void roundRect(double x0, double y0, double x1, double y1, double radius, Shade shade, double border = 0,
                   Rgb edge = {});
    // When rendered, every pixel outside the picture's rounded outline
    // becomes pure black, the transparent colour of masked pictures, and
    // every pixel inside is kept off pure black.
    void cutOut(double radius) { cutRadius_ = radius; }

    void text(Text t) { texts_.push_back(std::move(t)); }

    // The pixels with the texts drawn in, rows top down.
    std::vector<Rgb> render() const;
    // Writes the rendered picture as a 24-bit .bmp file (DOS path).
    void save(const std::string& dosPath) const;

private:
    double roundRectCoverage(double x, double y, double x0, double y0, double x1, double y1, double r) const;

    int w_, h_;
    std::vector<Rgb> px_;
    std::vector<Text> texts_;
    double cutRadius_ = -1;
};

template <class Shade>
void Canvas::roundRect(double x0, double y0, double x1, double y1, double radius, Shade shade, double border,
                       Rgb edge) {
    for (int y = static_cast<int>(y0) - 1; y <= static_cast<int>(y1) + 1; ++y)
        for (int x = static_cast<int>(x0) - 1; x <= static_cast<int>(x1) + 1; ++x) {
            const double outer = roundRectCoverage(x + 0.5, y + 0.5, x0, y0, x1, y1, radius);
            if (outer <= 0)
                continue;
            const double fy = (y + 0.5 - y0) / (y1 - y0);
            blend(x, y, shade(fy < 0 ? 0 : fy > 1 ? 1 : fy), outer);
            if (border > 0) {
                const double inner =
                    roundRectCoverage(x + 0.5, y + 0.5, x0 + border, y0 + border, x1 - border, y1 - border,
                                      radius > border ? radius - border : 0);
                if (inner < 1)
                    blend(x, y, edge, outer * (1 - inner));
            }
        }
}

} // namespace demo
