/*
 * Checks the lists of lands and cities: finding a land from a point on a map, finding entries by
 * key or by index, writing the lists to a stream and reading them back, and building entries from
 * description text. The lookup tests fill the lists by hand, while the round trip sends them
 * through the fixture's memory stream and compares fields. A land without an outline runs through
 * these tests as the edge case, since it must be stored and read but never found by position.
 */
#include "screenlib/base/atlas.h"

#include "base_fixture.h"

namespace {
// Builds a land from plain ints, narrowed to the 16-bit fields. An empty point list leaves cont
// null, which means no outline.
TLand* land(int code, int nameCmt, int map, int zone, std::initializer_list<std::pair<int, int>> pts) {
    auto* l = new TLand;
    l->code = static_cast<std::int16_t>(code);
    l->nameCmt = static_cast<std::int16_t>(nameCmt);
    l->map = static_cast<std::int16_t>(map);
    l->timZon = static_cast<std::int16_t>(zone);
    if (pts.size()) {
        l->cont = std::make_unique<TContArray>();
        for (auto [x, y] : pts)
            l->cont->addPoint(TPoint(x, y));
        // Called after the last point, so that the rectangle takes in the whole outline.
        l->cont->GetRect();
    }
    return l;
}

TEST(LandList, LandFromPosition) {
    TLandList lands;
    lands.addObj(land(1, 0, 1, -180, {{0, 0}, {50, 0}, {50, 50}, {0, 50}}));
    lands.addObj(land(2, 7, 1, 60, {{20, 20}, {80, 20}, {80, 80}, {20, 80}}));  // overlaps the first
    lands.addObj(land(3, 9, 2, 120, {{0, 0}, {100, 0}, {100, 100}, {0, 100}})); // other map
    lands.addObj(land(4, 11, 1, 30, {}));                                       // no outline
    lands.addObj(nullptr);
    // Five calls, four lands: the null pointer was not added.
    EXPECT_EQ(lands.count(), 4);
    struct Case {
        int x, y, map;
        int result, zone;
    } cases[] = {
        {30, 30, 1, 1, -180}, // both contain it: the first of the list; name text 0 gives 1
        {60, 60, 1, 8, 60},   {60, 60, 2, 10, 120}, {90, 90, 1, 0, 999}, // none: zone unchanged
        {0, 25, 1, 0, 999},                                              // on the first land's left edge
    };
    for (const auto& c : cases) {
        // 999 is no zone of these lands, so it shows whether the call wrote to zone.
        int zone = 999;
        // The result is the name text's number plus one, which leaves 0 free for no land: text 7
        // gives 8, and text 0 gives 1.
        EXPECT_EQ(lands.getLandFromPos(TPoint(c.x, c.y), c.map, zone), c.result) << c.x << "," << c.y;
        EXPECT_EQ(zone, c.zone);
    }
    EXPECT_EQ(lands.getObjectByNum(3)->nameCmt, 9);
    // getObjectByNum goes by the land's code, getObject by its place in the list.
    EXPECT_EQ(lands.getObjectByNum(5), nullptr);
    EXPECT_EQ(lands.getObject(4), nullptr);
    EXPECT_EQ(lands.getObject(-1), nullptr);
}

TEST(CityList, LookupsByLand) {
    TCityList cities;
    EXPECT_EQ(cities.getObject(0), nullptr);
    for (auto [landKey, name] : {std::pair{12, 40}, {12, 41}, {30, 50}}) {
        auto* c = new TCity;
        c->land = static_cast<std::int16_t>(landKey);
        c->nameCmt = static_cast<std::int16_t>(name);
        cities.addObj(c);
    }
    cities.addObj(nullptr);
    EXPECT_EQ(cities.count(), 3);
    // Gives the index of the first city of a land: 12 is found at 0 although index 1 has it too,
    // and 30 at 2.
    EXPECT_EQ(cities.getNumObject(12), 0);
    EXPECT_EQ(cities.getNumObject(30), 2);
    EXPECT_EQ(cities.getNumObject(99), -1);
    EXPECT_EQ(cities.getObjectByNum(30)->nameCmt, 50);
    EXPECT_EQ(cities.getObjectByNum(99), nullptr);
    EXPECT_EQ(cities.getObject(3), nullptr);
}

TEST(Atlas, ListsRoundTripFieldByField) {
    TLandList lands;
    lands.addObj(land(55, 12, 1, -180, {{10, 10}, {20, 10}, {20, 20}}));
    // A negative code and a missing outline have to survive the stream as well.
    lands.addObj(land(-3, 14, 2, 330, {}));
    auto back = roundTrip(lands);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->count(), 2);
    for (int i = 0; i < 2; ++i) {
        const TLand *a = lands.getObject(i), *b = back->getObject(i);
        EXPECT_EQ(a->code, b->code);
        EXPECT_EQ(a->nameCmt, b->nameCmt);
        EXPECT_EQ(a->map, b->map);
        EXPECT_EQ(a->timZon, b->timZon);
        // Both outlines must be null or both set; the negation turns the pointers into bools for
        // this.
        ASSERT_EQ(!a->cont, !b->cont);
        if (a->cont) {
            EXPECT_EQ(a->cont->rect(), b->cont->rect());
            EXPECT_EQ(a->cont->contour(0)->points(), b->cont->contour(0)->points());
        }
    }
    int zone = 0;
    EXPECT_EQ(back->getLandFromPos(TPoint(5, 5), 2, zone), 0); // null outline: nothing lies in it

    TCityList cities;
    auto* c = new TCity;
    *c = TCity();
    c->land = 12;
    c->nameCmt = 40;
    c->numb = 3;
    c->longit = 2798;
    c->latit = -1413;
    cities.addObj(c);
    std::vector<std::uint8_t> bytes;
    auto cb = roundTrip(cities, &bytes);
    ASSERT_TRUE(cb);
    const TCity* r = cb->getObject(0);
    EXPECT_EQ(r->land, 12);
    EXPECT_EQ(r->nameCmt, 40);
    EXPECT_EQ(r->numb, 3);
    EXPECT_EQ(r->longit, 2798);
    EXPECT_EQ(r->latit, -1413);
    // Each field is a sign-extended 32-bit word: the latitude ends the record.
    const std::vector<std::uint8_t> lat = {0x7B, 0xFA, 0xFF, 0xFF, ']', ']'};
    // -1413 is 0xFFFFFA7B, stored low byte first, and two closing brackets follow it.
    EXPECT_TRUE(std::equal(lat.begin(), lat.end(), bytes.end() - 6));
}

TEST(Atlas, TextForms) {
    int pos = 0;
    std::unique_ptr<TCity> c(TCity::import("x", "12, 40, 0, -23.33, 46.38", pos));
    ASSERT_TRUE(c);
    // Angles are written as degrees, a point and minutes, latitude first: -23.33 becomes -1413
    // minutes.
    EXPECT_EQ(c->latit, -(23 * 60 + 33));
    EXPECT_EQ(c->longit, 46 * 60 + 38);
    // The position is passed by reference and may have moved, so it is set back before the next
    // text.
    pos = 0;
    EXPECT_EQ(TCity::import("x", "12, 40, 0, 23, 46.38", pos), nullptr); // angle without a point
    pos = 0;
    EXPECT_EQ(TCity::import("x", "12, abc, 0, 23.1, 46.38", pos), nullptr);

    pos = 0;
    std::unique_ptr<TLand> l(
        TLand::import("55", "12, 1, -180, CONT { C { 10,10, 20,10, 20,20, 10,20 } }", pos));
    ASSERT_TRUE(l);
    EXPECT_EQ(l->code, 55);
    EXPECT_EQ(l->timZon, -180);
    ASSERT_TRUE(l->cont);
    EXPECT_TRUE(l->cont->Contains(TPoint(15, 15)));
    pos = 0;
    // A plain 0 in the outline's place is valid and means none, whereas the empty CONT at the end
    // of this test is refused.
    std::unique_ptr<TLand> flat(TLand::import("7", "1, 2, 0, 0", pos));
    ASSERT_TRUE(flat);
    EXPECT_FALSE(flat->cont);
    // The statement's name becomes the land's code, so it has to be a number from end to end.
    for (const char* name : {"BR", "", "12a"}) {
        pos = 0;
        EXPECT_EQ(TLand::import(name, "12, 1, -180, 0", pos), nullptr) << name;
    }
    pos = 0;
    EXPECT_EQ(TLand::import("5", "12, 1, -180, CONT { }", pos), nullptr);
}
} // namespace
