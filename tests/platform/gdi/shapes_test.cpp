// Lines, rectangles, ellipses, arcs, polygons and polygon regions.

#include "pixels.h"

#include "platform/gdi/wingdi.h"

#include <gtest/gtest.h>

using namespace gdi_test;

namespace {

// Values as a 32-bit surface stores them, red in the high byte. RGB() puts red in the low byte, so
// a pen of RGB(255, 0, 0) has to read back from the surface as 0x00FF0000.
constexpr std::uint32_t kRed = 0x00FF0000, kBlue = 0x000000FF;

int count(const Surface& s, std::uint32_t v) {
    int n = 0;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            n += s.pixel(x, y) == v;
    return n;
}

// Selects a red solid pen and a blue solid brush for as long as it lives. Declare it after the
// Canvas it draws on: locals are destroyed in reverse order, so its destructor still finds the DC.
struct Tools {
    explicit Tools(HDC dc, int penWidth = 1) : dc(dc) {
        pen = CreatePen(PS_SOLID, penWidth, RGB(255, 0, 0));
        brush = CreateSolidBrush(RGB(0, 0, 255));
        oldPen = SelectObject(dc, pen);
        oldBrush = SelectObject(dc, brush);
    }
    ~Tools() {
        // The former objects go back first, so that neither the pen nor the brush is selected when
        // it is deleted.
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(pen);
        DeleteObject(brush);
    }
    HDC dc;
    HPEN pen;
    HBRUSH brush;
    HGDIOBJ oldPen, oldBrush;
};

TEST(Shapes, LinesLeaveOutTheirLastPixel) {
    Canvas c(8, 8);
    Tools t(c.dc);
    MoveToEx(c.dc, 1, 1, nullptr);
    LineTo(c.dc, 6, 1);
    LineTo(c.dc, 6, 5);
    // The first line covers x 1 to 5 and leaves out (6, 1). The second starts at that corner and
    // so draws it, then leaves out (6, 5).
    auto expected = makeSurface(8, 8, 32, [](int x, int y) -> std::uint32_t {
        return (y == 1 && x >= 1 && x < 6) || (x == 6 && y >= 1 && y < 5) ? kRed : 0;
    });
    EXPECT_TRUE(samePixels(*c.surface, *expected, "lines"));
    POINT pos;
    // MoveToEx hands back the position it replaces, which is the end point given to the last
    // LineTo although that pixel was not drawn.
    MoveToEx(c.dc, 0, 0, &pos);
    EXPECT_EQ(pos.x, 6);
    EXPECT_EQ(pos.y, 5);
}

TEST(Shapes, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
    Canvas c(8, 8);
    {
        Tools t(c.dc);
        Rectangle(c.dc, 1, 1, 6, 5);
    }
    // Right and bottom are exclusive: the outline runs along columns 1 and 5 and rows 1 and 4,
    // which leaves columns 2 to 4 of rows 2 and 3 for the brush.
    auto expected = makeSurface(8, 8, 32, [](int x, int y) -> std::uint32_t {
        if (x < 1 || x >= 6 || y < 1 || y >= 5)
            return 0;
        return x == 1 || x == 5 || y == 1 || y == 4 ? kRed : kBlue;
    });
    EXPECT_TRUE(samePixels(*c.surface, *expected, "rectangle"));

    // FillRect covers the rectangle with right and bottom left out.
    Canvas f(6, 6);
    HBRUSH b = CreateSolidBrush(RGB(0, 0, 255));
    RECT r{1, 2, 4, 5};
    FillRect(f.dc, &r, b);
    // Columns 1 to 3 times rows 2 to 4 make 9 pixels.
    EXPECT_EQ(count(*f.surface, kBlue), 9);
    EXPECT_EQ(f.surface->pixel(3, 4), kBlue);
    EXPECT_EQ(f.surface->pixel(4, 4), 0u);
    DeleteObject(b);
}

TEST(Shapes, EllipseStaysInsideItsBoxAndIsSymmetric) {
    Canvas c(12, 10);
    Tools t(c.dc);
    // The box covers columns 1 to 10 and rows 1 to 8, centred on the canvas, so 11 - x and 9 - y
    // mirror a pixel within the box as well as on the surface.
    Ellipse(c.dc, 1, 1, 11, 9);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) {
            std::uint32_t v = c.surface->pixel(x, y);
            if (x < 1 || x >= 11 || y < 1 || y >= 9) {
                EXPECT_EQ(v, 0u) << x << "," << y;
            }
            EXPECT_EQ(v, c.surface->pixel(11 - x, y)) << "mirror " << x << "," << y;
            EXPECT_EQ(v, c.surface->pixel(x, 9 - y)) << "flip " << x << "," << y;
        }
    EXPECT_EQ(c.surface->pixel(6, 5), kBlue) << "inside is filled";
    EXPECT_EQ(c.surface->pixel(1, 5), kRed) << "the outline touches the box's sides";
    EXPECT_EQ(c.surface->pixel(6, 1), kRed);
    EXPECT_EQ(c.surface->pixel(1, 1), 0u) << "corners stay out";
}

TEST(Shapes, ArcDrawsOnlyItsPartOfTheOutline) {
    Canvas c(21, 21);
    Tools t(c.dc);
    // Counter-clockwise from the right (3 o'clock) to the top (12 o'clock).
    Arc(c.dc, 0, 0, 21, 21, 20, 10, 10, 0);
    int upperRight = 0;
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x)
            if (c.surface->pixel(x, y) == kRed) {
                EXPECT_TRUE(x >= 10 && y <= 10) << x << "," << y;
                ++upperRight;
            }
    // The loop above passes when nothing is drawn; this count makes an empty arc fail.
    EXPECT_GT(upperRight, 10);
    EXPECT_EQ(count(*c.surface, kBlue), 0) << "an arc is not filled";
}

TEST(Shapes, PolygonRegionsTestPointsByFillMode) {
    // A square drawn twice in the same direction: winding fills the
    // middle, alternate leaves it out.
    const POINT pts[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 10}, {0, 10}};
    HRGN alt = CreatePolygonRgn(pts, 8, ALTERNATE);
    HRGN wind = CreatePolygonRgn(pts, 8, WINDING);
    // Two turns in one direction give the middle a winding number of 2, which is not zero, and an
    // even number of crossings, which alternate counts as outside.
    EXPECT_FALSE(PtInRegion(alt, 5, 5));
    EXPECT_TRUE(PtInRegion(wind, 5, 5));
    DeleteObject(alt);
    DeleteObject(wind);

    const POINT tri[] = {{0, 0}, {20, 0}, {0, 20}};
    HRGN t = CreatePolygonRgn(tri, 3, ALTERNATE);
    // The slanted edge is x + y = 20. Pixel (18, 0) has its centre at 18.5 + 0.5 = 19 and is in;
    // (19, 0) and (10, 9) come to exactly 20 and are out.
    struct Probe {
        int x, y;
        bool inside;
    };
    // A pixel is inside when its centre is; centres on the slanted edge are out.
    const Probe probes[] = {{0, 0, true},  {18, 0, true},  {19, 0, false}, {10, 9, false}, {9, 9, true},
                            {0, 18, true}, {0, 20, false}, {-1, 5, false}, {15, 3, true},  {15, 6, false}};
    for (const Probe& p : probes)
        EXPECT_EQ(PtInRegion(t, p.x, p.y) != 0, p.inside) << p.x << "," << p.y;
    RECT box;
    EXPECT_EQ(GetRgnBox(t, &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 0);
    // The last pixel inside on either axis is 18, so the exclusive edge is 19 and not the corner's
    // 20.
    EXPECT_EQ(box.right, 19);
    EXPECT_EQ(box.bottom, 19);
    DeleteObject(t);
    EXPECT_FALSE(PtInRegion(t, 1, 1)) << "a deleted region holds no point";
}

TEST(Shapes, PolygonFillMatchesItsRegion) {
    Canvas c(16, 16);
    HPEN none = static_cast<HPEN>(GetStockObject(NULL_PEN));
    HBRUSH b = CreateSolidBrush(RGB(0, 0, 255));
    // Without a pen the outline adds no pixels, so whatever is blue comes from the fill alone. The
    // shape is convex, so the fill mode makes no difference.
    SelectObject(c.dc, none);
    SelectObject(c.dc, b);
    const POINT pts[] = {{2, 1}, {14, 4}, {8, 15}, {1, 9}};
    Polygon(c.dc, pts, 4);
    HRGN r = CreatePolygonRgn(pts, 4, ALTERNATE);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(c.surface->pixel(x, y) == kBlue, PtInRegion(r, x, y) != 0) << x << "," << y;
    SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(b);
    DeleteObject(r);
}

TEST(Shapes, EightBitDrawingUsesTheNearestStaticColour) {
    Canvas c(2, 1, 8);
    SetPixel(c.dc, 0, 0, RGB(250, 5, 5));
    SetPixel(c.dc, 1, 0, RGB(255, 255, 255));
    // An 8-bit surface stores palette indices, so pixel() gives the entry's number while GetPixel
    // below gives that entry's colour, not the RGB(250, 5, 5) asked for.
    EXPECT_EQ(c.surface->pixel(0, 0), 249u) << "pure red sits at system entry 249";
    EXPECT_EQ(c.surface->pixel(1, 0), 255u);
    EXPECT_EQ(GetPixel(c.dc, 0, 0), RGB(255, 0, 0));
}

} // namespace
