#include "screenlib/base/contour.h"

#include "base_fixture.h"

namespace {
TContArray square() {
    TContArray s;
    for (auto [x, y] : {std::pair{10, 10}, {20, 10}, {20, 20}, {10, 20}})
        s.addPoint(TPoint(x, y));
    s.GetRect();
    return s;
}

TEST(Contour, SquareInsideAndBorder) {
    const TContArray s = square();
    EXPECT_EQ(s.rect(), TRect(10, 10, 20, 20));
    struct Case {
        int x, y;
        bool inside;
    } cases[] = {
        {15, 15, true},  {11, 11, true}, {19, 19, true},
        {10, 15, false}, // left edge: the edge counts only when P.x exceeds its smaller x
        {15, 10, false}, // top edge: its own y is not above the point
        {20, 15, false}, // right and bottom by the rectangle (exclusive)
        {15, 20, false}, {5, 15, false}, {15, 25, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s.Contains(TPoint(c.x, c.y)), c.inside) << c.x << "," << c.y;
}

TEST(Contour, SeveralContoursEachTestedAlone) {
    TContArray r;
    r.addNewCont(nullptr);
    for (auto [x, y] : {std::pair{0, 0}, {100, 0}, {100, 100}, {0, 100}})
        r.addPoint(TPoint(x, y));
    r.addNewCont(nullptr);
    for (auto [x, y] : {std::pair{40, 40}, {60, 40}, {60, 60}, {40, 60}}) // inside the first
        r.addPoint(TPoint(x, y));
    r.addNewCont(nullptr);
    for (auto [x, y] : {std::pair{200, 0}, {220, 0}, {210, 30}})
        r.addPoint(TPoint(x, y));
    r.GetRect();
    EXPECT_TRUE(r.Contains(TPoint(50, 50))); // in the nested contour too
    EXPECT_TRUE(r.Contains(TPoint(20, 20)));
    EXPECT_TRUE(r.Contains(TPoint(210, 10)));
    EXPECT_FALSE(r.Contains(TPoint(150, 50)));
}

TEST(Contour, EmptySetsContainNothing) {
    TContArray none;
    EXPECT_FALSE(none.Contains(TPoint(0, 0)));
    TContArray noPoints;
    noPoints.addNewCont(nullptr);
    noPoints.GetRect();
    EXPECT_EQ(noPoints.rect(), TRect(800, 600, 0, 0));
    EXPECT_FALSE(noPoints.Contains(TPoint(400, 300)));
    EXPECT_FALSE(TMyContour().Contains(TPoint(0, 0)));
}

TEST(Contour, RecordRoundTripKeepsStoredRectangle) {
    TContArray s = square();
    s.setRect(TRect(0, 0, 5, 5)); // stored as is, not recomputed on reading
    std::vector<std::uint8_t> bytes;
    auto back = roundTrip(s, &bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rect(), TRect(0, 0, 5, 5));
    ASSERT_EQ(back->count(), 1);
    EXPECT_EQ(back->contour(0)->points(), s.contour(0)->points());
    // The points of a contour are raw 16-bit pairs: the last one is (10, 20).
    const std::vector<std::uint8_t> tail = {10, 0, 20, 0, ']', ']'};
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), bytes.end() - 6));
}

TEST(Contour, MalformedRecordsAreMissing) {
    std::vector<std::uint8_t> bytes;
    roundTrip(square(), &bytes);
    // The contour's point count (after its class version) raised beyond the bytes.
    const std::vector<std::uint8_t> pattern = {'r', 1, 0, 0, 0, 4, 0, 0, 0};
    auto at = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
    ASSERT_NE(at, bytes.end());
    at[5] = 0xFF;
    at[6] = 0x7F;
    bool good = true;
    auto bad = readFrom<TContArray>(bytes, &good);
    EXPECT_FALSE(good);
    EXPECT_TRUE(!bad || bad->count() == 0);
    // Truncated anywhere: never a crash, never a good stream.
    for (std::size_t n = 6; n + 1 < bytes.size(); n += 3) {
        std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + n);
        readFrom<TContArray>(cut, &good);
        EXPECT_FALSE(good) << n;
    }
}

TEST(ContourText, Table) {
    struct Case {
        const char* text;
        bool error;
        int contours;
        TRect rect;
    } cases[] = {
        {"0, 5", false, 0, {}},
        {"CONT { C { 10,10, 20,10, 20,20 } }", false, 1, {10, 10, 20, 20}},
        {"cont{c{1 2 3 4} C{-5,7, 9,0x10}}", false, 2, {-5, 2, 9, 16}},
        {"CONT { }", true, 0, {}},
        {"CONT { C { 1, 2, 3 } }", true, 0, {}},
        {"CONT { C { 1, 2 }", true, 0, {}},
        {"CONT { C { 1, x } }", true, 0, {}},
        {"CONT C { 1, 2 } }", true, 0, {}},
        {"REGION { C { 1, 2 } }", true, 0, {}},
        {"", true, 0, {}},
    };
    for (const auto& c : cases) {
        int pos = 0, err = 0;
        std::unique_ptr<TContArray> r(getParContour(c.text, pos, err));
        EXPECT_EQ(err != 0, c.error) << c.text;
        EXPECT_EQ(r ? r->count() : 0, c.contours) << c.text;
        if (r) {
            EXPECT_EQ(r->rect(), c.rect) << c.text;
        }
    }
}
} // namespace
