/*
 * Exercises cursor loading, the cursor shown over windows, string-table loading and the
 * dialog-unit conversion on a headless driver. The fixture builds a small resource set in memory
 * and hands its address to a module, so the numbers asked for below refer to that set. Mouse moves
 * are injected through the driver and pumped before the shown cursor is read back from it.
 */
#include "platform/backend/headless/driver.h"
#include "platform/owl/module.h"
#include "recorder.h"

#include <gtest/gtest.h>

using platform::backend::headless::Driver;

namespace {

platform::win::ResourceSet makeResources() {
    platform::win::ResourceSet r;
    // The first two numbers are the hot spot that the test reads back as 5,1; the 3 and 2 match
    // the width and count of the rows.
    r.cursors[2] = platform::win::CursorResource{5, 1, 3, 2, {"# #", "###"}};
    r.strings[1] = "Korvelanta";
    // The literal is split because a hex escape swallows every hex digit after it: joined up, the
    // d and e would become part of the escape.
    r.strings[4] = std::string("v\xED"
                               "deo");
    return r;
}

struct CursorTest : ::testing::Test {
    Driver driver;
    Log log;
    platform::win::ResourceSet res = makeResources();
    // Takes the address of res, so it is declared after it: members die in reverse order and the
    // set outlives the module.
    TModule module{"main", &res};
};

TEST_F(CursorTest, SystemIdsAndModuleResources) {
    for (UINT id : {32512u, 32513u, 32514u, 32515u, 32516u, 32641u, 32642u, 32643u, 32644u, 32645u}) {
        HCURSOR h = LoadCursor(nullptr, id);
        EXPECT_NE(h, nullptr) << id;
        platform::win::CursorImage img;
        EXPECT_TRUE(platform::win::cursorImage(h, &img)) << id;
    }
    EXPECT_EQ(LoadCursor(nullptr, 2), nullptr);
    HCURSOR hand = module.LoadCursor(2);
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(module.LoadCursor(2), hand);
    platform::win::CursorImage img;
    ASSERT_TRUE(platform::win::cursorImage(hand, &img));
    EXPECT_EQ(img.hotX, 5);
    EXPECT_EQ(img.hotY, 1);
    EXPECT_EQ(std::string(img.rows[1]), "###");
    // A missing resource falls back to the arrow.
    EXPECT_EQ(module.LoadCursor(9), LoadCursor(nullptr, IDC_ARROW));
}

TEST_F(CursorTest, WindowCursorShowsOverTheWindowAndWaitCursorNests) {
    RecWindow top(nullptr, "top", log, 0, 0, 200, 200);
    RecWindow* spot = new RecWindow(&top, "spot", log, 50, 50, 20, 20);
    ASSERT_TRUE(top.Create());
    const auto arrow = reinterpret_cast<std::uintptr_t>(LoadCursor(nullptr, IDC_ARROW));
    const auto wait = reinterpret_cast<std::uintptr_t>(LoadCursor(nullptr, IDC_WAIT));
    driver.mouseMove(55, 55);
    driver.pumpUntilIdle();
    EXPECT_EQ(driver.shownCursor(), arrow);
    spot->SetCursor(&module, 2); // the pointer is inside: shown at once
    const auto hand = reinterpret_cast<std::uintptr_t>(module.LoadCursor(2));
    EXPECT_EQ(driver.shownCursor(), hand);
    {
        platform::win::WaitCursor outer;
        {
            platform::win::WaitCursor inner;
            // Leaving this inner scope must not end the waiting state, as the check after the next
            // mouse move shows.
            EXPECT_EQ(driver.shownCursor(), wait);
        }
        driver.mouseMove(56, 56);
        driver.pumpUntilIdle();
        EXPECT_EQ(driver.shownCursor(), wait); // windows do not override it
    }
    EXPECT_EQ(driver.shownCursor(), hand);
    driver.mouseMove(5, 5);
    driver.pumpUntilIdle();
    EXPECT_EQ(driver.shownCursor(), arrow);
    // SetCursor hands back the previous one for a later restore.
    HCURSOR prev = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(prev), arrow);
    SetCursor(prev);
    EXPECT_EQ(driver.shownCursor(), arrow);
}

TEST_F(CursorTest, StringTableLimits) {
    char buf[128];
    EXPECT_EQ(module.LoadString(1, buf, sizeof buf), 10);
    EXPECT_STREQ(buf, "Korvelanta");
    // The size includes the terminating zero: 5 bytes leave room for four characters, and those
    // four are the result.
    EXPECT_EQ(module.LoadString(1, buf, 5), 4);
    EXPECT_STREQ(buf, "Korv");
    EXPECT_EQ(module.LoadString(4, buf, sizeof buf), 5);
    EXPECT_EQ(static_cast<unsigned char>(buf[1]), 0xEDu); // bytes kept as they are
    EXPECT_EQ(module.LoadString(99, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");
}

TEST(DialogUnits, ConvertWithTheFontsBaseUnits) {
    RECT r = platform::win::dialogUnitsToPixels(4, 8, 151, 56, platform::win::DialogBase{6, 13});
    EXPECT_EQ(r.left, 6);
    EXPECT_EQ(r.top, 13);
    // Integer division truncates: 151 * 6 / 4 is 906 / 4, giving 226. The height is 56 * 13 / 8 =
    // 91.
    EXPECT_EQ(r.right - r.left, 151 * 6 / 4);
    EXPECT_EQ(r.bottom - r.top, 56 * 13 / 8);
}

} // namespace
