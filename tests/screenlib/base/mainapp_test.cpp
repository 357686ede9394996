// The program state: screen palette helpers and the freeing of the state.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/backend/headless/driver.h"
#include "platform/gdi/wingdi.h"
#include "platform/owl/gdiobject.h"
#include "platform/owl/printer.h"
#include "platform/win/paint.h"
#include "screenlib/base/mainapp.h"
#include "screenlib/base/mcisound.h"

namespace {

using App = TMainApplication;

// Reads all 256 entries through the screen's device context, which is released again before
// returning.
std::vector<PALETTEENTRY> systemPalette() {
    std::vector<PALETTEENTRY> e(256);
    HDC dc = GetDC(nullptr);
    GetSystemPaletteEntries(dc, 0, 256, e.data());
    ReleaseDC(nullptr, dc);
    return e;
}

// Leaves peFlags out, because only the colour matters when a requested entry is compared with a
// realised one.
bool sameColour(const PALETTEENTRY& a, const PALETTEENTRY& b) {
    return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue;
}

// Builds 256 entries: the first ten and the last ten are the stock palette's static colours, and
// the 236 between them form a ramp. Entry 10 is (10, 7, 245) and entry 245 is (245, 7, 10), so no
// two ramp colours are alike.
TPalette* rampPalette() {
    // LOGPALETTE already contains one entry, hence room for only 255 more.
    std::vector<unsigned char> block(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 256;
    GetPaletteEntries(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), 0, 10, lp->palPalEntry);
    GetPaletteEntries(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), 10, 10, lp->palPalEntry + 246);
    for (int i = 10; i < 246; ++i)
        lp->palPalEntry[i] = PALETTEENTRY{static_cast<BYTE>(i), 7, static_cast<BYTE>(255 - i), 0};
    return new TPalette(lp);
}

TEST(ScreenPalette, NothingHappensWithoutACurrentPalette) {
    platform::backend::headless::Driver driver(800, 600, 8);
    // The palette pointer is static and outlives a test, so it is set here and not taken for
    // granted.
    App::sysPalette = nullptr;
    const auto before = systemPalette();
    App::SetSysPalette();
    const auto after = systemPalette();
    for (int i = 0; i < 256; ++i)
        EXPECT_TRUE(sameColour(before[i], after[i])) << i;
}

TEST(ScreenPalette, TheCurrentPaletteIsRealisedAfresh) {
    platform::backend::headless::Driver driver(800, 600, 8);
    TPalette* ramp = rampPalette();
    App::sysPalette = ramp;
    App::SetSysPalette();
    const auto sys = systemPalette();
    // Looks for the colour anywhere in the system palette, since realising decides which slot a
    // colour gets.
    for (int i = 10; i < 246; ++i) {
        const PALETTEENTRY want{static_cast<BYTE>(i), 7, static_cast<BYTE>(255 - i), 0};
        EXPECT_TRUE(
            std::any_of(sys.begin(), sys.end(), [&](const PALETTEENTRY& e) { return sameColour(e, want); }))
            << "colour " << i << " is not in the system palette";
    }
    // Clearing takes every free entry over with black.
    App::ClearSysPalette();
    const auto cleared = systemPalette();
    // Here the slot does matter: 10 to 245 must be black, while the ten static colours at either
    // end are left out of the check.
    for (int i = 10; i < 246; ++i)
        EXPECT_TRUE(sameColour(cleared[i], PALETTEENTRY{0, 0, 0, 0})) << i;
    // Cleared before the delete, so the static pointer never refers to a freed palette.
    App::sysPalette = nullptr;
    delete ramp;
}

// Makes a new[] copy for the raw char pointers of the state. The test does not free these copies
// itself, as that is the application's part.
char* text(const char* s) {
    char* p = new char[std::strlen(s) + 1];
    std::strcpy(p, s);
    return p;
}

TEST(ProgramState, TheApplicationFreesWhatItOwns) {
    {
        // Nothing set: nothing to free.
        App app;
        EXPECT_EQ(App::numbMess, 0);
        EXPECT_EQ(App::MessList, nullptr);
        EXPECT_EQ(App::Message(0), nullptr);
    }
    EXPECT_EQ(App::MessList, nullptr);
    {
        App app;
        app.Printer = new TPrinter(&app);
        // Makes three slots. Slot 1 is never set and reads as null, slot 2 holds an empty text,
        // which is not the same as null, and index 3 lies past the end.
        ASSERT_TRUE(App::GrowMessages(3));
        App::SetMessage(0, "Korvelanta");
        App::SetMessage(2, "");
        EXPECT_STREQ(App::Message(0), "Korvelanta");
        EXPECT_EQ(App::Message(1), nullptr);
        EXPECT_STREQ(App::Message(2), "");
        EXPECT_EQ(App::Message(3), nullptr);
        // 3 + 32767 would exceed 32767, the largest signed 16-bit number. The refusal must leave
        // the existing three slots as they were.
        EXPECT_FALSE(App::GrowMessages(32767));
        EXPECT_EQ(App::numbMess, 3);
        App::prgDir = App::baseDir = App::cdDir = "C:\\KORV\\";
        App::NameHTopic = text("TOPIC");
        App::NameInfObj = text("INFO");
        App::lastNameButtonObject = text("BUTTON");
        App::mainFoneMusic = new TMyMCISound(nullptr, "C:\\FONE.WAV");
        App::personPalette = rampPalette();
        App::infoPalette = rampPalette();
        App::interPalette = rampPalette();
        // Points at the same object as infoPalette. Deleting through both pointers would free one
        // palette twice.
        App::sysPalette = App::infoPalette;
    }
    // These members are static, so they can still be read after the application object is gone.
    // They must be reset as well as freed, or the next application would start with stale
    // pointers.
    EXPECT_EQ(App::numbMess, 0);
    EXPECT_EQ(App::MessList, nullptr);
    EXPECT_TRUE(App::prgDir.empty() && App::baseDir.empty() && App::cdDir.empty());
    EXPECT_EQ(App::NameHTopic, nullptr);
    EXPECT_EQ(App::NameInfObj, nullptr);
    EXPECT_EQ(App::lastNameButtonObject, nullptr);
    EXPECT_EQ(App::mainFoneMusic, nullptr);
    EXPECT_EQ(App::sysPalette, nullptr);
    EXPECT_EQ(App::personPalette, nullptr);
    EXPECT_EQ(App::infoPalette, nullptr);
    EXPECT_EQ(App::interPalette, nullptr);
}

} // namespace
