/*
 * Builds surfaces and device contexts for the drawing tests and compares the results. Each wrapper
 * frees what it made when it goes out of scope, and a memory bitmap is created to suit a reference
 * DC. Comparison uses stored pixel values, so at 8 bits it compares palette indices, not colours.
 */
#include "pixels.h"

#include "platform/gdi/png.h"

#include <cstdlib>
#include <sstream>

namespace gdi_test {

Canvas::Canvas(int w, int h, int depth) : surface(std::make_unique<Surface>(w, h, depth)) {
    // The clip region spans the whole surface, so drawing is limited only by its edges.
    dc = platform::gdi::makeSurfaceDC(*surface, POINT{0, 0}, Region(RECT{0, 0, w, h}));
}

Canvas::~Canvas() {
    DeleteDC(dc);
}

MemBitmap::MemBitmap(HDC ref, int w, int h) {
    dc = CreateCompatibleDC(ref);
    bitmap = CreateCompatibleBitmap(ref, w, h);
    old = SelectObject(dc, bitmap);
}

MemBitmap::~MemBitmap() {
    // The old bitmap must go back first, since a bitmap cannot be deleted while selected.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

Surface& MemBitmap::pixels() const {
    return *platform::gdi::surfaceOf(bitmap);
}

std::unique_ptr<Surface> makeSurface(int w, int h, int depth,
                                     const std::function<std::uint32_t(int, int)>& f) {
    auto s = std::make_unique<Surface>(w, h, depth);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s->setPixel(x, y, f(x, y));
    return s;
}

::testing::AssertionResult samePixels(const Surface& actual, const Surface& expected,
                                      const std::string& name) {
    std::ostringstream why;
    // Sizes are compared first so that the loops below can index both surfaces with the same
    // bounds.
    if (actual.width() != expected.width() || actual.height() != expected.height()) {
        why << "size " << actual.width() << "x" << actual.height() << " vs " << expected.width() << "x"
            << expected.height();
    } else {
        for (int y = 0; y < actual.height() && why.str().empty(); ++y)
            for (int x = 0; x < actual.width(); ++x)
                if (actual.pixel(x, y) != expected.pixel(x, y)) {
                    // The break ends the row, and the text now in why ends the outer loop.
                    why << "first difference at (" << x << ", " << y << "): 0x" << std::hex
                        << actual.pixel(x, y) << " vs 0x" << expected.pixel(x, y);
                    break;
                }
    }
    if (why.str().empty())
        return ::testing::AssertionSuccess();
    if (const char* dir = std::getenv("KORV_DUMP_PIXELS")) {
        // An empty value or "1" writes to the current directory; "out" gives out/name-actual.png.
        // Write results are ignored, so the pixel difference is still what gets reported.
        std::string base = (*dir && std::string(dir) != "1" ? std::string(dir) + "/" : std::string()) + name;
        (void)platform::gdi::writePng(actual, base + "-actual.png");
        (void)platform::gdi::writePng(expected, base + "-expected.png");
        why << " (written " << base << "-actual.png and -expected.png)";
    }
    return ::testing::AssertionFailure() << name << ": " << why.str();
}

} // namespace gdi_test
