// Stored windows: own pictures, drawing into an ancestor's picture, pop-up
// placement, printing and the mouse, checked by pixels.
#include "mywindow_fixture.h"

#include "platform/owl/windowdc.h"
#include "platform/print/printdc.h"
#include "platform/win/cursor.h"
#include "platform/win/window.h"

#include <cstring>

namespace {
// A blue square on black in the left half of a 20 x 10 frame, or the right.
StoredWindows::PixelFn square(bool left, std::uint32_t colour) {
    // The square is 6 x 6: x runs from 2 to 7 on the left or 12 to 17 on the right, y from 2 to 7.
    // The values are captured by copy because the function outlives this call.
    return [=](int x, int y) {
        const int x0 = left ? 2 : 12;
        return x >= x0 && x < x0 + 6 && y >= 2 && y < 8 ? colour : 0u;
    };
}
} // namespace

TEST_F(StoredWindows, FlagsDecideTheOwnPicture) {
    writeBmp("one.bmp", 30, 20, fill(kGreen));
    writeBmp("two00.bmp", 30, 20, fill(kBlue));
    writeBmp("two01.bmp", 30, 20, fill(kRed));
    // One row pairs the flags, period and picture name of a description with what the window must
    // hold afterwards. images and frames are both 0 where a lone frame was turned into the picture
    // itself, as in SINGLE; with two matching files the same flags keep both frames.
    struct Case {
        const char* name;
        const char* params;
        bool composed;
        std::size_t images;
        std::int16_t frames;
        std::uint32_t shown; // screen colour at the window's centre
    } cases[] = {
        {"OWN", "0x1, 0, 0, \"two**.bmp\"", true, 2, 2, kBlue},
        {"SINGLE", "0x101, 100, 0, \"one.bmp\"", true, 0, 0, kGreen},
        {"SINGLEOF2", "0x101, 0, 0, \"two**.bmp\"", true, 2, 2, kBlue},
        {"TRANSP", "0x21, 0, 0, \"one.bmp\"", false, 1, 1, 0},
        {"NOTOWN", "0x4, 0, 0, \"one.bmp\"", false, 1, 1, 0},
    };
    std::string desc;
    // The rows ask for a size of 1 x 1, but the size comes from the 30 x 20 pictures. At 10, 10
    // the centre is therefore 10 + 15, 10 + 10, the point 25, 20 probed below.
    for (const Case& c : cases)
        desc +=
            std::string("TMyWindow ") + c.name + " = 10, 10, 1, 1, 1, 0, 0, 0, " + c.params + ", 0, 0, 0;\n";
    buildBase(desc);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The window dies at the end of each pass, so the next row starts on the bare black host.
        // That black is the 0 expected where no own picture is made.
        auto w = object(c.name);
        ASSERT_TRUE(w);
        show(*w);
        driver_->pumpUntilIdle();
        EXPECT_EQ(w->composed != nullptr, c.composed);
        EXPECT_EQ(w->images.size(), c.images);
        EXPECT_EQ(w->frameCount, c.frames);
        EXPECT_EQ(screenAt(25, 20), c.shown);
        // A lone frame that became the picture never animates.
        driver_->advanceClock(350);
        // SINGLE has a period of 100, so three ticks would fit into the 350 if its timer ran.
        EXPECT_EQ(screenAt(25, 20), c.shown);
    }
}

TEST_F(StoredWindows, DrawingIntoTheAncestorsPictureThroughTheChain) {
    writeBmp("page.bmp", 200, 150, fill(kRed));
    writeBmp("leaf.bmp", 20, 10, square(true, kBlue));
    buildBase("TMyWindow PAGE = 0, 0, 1, 1, 1, 0, 0, 0, 1, 0, 0, \"page.bmp\", 0, 0, 0;\n"
              "TMyWindow LEAF = 10, 5, 1, 1, 1, 0, 0, 0, 0x4, 0, 0, \"leaf.bmp\", 0, 0, 0;\n");
    auto page = object("PAGE");
    ASSERT_TRUE(page);
    show(*page);
    // A link in the chain without a picture: the search for a picture has to pass through it to
    // the page and add up its position on the way.
    auto* mid = new TMyWindow(page.get());
    mid->Attr.X = 30;
    mid->Attr.Y = 20;
    mid->Attr.W = 100;
    mid->Attr.H = 100;
    ASSERT_TRUE(mid->Create());
    // Ownership leaves the unique_ptr because the window tree deletes its children.
    TMyWindow* leaf = object("LEAF").release();
    leaf->SetParent(mid);
    ASSERT_TRUE(leaf->Create());
    driver_->pumpUntilIdle();

    // The caller owns the structure that getPaintS returns, hence the unique_ptr.
    std::unique_ptr<TMyPaintStruct> ps(mid->getPaintS());
    ASSERT_TRUE(ps);
    EXPECT_EQ(ps->dx, 30);
    EXPECT_EQ(ps->dy, 20);
    EXPECT_EQ(ps->bitmap, page->composed.get());
    EXPECT_EQ(ps->window, page.get());
    std::unique_ptr<TMyPaintStruct> own(page->getPaintS());
    EXPECT_EQ(own->dx, 0);
    EXPECT_EQ(own->window, page.get());

    mid->setPaintS(ps.get()); // refused: mid has no picture at all
    EXPECT_EQ(mid->paintStruct, nullptr);
    leaf->setPaintS(ps.get());
    ASSERT_TRUE(leaf->paintStruct);
    // Changes only the page's picture, not the screen. The leaf is at 10, 5 in mid and mid at 30,
    // 20 in the page, so the frame lands at 40, 25.
    leaf->putBuffer();
    // The square at 40 + 2, 25 + 2; the frame's black leaves the page.
    EXPECT_EQ(pixelOf(*page->composed, 44, 29), kBlue);
    EXPECT_EQ(pixelOf(*page->composed, 41, 26), kRed);
    // This is 15, 4 in the frame, in its black right half, so the page's red must survive.
    EXPECT_EQ(pixelOf(*page->composed, 55, 29), kRed);
    EXPECT_EQ(screenAt(44, 29), kRed); // not on the screen yet
    leaf->Invalidat();                 // at once, without a paint
    EXPECT_EQ(screenAt(44, 29), kBlue);
    EXPECT_EQ(screenAt(41, 26), kRed);

    TBitmap under(TScreenDC(), 20, 10);
    // The way back: the leaf's area is copied out of the ancestor's picture, so 4, 4 is inside the
    // square just drawn and 0, 0 is the page's red.
    leaf->getBuffer(&under);
    EXPECT_EQ(pixelOf(under, 4, 4), kBlue);
    EXPECT_EQ(pixelOf(under, 0, 0), kRed);

    // While this is set, Invalidat must leave the screen alone. The picture is swapped for a black
    // one so that an unwanted copy would show up as black at 44, 29.
    leaf->holdRedraw = 1;
    page->composed.reset(new TBitmap(TScreenDC(), 200, 150)); // black
    // The reset above deleted the old picture, so the pointer in the structure has to follow or it
    // would dangle.
    leaf->paintStruct->bitmap = page->composed.get();
    leaf->Invalidat();
    EXPECT_EQ(screenAt(44, 29), kBlue);
}

TEST_F(StoredWindows, EachFrameUsesItsOwnMask) {
    writeBmp("page.bmp", 200, 150, fill(kRed));
    writeBmp("an00.bmp", 20, 10, square(true, kBlue));
    writeBmp("an01.bmp", 20, 10, square(false, kGreen));
    buildBase("TMyWindow PAGE = 0, 0, 1, 1, 1, 0, 0, 0, 1, 0, 0, \"page.bmp\", 0, 0, 0;\n"
              "TMyWindow AN = 50, 60, 1, 1, 1, 0, 0, 0, 0x4, 100, 0, \"an**.bmp\", 0, 0, 0;\n");
    auto page = object("PAGE");
    ASSERT_TRUE(page);
    show(*page);
    TMyWindow* an = object("AN").release();
    an->SetParent(page.get());
    ASSERT_TRUE(an->Create());
    std::unique_ptr<TMyPaintStruct> ps(page->getPaintS());
    an->setPaintS(ps.get());
    driver_->pumpUntilIdle();
    // Two frames and a period of 100 must have started a timer; without it the clock steps below
    // would draw nothing.
    ASSERT_NE(an->timerId, 0);

    driver_->advanceClock(100); // frame 0
    EXPECT_EQ(screenAt(54, 64), kBlue);
    EXPECT_EQ(screenAt(64, 64), kRed);
    driver_->advanceClock(100); // frame 1 over it: its own mask keeps frame 0's square
    // 54, 64 is 4, 4 in the frame: blue in frame 0, black in frame 1. With frame 0's mask, frame 1
    // would paint its black over the blue here. 64, 64 is 14, 4, inside the right square, and 51,
    // 61 is black in both frames.
    EXPECT_EQ(screenAt(54, 64), kBlue);
    EXPECT_EQ(screenAt(64, 64), kGreen);
    EXPECT_EQ(screenAt(51, 61), kRed);
}

TEST_F(StoredWindows, PopUpsArePlacedOnTheScreenAndDrawAtTheirOwnPosition) {
    writeBmp("pop.bmp", 10, 10, fill(kGreen));
    buildBase("TMyWindow POP = 30, 40, 10, 10, 1, 0, 0, 0, 0x11, 0, 0, \"pop.bmp\", 0, 0, 0;\n");
    // Being a local, the page is destroyed with its pop-up when the test body ends, before
    // TearDown deletes the host.
    TMyWindow page(nullptr);
    page.Attr.X = 5;
    page.Attr.Y = 6;
    page.Attr.W = 100;
    page.Attr.H = 100;
    show(page);
    TMyWindow* pop = object("POP").release();
    EXPECT_TRUE(pop->Attr.Style & WS_POPUP);
    pop->SetParent(&page);
    ASSERT_TRUE(pop->Create());
    driver_->pumpUntilIdle();
    EXPECT_EQ(pop->popupPos, TPoint(30, 40));
    EXPECT_EQ(pop->drawPos(), TPoint(30, 40));
    const TRect r = pop->GetWindowRect();
    // The stored position counts from the parent: 30 + 5 and 40 + 6, as the page stands at 5, 6.
    // popupPos and drawPos keep the unshifted 30, 40.
    EXPECT_EQ(r.TopLeft(), TPoint(35, 46));
    EXPECT_EQ(GetWindowLong(pop->HWindow, GWL_EXSTYLE) & WS_EX_TRANSPARENT, WS_EX_TRANSPARENT);
    EXPECT_EQ(screenAt(38, 50), kGreen);
}

TEST_F(StoredWindows, PrintingScalesTheOwnPictureToPrinterPoints) {
    writeBmp("pr.bmp", 48, 36, fill(kBlue));
    buildBase("TMyWindow PR = 0, 0, 1, 1, 1, 0, 0, 0, 0x101, 0, 0, \"pr.bmp\", 0, 0, 0;\n"
              "TMyWindow NONE = 0, 0, 5, 5, 1, 0, 0, 0, 0x4, 0, 0, 0, 0, 0, 0;\n");
    auto pr = object("PR");
    auto none = object("NONE");
    show(*pr);
    show(*none);
    platform::print::PrinterDevice printer; // 300 dpi
    TDC dc(printer.hdc());
    DOCINFO info;
    ASSERT_GT(StartDoc(printer.hdc(), &info), 0);
    ASSERT_GT(StartPage(printer.hdc()), 0);
    TRect sheet(0, 0, printer.format().width, printer.format().height);

    // Starts at a value that is not 0, so that the 0 written for a window without a picture can be
    // seen.
    std::uint32_t height = 99;
    EXPECT_EQ(none->getMaxPage(dc, height), 0);
    EXPECT_EQ(height, 0u);
    none->Print(dc, 1, 300, sheet);
    EXPECT_EQ(printer.page().pixel(printer.format().width / 2, 320) & 0xFFFFFF, kWhite);

    EXPECT_EQ(pr->getMaxPage(dc, height), 1);
    EXPECT_EQ(height, 150u); // 36 x 300 / 72
    pr->Print(dc, 1, 300, sheet);
    const int pw = 200; // 48 x 300 / 72
    // The expected left edge. On a sheet 2400 wide it would be (2400 - 200 - 150) / 2 + 100 =
    // 1125.
    const int x = (sheet.Width() - pw - 150) / 2 + 100;
    const auto& page = printer.page();
    // The probes pin the edges to the pixel: the first and last points of the 200 x 150 area are
    // blue, and the neighbours left, right, above and below are still white. The top row is the
    // 300 given to Print.
    EXPECT_EQ(page.pixel(x, 300) & 0xFFFFFF, kBlue);
    EXPECT_EQ(page.pixel(x + pw - 1, 300 + 149) & 0xFFFFFF, kBlue);
    EXPECT_EQ(page.pixel(x - 1, 300) & 0xFFFFFF, kWhite);
    EXPECT_EQ(page.pixel(x + pw, 300) & 0xFFFFFF, kWhite);
    EXPECT_EQ(page.pixel(x, 299) & 0xFFFFFF, kWhite);
    EXPECT_EQ(page.pixel(x, 300 + 150) & 0xFFFFFF, kWhite);
    AbortDoc(printer.hdc());
}

TEST_F(StoredWindows, APictureWiderThanThePageIsShrunkToItKeepingItsShape) {
    // 800 x 300 pixels are 3333 x 1250 printer points at 300 dpi, wider than
    // A4's 2480: shrunk to the picture column, 2480 - 150 wide.
    writeBmp("wide.bmp", 800, 300, fill(kBlue));
    writeBmp("tall.bmp", 60, 900, fill(kBlue));
    buildBase("TMyWindow WIDE = 0, 0, 1, 1, 1, 0, 0, 0, 0x101, 0, 0, \"wide.bmp\", 0, 0, 0;\n"
              "TMyWindow TALL = 0, 0, 1, 1, 1, 0, 0, 0, 0x101, 0, 0, \"tall.bmp\", 0, 0, 0;\n");
    struct Case {
        const char* name;
        int w, h; // printed
    };
    // The tall one: 250 x 3750 points, into a body of 3508 - 100.
    const Case cases[] = {{"WIDE", 2330, 300 * 2330 / 800}, {"TALL", 250 * 3408 / 3750, 3408}};
    for (const Case& c : cases) {
        auto w = object(c.name);
        show(*w);
        platform::print::PrinterDevice printer;
        TDC dc(printer.hdc());
        DOCINFO info;
        ASSERT_GT(StartDoc(printer.hdc(), &info), 0);
        ASSERT_GT(StartPage(printer.hdc()), 0);
        TRect sheet(0, 0, printer.format().width, printer.format().height);
        std::uint32_t height = 0;
        EXPECT_EQ(w->getMaxPage(dc, height), 1);
        EXPECT_EQ(height, static_cast<std::uint32_t>(c.h)) << c.name;
        w->Print(dc, 1, 0, sheet);
        const auto& page = printer.page();
        const int x = (sheet.Width() - c.w - 150) / 2 + 100;
        EXPECT_GE(x, 100) << c.name;
        EXPECT_EQ(page.pixel(x, 0) & 0xFFFFFF, kBlue) << c.name;
        EXPECT_EQ(page.pixel(x + c.w - 1, c.h - 1) & 0xFFFFFF, kBlue) << c.name;
        EXPECT_EQ(page.pixel(x - 1, 0) & 0xFFFFFF, kWhite) << c.name;
        EXPECT_EQ(page.pixel(x + c.w, 0) & 0xFFFFFF, kWhite) << c.name;
        EXPECT_EQ(page.pixel(x, c.h) & 0xFFFFFF, kWhite) << c.name;
        AbortDoc(printer.hdc());
    }
}

TEST_F(StoredWindows, MouseSetsTheCursorInsideTheHitShapeOnly) {
    writeBmp("m.bmp", 40, 40, fill(kGreen));
    buildBase(
        "TMyWindow M = 20, 20, 1, 1, 32515, 0, CONT { C { 0,0, 20,0, 20,20, 0,20 } }, 0, 1, 0, 0, \"m.bmp\","
        " 0, 0, 0;\n");
    auto m = object("M");
    show(*m);
    driver_->pumpUntilIdle();
    programState().hot.MousCursor = 0;
    driver_->mouseMove(50, 50); // in the window, outside the shape
    driver_->pumpUntilIdle();
    EXPECT_EQ(programState().hot.MousCursor, 0);
    driver_->mouseMove(25, 25);
    driver_->pumpUntilIdle();
    EXPECT_EQ(programState().hot.MousCursor, 32515);
    EXPECT_EQ(driver_->shownCursor(), reinterpret_cast<std::uintptr_t>(LoadCursor(nullptr, IDC_CROSS)));

    driver_->leftDown(25, 25);
    driver_->rightDown(25, 25);
    driver_->pumpUntilIdle();
    EXPECT_EQ(programState().hot.LmouseDown, 1);
    EXPECT_EQ(programState().hot.RmouseDown, 1);
    driver_->leftUp(25, 25);
    driver_->rightUp(25, 25);
    driver_->pumpUntilIdle();
    EXPECT_EQ(programState().hot.LmouseDown, 0);
    EXPECT_EQ(programState().hot.RmouseDown, 0);
}

TEST_F(StoredWindows, ScreenCopyTakesWhatIsShownChildrenIncluded) {
    writeBmp("page.bmp", 200, 150, fill(kRed));
    writeBmp("a.bmp", 20, 20, fill(kGreen));
    buildBase("TMyWindow PAGE = 0, 0, 1, 1, 1, 0, 0, 0, 1, 0, 0, \"page.bmp\", 0, 0, CH { \"A\" };\n"
              "TMyWindow A = 10, 10, 1, 1, 1, 0, 0, 0, 1, 0, 0, \"a.bmp\", 0, 0, 0;\n");
    auto page = object("PAGE");
    show(*page);
    // The child is loaded by name after the page's first paint, so the queue has to run before the
    // copy is taken.
    driver_->pumpUntilIdle();
    ASSERT_EQ(page->NumChildren(), 1u);
    TBitmap copy(TScreenDC(), 200, 150);
    {
        // The inner block ends this device context before pixelOf selects the same bitmap: GDI
        // lets a bitmap be selected into only one device context at a time.
        TMemoryDC mem;
        mem.SelectObject(copy);
        TRect all(0, 0, 200, 150);
        page->DrawToDC(mem, all);
    }
    EXPECT_EQ(pixelOf(copy, 1, 1), kRed);
    EXPECT_EQ(pixelOf(copy, 15, 15), kGreen);
    EXPECT_EQ(pixelOf(copy, 199, 149), kRed);
}

namespace {
class EightBitScreen : public StoredWindows {
protected:
    // SetUp reads this when it makes the driver, so the whole test runs on a palette screen.
    int depth() const override { return 8; }
};
} // namespace

TEST_F(EightBitScreen, PicturesGoThroughThePagePalette) {
    std::vector<std::uint8_t> block(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 256;
    for (int i = 0; i < 256; ++i)
        lp->palPalEntry[i] = PALETTEENTRY{0, 0, 0, 0};
    lp->palPalEntry[10] = PALETTEENTRY{255, 0, 0, 0};
    lp->palPalEntry[11] = PALETTEENTRY{0, 0, 255, 0};
    lp->palPalEntry[255] = PALETTEENTRY{255, 255, 255, 0};
    TPalette palette(lp);
    programState().palettes.sysPalette = &palette;
    TMainApplication::SetSysPalette();

    writeBmp("page.bmp", 200, 150, fill(kRed));
    writeBmp("b.bmp", 20, 20, [](int x, int y) { return x >= 5 && x < 15 && y >= 5 && y < 15 ? kBlue : 0u; });
    buildBase("TMyWindow B = 40, 40, 20, 20, 1, 0, 0, 0, 0x204, 0, 0, \"b.bmp\", 0, 0, 0;\n");
    TMyWindow page(nullptr);
    page.flags = MW_OWN_PICTURE;
    page.Attr.W = 200;
    page.Attr.H = 150;
    static const char name[] = "page.bmp";
    page.bitmapFile = name;
    page.childNames = {"B"};
    show(page);
    driver_->pumpUntilIdle();
    auto rgb = [&](int x, int y) {
        const auto c = driver_->screen().rgbAt(x, y);
        return (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b;
    };
    EXPECT_EQ(rgb(5, 5), kRed);
    EXPECT_EQ(rgb(50, 50), kBlue);
    EXPECT_EQ(rgb(41, 41), kRed);
    programState().palettes.sysPalette = nullptr;
}
