// The personal page and the text pane of the chart pages, on the stage of
// the page fixture.
#include "tests/screenlib/screens/page_fixture.h"

#include "chartlib/register.h"
#include "chartlib/screens/perstxtwindow.h"
#include "platform/owl/windowdc.h"
#include "platform/win/styles.h"

#include <memory>
#include <string>

namespace {

// A text pane over the page with its text window TPTXT; topics T1 and T2.
const char* const kTextPane =
    "TMyTextWindow TPTXT = 0, 0, 160, 100, 1, 0, 0, 0, 0x23, 0, 0, 0, 0, 0, 0, 4, 4, 152, 92;\n"
    "TMyPersTxtWindow TPANE = 20, 10, 160, 100, 1, 0, 0, 0, 1, 0, 0, \"help.bmp\", 0, 0, 0, \"TPTXT\";\n"
    "TMyPersTxtWindow TNONE = 20, 10, 160, 100, 1, 0, 0, 0, 1, 0, 0, \"help.bmp\", 0, 0, 0, \"HOME\";\n"
    "HelpTopic T1 = PAR { \"Primeiro texto\" };\n"
    "HelpTopic T2 = PAR { \"Segundo texto\" };\n";

class TextPanes : public PageCommands {
protected:
    void SetUp() override {
        registerChartLibClasses();
        PageCommands::SetUp();
    }
    std::string moreStatements() override { return kTextPane; }
    // The pane from the base, a child of the page, created.
    TMyPersTxtWindow* openPane(const char* name) {
        auto w = object(name);
        auto* pane = dynamic_cast<TMyPersTxtWindow*>(w.get());
        EXPECT_TRUE(pane) << name;
        if (!pane)
            return nullptr;
        w.release();
        pane->SetParent(page_);
        EXPECT_TRUE(pane->Create());
        driver_->pumpUntilIdle();
        return pane;
    }
};

TEST_F(TextPanes, HostsItsTextWindowAsAPopUpAndPassesPrintingOn) {
    TMyPersTxtWindow* pane = openPane("TPANE");
    ASSERT_TRUE(pane);
    EXPECT_EQ(pane->textWindowName, "TPTXT");
    EXPECT_TRUE(pane->Attr.Style & WS_POPUP);
    EXPECT_EQ(pane->Attr.ExStyle, 0u);
    ASSERT_TRUE(pane->textWindow);
    EXPECT_EQ(pane->textWindow->GetParentO(), pane);

    pane->textWindow->getNewTopic("T1", 0);
    pane->textWindow->addTopic("T2", 0);
    std::unique_ptr<char[]> text(pane->textWindow->GetTextClip());
    ASSERT_TRUE(text);
    EXPECT_EQ(std::string(text.get()), "Primeiro texto\r\nSegundo texto\r\n");

    // The pane's page count and height are its text window's.
    TScreenDC dc;
    std::uint32_t paneHeight = 7, textHeight = 0;
    const int pages = pane->getMaxPage(dc, paneHeight);
    EXPECT_EQ(pages, pane->textWindow->getMaxPage(dc, textHeight));
    EXPECT_EQ(paneHeight, textHeight);
    EXPECT_GT(paneHeight, 0u);
    EXPECT_GE(pages, 1);
}

TEST_F(TextPanes, WithoutATextWindowNothingIsHostedOrPrinted) {
    // HOME is a topic, not a text window.
    TMyPersTxtWindow* pane = openPane("TNONE");
    ASSERT_TRUE(pane);
    EXPECT_FALSE(pane->textWindow);
    TScreenDC dc;
    std::uint32_t height = 7;
    EXPECT_EQ(pane->getMaxPage(dc, height), 0);
    EXPECT_EQ(height, 0u);
    TRect rect(0, 0, 100, 100);
    pane->Print(dc, 1, 0, rect);
    pane->reFormat(dc, 1);
}

} // namespace
