// The stage and its pages on the headless screen: page changes by name (on
// 8-bit screens with a palette and on 32-bit screens), changes asked for
// while a page loads, the information page, the help toggle with the print
// button, the exit question, the clipboard copy and printing to PDF.
#include "page_fixture.h"

#include "platform/gdi/dib.h"
#include "platform/print/print_log.h"
#include "platform/win/clipboard.h"
#include "platform/win/styles.h"
#include "screenlib/screens/exitdialog.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// The pages on screens of both depths: 8 bits come with a screen palette.
class StagePages : public Pages, public ::testing::WithParamInterface<int> {
protected:
    int depth() const override { return GetParam(); }
    void SetUp() override {
        Pages::SetUp();
        if (depth() != 8)
            return;
        std::vector<unsigned char> block(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY));
        auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
        lp->palVersion = 0x300;
        lp->palNumEntries = 256;
        const PALETTEENTRY colours[] = {{0, 0, 0, 0},   {255, 0, 0, 0},     {0, 255, 0, 0},
                                        {0, 0, 255, 0}, {128, 128, 128, 0}, {255, 255, 255, 0}};
        for (int i = 0; i < 256; ++i)
            lp->palPalEntry[i] = colours[std::min(i, 5)];
        programState().palettes.interPalette = std::make_unique<TPalette>(lp);
        programState().palettes.sysPalette = programState().palettes.interPalette.get();
        TMainApplication::SetSysPalette();
    }
};

INSTANTIATE_TEST_SUITE_P(Depths, StagePages, ::testing::Values(8, 32),
                         [](const auto& info) { return std::to_string(info.param) + "bits"; });

TEST_P(StagePages, PagesChangeByNameAndAnUnknownNameKeepsThePage) {
    buildPages();
    showStage();
    TMyScreen* first = shownPage();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->objectName, "PG1");
    ASSERT_TRUE(first->menu);
    EXPECT_EQ(first->menu->ButtonWithName("PG1")->state, 2);
    EXPECT_EQ(first->menu->ButtonWithName("PG2")->state, 1);
    EXPECT_EQ(shownAt(100, 60), kRed);

    post(*stage_, TMyMainWindow::CM_GOTO_SCREEN, "PG2");
    driver_->pumpUntilIdle();
    TMyScreen* second = shownPage();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->objectName, "PG2");
    EXPECT_EQ(stage_->NumChildren(), 1u);
    EXPECT_EQ(shownAt(100, 60), kGreen);
    ASSERT_TRUE(second->menu);
    EXPECT_EQ(second->menu->ButtonWithName("PG2")->state, 2);

    // The page shown already, and names the base does not hold: nothing
    // changes, on either screen, and no page is being replaced.
    programState().hot.flagDelScreen = 0;
    for (const char* name : {"PG2", "NOPAGE", "pg1"}) {
        SCOPED_TRACE(name);
        post(*stage_, TMyMainWindow::CM_GOTO_SCREEN, name);
        driver_->pumpUntilIdle();
        EXPECT_EQ(shownPage(), second);
        EXPECT_EQ(stage_->NumChildren(), 1u);
        EXPECT_TRUE(second->menu);
        EXPECT_EQ(programState().hot.flagDelScreen, 0);
        EXPECT_EQ(shownAt(100, 60), kGreen);
    }

    // Without a name the page goes (the quit sequence).
    post(*stage_, TMyMainWindow::CM_GOTO_SCREEN, nullptr);
    driver_->pumpUntilIdle();
    EXPECT_EQ(stage_->NumChildren(), 0u);
}

TEST_P(StagePages, AChangeAskedForWhileThePageLoadsIsMadeOnceTheLoadingEnds) {
    buildPages();
    showStage();
    TMyScreen* first = shownPage();
    ASSERT_TRUE(first);
    first->loading = 1;
    // Each asked again on every retry while the page loads.
    for (const char* name : {"MIS", "PG2"}) {
        post(*stage_, TMyMainWindow::CM_GOTO_SCREEN, name);
        driver_->pumpUntilIdle(3);
    }
    driver_->pumpUntilIdle(10);
    EXPECT_EQ(shownPage(), first);
    EXPECT_EQ(stage_->pendingPage, "PG2");

    first->loading = 0;
    driver_->pumpUntilIdle();
    TMyScreen* now = shownPage();
    ASSERT_TRUE(now);
    EXPECT_EQ(now->objectName, "PG2");
    EXPECT_EQ(stage_->NumChildren(), 1u);
    EXPECT_TRUE(stage_->pendingPage.empty());
    driver_->pumpUntilIdle();
    EXPECT_EQ(shownPage(), now) << "a retry served already changes nothing";
}

TEST_P(StagePages, AChangeAskedForWhileTheNextPageIsMadeWaitsUntilItIsShown) {
    // PGBAD's picture is missing: its set-up shows the loader's box, whose
    // modal loop runs the queue while the stage is in the middle of the
    // change. PGKID's child has no picture: the box shows while the page
    // loads its children.
    buildPages("0", "TMyScreen PGBAD = 0, 0, 200, 150, 1, 0, 0, 0, 1, 0, 1, \"nofile.bmp\", 0, 0, 0, "
                    "\"MN\", 0;\n"
                    "TMyWindow KIDBAD = 10, 10, 20, 20, 1, 0, 0, 0, 1, 0, 1, \"nofile.bmp\", 0, 0, 0;\n"
                    "TMyScreen PGKID = 0, 0, 200, 150, 1, 0, 0, 0, 1, 0, 0, \"blue.bmp\", 0, 0, "
                    "CH { \"KIDBAD\" }, \"MN\", 0;\n");
    showStage();
    struct Case {
        const char* shown;
        const char* during; // null: the page is removed (the quit sequence)
    };
    for (const Case c :
         {Case{"PGBAD", "PG2"}, Case{"PGBAD", nullptr}, Case{"PGKID", "PG2"}, Case{"PGKID", nullptr}}) {
        SCOPED_TRACE(std::string(c.shown) + " then " + (c.during ? c.during : "(removal)"));
        post(*stage_, TMyMainWindow::CM_GOTO_SCREEN, "PG1");
        driver_->pumpUntilIdle();
        ASSERT_TRUE(shownPage());
        bool boxShown = false;
        whenShown(0xFFFF, [&](HWND) {
            boxShown = true;
            post(*stage_, TMyMainWindow::CM_GOTO_SCREEN, c.during);
            driver_->pumpUntilIdle();
            driver_->key(VK_RETURN);
        });
        post(*stage_, TMyMainWindow::CM_GOTO_SCREEN, c.shown);
        driver_->pumpUntilIdle();
        // The change is looked at again once the loop has ended.
        driver_->advanceClock(200);
        EXPECT_TRUE(boxShown);
        if (c.during) {
            ASSERT_TRUE(shownPage());
            EXPECT_EQ(shownPage()->objectName, "PG2");
            EXPECT_EQ(stage_->NumChildren(), 1u);
        } else {
            EXPECT_EQ(stage_->NumChildren(), 0u);
        }
    }
}

TEST_P(StagePages, ThePageCopiesItsPixelsToTheClipboardAndClosesIt) {
    buildPages();
    showStage();
    TMyScreen* p = shownPage();
    ASSERT_TRUE(p);
    post(*p, TMyScreen::CM_COPY_SCREEN);
    driver_->pumpUntilIdle();

    EXPECT_TRUE(GetOpenClipboardWindow() == nullptr);
    EXPECT_TRUE(GetClipboardOwner() == p->HWindow);
    const auto bytes = platform::win::clipboardBytes(CF_DIB);
    ASSERT_TRUE(bytes);
    auto layout = platform::gdi::parsePackedDib(bytes->data(), bytes->size());
    ASSERT_TRUE(layout) << layout.error();
    EXPECT_EQ(layout->bpp, 24);
    EXPECT_EQ(layout->header.biClrUsed, 0u);
    auto px = platform::gdi::decodeDib(*layout);
    ASSERT_TRUE(px);
    ASSERT_EQ(px->width, 200);
    ASSERT_EQ(px->height, 150);
    EXPECT_EQ(px->rgb[60 * 200 + 100], kRed);
    EXPECT_EQ(px->rgb[135 * 200 + 5], kRed) << "the menu's button, pressed: this page's";
    EXPECT_EQ(px->rgb[135 * 200 + 30], kWhite);
    EXPECT_EQ(px->rgb[145 * 200 + 100], kGrey) << "the menu bar";
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_METAFILEPICT));
    EXPECT_EQ(IsClipboardFormatAvailable(CF_PALETTE) != 0, depth() == 8);

    // A clipboard that another window holds open is left alone.
    platform::win::resetClipboard();
    ASSERT_TRUE(OpenClipboard(host_->HWindow));
    post(*p, TMyScreen::CM_COPY_SCREEN);
    driver_->pumpUntilIdle();
    EXPECT_TRUE(GetOpenClipboardWindow() == host_->HWindow);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
    platform::win::resetClipboard();
}

class StageInfo : public Pages {};

TEST_F(StageInfo, TheInformationPageTakesTheObjectName) {
    buildPages();
    showStage();
    struct Case {
        const char* posted;
        const char* kept;
    };
    const Case cases[] = {{"H00001", "H00001"}, {"", ""}, {"H00002", "H00002"}, {nullptr, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.posted ? c.posted : "(null)");
        programState().names.NameInfObj = "old";
        post(*stage_, TMyMainWindow::CM_GOTO_INFO, c.posted);
        driver_->pumpUntilIdle();
        EXPECT_EQ(programState().names.NameInfObj, c.kept);
        ASSERT_TRUE(shownPage());
        EXPECT_EQ(shownPage()->objectName, "MIS");
    }
}

TEST_F(StageInfo, AMenuOfAnotherClassCountsAsMissing) {
    buildPages();
    showStage();
    post(*stage_, TMyMainWindow::CM_GOTO_SCREEN, "PGX");
    driver_->pumpUntilIdle();
    TMyScreen* p = shownPage();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->objectName, "PGX");
    EXPECT_EQ(p->menu, nullptr);
    EXPECT_EQ(p->NumChildren(), 0u);
    // The commands that need the menu do nothing.
    for (unsigned c :
         {TMyScreen::CM_CONFIRM_QUIT + 0, TMyScreen::CM_COPY_TEXT + 0, TMyScreen::CM_OPEN_POPUP + 0})
        post(*p, c);
    whenShown(TExitDialog::kTextId, [this](HWND) { driver_->key(VK_ESCAPE); });
    driver_->pumpUntilIdle();
    EXPECT_EQ(shownPage(), p);
}

} // namespace
