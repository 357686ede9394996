// The map with its read-out, city list and confirmation panel on the
// headless screen, over object bases built with the authoring tool.
#include "tests/screenlib/widgets/text_fixture.h"

#include "platform/owl/button.h"
#include "screenlib/place/mapwindow.h"
#include "screenlib/screens/mymenu.h"
#include "screenlib/screens/textlabel.h"

#include <string>

namespace {

// Windows-1252 text of the angle formats.
std::string deg(const char* utf8) {
    return *platform::rtl::utf8ToCp1252(utf8);
}

constexpr std::int16_t kLandA = 300, kLandB = 301;

// A map over the left half of the page: land A (zone -180) at 10..50 x
// 10..50 with 25 cities, land B (zone 60) at 60..95 x 10..50 with three
// (the first without a name text) and the Europe land 377 at 10..50 x
// 60..100. The city list fills the right half: its menu on top, its label
// below, then the rows from y = 20; the read-out at the bottom left.
std::string atlas(bool withPanel = true) {
    std::string s = "text 126 = \"Sim\";\ntext 127 = \"Não\";\n"
                    "text 300 = \"Alfa\";\ntext 301 = \"Beta\";\ntext 377 = \"Europa\";\n"
                    "TLand 900 = 377, 1, 60, CONT { C { 10,60, 50,60, 50,100, 10,100 } };\n"
                    "TLand 55 = 300, 1, -180, CONT { C { 10,10, 50,10, 50,50, 10,50 } };\n"
                    "TLand 56 = 301, 1, 60, CONT { C { 60,10, 95,10, 95,50, 60,50 } };\n"
                    "TLand 57 = 302, 2, 120, CONT { C { 0,0, 100,0, 100,150, 0,150 } };\n";
    for (int i = 0; i < 25; ++i) {
        const std::string n = std::to_string(1000 + i);
        s += "text " + n + " = \"" + static_cast<char>('A' + i) + "cidade\";\n";
        s += "TCity " + n + " = 300, " + n + ", 0, " + std::to_string(i) + ".0, -" + std::to_string(i) +
             ".30;\n";
    }
    s += "text 1101 = \"Bravo\";\ntext 1102 = \"bela\";\n"
         "TCity 1100 = 301, 1199, 0, 0.0, 0.0;\n"
         "TCity 1101 = 301, 1101, 0, 0.0, 0.0;\n"
         "TCity 1102 = 301, 1102, 0, -1.30, 0.0;\n";
    auto label = [](const char* name, int x, int y, int id) {
        return std::string("TMyStaticTextWindow ") + name + " = " + std::to_string(x) + ", " +
               std::to_string(y) +
               ", 100, 10, 1, 0, 0, 0, 0x21, 0, 0, 0, 0, 0, 0, 0, 8, 400, 255, 255, 255, 0, 0, " +
               std::to_string(id) + ";\n";
    };
    std::string group;
    int x = 0;
    for (int c : {24109, 24110, 24166, 24167}) {
        const std::string b = "B" + std::to_string(c);
        s += "TMyButton " + b + " = " + std::to_string(x) +
             ", 0, 20, 10, 1, 0, 0, 0, 0x1, 0, 0, \"normal.bmp\", 0, "
             "0, 0, " +
             std::to_string(c) + ", 0, 1, 1, 1, 0, 0, 0, 0;\n";
        group += (group.empty() ? "\"" : ", \"") + b + "\"";
        x += 20;
    }
    s += "TMyMenu MLIST = 0, 0, 100, 10, 1, 0, 0, GR { " + group + " }, 1, 0, 0, 0, 0, 0, 0;\n";
    s += label("LBL", 0, 10, 0) + label("LAND", 0, 0, 0) + label("LAT", 0, 10, 0) + label("LON", 0, 20, 0);
    s +=
        "TMyMapListWindow LISTA = 100, 0, 100, 150, 1, 0, 0, GR { \"MLIST\", \"LBL\" }, 0x21, 0, 0, 0, 0, 0, "
        "0, "
        "0, 20, 100, 130;\n"
        "TMyMapTableWindow LEITURA = 0, 110, 100, 40, 1, 0, 0, 0, 0x21, 0, 0, 0, 0, 0, 0, \"LAND\", \"LAT\", "
        "\"LON\";\n"
        "TMyMapWindow MAPA = 0, 0, 200, 150, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, \"LISTA\", \"LEITURA\";\n";
    if (withPanel)
        s += label("PNAME", 0, 0, 24174) + label("PLON", 0, 10, 24175) + label("PLAT", 0, 20, 24176) +
             "TMyMapOkDialog POKDIAL = 0, 0, 40, 20, 1, 0, 0, GR { \"PNAME\", \"PLON\", \"PLAT\" }, 0, 0, 0, "
             "0, "
             "0, 0, 0;\n";
    return s;
}

} // namespace

TEST(MapAngles, PixelsGiveAnglesWithinTheirLimits) {
    struct Case {
        int map, x, y, latit, longit;
    } cases[] = {
        {1, 0, 0, 5139, 10284},       {1, 400, 300, -701, -697},
        {1, 786, 400, -2647, -10799}, // longitude limited
        {1, 0, 600, -5400, 10284},    // beyond the south pole: limited
        {2, 0, 0, 4299, 1711},        // -198.585 truncates toward zero
        {2, 100, 100, 3833, 1160},    // 699.499999999995 truncates to 699
        {2, 36, -1200, 5400, 1513},   // beyond the north pole: limited
    };
    for (const Case& c : cases) {
        const TMapPosition p = mapPosition(c.map, TPoint(c.x, c.y));
        EXPECT_EQ(p.latit, c.latit) << c.map << ": " << c.x << ", " << c.y;
        EXPECT_EQ(p.longit, c.longit) << c.map << ": " << c.x << ", " << c.y;
    }
}

TEST(MapAngles, TheSignLivesInTheLetterAndZeroIsWritten) {
    EXPECT_EQ(latitudeText(-90), deg("1° 30` S"));
    EXPECT_EQ(latitudeText(90), deg("1° 30` N"));
    EXPECT_EQ(latitudeText(0), deg("0° 0` N"));
    EXPECT_EQ(longitudeText(-1), deg("0° 1` E"));
    EXPECT_EQ(longitudeText(0), deg("0° 0` W"));
    EXPECT_EQ(longitudeText(10799), deg("179° 59` W"));
}

class Map : public TextWindows {
protected:
    void SetUp() override {
        TextWindows::SetUp();
        writeBmp("normal.bmp", 20, 10, fill(kBlue));
    }
    void TearDown() override {
        delete map_;
        TextWindows::TearDown();
    }
    // The map on the page with its children loaded.
    TMyMapWindow* open(bool withPanel = true) {
        buildBase(atlas(withPanel));
        if (!base_)
            return nullptr;
        base_->loadCmt();
        // The panel opens centred on the screen, clear of the map's lands.
        programState().screen.ScreenWhidth = 200;
        programState().screen.ScreenHight = 150;
        map_ = onPage<TMyMapWindow>("MAPA");
        if (map_)
            command(*map_, CM_LOAD_CHILDREN);
        return map_;
    }
    void move(int x, int y) {
        driver_->mouseMove(x, y);
        driver_->pumpUntilIdle();
    }
    void rightClick(int x, int y) {
        move(x, y);
        driver_->rightDown(x, y);
        driver_->rightUp(x, y);
        driver_->pumpUntilIdle();
    }
    int posted(unsigned id) const {
        int n = 0;
        for (const auto& c : page_->commands)
            n += c.first == id;
        return n;
    }
    bool enabled(unsigned id) {
        TMyButton* b = list()->menu->ButtonWithId(static_cast<int>(id));
        EXPECT_TRUE(b) << id;
        return b && b->enabled;
    }
    TMyMapListWindow* list() { return map_->cityListWindow; }

    TMyMapWindow* map_ = nullptr;
};

TEST_F(Map, TheReadOutShowsThePointAndTheLandUnderTheMouse) {
    ASSERT_TRUE(open());
    ASSERT_TRUE(map_->readOut && list());
    ASSERT_TRUE(list()->menu && list()->landLabel);
    EXPECT_EQ(list()->landLabel->objectName, "LBL");
    EXPECT_FALSE(list()->menu->IsWindowVisible()) << "no cities yet";

    move(20, 20);
    const TMapPosition p = mapPosition(1, TPoint(20, 20));
    EXPECT_EQ(map_->latit, p.latit);
    EXPECT_EQ(map_->longit, p.longit);
    EXPECT_EQ(map_->landUnder, kLandA);
    EXPECT_EQ(map_->zoneUnder, -180);
    EXPECT_EQ(map_->readOut->landText->text, "Alfa");
    EXPECT_EQ(map_->readOut->latitText->text, latitudeText(p.latit));
    EXPECT_EQ(map_->readOut->longitText->text, longitudeText(p.longit));

    // The sea: no land, the zone of the last land kept; a land of another
    // map is never found.
    move(70, 80);
    EXPECT_EQ(map_->landUnder, 0);
    EXPECT_EQ(map_->zoneUnder, -180);
    EXPECT_TRUE(map_->readOut->landText->text.empty());
}

TEST_F(Map, ALeftClickPicksThePointWithoutTheCityOfAnEarlierPick) {
    ASSERT_TRUE(open());
    move(70, 20);        // land B
    map_->pickedRow = 2; // as left by an earlier city pick
    driver_->click(70, 20);
    driver_->pumpUntilIdle();
    EXPECT_EQ(posted(CM_MAP_DONE), 1);
    EXPECT_EQ(map_->pickedZone, 60);
    EXPECT_EQ(map_->pickedRow, 0);
    EXPECT_EQ(map_->pickedName(), nullptr);

    // The Europe land asks for the regional map and picks nothing.
    move(20, 80);
    driver_->click(20, 80);
    driver_->pumpUntilIdle();
    EXPECT_EQ(posted(CM_DETAIL_MAP), 1);
    EXPECT_EQ(posted(CM_MAP_DONE), 1);
}

TEST_F(Map, ARightClickListsTheLandsCitiesTenRowsAPage) {
    ASSERT_TRUE(open());
    rightClick(20, 20);
    TMyMapListWindow* l = list();
    ASSERT_EQ(l->count, 25);
    EXPECT_STREQ(l->nameAt(0), "Acidade");
    EXPECT_EQ(l->landLabel->text, "Alfa");
    EXPECT_EQ(l->latits[3], 180);
    EXPECT_EQ(l->longits[3], -210);
    EXPECT_TRUE(l->menu->IsWindowVisible());

    struct Step {
        unsigned command;
        int firstRow;
        bool up, down;
    } steps[] = {
        {24110, 10, true, true}, {24110, 15, true, false}, {24167, 15, true, false}, {24166, 14, true, true},
        {24109, 4, true, true},  {24109, 0, false, true},  {24167, 1, true, true},   {24166, 0, false, true},
    };
    for (const Step& s : steps) {
        command(*l, s.command);
        EXPECT_EQ(l->firstRow, s.firstRow) << s.command;
        EXPECT_EQ(enabled(24109), s.up) << s.command;
        EXPECT_EQ(enabled(24166), s.up) << s.command;
        EXPECT_EQ(enabled(24110), s.down) << s.command;
        EXPECT_EQ(enabled(24167), s.down) << s.command;
    }

    // A letter brings its first city to the top, as far as a full page allows.
    driver_->key('D');
    driver_->pumpUntilIdle();
    EXPECT_EQ(l->firstRow, 3);
    driver_->key('Y');
    driver_->pumpUntilIdle();
    EXPECT_EQ(l->firstRow, 15);
}

TEST_F(Map, AShortListHasNoPagingAndSkipsCitiesWithoutNames) {
    ASSERT_TRUE(open());
    rightClick(70, 20);
    TMyMapListWindow* l = list();
    ASSERT_EQ(l->count, 3);
    EXPECT_EQ(l->nameAt(0), nullptr);
    for (unsigned id : {24109u, 24110u, 24166u, 24167u})
        EXPECT_FALSE(enabled(id)) << id;
    driver_->key('B');
    driver_->pumpUntilIdle();
    EXPECT_EQ(l->firstRow, 0);

    // The fifth row is no row; the fourth picks the last city.
    driver_->click(110, 20 + 13 * 4 + 2);
    driver_->pumpUntilIdle();
    EXPECT_EQ(map_->okDialog, nullptr);
    driver_->click(110, 20 + 13 * 3 + 2);
    driver_->pumpUntilIdle();
    EXPECT_EQ(map_->pickedRow, 3);
    EXPECT_EQ(map_->latit, -90);
    ASSERT_TRUE(map_->okDialog);
    command(*map_, CM_MAP_CITY_CANCEL);

    // The nameless city opens the panel without a name.
    driver_->click(110, 22);
    driver_->pumpUntilIdle();
    EXPECT_EQ(map_->pickedRow, 1);
    EXPECT_EQ(map_->pickedName(), nullptr);
    ASSERT_TRUE(map_->okDialog);
    auto* name = dynamic_cast<TMyStaticTextWindow*>(TMyWindow::firstName(map_->okDialog, "PNAME"));
    ASSERT_TRUE(name);
    EXPECT_TRUE(name->text.empty());
}

TEST_F(Map, TheConfirmationPanelShowsTheCityAndHandsBackOrCancels) {
    ASSERT_TRUE(open());
    rightClick(70, 20);
    driver_->click(110, 20 + 13 + 2); // "Bravo" at 0, 0
    driver_->pumpUntilIdle();
    TMyMapOkDialog* panel = map_->okDialog;
    ASSERT_TRUE(panel);
    EXPECT_EQ(list()->confirmOpen, 1);
    // A slot of the panel open now.
    auto slot = [this](const char* name) {
        auto* l = dynamic_cast<TMyStaticTextWindow*>(TMyWindow::firstName(map_->okDialog, name));
        return l ? l->text : std::string("(none)");
    };
    EXPECT_EQ(slot("PNAME"), "Bravo");
    EXPECT_EQ(slot("PLAT"), deg("0° 0` N"));
    EXPECT_EQ(slot("PLON"), deg("0° 0` W"));
    EXPECT_STREQ(map_->pickedName(), "Bravo");
    ASSERT_TRUE(panel->okButton && panel->cancelButton);
    EXPECT_EQ(panel->okButton->GetId(), 101);
    EXPECT_TRUE(panel->GetStyle() & WS_CAPTION);

    // While the panel is open the list and the map ignore their input.
    command(*list(), 24167);
    move(20, 20);
    EXPECT_EQ(map_->landUnder, kLandB);

    // Cancel closes it and forgets the city.
    panel->SendMessage(WM_COMMAND, 102, 0);
    driver_->pumpUntilIdle();
    EXPECT_EQ(map_->okDialog, nullptr);
    EXPECT_EQ(list()->confirmOpen, 0);
    EXPECT_EQ(map_->pickedRow, 0);

    // OK hands the pick to the page.
    driver_->click(110, 20 + 26 + 2);
    driver_->pumpUntilIdle();
    ASSERT_TRUE(map_->okDialog);
    EXPECT_EQ(slot("PNAME"), "bela");
    map_->okDialog->SendMessage(WM_COMMAND, 101, 0);
    driver_->pumpUntilIdle();
    EXPECT_EQ(posted(CM_MAP_DONE), 1);
    EXPECT_EQ(map_->pickedRow, 3);
    EXPECT_EQ(map_->latit, -90);
}

TEST_F(Map, WithoutThePanelACityClickOnlyRemembersTheRowAndANewListForgetsIt) {
    ASSERT_TRUE(open(false));
    rightClick(70, 20);
    driver_->click(110, 22 + 13);
    driver_->pumpUntilIdle();
    EXPECT_EQ(map_->okDialog, nullptr);
    EXPECT_EQ(map_->pickedRow, 2);
    rightClick(20, 20);
    EXPECT_EQ(list()->count, 25);
    EXPECT_EQ(map_->pickedRow, 0);
}

TEST_F(Map, TheOpenMapIsForgottenWhenItGoes) {
    ASSERT_TRUE(open());
    programState().hot.MapWindow = map_;
    delete map_;
    map_ = nullptr;
    EXPECT_EQ(programState().hot.MapWindow, nullptr);
}

TEST_F(Map, ACityPickCarriesTheZoneOfTheListedLandNotOfALaterRightClick) {
    ASSERT_TRUE(open());
    // A right click that lists nothing: on a land without cities, or on the
    // sea after the mouse crossed land B. The list still shows A's cities.
    struct Case {
        int viaX, viaY, x, y;
    } cases[] = {{20, 80, 20, 80}, {70, 20, 70, 80}};
    for (const Case& c : cases) {
        rightClick(20, 20); // land A, zone -180
        ASSERT_EQ(list()->count, 25);
        move(c.viaX, c.viaY);
        rightClick(c.x, c.y);
        EXPECT_EQ(list()->count, 25) << c.x << ", " << c.y;
        EXPECT_EQ(list()->landLabel->text, "Alfa");
        driver_->click(110, 22);
        driver_->pumpUntilIdle();
        ASSERT_TRUE(map_->okDialog);
        map_->okDialog->SendMessage(WM_COMMAND, TMyMapOkDialog::kOkId, 0);
        driver_->pumpUntilIdle();
        EXPECT_EQ(map_->pickedRow, 1);
        EXPECT_EQ(map_->pickedZone, -180) << c.x << ", " << c.y;
        command(*map_, CM_MAP_CITY_CANCEL);
    }
}

TEST_F(Map, TheSecondClickOfADoubleClickOnEuropePicksThePointOfTheRegionalMap) {
    buildBase(atlas() + "TMyMapWindow MAPE = 0, 0, 200, 150, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, \"LISTA\", "
                        "\"LEITURA\";\n");
    ASSERT_TRUE(base_);
    base_->loadCmt();
    map_ = onPage<TMyMapWindow>("MAPA");
    ASSERT_TRUE(map_);
    command(*map_, CM_LOAD_CHILDREN);
    move(20, 80);
    driver_->leftDown(20, 80);
    driver_->leftUp(20, 80);
    driver_->pumpUntilIdle();
    ASSERT_EQ(posted(CM_DETAIL_MAP), 1);
    // The regional map replaces the world map under the still mouse before
    // the second click is taken, as the person panel does.
    delete map_;
    map_ = onPage<TMyMapWindow>("MAPE");
    ASSERT_TRUE(map_);
    command(*map_, CM_LOAD_CHILDREN);
    driver_->leftDown(20, 80);
    driver_->leftUp(20, 80);
    driver_->pumpUntilIdle();
    ASSERT_EQ(posted(CM_MAP_DONE), 1);
    const TMapPosition p = mapPosition(2, TPoint(20, 80));
    EXPECT_EQ(map_->latit, p.latit);
    EXPECT_EQ(map_->longit, p.longit);
    EXPECT_EQ(map_->pickedZone, 120);
}
