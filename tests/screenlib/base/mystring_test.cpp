#include "screenlib/base/mystring.h"

#include "base_fixture.h"
#include "platform/gdi/device.h"
#include "screenlib/base/topicparts.h"
#include "tests/support/packed_dib.h"

#include <cstring>

namespace {
using platform::gdi::Region;
using platform::gdi::Surface;

const COLORREF kGreen = RGB(0, 255, 0);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);

// A code takes three bytes in the text: an introducer, the code c and its argument a. In a string
// that opens with a code, text[2] is therefore the argument.
std::string code(int c, int a) {
    return textcode::make(static_cast<std::uint8_t>(c), a);
}

// Lines drawn on the headless screen surface, cleared to white.
class LineDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        screen_ = &platform::gdi::screenSurface();
        // White has to cover the surface before a drawing is measured, because inked() takes
        // whatever is not white for ink.
        screen_->fill(screen_->valueOf({255, 255, 255}));
        dc_ = platform::gdi::makeSurfaceDC(*screen_, POINT{0, 0}, Region(RECT{0, 0, 800, 600}));
        // Green is in none of the table's colours, so green pixels show that a line used the DC's
        // own colour.
        SetTextColor(dc_, kGreen);
        auto* f = new FontDefinitions;
        f->number = 0;
        f->face = "Arial";
        fonts_.addDefine(f);
        // The entries get the indexes 0 black, 1 red and 2 blue. Colour codes count from one, so
        // code(9, 2) gives red.
        colors_.addColorDef(new ColorDef(0, 0, 0));
        colors_.addColorDef(new ColorDef(255, 0, 0));
        colors_.addColorDef(new ColorDef(0, 0, 255));
    }
    void TearDown() override { DeleteDC(dc_); }

    // The line holds plain pointers to fonts_ and colors_, so it must not outlive the fixture.
    TMyString line(const std::string& text, int h = 20) {
        TMyString l(text.c_str(), 0, h);
        l.fontTable = &fonts_;
        l.colorTable = &colors_;
        return l;
    }
    // The right and bottom edges are excluded: {0, 0, 100, 21} covers x 0 to 99 and y 0 to 20.
    int count(COLORREF c, RECT r = {0, 0, 800, 600}) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += screen_->colorRefAt(x, y) == c;
        return n;
    }
    int inked(RECT r) const { return (r.right - r.left) * (r.bottom - r.top) - count(kWhite, r); }

    Surface* screen_ = nullptr;
    HDC dc_ = nullptr;
    ListFontDef fonts_;
    ColorTable colors_;
};

TEST_F(LineDrawing, EmptyLineDrawsNothing) {
    TMyString l = line("");
    TPoint p(10, 30);
    l.draw(dc_, p);
    // The line is 20 high, yet without text the point does not move down.
    EXPECT_EQ(p, TPoint(10, 30));
    EXPECT_EQ(inked({0, 0, 800, 600}), 0);
}

TEST_F(LineDrawing, PlainTextInDefaultFontAndCurrentColour) {
    TMyString l = line("Hello");
    TPoint p(10, 0);
    l.draw(dc_, p);
    EXPECT_EQ(p, TPoint(10, 20)); // x back to the start, y by the line height
    EXPECT_GT(count(kGreen, {10, 0, 60, 21}), 20);
    EXPECT_EQ(inked({0, 21, 800, 600}), 0);
    EXPECT_EQ(inked({0, 0, 10, 21}), 0);
}

TEST_F(LineDrawing, ColourCodes) {
    struct Case {
        std::string text;
        bool black;
        COLORREF expected;
    } cases[] = {
        {code(9, 2) + "AB", false, kRed},           {code(9, 2) + code(9, 3) + "AB", false, RGB(0, 0, 255)},
        {code(9, 2) + "AB", true, RGB(0, 0, 0)}, // black set: every colour code gives black
        {code(9, 9) + "AB", false, kGreen},      // beyond the table: unchanged
        {code(9, -1 & 0xFF) + "AB", false, kGreen},
    };
    for (const auto& c : cases) {
        screen_->fill(screen_->valueOf({255, 255, 255}));
        // The two arguments beyond the table must leave the current colour alone, so it is set to
        // a known one whatever the case before left behind.
        SetTextColor(dc_, kGreen);
        TMyString l = line(c.text);
        l.black = c.black;
        TPoint p(0, 0);
        l.draw(dc_, p);
        EXPECT_GT(count(c.expected, {0, 0, 40, 21}), 10) << int(c.text[2]);
        const int others = inked({0, 0, 40, 21}) - count(c.expected, {0, 0, 40, 21});
        EXPECT_LT(others, count(c.expected, {0, 0, 40, 21})) << int(c.text[2]); // only antialiasing
    }
}

TEST_F(LineDrawing, EachLineRestoresTheRunningStyleAlone) {
    TMyStringList list;
    list.addStr((code(9, 2) + code(13, 0xFF) + "Red bold").c_str(), 0, 20);
    list.addStr((code(9, 2) + code(13, 0xFF) + "still").c_str(), 0, 20); // opens with the restore codes
    list.setFontTable(&fonts_);
    list.setColorTable(&colors_);
    TPoint p(0, 0);
    // Drawing index 1 without index 0 shows that a line needs no state from its predecessor. The
    // red also shows that tables set on the list reach lines added earlier.
    list.getString(1)->draw(dc_, p); // the second line alone
    EXPECT_GT(count(kRed, {0, 0, 80, 21}), 20);
    EXPECT_EQ(count(kGreen), 0);

    // The same text without the codes falls back to the default style and
    // the DC's colour.
    screen_->fill(screen_->valueOf({255, 255, 255}));
    SetTextColor(dc_, kGreen);
    TMyString plain = line("still");
    p = TPoint(0, 0);
    plain.draw(dc_, p);
    EXPECT_EQ(count(kRed), 0);
    EXPECT_GT(count(kGreen), 20);
}

TEST_F(LineDrawing, TallerFontGrowsTheLine) {
    TMyString l = line(code(12, 48) + "Big", 5); // 24 points in a line of 5 pixels
    TPoint p(0, 100);
    l.draw(dc_, p);
    // draw() writes the grown height back into the line and moves the point by it, so a line drawn
    // next starts below the tall text.
    EXPECT_GT(l.height, 20);
    EXPECT_EQ(p.y, 100 + l.height);
}

TEST_F(LineDrawing, TabMovesToTheNextStop) {
    tabStops tabs;
    tabs.resDef(400, 100);
    TMyString l = line(code(18, 0xFF) + "X");
    l.tabs = &tabs;
    TPoint p(0, 0);
    l.draw(dc_, p);
    EXPECT_EQ(inked({0, 0, 100, 21}), 0);
    EXPECT_GT(inked({100, 0, 120, 21}), 5);

    // Beyond the last stop the text goes on in place, not at the left edge.
    screen_->fill(screen_->valueOf({255, 255, 255}));
    // The first draw left the point at the start of the next line, so it is set anew, now to the
    // right of the stops.
    p = TPoint(500, 0);
    l.draw(dc_, p);
    EXPECT_EQ(inked({0, 0, 500, 21}), 0);
    EXPECT_GT(inked({500, 0, 520, 21}), 5);
}

TEST_F(LineDrawing, WithoutFontTableTheDcFontDraws) {
    // Built without line(), so neither table is set and the text has to come out in the DC's font
    // and colour.
    TMyString l("Hello", 0, 20);
    TPoint p(0, 0);
    l.draw(dc_, p);
    EXPECT_GT(count(kGreen, {0, 0, 100, 21}), 5);
}

// A 24-bit picture of w x h in one colour.
std::unique_ptr<PackedDib> picture(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return PackedDib::fromPacked(testdib::packed24(w, h, r, g, b));
}

TEST(LinePictures, ScreenCopiesOneToOnePrinterStretches) {
    TextImageList images;
    // The image list takes over the picture and returns its index, 0. Picture codes count from
    // one, so code(19, 1) draws it.
    ASSERT_EQ(images.addImage(picture(72, 36, 0, 0, 255)), 0);
    for (int dpi : {96, 300}) {
        Surface page(400, 200, 32);
        page.fill(0xFFFFFF);
        platform::gdi::DeviceCaps caps;
        if (dpi == 300)
            caps = {DT_RASPRINTER, 300, 300};
        HDC dc = platform::gdi::makeSurfaceDC(page, POINT{0, 0}, Region(RECT{0, 0, 400, 200}), caps);
        TMyString l((code(19, 1) + code(19, 7)).c_str(), 0, 10); // picture 7 does not exist
        l.imageList = &images;
        TPoint p(0, 0);
        l.draw(dc, p);
        // On the printer a picture pixel counts as 1/72 inch: 72 * 300 / 72 = 300 wide and 36 *
        // 300 / 72 = 150 high. The checks below probe the last pixel inside that corner and its
        // neighbours outside.
        const int w = dpi == 96 ? 72 : 300, h = dpi == 96 ? 36 : 150;
        EXPECT_EQ(page.colorRefAt(w - 1, h - 1), RGB(0, 0, 255)) << dpi;
        EXPECT_EQ(page.colorRefAt(w, h - 1), kWhite) << dpi;
        EXPECT_EQ(page.colorRefAt(w - 1, h), kWhite) << dpi;
        DeleteDC(dc);
    }
}

TEST(LineText, PlainTextForTheClipboard) {
    TMyString l(("ab" + code(18, 0xFF) + code(9, 2) + "c").c_str(), 0, 10);
    char buf[16] = {};
    std::size_t pos = 0;
    l.GetTextClip(buf, sizeof buf, pos);
    EXPECT_EQ(pos, 4);
    EXPECT_EQ(std::string(buf, 4), "ab\tc");
    // Never past the caller's buffer.
    pos = 14;
    l.GetTextClip(buf, sizeof buf, pos);
    EXPECT_EQ(pos, 16);
    // A code cut off at the end of the text is dropped without reading on.
    TMyString cut("x\x01\x09", 0, 10);
    EXPECT_EQ(cut.plainText(), "x");
    pos = 0;
    TMyString().GetTextClip(buf, sizeof buf, pos);
    EXPECT_EQ(pos, 0);
}

TEST(LineList, LinksHeightsAndRecords) {
    TMyStringList list;
    list.addStr("one", 10, 12);
    EXPECT_EQ(list.first()->prev, nullptr); // one line: no prev
    list.addStr("two", 20, 14);
    list.addStr("three", 30, 16);
    // With two or more lines the first one's prev leads to the last, while the last one's next is
    // null. A backward walk therefore cannot wait for null.
    EXPECT_EQ(list.first()->prev, list.getString(2));
    EXPECT_EQ(list.getString(1)->next, list.getString(2));
    EXPECT_EQ(list.getString(2)->next, nullptr);
    EXPECT_EQ(list.getString(3), nullptr);
    EXPECT_EQ(list.getAllSize(), 42);
    EXPECT_EQ(list.getNumbInPage(16), 1);
    EXPECT_EQ(list.getNumbInPage(17), 2);
    EXPECT_EQ(list.getNumbInPage(1000), 3);

    ColorTable colors;
    // A table is set before writing so that the null pointers after reading prove it is not
    // restored; a list read back needs its tables set again.
    list.setColorTable(&colors);
    auto back = roundTrip(list);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(back->getString(i)->text, list.getString(i)->text);
        EXPECT_EQ(back->getString(i)->width, list.getString(i)->width);
        EXPECT_EQ(back->getString(i)->height, list.getString(i)->height);
        EXPECT_EQ(back->getString(i)->colorTable, nullptr); // reading sets no tables
    }
    EXPECT_EQ(back->first()->prev, back->getString(2));
}
} // namespace
