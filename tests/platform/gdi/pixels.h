#pragma once
// Helpers of the drawing tests: surfaces with a DC on them, and pixel
// comparisons that write actual and expected PNGs when KORV_DUMP_PIXELS
// names a folder (or is set at all: then the working folder).

#include "platform/gdi/device.h"
#include "platform/gdi/surface.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace gdi_test {

using platform::gdi::Region;
using platform::gdi::Surface;

// A surface and a DC covering all of it.
struct Canvas {
    Canvas(int w, int h, int depth = 32);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    std::unique_ptr<Surface> surface;
    HDC dc = nullptr;
};

// A memory DC with a new bitmap compatible with `ref`, filled with `value`.
struct MemBitmap {
    MemBitmap(HDC ref, int w, int h);
    ~MemBitmap();
    MemBitmap(const MemBitmap&) = delete;
    MemBitmap& operator=(const MemBitmap&) = delete;
    Surface& pixels() const;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
};

// Compares every pixel's device value; on a difference writes both
// pictures when asked and names the first differing pixel.
::testing::AssertionResult samePixels(const Surface& actual, const Surface& expected,
                                      const std::string& name);

// A surface made pixel by pixel.
std::unique_ptr<Surface> makeSurface(int w, int h, int depth,
                                     const std::function<std::uint32_t(int, int)>& f);

} // namespace gdi_test
