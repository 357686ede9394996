// The atlas and maps of the sample data set as the build made them: a point
// of a city's pixel on either map lies in the city's country and reads back
// as the city's coordinates, the world map's Europe opens the regional map,
// and the map objects with their pictures are in place.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/rtl/cp1252.h"
#include "platform/rtl/drive.h"
#include "platform/rtl/file.h"
#include "screenlib/base/atlas.h"
#include "screenlib/base/base.h"
#include "screenlib/place/mapwindow.h"
#include "screenlib/register.h"

namespace {

// The pixel of a place (degrees east and north) on the world map (1) or the
// regional map (2): the inverse of the map's conversion.
TPoint pixelOf(int map, double lon, double lat) {
    if (map == 1)
        return TPoint(static_cast<int>(std::lround((10284 + 60 * lon) / 27.4525)),
                      static_cast<int>(std::lround((5216 - 60 * lat) / 19.4644444444444 - 4)));
    return TPoint(static_cast<int>(std::lround(36 + (1513 + 60 * lon) / 5.51625)),
                  static_cast<int>(std::lround((4532 - 60 * lat) / 4.6633333333333 - 50)));
}

class DemoAtlas : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::is_regular_file(KORV_DEMO_PROGRAM "/data/base/korvelan.db"))
            << "the sample data set is not built (target demo)";
        registerScreenLibClasses();
        platform::rtl::setDriveMap({{'C', KORV_DEMO_PROGRAM}, {'D', KORV_DEMO_DISC}});
        base_ = TBase::readBase("C:\\data\\base\\korvelan.db", "C:\\");
        ASSERT_TRUE(base_ && base_->landList() && base_->cityList());
        base_->loadCmt();
    }
    void TearDown() override { platform::rtl::resetDrives(); }
    // The name of the land found at the place, or "" for none; its zone.
    std::string landAt(int map, double lon, double lat, int& zone) {
        const int r = base_->landList()->getLandFromPos(pixelOf(map, lon, lat), map, zone);
        const char* name = r > 0 ? base_->getComment(static_cast<std::uint16_t>(r - 1)) : nullptr;
        return name ? name : "";
    }
    std::unique_ptr<TBase> base_;
};

} // namespace

TEST_F(DemoAtlas, CitiesLieInTheirCountriesOnBothMaps) {
    EXPECT_GT(base_->landList()->count(), 200);
    EXPECT_GT(base_->cityList()->count(), 5000);
    struct Case {
        int map;
        double lon, lat;
        const char* land;
        int zone;
    } cases[] = {
        {1, -47.93, -15.78, "Brasil", -180}, {1, -46.63, -23.55, "Brasil", -180},
        {1, 116.4, 39.9, "China", 480},      {1, 133.88, -23.7, "Austrália", 600},
        {2, -8.0, 39.5, "Portugal", 0},      {2, 2.35, 48.86, "França", 60},
        {2, 13.4, 52.52, "Alemanha", 60},    {2, 28.98, 41.01, "Turquia", 180},
    };
    for (const Case& c : cases) {
        int zone = 9999;
        EXPECT_EQ(landAt(c.map, c.lon, c.lat, zone), *platform::rtl::utf8ToCp1252(c.land)) << c.land;
        EXPECT_EQ(zone, c.zone) << c.land;
        // The map reads the pixel back as the place, within a pixel.
        const TMapPosition p = mapPosition(c.map, pixelOf(c.map, c.lon, c.lat));
        const double step = c.map == 1 ? 28 : 6;
        EXPECT_NEAR(p.latit, c.lat * 60, step) << c.land;
        EXPECT_NEAR(p.longit, -c.lon * 60, step) << c.land;
    }
    // Europe on the world map opens the regional map; the sea finds nothing.
    int zone = 0;
    const int r = base_->landList()->getLandFromPos(pixelOf(1, 2.35, 48.86), 1, zone);
    EXPECT_EQ(r - 1, kDetailMapLand);
    EXPECT_EQ(landAt(1, -30, 0, zone), "");
}

TEST_F(DemoAtlas, ACountryListsItsCitiesWithTheirCoordinates) {
    const TCityList& cities = *base_->cityList();
    int portugal = 0;
    for (int i = 0; i < base_->landList()->count(); ++i)
        if (const TLand* l = base_->landList()->getObject(i);
            l && l->map == 2 && base_->getComment(static_cast<std::uint16_t>(l->nameCmt)) &&
            std::strcmp(base_->getComment(static_cast<std::uint16_t>(l->nameCmt)), "Portugal") == 0) {
            portugal = l->nameCmt;
            EXPECT_LT(l->code, 200) << "offered by the atlas dialog";
        }
    ASSERT_NE(portugal, 0);
    const TCity* lisboa = nullptr;
    int n = 0;
    for (int i = cities.getNumObject(portugal);
         i >= 0 && cities.getObject(i) && cities.getObject(i)->land == portugal; ++i, ++n)
        if (const char* name = base_->getComment(static_cast<std::uint16_t>(cities.getObject(i)->nameCmt));
            name && std::strcmp(name, "Lisboa") == 0)
            lisboa = cities.getObject(i);
    EXPECT_GT(n, 20);
    ASSERT_TRUE(lisboa);
    EXPECT_NEAR(lisboa->latit, 38 * 60 + 43, 3);
    EXPECT_NEAR(lisboa->longit, 9 * 60 + 8, 3);
}

TEST_F(DemoAtlas, TheMapObjectsAndTheirPicturesAreInPlace) {
    for (const auto& [name, number] : {std::pair{"MAPA", 1}, std::pair{"MAPE", 2}}) {
        auto map = base_->getObjectAs<TMyMapWindow>(name);
        ASSERT_TRUE(map) << name;
        EXPECT_EQ(map->mapNumber, number);
        EXPECT_TRUE(platform::rtl::isFile("D:\\" + map->bitmapFile)) << map->bitmapFile;
        EXPECT_TRUE(base_->getObjectAs<TMyMapListWindow>(map->cityListName.c_str())) << name;
        EXPECT_TRUE(base_->getObjectAs<TMyMapTableWindow>(map->readOutName.c_str())) << name;
    }
    auto panel = base_->getObjectAs<TMyMapOkDialog>(kConfirmPanelName);
    ASSERT_TRUE(panel);
    EXPECT_TRUE(platform::rtl::isFile("D:\\" + panel->bitmapFile));
    EXPECT_STREQ(base_->getComment(kDetailMapLand), "Europa");
}
