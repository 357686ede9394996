// Balloons: the stadium's shape and lightening, the look and size taken from
// "ABALLP", and a balloon shown on its page by the mouse and removed again.
#include "tests/screenlib/screens/mywindow_fixture.h"

#include "platform/owl/windowdc.h"
#include "screenlib/screens/balloon.h"

namespace {

constexpr std::uint32_t kGrey = 0x404040;

std::uint32_t grey(int v) {
    return static_cast<std::uint32_t>(v) * 0x010101u;
}

} // namespace

TEST(BalloonStadium, InsetsRoundTheEnds) {
    const std::vector<int> inset = balloonInsets(22);
    ASSERT_EQ(inset.size(), 11u);
    EXPECT_EQ(inset[0], 11);
    EXPECT_EQ(inset[10], 0);
    // sqrt(121 - 64) = 7.55 rounds up to 8: inset[3] = 3; sqrt(121 - 9) = 10.58: inset[8] = 0.
    EXPECT_EQ(inset[3], 3);
    EXPECT_EQ(inset[8], 0);
    EXPECT_TRUE(balloonInsets(1).empty());
}

TEST(BalloonStadium, LightensByFourPerPixelFromTheEdgeUpTo255) {
    constexpr int w = 120, h = 22, stride = ((w * 3 + 3) / 4) * 4;
    struct Case {
        int x, y;
        std::uint8_t from, to;
    } cases[] = {
        {60, 0, 100, 100},                       // the top and bottom rows are not lightened
        {60, 21, 100, 100},  {0, 0, 100, 100},   // corners outside the shape keep their pixels
        {10, 0, 100, 100},   {60, 10, 100, 140}, // the middle rows: 4 x 10
        {60, 11, 100, 140},  {3, 10, 100, 112},  // near the left end: 4 x 3
        {119, 10, 100, 104},                     // right end: 120 - 119 - 0 = 1
        {60, 10, 220, 255},                      // clamped
        {60, 10, 215, 255},                      // 215 is not below 255 - 40
        {60, 10, 214, 254},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> rows(static_cast<std::size_t>(stride * h), c.from);
        lightenStadium(rows.data(), stride, w, h);
        const std::size_t at = static_cast<std::size_t>(c.y * stride + c.x * 3);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(rows[at + static_cast<std::size_t>(k)], c.to) << c.x << "," << c.y;
    }
}

class Balloons : public StoredWindows {
protected:
    void SetUp() override {
        StoredWindows::SetUp();
        writeBmp("page.bmp", 200, 150, fill(kGrey));
    }
    void TearDown() override {
        page_.reset();
        StoredWindows::TearDown();
    }
    // A page with a window at 10, 10 (40 x 40) whose balloon (text 5) shows at 20, 80.
    void makePage(const std::string& look) {
        buildBase("text 5 = \"Casa 5\";\n" + look);
        base_->loadCmt();
        if (!look.empty()) {
            programState().BALLONP = base_->getObjectAs<TMyBallonParam>("ABALLP");
            ASSERT_TRUE(programState().BALLONP);
        }
        page_ = std::make_unique<BalloonPage>(nullptr);
        page_->Attr.W = 200;
        page_->Attr.H = 150;
        page_->flags = MW_OWN_PICTURE;
        page_->bitmapFile = "page.bmp";
        show(*page_);
        owner_ = new TMyWindow(page_.get());
        owner_->Attr.X = owner_->Attr.Y = 10;
        owner_->Attr.W = owner_->Attr.H = 40;
        owner_->balloonId = 5;
        owner_->balloonX = 20;
        owner_->balloonY = 80;
        ASSERT_TRUE(owner_->Create());
        driver_->pumpUntilIdle();
        programState().hot.flagDelScreen = 0;
    }
    void moveTo(int x, int y) {
        driver_->mouseMove(x, y);
        driver_->pumpUntilIdle();
    }
    std::unique_ptr<TMyWindow> page_;
    TMyWindow* owner_ = nullptr;
};

TEST_F(Balloons, ShownOnThePageLightenedWithItsTextAndRemoved) {
    // Arial 12, weight 400, margin 2, flags 0x21 (own picture, taken from
    // the background); text colour (200, 0, 0).
    makePage("TMyBallonParam ABALLP = 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
             "\"Arial\", 12, 400, 2, 0x21, 255, 255, 255, 200, 0, 0, 0, 0, 0;\n");
    moveTo(20, 20);
    ASSERT_TRUE(owner_->balloon);
    TMyBallonWindow* b = owner_->balloon;
    EXPECT_TRUE(programState().hot.mBallon == b);
    EXPECT_EQ(b->Parent, page_.get());
    EXPECT_EQ(b->balloonOwner, owner_);
    EXPECT_EQ(b->text, "Casa 5");

    // Sized to the text: margins, 16 and 4 pixels, and an even height.
    TScreenDC screen;
    TFont font("Arial", -12, 0, 0, 0, 400);
    screen.SelectObject(font);
    const TSize extent = screen.GetTextExtent("Casa 5", -1);
    const int w = 4 + extent.cx + 16, h = (4 + extent.cy + 4 + 1) / 2 * 2;
    EXPECT_EQ(b->Attr.W, w);
    EXPECT_EQ(b->Attr.H, h);

    // On screen: the corner keeps the page, the left end of the middle row is
    // lightened by 4 x 3, and the text is drawn in its colour.
    EXPECT_EQ(screenAt(20, 80), kGrey);
    EXPECT_EQ(screenAt(23, 80 + h / 2), grey(0x40 + 12));
    bool text = false;
    for (int y = 80; y < 80 + h; ++y)
        for (int x = 20; x < 20 + w; ++x)
            text |= (screenAt(x, y) >> 16) > 0x90 && (screenAt(x, y) & 0xFF) < 0x60;
    EXPECT_TRUE(text);

    // Over a window without a balloon it is taken down and deleted; the page
    // shows again where it was.
    moveTo(100, 20);
    EXPECT_FALSE(owner_->balloon);
    EXPECT_FALSE(programState().hot.mBallon);
    EXPECT_EQ(screenAt(23, 80 + h / 2), kGrey);

    // While a page is being replaced no balloon is made.
    programState().hot.flagDelScreen = 1;
    moveTo(20, 20);
    EXPECT_FALSE(owner_->balloon);
    EXPECT_FALSE(programState().hot.mBallon);
}

TEST_F(Balloons, WithoutALookTheBuiltInOneCapturesNothing) {
    makePage("");
    moveTo(20, 20);
    ASSERT_TRUE(owner_->balloon);
    TMyBallonWindow* b = owner_->balloon;
    EXPECT_EQ(b->faceName, "Arial");
    EXPECT_EQ(b->height, 10);
    EXPECT_EQ(b->margin, 0);
    EXPECT_EQ(b->flags, MW_OWN_PICTURE);
    EXPECT_EQ(b->red[0], 255);
    EXPECT_EQ(b->red[1], 0);
    EXPECT_EQ(b->Attr.H % 2, 0);
    // Its own picture stays black, lightened; nothing of the page is taken.
    ASSERT_TRUE(b->composed);
    EXPECT_EQ(pixelOf(*b->composed, 0, 0), 0u);
    EXPECT_EQ(pixelOf(*b->composed, 3, b->Attr.H / 2), grey(12));
}

TEST_F(Balloons, AnEmptyTextKeepsAZeroSizeAndDrawsNothing) {
    makePage("");
    TMyBallonWindow b(page_.get(), "");
    EXPECT_EQ(b.Attr.W, 0);
    EXPECT_EQ(b.Attr.H, 0);
    EXPECT_EQ(b.text, "");
}

TEST_F(Balloons, TheLookRoundTripsThroughTheBase) {
    makePage("TMyBallonParam ABALLP = 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
             "\"Times New Roman\", 14, 700, 3, 0x31, 1, 2, 3, 4, 5, 6, 7, 8, 9;\n");
    const auto& p = dynamic_cast<const TMyBallonParam&>(*programState().BALLONP);
    EXPECT_EQ(p.faceName, "Times New Roman");
    EXPECT_EQ(p.height, 14);
    EXPECT_EQ(p.weight, 700);
    EXPECT_EQ(p.margin, 3);
    EXPECT_EQ(p.balloonFlags, 0x31);
    EXPECT_EQ(p.red[0], 1);
    EXPECT_EQ(p.green[1], 5);
    EXPECT_EQ(p.blue[2], 9);
    // A pop-up look makes pop-up balloons.
    TMyBallonWindow b(page_.get(), "x");
    EXPECT_TRUE(b.Attr.Style & WS_POPUP);
    EXPECT_FALSE(b.Attr.Style & WS_CHILD);
    EXPECT_EQ(b.Attr.ExStyle, static_cast<uint32>(WS_EX_TRANSPARENT));
}
