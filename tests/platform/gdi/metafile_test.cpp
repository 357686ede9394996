// Recorded pictures replay the same pixels as drawing directly.

#include "pixels.h"

#include "platform/gdi/dib.h"
#include "platform/gdi/wingdi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

using namespace gdi_test;

namespace {

// The drawing both ways: a DIB set at 0,0, a filled rectangle and a line.
void draw(HDC dc, const std::vector<std::uint8_t>& packed) {
    // A packed DIB begins with its header, so the same pointer serves as the BITMAPINFO, and
    // parsing is needed only to find where the pixel bits start.
    auto layout = platform::gdi::parsePackedDib(packed.data(), packed.size());
    auto* info = reinterpret_cast<const BITMAPINFO*>(packed.data());
    // Start scan 0 with 3 lines passes the whole 4 x 3 picture in one call. It fills columns 0-3,
    // clear of the rectangle that starts at column 5.
    SetDIBitsToDevice(dc, 0, 0, 4, 3, 0, 0, 0, 3, layout->bits, info, DIB_RGB_COLORS);
    HBRUSH b = CreateSolidBrush(RGB(1, 2, 3));
    HGDIOBJ ob = SelectObject(dc, b);
    HPEN p = CreatePen(PS_SOLID, 1, RGB(200, 100, 50));
    HGDIOBJ op = SelectObject(dc, p);
    // Rectangle leaves out its right and bottom edges, so it covers columns 5-8 and rows 1-4.
    // LineTo leaves out its end point in the same way, so the line covers columns 0-7 of row 7,
    // the last row of an 8-high canvas.
    Rectangle(dc, 5, 1, 9, 5);
    MoveToEx(dc, 0, 7, nullptr);
    LineTo(dc, 8, 7);
    // The old objects go back first because a brush or pen must not be deleted while selected.
    // When dc is recording, both are gone before the picture is played, so the recording has to
    // stand without them.
    SelectObject(dc, ob);
    SelectObject(dc, op);
    DeleteObject(b);
    DeleteObject(p);
}

TEST(Metafile, ReplayGivesTheSamePixelsAsDirectDrawing) {
    platform::gdi::DibPixels px;
    px.width = 4;
    px.height = 3;
    px.bpp = 24;
    // Twelve different colours, from 0x00102030 up to 0x00C18240, so a shifted or flipped copy
    // cannot match by chance.
    for (int i = 0; i < 12; ++i)
        px.rgb.push_back(0x00102030u * static_cast<std::uint32_t>(i + 1));
    auto packed = platform::gdi::encodeDib(px);
    ASSERT_TRUE(packed.ok());

    Canvas direct(10, 8);
    draw(direct.dc, *packed);
    // Ties the direct drawing to the source picture. Without this, two drawings wrong in the same
    // way would still compare equal.
    EXPECT_EQ(direct.surface->rgbAt(1, 0), px.colorAt(1, 0));

    HDC rec = CreateMetaFile(nullptr);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(GetDeviceCaps(rec, TECHNOLOGY), DT_METAFILE);
    // The extent equals the 10 x 8 canvas, so the picture asks for no scaling on replay.
    SetWindowExtEx(rec, 10, 8, nullptr);
    SetWindowOrgEx(rec, 0, 0, nullptr);
    draw(rec, *packed);
    HMETAFILE mf = CloseMetaFile(rec);
    ASSERT_NE(mf, nullptr);
    EXPECT_GT(platform::gdi::metafileRecordCount(mf), 5);
    // The handle is dead once CloseMetaFile returns, and a capability query on it answers 0. From
    // here on only mf may be used.
    EXPECT_EQ(GetDeviceCaps(rec, TECHNOLOGY), 0) << "closing frees the recording DC";

    Canvas replay(10, 8);
    // The picture selects a pen of its own, so the current one is noted here to check that the
    // same handle is back after the replay.
    HPEN keep = static_cast<HPEN>(GetCurrentObject(replay.dc, OBJ_PEN));
    ASSERT_TRUE(PlayMetaFile(replay.dc, mf));
    EXPECT_TRUE(samePixels(*replay.surface, *direct.surface, "metafile_replay"));
    EXPECT_EQ(GetCurrentObject(replay.dc, OBJ_PEN), keep) << "replay leaves the DC as it found it";

    // The copy is made while mf is alive. Deleting mf must then make its handle unplayable and
    // leave the copy working, which shows that their lifetimes are separate.
    HMETAFILE copy = CopyMetaFile(mf, nullptr);
    EXPECT_TRUE(DeleteMetaFile(mf));
    EXPECT_FALSE(PlayMetaFile(replay.dc, mf));
    EXPECT_TRUE(PlayMetaFile(replay.dc, copy));
    DeleteMetaFile(copy);
}

// Recorded copies replay the pixels of the direct copy: mirrored ones, and
// ones whose source runs off its surface, which leaves the destination there.
TEST(Metafile, CopiesReplayAsDrawn) {
    // x and w give the destination span, sx and sw the source span; a negative width runs
    // leftwards from its start. Cases with stretch false go through BitBlt, which takes only w and
    // ignores sw.
    struct Case {
        const char* name;
        int x, w, sx, sw;
        bool stretch;
    };
    // In "source off its surface" the source starts at -2, so destination columns 0 and 1 keep the
    // fill and columns 2-5 get source columns 0-3. The last case asks for 4194304 columns of a
    // six-pixel source.
    const Case cases[] = {
        {"mirrored source", 0, 4, 4, -4, true},
        {"mirrored destination", 4, -4, 1, 4, true},
        {"plain", 1, 4, 1, 4, false},
        {"source off its surface", 0, 6, -2, 6, false},
        {"stretched off its surface", 5, -6, 3, 6, true},
        {"far larger than the source", 0, 1 << 22, 0, 1 << 22, false},
    };
    for (const Case& c : cases) {
        Canvas direct(6, 1), replay(6, 1);
        // Both canvases start with the same grey, which is none of the source colours, so a pixel
        // the copy should leave alone shows up if it is written.
        direct.surface->fill(0x00777777);
        replay.surface->fill(0x00777777);
        MemBitmap src(direct.dc, 6, 1);
        // The reds run from 0x11 to 0x66, one per column, so a mirrored row differs from a plain
        // one.
        for (int x = 0; x < 6; ++x)
            src.pixels().setPixel(x, 0, 0x00110000u * static_cast<std::uint32_t>(x + 1));
        auto copy = [&](HDC d) {
            if (c.stretch)
                StretchBlt(d, c.x, 0, c.w, 1, src.dc, c.sx, 0, c.sw, 1, SRCCOPY);
            else
                BitBlt(d, c.x, 0, c.w, 1, src.dc, c.sx, 0, SRCCOPY);
        };
        copy(direct.dc);
        HDC rec = CreateMetaFile(nullptr);
        copy(rec);
        HMETAFILE mf = CloseMetaFile(rec);
        ASSERT_TRUE(PlayMetaFile(replay.dc, mf)) << c.name;
        EXPECT_TRUE(samePixels(*replay.surface, *direct.surface, "metafile_mirror")) << c.name;
        DeleteMetaFile(mf);
    }
}

// Calls that take a brush or a list of points replay with their own brush
// and their own copy of the points, after the caller has freed both.
TEST(Metafile, BrushFillsAndPointShapesReplayAsDrawn) {
    const POINT line[] = {{0, 11}, {6, 9}, {11, 11}};
    const POINT star[] = {{7, 0}, {11, 4}, {7, 8}, {3, 4}};
    const RECT fill{0, 0, 3, 3}, frame{1, 4, 6, 8};
    // This lambda hides the draw function above. It runs once on a canvas and once on the
    // recording DC, so both get the same calls.
    auto draw = [&](HDC dc) {
        HBRUSH red = CreateSolidBrush(RGB(200, 0, 0)), blue = CreateSolidBrush(RGB(0, 0, 200));
        FillRect(dc, &fill, red);
        FrameRect(dc, &frame, blue);
        // The region is the diamond in star. The polygon further down is the same diamond two rows
        // lower, so it partly covers this fill and the order of replay matters.
        HRGN rgn = CreatePolygonRgn(star, 4, ALTERNATE);
        FillRgn(dc, rgn, red);
        DeleteObject(rgn);
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 150, 0));
        HGDIOBJ op = SelectObject(dc, pen);
        HGDIOBJ ob = SelectObject(dc, blue);
        POINT pts[4];
        std::copy(std::begin(line), std::end(line), pts);
        Polyline(dc, pts, 3);
        // pts is reused for the second shape, so a recording that kept only the pointer would
        // replay the polyline with the polygon's points.
        std::copy(std::begin(star), std::end(star), pts);
        for (POINT& q : pts)
            q.y += 2;
        Polygon(dc, pts, 4);
        pts[0] = POINT{}; // the recording holds its own points
        SelectObject(dc, op);
        SelectObject(dc, ob);
        DeleteObject(pen);
        DeleteObject(red);
        DeleteObject(blue);
    };
    Canvas direct(12, 12), replay(12, 12);
    direct.surface->fill(0x00777777);
    replay.surface->fill(0x00777777);
    draw(direct.dc);
    // Pixel (1, 1) lies inside the 3 x 3 red fill. Two untouched grey canvases would pass the
    // comparison below, so this rules that out.
    ASSERT_NE(direct.surface->rgbAt(1, 1), replay.surface->rgbAt(1, 1)) << "the drawing drew";
    HDC rec = CreateMetaFile(nullptr);
    SetWindowExtEx(rec, 12, 12, nullptr);
    draw(rec);
    HMETAFILE mf = CloseMetaFile(rec);
    ASSERT_TRUE(PlayMetaFile(replay.dc, mf));
    EXPECT_TRUE(samePixels(*replay.surface, *direct.surface, "metafile_brushes_points"));
    DeleteMetaFile(mf);
}

} // namespace

namespace {

// The clipboard's picture: extent, palette and the DIB's pixels, replayed
// onto an 8-bit screen through the recorded palette.
TEST(Metafile, RecordedPaletteIsRealisedOnReplay) {
    // LOGPALETTE already includes one entry, so the buffer has room for one more than the 256
    // used.
    std::vector<BYTE> buf(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 256;
    for (int i = 0; i < 256; ++i)
        lp->palPalEntry[i] = PALETTEENTRY{static_cast<BYTE>(i), 40, 90, 0};
    HPALETTE pal = CreatePalette(lp);
    platform::gdi::DibPixels px;
    px.width = 2;
    px.height = 1;
    px.bpp = 24;
    px.rgb = {0x00642A5A, 0x00C82A5A}; // (100, 42, 90) and (200, 42, 90)
    auto packed = platform::gdi::encodeDib(px);
    auto layout = platform::gdi::parsePackedDib(packed->data(), packed->size());

    HDC rec = CreateMetaFile(nullptr);
    SetWindowExtEx(rec, 2, 1, nullptr);
    SetWindowOrgEx(rec, 0, 0, nullptr);
    // The palette is selected and realised before the pixels are set, and replay repeats that
    // order. The pixels would otherwise be matched against a screen that does not hold these
    // colours yet.
    SelectPalette(rec, pal, FALSE);
    RealizePalette(rec);
    SetDIBitsToDevice(rec, 0, 0, 2, 1, 0, 0, 0, 1, layout->bits,
                      reinterpret_cast<const BITMAPINFO*>(packed->data()), DIB_RGB_COLORS);
    HMETAFILE mf = CloseMetaFile(rec);
    DeleteObject(pal); // the picture keeps its own copy

    Canvas screen(2, 1, 8);
    ASSERT_TRUE(PlayMetaFile(screen.dc, mf));
    // Green 42 is not in the palette, whose entries are (i, 40, 90), so the nearest is entry 100
    // and green becomes 40. Seeing 40 shows that the recorded palette was used.
    EXPECT_EQ(screen.surface->rgbAt(0, 0), (platform::gdi::Rgb{100, 40, 90}));
    EXPECT_EQ(screen.surface->rgbAt(1, 0), (platform::gdi::Rgb{200, 40, 90}));
    DeleteMetaFile(mf);
}

} // namespace
