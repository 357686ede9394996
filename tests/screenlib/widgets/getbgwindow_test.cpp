// Transparent windows over a page's picture: what lies under them is kept,
// put back between frames and when they go, checked on the headless screen.
#include "tests/screenlib/screens/mywindow_fixture.h"

#include "screenlib/screens/getbgwindow.h"

namespace {

// A page picture whose every pixel differs from its neighbours.
std::uint32_t pattern(int x, int y) {
    return (static_cast<std::uint32_t>(x) << 16) | (static_cast<std::uint32_t>(y) << 8) | 0x40;
}

// A red 4 x 4 square on black (black is see-through with masks) in a 20 x 10 frame.
StoredWindows::PixelFn square(int x0) {
    return [x0](int x, int y) { return x >= x0 && x < x0 + 4 && y >= 3 && y < 7 ? 0xFF0000u : 0u; };
}

} // namespace

class Transparent : public StoredWindows {
protected:
    void SetUp() override {
        StoredWindows::SetUp();
        writeBmp("page.bmp", 200, 150, pattern);
        writeBmp("glass00.bmp", 20, 10, square(2));
        writeBmp("glass01.bmp", 20, 10, square(12));
    }
    // The page with its picture, on the host.
    std::unique_ptr<TMyWindow> page() {
        auto p = object("PAGE");
        EXPECT_TRUE(p);
        if (p)
            show(*p);
        return p;
    }
    // A stored window made a child of the page and created.
    TMyGetBgWindow* onPage(TMyWindow& p, const char* name) {
        auto w = object(name);
        auto* g = dynamic_cast<TMyGetBgWindow*>(w.get());
        EXPECT_TRUE(g) << name;
        if (!g)
            return nullptr;
        w.release();
        g->SetParent(&p);
        EXPECT_TRUE(g->Create());
        driver_->pumpUntilIdle();
        return g;
    }
};

TEST_F(Transparent, KeepsTheBackgroundBetweenFramesAndPutsItBackWhenItGoes) {
    // Flags 0x26: keep the background, masked frames, transparent; 100 ms per frame.
    buildBase("TMyWindow PAGE = 0, 0, 200, 150, 1, 0, 0, 0, 0x1, 0, 0, \"page.bmp\", 0, 0, 0;\n"
              "TMyGetBgWindow GLASS = 40, 30, 20, 10, 1, 0, 0, 0, 0x26, 100, 0, \"glass**.bmp\", 0, 0, 0;\n");
    auto p = page();
    ASSERT_TRUE(p);
    TMyGetBgWindow* glass = onPage(*p, "GLASS");
    ASSERT_TRUE(glass);
    ASSERT_TRUE(glass->background);
    EXPECT_FALSE(glass->composed);
    EXPECT_EQ(pixelOf(*glass->background, 3, 4), pattern(43, 34));

    // Frame 0 is drawn into the page's picture, masked.
    EXPECT_EQ(screenAt(43, 34), 0xFF0000u);
    EXPECT_EQ(screenAt(41, 31), pattern(41, 31));
    EXPECT_EQ(screenAt(53, 34), pattern(53, 34));

    // Frame 1: the square moves right and the old place shows the page again.
    driver_->advanceClock(200);
    EXPECT_EQ(screenAt(53, 34), 0xFF0000u);
    EXPECT_EQ(screenAt(43, 34), pattern(43, 34));

    // Gone: the page's picture and the screen are as before, in the masked
    // corners as well as under the square.
    delete glass;
    driver_->pumpUntilIdle();
    for (TPoint q : {TPoint(41, 31), TPoint(43, 34), TPoint(53, 34), TPoint(59, 39)}) {
        EXPECT_EQ(pixelOf(*p->composed, q.x, q.y), pattern(q.x, q.y)) << q.x << "," << q.y;
        EXPECT_EQ(screenAt(q.x, q.y), pattern(q.x, q.y)) << q.x << "," << q.y;
    }
}

TEST_F(Transparent, OwnPictureIsFilledFromWhatLiesUnderIt) {
    // 0x21: an own picture taken from the page; 0x23 keeps a background copy too.
    buildBase("TMyWindow PAGE = 0, 0, 200, 150, 1, 0, 0, 0, 0x1, 0, 0, \"page.bmp\", 0, 0, 0;\n"
              "TMyGetBgWindow LABEL = 100, 50, 30, 20, 1, 0, 0, 0, 0x21, 0, 0, 0, 0, 0, 0;\n"
              "TMyGetBgWindow KEEP = 10, 100, 30, 20, 1, 0, 0, 0, 0x23, 0, 0, 0, 0, 0, 0;\n");
    auto p = page();
    ASSERT_TRUE(p);
    for (const char* name : {"LABEL", "KEEP"}) {
        SCOPED_TRACE(name);
        TMyGetBgWindow* w = onPage(*p, name);
        ASSERT_TRUE(w);
        ASSERT_TRUE(w->composed);
        EXPECT_EQ(w->background != nullptr, std::string(name) == "KEEP");
        EXPECT_EQ(pixelOf(*w->composed, 5, 7), pattern(w->Attr.X + 5, w->Attr.Y + 7));
        EXPECT_EQ(screenAt(w->Attr.X + 5, w->Attr.Y + 7), pattern(w->Attr.X + 5, w->Attr.Y + 7));
    }
}

TEST_F(Transparent, UpOnAnotherHostCapturesThereAndDownRepaintsIt) {
    buildBase("TMyWindow PAGE = 0, 0, 200, 150, 1, 0, 0, 0, 0x1, 0, 0, \"page.bmp\", 0, 0, 0;\n"
              "TMyGetBgWindow LABEL = 60, 70, 30, 20, 1, 0, 0, 0, 0x21, 0, 0, 0, 0, 0, 0;\n");
    auto p = page();
    ASSERT_TRUE(p);
    // A plain window in the page: the label is made there, then shown on the page.
    auto* inner = new TMyWindow(p.get());
    inner->Attr.X = 20;
    inner->Attr.Y = 10;
    inner->Attr.W = inner->Attr.H = 5;
    ASSERT_TRUE(inner->Create());
    auto w = object("LABEL");
    auto* label = dynamic_cast<TMyGetBgWindow*>(w.get());
    ASSERT_TRUE(label);
    w.release();
    label->captureOnSetup = 0;
    label->SetParent(inner);
    ASSERT_TRUE(label->Create());
    EXPECT_FALSE(label->paintStruct);

    label->Up(p.get());
    EXPECT_EQ(label->Parent, p.get());
    EXPECT_EQ(label->host, p.get());
    ASSERT_TRUE(label->paintStruct);
    EXPECT_EQ(pixelOf(*label->composed, 0, 0), pattern(60, 70));
    driver_->pumpUntilIdle();
    EXPECT_EQ(screenAt(61, 71), pattern(61, 71));

    // A second Up keeps the paint target and only captures again.
    const TMyPaintStruct* before = label->paintStruct.get();
    label->Up(p.get());
    EXPECT_EQ(label->paintStruct.get(), before);
}
