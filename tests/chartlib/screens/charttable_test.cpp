// Chart tables: the text slots and sign glyphs of a cast chart against the
// engine's positions, the aspect grids, the prediction rows with their hours,
// and the parts left out without a menu or with entries out of range.
#include "wheel_fixture.h"

#include "chartlib/screens/charttable.h"
#include "screenlib/screens/textlabel.h"

#include <vector>

namespace {

// Labels "L<id>" for the slots first..first + count - 1.
std::vector<int> slots(int first, int count) {
    std::vector<int> ids;
    for (int i = 0; i < count; ++i)
        ids.push_back(first + i);
    return ids;
}

} // namespace

class Tables : public ChartWindows {
protected:
    // A label that is the text slot `id`.
    static std::string label(int id) {
        return "TMyStaticTextWindow L" + std::to_string(id) +
               " = 0, 0, 30, 12, 1, 0, 0, 0, 0x20, 0, 0, 0, 0, 0, 0, 0, 10, 400, 255, 255, 255, 0, 0, " +
               std::to_string(id) + ";\n";
    }
    // A table statement holding the labels of `ids` as its children.
    static std::string table(const char* cls, const char* name, const std::vector<int>& ids,
                             const std::string& menus) {
        std::string children;
        for (int id : ids)
            children += (children.empty() ? "\"L" : ", \"L") + std::to_string(id) + "\"";
        return std::string(cls) + " " + name + " = 0, 0, 300, 280, 1, 0, 0, 0, 0x1, 0, 0, 0, 0, 0, " +
               (ids.empty() ? std::string("0") : "CH { " + children + " }") + ", " + menus + ";\n";
    }
    void build() {
        std::vector<int> pers = slots(ID_PLANET_DEG, 10);
        for (const auto& more : {slots(ID_PLANET_MIN, 10), slots(ID_ANGLE_DEG, 3), slots(ID_ANGLE_MIN, 3),
                                 slots(ID_CUSP_DEG, 12), slots(ID_CUSP_MIN, 12)})
            pers.insert(pers.end(), more.begin(), more.end());
        std::vector<int> predict = slots(ID_TRANSIT_NAME, 15);
        for (const auto& more : {slots(ID_NATAL_NAME, 15), slots(ID_ASPECT_TIME, 15)})
            predict.insert(predict.end(), more.begin(), more.end());
        std::string d = glyphs();
        std::set<int> all(pers.begin(), pers.end());
        all.insert(predict.begin(), predict.end());
        for (int id : all)
            d += label(id);
        for (const char* m : {"MPLAN", "MASP", "MCUSP", "MCUSP2", "MANG", "MROWS"})
            d += menu(m, 0, 0, 300, 280);
        const int names[] = {17, 18, 20, 22, 19, 21, 23, 24, 25, 26, 100, 102};
        const char* texts[] = {"Sol",     "Lua",   "Mercúrio", "Vênus",  "Marte",      "Júpiter",
                               "Saturno", "Urano", "Netuno",   "Plutão", "Ascendente", "Meio do Céu"};
        for (int i = 0; i < 12; ++i)
            d += "text " + std::to_string(names[i]) + " = \"" + texts[i] + "\";\n";
        d += table("TMyPersTableWindow", "TPERS", pers,
                   "\"MPLAN\", \"MASP\", \"MCUSP\", \"MCUSP2\", \"MANG\"");
        // Only the planet menu; the cusp menu names a button, the rest none.
        d += table("TMyPersTableWindow", "TPLAN", pers, "\"MPLAN\", 0, \"BPL01\", \"MISSING\", 0");
        d += table("TMyCompatTableWindow", "TCOMP", pers, "\"MPLAN\", \"MASP\"");
        d += table("TMyPredictTableWindow", "TPRED", predict, "\"MROWS\"");
        d += table("TMyPredictTableWindow", "TNOROWS", predict, "0");
        buildBase(d);
        base_->loadCmt();
    }
    // The text of slot `id` among the table's children ("?" when none).
    static std::string slot(TWindow* t, int id) {
        for (TWindow* c : t->Children())
            if (auto* l = dynamic_cast<TMyStaticTextWindow*>(c); l && l->textId == id)
                return l->text;
        return "?";
    }
    // The glyph of `menu` at Y = y (and X = x unless -1); null when none.
    static const TMyButton* glyphAt(TMyMenu* m, int y, int x = -1) {
        for (TMyButton* b = m ? m->firstButton : nullptr; b; b = m->NextButton(b))
            if (b->Attr.Y == y && (x < 0 || b->Attr.X == x))
                return b;
        return nullptr;
    }
};

TEST_F(Tables, PersonalTableShowsTheEnginesPositionsAndAspects) {
    build();
    castLisbon();
    auto* t = open<TMyPersTableWindow>("TPERS");
    ASSERT_TRUE(t && t->planetMenu && t->aspectMenu && t->cuspMenu && t->cusp2Menu && t->angleAspectMenu);
    EXPECT_EQ(t->cusp2MenuName, "MCUSP2");
    // Sun square Mars, Venus trine Pluto; out of range: a first planet 12, a
    // second planet 0 (no column), an aspect 9.
    const std::int16_t kind[] = {3, 4, 3, 3, 9}, first[] = {0, 3, 12, 0, 0}, second[] = {4, 9, 5, 0, 2};
    // Moon trine the Midheaven, Saturn square the node, Mars sextile the
    // Ascendant, an angle 5 (the node's row), a planet 10 (out of range).
    const std::int16_t angleKind[] = {4, 3, 2, 6, 6}, angle[] = {1, 2, 0, 5, 0}, planet[] = {1, 6, 4, 9, 10};
    t->aspectKind = kind;
    t->aspectFirst = first;
    t->aspectSecond = second;
    t->angleAspectKind = angleKind;
    t->angleAspectAngle = angle;
    t->angleAspectPlanet = planet;
    t->angleAspectCount = 5;
    t->Calculate(5);

    // The Sun at Capricorn 10 37.
    EXPECT_EQ(slot(t, ID_PLANET_DEG), "10");
    EXPECT_EQ(slot(t, ID_PLANET_MIN), "37");
    EXPECT_EQ(glyphAt(t->planetMenu, 2)->objectName, "BSI10");
    short s, d, m;
    auto expectRow = [&](TMyMenu* menu, int degreeSlot, int minuteSlot, int row) {
        SCOPED_TRACE("slot " + std::to_string(degreeSlot));
        EXPECT_EQ(slot(t, degreeSlot), std::to_string(d));
        EXPECT_EQ(slot(t, minuteSlot), std::to_string(m));
        const TMyButton* g = glyphAt(menu, TableRowY[static_cast<std::size_t>(row)]);
        ASSERT_TRUE(g);
        EXPECT_EQ(g->objectName, TableSignGlyphNames[static_cast<std::size_t>(s)]);
        EXPECT_EQ(g->Attr.X, kTableSignX); // its stored X
    };
    for (int p = 0; p < 10; ++p) {
        getObjectSignPos(static_cast<short>(p + 1), &s, &d, &m);
        expectRow(t->planetMenu, ID_PLANET_DEG + p, ID_PLANET_MIN + p, p);
    }
    getCuspSignPos(1, &s, &d, &m);
    expectRow(t->planetMenu, ID_ANGLE_DEG, ID_ANGLE_MIN, 10);
    getCuspSignPos(10, &s, &d, &m);
    expectRow(t->planetMenu, ID_ANGLE_DEG + 1, ID_ANGLE_MIN + 1, 11);
    getObjectSignPos(16, &s, &d, &m);
    expectRow(t->planetMenu, ID_ANGLE_DEG + 2, ID_ANGLE_MIN + 2, 12);
    EXPECT_EQ(symbolCount(t->planetMenu), 13);
    for (int c = 0; c < 12; ++c) {
        getCuspSignPos(static_cast<short>(c + 1), &s, &d, &m);
        expectRow(c < 6 ? t->cuspMenu : t->cusp2Menu, ID_CUSP_DEG + c, ID_CUSP_MIN + c, c % 6);
    }
    EXPECT_EQ(symbolCount(t->cuspMenu), 6);
    EXPECT_EQ(symbolCount(t->cusp2Menu), 6);

    // The aspect grid: a row per first planet, a column per second planet less one.
    EXPECT_EQ(symbolCount(t->aspectMenu), 2);
    ASSERT_TRUE(glyphAt(t->aspectMenu, 2, 55));
    EXPECT_EQ(glyphAt(t->aspectMenu, 2, 55)->objectName, "BAS04");
    ASSERT_TRUE(glyphAt(t->aspectMenu, 56, 145));
    EXPECT_EQ(glyphAt(t->aspectMenu, 56, 145)->objectName, "BAS05");
    // The angles: rows 0, 1, 2 for the Ascendant, Midheaven and node.
    EXPECT_EQ(symbolCount(t->angleAspectMenu), 4);
    ASSERT_TRUE(glyphAt(t->angleAspectMenu, 20, 19));
    EXPECT_EQ(glyphAt(t->angleAspectMenu, 20, 19)->objectName, "BAS05");
    EXPECT_TRUE(glyphAt(t->angleAspectMenu, 38, 109));
    EXPECT_TRUE(glyphAt(t->angleAspectMenu, 2, 73));
    EXPECT_TRUE(glyphAt(t->angleAspectMenu, 38, 163));

    // Another chart replaces the glyphs and texts.
    castLisbon(18.0);
    t->Calculate(0);
    EXPECT_EQ(symbolCount(t->planetMenu), 13);
    EXPECT_EQ(symbolCount(t->aspectMenu), 0);
    getCuspSignPos(1, &s, &d, &m);
    EXPECT_EQ(slot(t, ID_ANGLE_DEG), std::to_string(d));
}

TEST_F(Tables, AMissingMenuLeavesItsPartAndItsSlotsOut) {
    build();
    castLisbon();
    auto* t = open<TMyPersTableWindow>("TPLAN");
    ASSERT_TRUE(t && t->planetMenu);
    EXPECT_EQ(t->cuspMenu, nullptr); // named a button
    EXPECT_EQ(t->cusp2Menu, nullptr);
    const std::int16_t kind[] = {3}, first[] = {0}, second[] = {4};
    t->aspectKind = kind;
    t->aspectFirst = first;
    t->aspectSecond = second;
    t->Calculate(1);
    EXPECT_NE(slot(t, ID_PLANET_DEG), "");
    EXPECT_EQ(slot(t, ID_CUSP_DEG), "");
    EXPECT_EQ(slot(t, ID_CUSP_MIN + 11), "");

    // Without an object base nothing changes.
    castLisbon(18.0);
    const std::string before = slot(t, ID_ANGLE_DEG);
    auto base = std::move(programState().BASE);
    t->Calculate(0);
    EXPECT_EQ(slot(t, ID_ANGLE_DEG), before);
    programState().BASE = std::move(base);
}

TEST_F(Tables, CompatibilityTableGridHoldsEveryPairOfPlanets) {
    build();
    castLisbon();
    auto* t = open<TMyCompatTableWindow>("TCOMP");
    ASSERT_TRUE(t && t->planetMenu && t->aspectMenu);
    // Sun opposite Sun, Pluto conjunct Pluto, then a partner's planet 10.
    const std::int16_t kind[] = {6, 0, 6}, first[] = {0, 9, 0}, second[] = {0, 9, 10};
    t->aspectKind = kind;
    t->aspectFirst = first;
    t->aspectSecond = second;
    t->aspectCount = 3;
    t->Calculate();
    EXPECT_EQ(symbolCount(t->aspectMenu), 2);
    ASSERT_TRUE(glyphAt(t->aspectMenu, 2, 1));
    EXPECT_EQ(glyphAt(t->aspectMenu, 2, 1)->objectName, "BAS07");
    ASSERT_TRUE(glyphAt(t->aspectMenu, 164, 163));
    EXPECT_EQ(glyphAt(t->aspectMenu, 164, 163)->objectName, "BAS01");
    // The first person's planets only: no angle rows.
    EXPECT_EQ(symbolCount(t->planetMenu), 10);
    short s, d, m;
    getObjectSignPos(10, &s, &d, &m);
    EXPECT_EQ(slot(t, ID_PLANET_DEG + 9), std::to_string(d));
    EXPECT_EQ(slot(t, ID_ANGLE_DEG), "");
}

TEST_F(Tables, PredictionTableShowsFifteenRowsWithTheirHours) {
    build();
    auto* t = open<TMyPredictTableWindow>("TPRED");
    ASSERT_TRUE(t && t->menu);
    struct Entry {
        std::int16_t aspect, transit, natal, first, end;
    };
    std::vector<Entry> entries = {
        {4, 0, 10, 5, 9},  // 5 h to 9 h
        {3, 4, 11, 0, 24}, // all day
        {2, 6, 3, 7, 7},   // within one hour: shown as lasting it
        {6, 8, 9, 24, 24}, // the last hour stays 24
        {9, 12, 15, 1, 2}, // no aspect, planet or natal point of the tables
    };
    while (entries.size() < 20)
        entries.push_back({0, 2, 1, 12, 12});
    std::vector<std::int16_t> asp, transit, natal, first, end;
    for (const Entry& e : entries) {
        asp.push_back(e.aspect);
        transit.push_back(e.transit);
        natal.push_back(e.natal);
        first.push_back(e.first);
        end.push_back(e.end);
    }
    t->aspList = asp.data();
    t->transitList = transit.data();
    t->natalList = natal.data();
    t->hourFirst = first.data();
    t->hourEnd = end.data();
    t->rowCount = 20;
    t->Calculate();

    struct Row {
        const char* transit;
        const char* natal;
        const char* time;
    };
    const Row rows[] = {
        {"Sol", "Ascendente", " 5h 0m -  9h 0m"},
        {"Marte", "Meio do Céu", " 0h 1m - 23h59m"},
        {"Saturno", "Vênus", " 7h 0m -  8h 0m"},
        {"Netuno", "Plutão", "23h59m - 23h59m"},
        {" ", " ", " 1h 0m -  2h 0m"},
    };
    for (int r = 0; r < 5; ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        EXPECT_EQ(slot(t, ID_TRANSIT_NAME + r), platform::rtl::utf8ToCp1252(rows[r].transit).value());
        EXPECT_EQ(slot(t, ID_NATAL_NAME + r), platform::rtl::utf8ToCp1252(rows[r].natal).value());
        EXPECT_EQ(slot(t, ID_ASPECT_TIME + r), rows[r].time);
        EXPECT_EQ(t->rowTexts[static_cast<std::size_t>(r)], rows[r].time);
    }
    EXPECT_EQ(end[2], 8); // the page's array keeps the correction
    EXPECT_EQ(end[3], 24);
    EXPECT_EQ(slot(t, ID_TRANSIT_NAME + 14), platform::rtl::utf8ToCp1252("Mercúrio").value());
    EXPECT_EQ(slot(t, ID_NATAL_NAME + 14), "Lua");
    EXPECT_EQ(slot(t, ID_ASPECT_TIME + 14), "12h 0m - 13h 0m");
    EXPECT_EQ(end[14], 13);
    EXPECT_EQ(end[15], 12); // entries 16 to 20 are not shown
    // An aspect glyph per row with an aspect, at X 0.
    EXPECT_EQ(symbolCount(t->menu), 14);
    ASSERT_TRUE(glyphAt(t->menu, PredictRowY[0], 0));
    EXPECT_EQ(glyphAt(t->menu, PredictRowY[0], 0)->objectName, "BAS05");
    EXPECT_EQ(glyphAt(t->menu, PredictRowY[4]), nullptr);
    EXPECT_TRUE(glyphAt(t->menu, PredictRowY[14], 0));

    // Fewer rows blank the ones after them.
    t->rowCount = 1;
    t->Calculate();
    EXPECT_EQ(slot(t, ID_TRANSIT_NAME), "Sol");
    for (int id : {ID_TRANSIT_NAME + 1, ID_NATAL_NAME + 3, ID_ASPECT_TIME + 14})
        EXPECT_EQ(slot(t, id), " ") << id;
    EXPECT_EQ(symbolCount(t->menu), 1);

    // Without its menu the table is left as it is.
    auto* bare = open<TMyPredictTableWindow>("TNOROWS");
    ASSERT_TRUE(bare);
    bare->aspList = asp.data();
    bare->transitList = transit.data();
    bare->natalList = natal.data();
    bare->hourFirst = first.data();
    bare->hourEnd = end.data();
    bare->rowCount = 3;
    bare->Calculate();
    EXPECT_EQ(slot(bare, ID_TRANSIT_NAME), "");
}

TEST_F(Tables, AClickDismissesThePopUpHelp) {
    build();
    auto* t = open<TMyCompatTableWindow>("TCOMP");
    ASSERT_TRUE(t);
    page_->commands.clear();
    TPoint p(10, 10);
    t->EvLButtonDown(0, p);
    driver_->pumpUntilIdle();
    EXPECT_EQ(page_->commands, std::vector<unsigned>{24187});
}
