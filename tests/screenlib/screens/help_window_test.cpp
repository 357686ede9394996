// Help windows on a page of the headless stage: the help panel with its
// topic, links, about and contents, and the intro it plays inside the page;
// the pop-up help with its history of topics left.
#include "page_fixture.h"

#include "platform/win/window.h"
#include "screenlib/base/hidebutton.h"
#include "screenlib/base/topiclayout.h"
#include "screenlib/screens/myintro.h"

#include <algorithm>

namespace {

class HelpWindows : public PageCommands {
protected:
    void TearDown() override {
        programState().sound.fPresentVideo = 0;
        PageCommands::TearDown();
    }
    std::string moreStatements() override {
        return "text 125 = \"Ajuda\";\n"
               "TMyHelpWindow HELPX = 20, 10, 160, 100, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, \"DECOR\";\n"
               "TMyPopupHelpWindow HPOPWH = 10, 10, 150, 80, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, \"HTXT\";\n"
               "HelpTopic PA = PAR { \"Topico A\" };\n"
               "HelpTopic PB = PAR { \"Topico B\" };\n"
               "HelpTopic PC = PAR { \"Topico C\" };\n"
               "HelpTopic PG2 = PAR { \"Pagina verde\" };\n";
    }
    // The page under a window that records the commands passing up.
    CommandHost* recordAbovePage() {
        auto* recorder = new CommandHost(host_.get());
        EXPECT_TRUE(recorder->Create());
        page_->SetParent(recorder);
        return recorder;
    }
    static bool saw(const CommandHost& h, unsigned command) {
        return std::find(h.commands.begin(), h.commands.end(), command) != h.commands.end();
    }
    std::vector<TMyIntroWindow*> introsOnPage() {
        std::vector<TMyIntroWindow*> out;
        for (TWindow* c : page_->Children())
            if (auto* i = dynamic_cast<TMyIntroWindow*>(c))
                out.push_back(i);
        return out;
    }
    TMyButton* introButton() { return page_->menu->ButtonWithId(TMyScreen::CM_PLAY_INTRO); }
    std::string textOf(TMyTextWindow* t) {
        std::unique_ptr<char[]> text(t ? t->GetTextClip() : nullptr);
        return text ? text.get() : "";
    }
};

TEST_F(HelpWindows, OpensOnThePagesTopicWithItsPopUpAndFollowsLinks) {
    programState().names.NameHTopic = "HOME";
    toggleHelp();
    ASSERT_TRUE(help());
    EXPECT_EQ(help()->textWindowName, "HTXT");
    EXPECT_EQ(help()->screen, page_);
    EXPECT_TRUE(help()->Attr.Style & WS_POPUP);
    EXPECT_FALSE(help()->Attr.Style & WS_CHILD);
    EXPECT_EQ(help()->Attr.ExStyle, 0u);
    ASSERT_TRUE(help()->textWindow);
    EXPECT_EQ(help()->textWindow->Parent, help());
    ASSERT_TRUE(page_->menu->popup);
    EXPECT_EQ(page_->menu->popup->objectName, "MPHELP");
    EXPECT_EQ(helpText(), "Inicio: ver alvo\r\n");

    // The hot spot, clicked on the screen.
    ASSERT_EQ(help()->textWindow->linkCount, 1);
    const TRect link = help()->textWindow->linkButtons[0]->GetWindowRect();
    driver_->click((link.left + link.right) / 2, (link.top + link.bottom) / 2);
    driver_->pumpUntilIdle();
    EXPECT_EQ(helpText(), "Pagina alvo\r\n");

    // About and contents through the page, whatever name comes with them;
    // a jump to an empty name keeps the topic.
    post(*page_, TMyScreen::CM_HELP_ABOUT, "X");
    driver_->pumpUntilIdle();
    EXPECT_EQ(helpText(), "Sobre o programa\r\n");
    post(*page_, TMyScreen::CM_HELP_CONTENTS);
    driver_->pumpUntilIdle();
    EXPECT_EQ(helpText(), "Conteudo da ajuda\r\n");
    post(*help(), CM_LINK_JUMP, "");
    driver_->pumpUntilIdle();
    EXPECT_EQ(helpText(), "Conteudo da ajuda\r\n");

    // Closed and opened again: the page's topic anew.
    toggleHelp();
    EXPECT_EQ(help(), nullptr);
    toggleHelp();
    EXPECT_EQ(helpText(), "Inicio: ver alvo\r\n");
    toggleHelp();
}

TEST_F(HelpWindows, APlainPageNamesItsOwnTopic) {
    EXPECT_EQ(programState().names.NameHTopic, "PG1");
    programState().names.NameHTopic = "LEFT";
    post(*stage_, TMyMainWindow::CM_GOTO_SCREEN, "PG2");
    driver_->pumpUntilIdle();
    ASSERT_EQ(shownPage()->objectName, "PG2");
    EXPECT_EQ(programState().names.NameHTopic, "PG2") << "no topic left over from before";
    page_ = shownPage();
    toggleHelp();
    EXPECT_EQ(helpText(), "Pagina verde\r\n");
    toggleHelp();
}

TEST_F(HelpWindows, WithoutAPageTopicThePageGetsTheHomeRequestAndAMissingPaneShowsNothing) {
    CommandHost* recorder = recordAbovePage();
    programState().names.NameHTopic.clear();
    toggleHelp();
    ASSERT_TRUE(help() && help()->textWindow);
    EXPECT_TRUE(saw(*recorder, TMyHelpWindow::CM_INFO_HOME));
    EXPECT_EQ(helpText(), "");
    toggleHelp();

    // A pane name that names no text pane: no text, nothing asked.
    recorder->commands.clear();
    programState().names.NameHTopic = "HOME";
    toggleHelp("HELPX");
    ASSERT_TRUE(help());
    EXPECT_EQ(help()->textWindow, nullptr);
    EXPECT_EQ(help()->NumChildren(), 0u);
    EXPECT_FALSE(saw(*recorder, TMyHelpWindow::CM_INFO_HOME));
    toggleHelp("HELPX");
}

TEST_F(HelpWindows, IntroPlaysInsideThePageAndGoesWithTheHelpWindow) {
    // Without video the intro button is off as soon as the pop-up is there.
    toggleHelp();
    ASSERT_TRUE(introButton());
    EXPECT_EQ(introButton()->enabled, 0);
    toggleHelp();

    programState().sound.fPresentVideo = 1;
    toggleHelp();
    ASSERT_TRUE(introButton());
    EXPECT_EQ(introButton()->enabled, 1);
    post(*page_, TMyScreen::CM_PLAY_INTRO, "INTRO");
    post(*page_, TMyScreen::CM_PLAY_INTRO, "INTRO"); // while it plays: nothing
    driver_->pumpUntilIdle();
    ASSERT_EQ(introsOnPage().size(), 1u);
    TMyIntroWindow* intro = introsOnPage()[0];
    EXPECT_EQ(help()->intro, intro);
    EXPECT_TRUE(intro->IsWindowVisible());
    EXPECT_EQ(introButton()->enabled, 0);

    // Its end reaches the page, which passes it to the help window.
    intro->PostMessage(WM_COMMAND, TMyAviWindow::CM_VIDEO_END, 0);
    driver_->pumpUntilIdle();
    EXPECT_TRUE(introsOnPage().empty());
    EXPECT_EQ(help()->intro, nullptr);
    EXPECT_EQ(introButton()->enabled, 1);

    // Help closed while an intro plays: the intro goes with it.
    post(*page_, TMyScreen::CM_PLAY_INTRO, "INTRO");
    driver_->pumpUntilIdle();
    ASSERT_EQ(introsOnPage().size(), 1u);
    toggleHelp();
    EXPECT_EQ(help(), nullptr);
    EXPECT_TRUE(introsOnPage().empty());
    EXPECT_EQ(page_->NumChildren(), 1u) << "only the menu";

    // The page left with help and intro open: both go with it.
    toggleHelp();
    post(*page_, TMyScreen::CM_PLAY_INTRO, "INTRO");
    driver_->pumpUntilIdle();
    ASSERT_EQ(introsOnPage().size(), 1u);
    post(*stage_, TMyMainWindow::CM_GOTO_SCREEN, "PG2");
    driver_->pumpUntilIdle();
    ASSERT_TRUE(shownPage());
    EXPECT_EQ(shownPage()->objectName, "PG2");
    page_ = nullptr;
}

TEST_F(HelpWindows, PopUpHelpGoesBackThroughTheTopicsItLeftBeforeItAsksToClose) {
    auto w = object("HPOPWH");
    auto* pop = dynamic_cast<TMyPopupHelpWindow*>(w.get());
    ASSERT_TRUE(pop);
    w.release();
    // The stored size is the client area's.
    EXPECT_EQ(pop->Attr.W, 150 + 2 * GetSystemMetrics(SM_CXBORDER));
    EXPECT_EQ(pop->Attr.H, 80 + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYBORDER));
    const uint32 style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    EXPECT_EQ(pop->Attr.Style & style, style);
    EXPECT_FALSE(pop->Attr.Style & WS_CHILD);

    CommandHost* recorder = recordAbovePage();
    pop->SetParent(page_);
    ASSERT_TRUE(pop->Create());
    driver_->pumpUntilIdle();
    EXPECT_EQ(GetWindowTextString(pop->HWindow), "Ajuda");
    ASSERT_TRUE(pop->textWindow);
    auto shown = [&] { return textOf(pop->textWindow); };

    pop->getNewTopic("PA", 2);
    post(*pop, CM_LINK_JUMP, "PB");
    post(*pop, CM_GOTO_INFO, "PC");
    driver_->pumpUntilIdle();
    EXPECT_EQ(shown(), "Topico C\r\n");
    EXPECT_EQ(pop->history, (std::vector<std::string>{"PA", "PB"}));

    // A topic from outside starts a new history.
    pop->getNewTopic("PA", 2);
    EXPECT_TRUE(pop->history.empty());
    post(*pop, CM_LINK_SHOW, "PB");
    post(*pop, CM_LINK_JUMP, "PC");
    driver_->pumpUntilIdle();

    const char* back[] = {"Topico B\r\n", "Topico A\r\n"};
    for (const char* text : back) {
        EXPECT_FALSE(pop->CanClose());
        EXPECT_EQ(shown(), text);
        EXPECT_FALSE(saw(*recorder, TMyPopupHelpWindow::CM_CLOSE_POPUP_HELP));
    }
    EXPECT_TRUE(pop->history.empty());
    EXPECT_FALSE(pop->CanClose());
    driver_->pumpUntilIdle();
    EXPECT_TRUE(saw(*recorder, TMyPopupHelpWindow::CM_CLOSE_POPUP_HELP));
    delete pop;
}

} // namespace
