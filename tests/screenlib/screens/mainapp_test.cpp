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
#include "screenlib/base/mcisound.h"
#include "screenlib/screens/mainapp.h"

namespace {

using App = TMainApplication;

std::vector<PALETTEENTRY> systemPalette() {
    std::vector<PALETTEENTRY> e(256);
    HDC dc = GetDC(nullptr);
    GetSystemPaletteEntries(dc, 0, 256, e.data());
    ReleaseDC(nullptr, dc);
    return e;
}

bool sameColour(const PALETTEENTRY& a, const PALETTEENTRY& b) {
    return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue;
}

TPalette* rampPalette() {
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
    programState().palettes.sysPalette = nullptr;
    const auto before = systemPalette();
    App::SetSysPalette();
    const auto after = systemPalette();
    for (int i = 0; i < 256; ++i)
        EXPECT_TRUE(sameColour(before[i], after[i])) << i;
}

TEST(ScreenPalette, TheCurrentPaletteIsRealisedAfresh) {
    platform::backend::headless::Driver driver(800, 600, 8);
    TPalette* ramp = rampPalette();
    programState().palettes.sysPalette = ramp;
    App::SetSysPalette();
    const auto sys = systemPalette();
    for (int i = 10; i < 246; ++i) {
        const PALETTEENTRY want{static_cast<BYTE>(i), 7, static_cast<BYTE>(255 - i), 0};
        EXPECT_TRUE(
            std::any_of(sys.begin(), sys.end(), [&](const PALETTEENTRY& e) { return sameColour(e, want); }))
            << "colour " << i << " is not in the system palette";
    }
    // Clearing takes every free entry over with black.
    App::ClearSysPalette();
    const auto cleared = systemPalette();
    for (int i = 10; i < 246; ++i)
        EXPECT_TRUE(sameColour(cleared[i], PALETTEENTRY{0, 0, 0, 0})) << i;
    programState().palettes.sysPalette = nullptr;
    delete ramp;
}

TEST(ProgramState, TheApplicationFreesWhatItOwns) {
    {
        // Nothing set: nothing to free.
        App app;
        EXPECT_EQ(programState().messages.numbMess(), 0);
        EXPECT_TRUE(programState().messages.MessList.empty());
        EXPECT_EQ(programState().messages.Message(0), nullptr);
    }
    EXPECT_TRUE(programState().messages.MessList.empty());
    {
        App app;
        app.Printer = new TPrinter(&app);
        ASSERT_TRUE(programState().messages.GrowMessages(3));
        programState().messages.SetMessage(0, "Korvelanta");
        programState().messages.SetMessage(2, "");
        EXPECT_STREQ(programState().messages.Message(0), "Korvelanta");
        EXPECT_EQ(programState().messages.Message(1), nullptr);
        EXPECT_STREQ(programState().messages.Message(2), "");
        EXPECT_EQ(programState().messages.Message(3), nullptr);
        EXPECT_FALSE(programState().messages.GrowMessages(32767));
        EXPECT_EQ(programState().messages.numbMess(), 3);
        programState().folders.prgDir = programState().folders.baseDir = programState().folders.cdDir =
            "C:\\KORV\\";
        programState().names.NameHTopic = ("TOPIC");
        programState().names.NameInfObj = ("INFO");
        programState().names.lastNameButtonObject = ("BUTTON");
        programState().sound.mainFoneMusic = std::make_unique<TMyMCISound>(nullptr, "C:\\FONE.WAV");
        programState().palettes.personPalette.reset(rampPalette());
        programState().palettes.infoPalette.reset(rampPalette());
        programState().palettes.interPalette.reset(rampPalette());
        programState().palettes.sysPalette = programState().palettes.infoPalette.get();
    }
    EXPECT_EQ(programState().messages.numbMess(), 0);
    EXPECT_TRUE(programState().messages.MessList.empty());
    EXPECT_TRUE(programState().folders.prgDir.empty() && programState().folders.baseDir.empty() &&
                programState().folders.cdDir.empty());
    EXPECT_EQ(programState().names.NameHTopic, "");
    EXPECT_EQ(programState().names.NameInfObj, "");
    EXPECT_EQ(programState().names.lastNameButtonObject, "");
    EXPECT_EQ(programState().sound.mainFoneMusic, nullptr);
    EXPECT_EQ(programState().palettes.sysPalette, nullptr);
    EXPECT_EQ(programState().palettes.personPalette, nullptr);
    EXPECT_EQ(programState().palettes.infoPalette, nullptr);
    EXPECT_EQ(programState().palettes.interPalette, nullptr);
}

} // namespace
