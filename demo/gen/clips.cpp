// The frames of the sample video clips: "trelb", the logo (a wheel that
// draws itself, then the name), "glens", the title (a lens flare passing over
// the stars) and "intro", planets circling the Sun.

#include "demo/gen/canvas.h"
#include "demo/gen/figures.h"

#include <cmath>
#include <functional>

namespace demo {

namespace {

constexpr double kPi = 3.14159265358979323846;
const Rgb kGold{226, 186, 92}, kCream{250, 240, 214};

using Frame = std::function<void(Canvas&, double t)>; // t: seconds from the start

void night(Canvas& c) {
    c.verticalGradient(Rgb{6, 8, 30}, Rgb{34, 16, 60});
    c.stars(5, 120);
}

// 0 before `from`, 1 after `to`, smooth between.
double ramp(double t, double from, double to) {
    const double f = std::clamp((t - from) / (to - from), 0.0, 1.0);
    return f * f * (3 - 2 * f);
}

void logo(Canvas& c, double t) {
    night(c);
    const double cx = 160, cy = 104, r = 78;
    const double drawn = ramp(t, 0.1, 1.6) * 360;
    for (double a = 0; a < drawn; a += 0.5) {
        const double th = (90 - a) * kPi / 180;
        c.disk(cx + std::cos(th) * r, cy - std::sin(th) * r, 1.6, kGold);
        c.disk(cx + std::cos(th) * r * 0.7, cy - std::sin(th) * r * 0.7, 1.0, scale(kGold, 0.8));
    }
    for (int i = 0; i < 12; ++i)
        if (drawn >= i * 30) {
            const double th = (90 - i * 30) * kPi / 180;
            c.line(cx + std::cos(th) * r * 0.7, cy - std::sin(th) * r * 0.7, cx + std::cos(th) * r,
                   cy - std::sin(th) * r, 1.5, kGold);
        }
    c.glow(cx, cy, 60 * ramp(t, 1.2, 2.0), Rgb{255, 200, 90}, 0.8);
    c.sphere(cx, cy, 18 * ramp(t, 1.0, 1.8) + 0.01, Rgb{255, 196, 60});
    const double name = ramp(t, 1.8, 2.6);
    c.text(
        {"Korvelanta", 160, 212, "Times New Roman", 30, 700, mix(Rgb{6, 8, 30}, kCream, name), true, false});
}

void title(Canvas& c, double t) {
    night(c);
    const double x = -60 + t / 4.0 * 440, y = 80 + 40 * std::sin(t);
    c.glow(x, y, 110, Rgb{255, 230, 180}, 0.9);
    c.disk(x, y, 6, Rgb{255, 255, 255});
    // The flare's ghosts on the line through the centre of the picture.
    for (int k = 1; k <= 3; ++k) {
        const double gx = 160 + (160 - x) * k * 0.45, gy = 120 + (120 - y) * k * 0.45;
        c.glow(gx, gy, 12 + 8 * k, Rgb{120, 160, 255}, 0.25);
    }
    const double name = ramp(t, 1.0, 2.5);
    c.text({"Korvelanta", 160, 112, "Times New Roman", 40, 700, mix(Rgb{6, 8, 30}, kGold, name), true, true});
    c.text({"astrologia ilustrada", 160, 152, "Arial", 16, 400, mix(Rgb{6, 8, 30}, kCream, ramp(t, 2.0, 3.2)),
            true, false});
}

void orbits(Canvas& c, double t) {
    night(c);
    const double cx = 160, cy = 112;
    c.glow(cx, cy, 70, Rgb{255, 170, 60}, 0.7);
    c.sphere(cx, cy, 20, Rgb{255, 196, 60});
    const struct {
        double r, period, size;
        Rgb color;
    } planets[] = {{36, 1.5, 4, {170, 150, 130}},
                   {54, 2.6, 6, {236, 200, 130}},
                   {74, 4.0, 6, {80, 140, 230}},
                   {96, 6.5, 5, {214, 90, 60}}};
    for (const auto& p : planets) {
        c.ring(cx, cy, p.r, 1, Rgb{70, 60, 110});
        const double a = 2 * kPi * t / p.period;
        c.sphere(cx + std::cos(a) * p.r, cy - std::sin(a) * p.r * 0.9, p.size, p.color);
    }
    c.text({"Bem-vindo ao céu de Korvelanta", 160, 224, "Times New Roman", 18, 700,
            mix(Rgb{6, 8, 30}, kCream, ramp(t, 0.5, 1.5) * (1 - ramp(t, 5.0, 5.9))), true, false});
}

// The information section's clip, smaller: the zodiac wheel turning round
// the Sun.
void zodiac(Canvas& c, double t) {
    night(c);
    const double cx = c.width() / 2.0, cy = c.height() / 2.0, r = 76;
    c.glow(cx, cy, 40, Rgb{255, 170, 60}, 0.6);
    c.sphere(cx, cy, 14, Rgb{255, 196, 60});
    c.ring(cx, cy, r, 2, kGold);
    c.ring(cx, cy, r * 0.7, 1.5, kGold);
    for (int i = 0; i < 12; ++i) {
        const double a = i * kPi / 6 + t * kPi / 8;
        c.line(cx + std::cos(a) * r * 0.7, cy - std::sin(a) * r * 0.7, cx + std::cos(a) * r,
               cy - std::sin(a) * r, 1.2, scale(kGold, 0.8));
        const double m = a + kPi / 12;
        c.disk(cx + std::cos(m) * r * 0.85, cy - std::sin(m) * r * 0.85, 4, i % 2 ? kCream : kGold);
    }
}

} // namespace

ClipSize clipSize(const std::string& clip) {
    return clip == "astros" ? ClipSize{240, 180} : ClipSize{kClipWidth, kClipHeight};
}

bool writeClipFrames(const std::string& clip, std::FILE* out) {
    Frame frame;
    double seconds = 0;
    if (clip == "trelb") {
        frame = logo;
        seconds = 3;
    } else if (clip == "glens") {
        frame = title;
        seconds = 4;
    } else if (clip == "intro") {
        frame = orbits;
        seconds = 6;
    } else if (clip == "astros") {
        frame = zodiac;
        seconds = 4;
    } else {
        return false;
    }
    const int frames = static_cast<int>(seconds * kClipRate);
    const auto [width, height] = clipSize(clip);
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
    for (int i = 0; i < frames; ++i) {
        Canvas c(width, height);
        frame(c, static_cast<double>(i) / kClipRate);
        const std::vector<Rgb> px = c.render();
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const Rgb p = px[static_cast<std::size_t>(y) * width + x];
                row[3 * x] = p.r;
                row[3 * x + 1] = p.g;
                row[3 * x + 2] = p.b;
            }
            if (std::fwrite(row.data(), 1, row.size(), out) != row.size())
                return false;
        }
    }
    return std::fflush(out) == 0;
}

} // namespace demo
