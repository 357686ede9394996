// The page's commands on the headless screen: the help toggle with the
// print button, the commands passed on to the help window, the exit
// question, and printing the page or its help window to PDF.
#include "page_fixture.h"

#include "platform/owl/printer.h"
#include "platform/print/print_log.h"
#include "platform/settings.h"
#include "platform/win/input.h"
#include "screenlib/base/topiclayout.h"
#include "screenlib/screens/exitdialog.h"
#include "screenlib/screens/myprintout.h"
#include "tests/support/pdf_text.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

TEST_F(PageCommands, HelpEnablesThePrintButtonAndClosingItRestoresThePage) {
    for (int printable : {0, 1}) {
        SCOPED_TRACE(printable ? "a printable page" : "a page with nothing to print");
        page_->printable = static_cast<std::int16_t>(printable);
        button("PRN")->SetEnabled(printable);
        toggleHelp();
        ASSERT_TRUE(help());
        EXPECT_EQ(help()->Parent, page_);
        EXPECT_EQ(help()->popupName, "MPHELP");
        EXPECT_EQ(page_->printable, 1);
        EXPECT_EQ(page_->savedPrintable, printable);
        EXPECT_EQ(button("PRN")->enabled, 1);

        // The help commands go on to it.
        post(*page_, TMyScreen::CM_HELP_ABOUT, "ABOUT");
        driver_->pumpUntilIdle();
        EXPECT_EQ(helpText(), "Sobre o programa\r\n");
        post(*page_, TMyScreen::CM_HELP_CONTENTS, "HCONT");
        driver_->pumpUntilIdle();
        EXPECT_EQ(helpText(), "Conteudo da ajuda\r\n");

        toggleHelp();
        EXPECT_EQ(page_->helpWindow, nullptr);
        EXPECT_EQ(page_->NumChildren(), 1u) << "only the menu";
        EXPECT_EQ(page_->menu->popup, nullptr) << "the help pop-up closed";
        EXPECT_EQ(page_->printable, printable);
        EXPECT_EQ(page_->savedPrintable, 0);
        EXPECT_EQ(button("PRN")->enabled, printable);
    }
    // A name that is missing, or an object that is no help window, opens nothing.
    for (const char* name : {"NOHELP", "DECOR"}) {
        toggleHelp(name);
        EXPECT_EQ(page_->helpWindow, nullptr) << name;
        EXPECT_EQ(page_->NumChildren(), 1u) << name;
    }
}

TEST_F(PageCommands, TheExitQuestionShowsTheBasesTextsAndQuitsOnlyOnOk) {
    // The page under a window that sees the commands pass.
    auto* recorder = new CommandHost(host_.get());
    ASSERT_TRUE(recorder->Create());
    page_->SetParent(recorder);
    struct Case {
        const char* name;
        UINT key;
        bool quits;
    };
    const Case cases[] = {{"Cancel", VK_ESCAPE, false}, {"OK", VK_RETURN, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder->commands.clear();
        std::string caption, question, ok, cancel;
        whenShown(TExitDialog::kTextId, [&](HWND box) {
            caption = GetWindowTextString(box);
            question = GetWindowTextString(GetDlgItem(box, TExitDialog::kTextId));
            ok = GetWindowTextString(GetDlgItem(box, IDOK));
            cancel = GetWindowTextString(GetDlgItem(box, IDCANCEL));
            driver_->key(c.key);
        });
        post(*page_, TMyScreen::CM_CONFIRM_QUIT);
        driver_->pumpUntilIdle();
        EXPECT_EQ(caption, "Korvelanta");
        EXPECT_EQ(question, "Deseja sair do programa?");
        EXPECT_EQ(ok, "Sim");
        EXPECT_EQ(cancel, "N\xE3o");
        const bool quit = std::count(recorder->commands.begin(), recorder->commands.end(),
                                     static_cast<unsigned>(TMyButton::CM_QUIT)) == 1;
        EXPECT_EQ(quit, c.quits);
    }
}

TEST_F(PageCommands, APageChangeWhileTheExitQuestionIsOpenWaitsForTheAnswer) {
    // The question's modal loop runs the queue: a change of page, or the
    // removal of the quit sequence (a frame shrunk meanwhile), arrives.
    for (const char* during : {"PG2", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(during ? during : "(removal)");
        post(*stage_, TMyMainWindow::CM_GOTO_SCREEN, "PG1");
        driver_->pumpUntilIdle();
        page_ = shownPage();
        ASSERT_TRUE(page_);
        bool asked = false;
        whenShown(TExitDialog::kTextId, [&](HWND) {
            asked = true;
            post(*stage_, TMyMainWindow::CM_GOTO_SCREEN, during);
            driver_->pumpUntilIdle();
            EXPECT_EQ(shownPage(), page_) << "the page stays while it asks";
            driver_->key(VK_ESCAPE);
        });
        post(*page_, TMyScreen::CM_CONFIRM_QUIT);
        driver_->pumpUntilIdle();
        // The change is looked at again once the loop has ended.
        driver_->advanceClock(200);
        EXPECT_TRUE(asked);
        if (during) {
            ASSERT_TRUE(shownPage());
            EXPECT_EQ(shownPage()->objectName, "PG2");
        } else {
            EXPECT_EQ(stage_->GetFirstChild(), nullptr);
        }
    }
}

TEST_F(PageCommands, AQuitClickedTwiceAsksOnce) {
    int questions = 0;
    driver_->backend().setIdleHandler([&] {
        for (HWND h : platform::win::allWindows())
            if (IsWindowVisible(h) && GetDlgItem(h, TExitDialog::kTextId)) {
                ++questions;
                driver_->key(VK_ESCAPE);
                return true;
            }
        return false;
    });
    post(*page_, TMyScreen::CM_CONFIRM_QUIT);
    post(*page_, TMyScreen::CM_CONFIRM_QUIT);
    driver_->pumpUntilIdle();
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(shownPage(), page_);
}

TEST_F(PageCommands, ACancelledExitQuestionReleasesTheQuitButton) {
    whenShown(TExitDialog::kTextId, [this](HWND) { driver_->key(VK_ESCAPE); });
    driver_->click(110, 135);
    driver_->pumpUntilIdle();
    EXPECT_EQ(shownPage(), page_);
    EXPECT_EQ(button("QUIT")->pressed, 0);
    EXPECT_EQ(screenAt(110, 135), kWhite) << "its normal face, not the pressed one";
}

// Help windows whose making shows the loader's box: one without its
// picture, one whose child has none (the box comes as its children load).
class HelpWithBoxes : public PageCommands {
protected:
    std::string moreStatements() override {
        return "TMyHelpWindow HELPBAD = 20, 10, 160, 100, 1, 0, 0, 0, 1, 0, 1, \"nofile.bmp\", 0, 0, 0, "
               "\"MPHELP\", \"HTXT\";\n"
               "TMyWindow KIDBAD = 10, 10, 20, 20, 1, 0, 0, 0, 1, 0, 1, \"nofile.bmp\", 0, 0, 0;\n"
               "TMyHelpWindow HELPKID = 20, 10, 160, 100, 1, 0, 0, 0, 1, 0, 0, \"help.bmp\", 0, 0, "
               "CH { \"KIDBAD\" }, \"MPHELP\", \"HTXT\";\n";
    }
};

TEST_F(HelpWithBoxes, ASecondToggleWhileTheHelpWindowIsMadeIsLeftOut) {
    for (const char* name : {"HELPBAD", "HELPKID"}) {
        SCOPED_TRACE(name);
        bool boxShown = false;
        whenShown(0xFFFF, [&](HWND) {
            boxShown = true;
            post(*page_, TMyScreen::CM_TOGGLE_HELP, name);
            driver_->pumpUntilIdle();
            driver_->key(VK_RETURN);
        });
        toggleHelp(name);
        EXPECT_TRUE(boxShown);
        ASSERT_TRUE(help()) << "the first toggle's window stays open";
        EXPECT_EQ(help()->objectName, name);
        EXPECT_EQ(page_->printable, 1);
        toggleHelp(name);
        EXPECT_EQ(help(), nullptr);
        EXPECT_EQ(page_->printable, 0);
    }
}

class PagePrinting : public PageCommands {
protected:
    void SetUp() override {
        out_ = "/tmp/korv-page-print-" + std::to_string(::getpid());
        std::filesystem::remove_all(out_);
        setenv("KORV_PRINTER", out_.c_str(), 1);
        platform::reloadSettings();
        platform::print::clearPrintedJobs();
        PageCommands::SetUp();
    }
    // A help topic of 130 numbered lines: several printed pages.
    std::string moreStatements() override {
        std::string topic = "HelpTopic LONGA = ";
        for (int i = 1; i <= 130; ++i) {
            char line[64];
            std::snprintf(line, sizeof line, "%sPAR { \"Linha %03d da ajuda\" }", i > 1 ? ", " : "", i);
            topic += line;
        }
        return topic + ";\n";
    }
    void TearDown() override {
        PageCommands::TearDown();
        unsetenv("KORV_PRINTER");
        platform::reloadSettings();
        std::filesystem::remove_all(out_);
    }
    // Prints through the print dialog, answered with Enter.
    void printPage() {
        whenShown(TPrintDialog::kPortId, [this](HWND) { driver_->key(VK_RETURN); });
        post(*page_, TMyScreen::CM_PRINT);
        driver_->pumpUntilIdle();
    }
    // The one PDF file written; empty when there is not exactly one.
    std::string pdfFile() {
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(out_))
            for (const auto& e : std::filesystem::directory_iterator(out_))
                files.push_back(e.path());
        EXPECT_EQ(files.size(), 1u);
        return files.size() == 1 ? files[0].string() : std::string();
    }
    // Page objects of the one PDF file written.
    int pdfPages() {
        const std::string file = pdfFile();
        if (file.empty())
            return -1;
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        const std::string pdf = s.str();
        EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
        int n = 0;
        const std::string key = "/Type /Page";
        for (std::size_t p = pdf.find(key); p != std::string::npos; p = pdf.find(key, p + 1))
            n += p + key.size() < pdf.size() && pdf[p + key.size()] != 's';
        return n;
    }
    std::string out_;
};

TEST_F(PagePrinting, APageIsPrintedOnTheWholePrinterPage) {
    page_->printable = 0;
    post(*page_, TMyScreen::CM_PRINT);
    driver_->pumpUntilIdle();
    EXPECT_TRUE(platform::print::printedJobs().empty()) << "nothing to print";

    page_->printable = 1;
    printPage();
    ASSERT_EQ(platform::print::printedJobs().size(), 1u);
    const auto& job = platform::print::printedJobs()[0];
    EXPECT_FALSE(job.aborted);
    ASSERT_EQ(job.images.size(), 1u);
    // 200 x 150 screen pixels at one a point: 833 x 625 at 300 dpi, centred
    // on the A4 sheet's width from the top.
    const auto& sheet = *job.images[0];
    EXPECT_EQ(sheet.colorRefAt(848 + 10, 10), RGB(255, 0, 0));
    EXPECT_EQ(sheet.colorRefAt(848 + 400, 300), RGB(255, 0, 0));
    EXPECT_EQ(sheet.colorRefAt(840, 10), RGB(255, 255, 255));
    EXPECT_EQ(pdfPages(), 1);
    EXPECT_TRUE(app_->Printer == nullptr);
}

TEST_F(PagePrinting, APageChangeAskedForDuringTheJobWaitsForItsEnd) {
    // The print dialog and the job run the queue: a page change, a second
    // print and a help toggle arrive while the page prints.
    struct Case {
        const char* next; // null: the page is removed (the quit sequence)
    };
    for (const Case c : {Case{"PG2"}, Case{nullptr}}) {
        platform::print::clearPrintedJobs();
        std::filesystem::remove_all(out_);
        post(*stage_, TMyMainWindow::CM_GOTO_SCREEN, "PG1");
        driver_->pumpUntilIdle();
        page_ = shownPage();
        ASSERT_TRUE(page_ && page_->objectName == "PG1");
        page_->printable = 1;
        whenShown(TPrintDialog::kPortId, [&](HWND) {
            post(*stage_, TMyMainWindow::CM_GOTO_SCREEN, c.next);
            post(*page_, TMyScreen::CM_PRINT);
            post(*page_, TMyScreen::CM_TOGGLE_HELP, "HELP1");
            driver_->pumpUntilIdle();
            EXPECT_EQ(shownPage(), page_) << "the page stays while it prints";
            driver_->key(VK_RETURN);
        });
        post(*page_, TMyScreen::CM_PRINT);
        driver_->pumpUntilIdle();
        ASSERT_EQ(platform::print::printedJobs().size(), 1u);
        EXPECT_FALSE(platform::print::printedJobs()[0].aborted);
        EXPECT_EQ(platform::print::printedJobs()[0].images.size(), 1u);
        if (c.next) {
            ASSERT_TRUE(shownPage());
            EXPECT_EQ(shownPage()->objectName, "PG2");
            EXPECT_FALSE(shownPage()->helpWindow);
        } else {
            EXPECT_EQ(stage_->GetFirstChild(), nullptr);
        }
        EXPECT_TRUE(app_->Printer == nullptr);
    }
}

TEST_F(PagePrinting, AWindowThatGoesDuringItsJobCancelsItAndIsNotTouchedAgain) {
    // Three pages; the screen window goes while page 1 prints.
    struct Vanishing : TMyWindow {
        using TMyWindow::TMyWindow;
        int getMaxPage(TDC&, std::uint32_t& height) override {
            height = 1;
            return 3;
        }
        void Print(TDC& dc, int page, int, TRect&) override {
            dc.TextOut(100, 100, "Pagina", 6);
            printed.push_back(page);
            if (page == 1)
                Destroy();
        }
        std::vector<int> printed;
    };
    auto* w = new Vanishing(page_);
    w->Attr.W = w->Attr.H = 10;
    ASSERT_TRUE(w->Create());
    TPrinter printer(app_.get());
    {
        TMyPrintOut job(&printer, "sumiu", w, 0);
        EXPECT_FALSE(printer.Print(page_, job, false));
    }
    EXPECT_EQ(printer.GetError(), SP_APPABORT);
    EXPECT_EQ(w->printed, std::vector<int>{1});
    ASSERT_EQ(platform::print::printedJobs().size(), 1u);
    EXPECT_TRUE(platform::print::printedJobs()[0].aborted);
    EXPECT_FALSE(std::filesystem::exists(out_) && !std::filesystem::is_empty(out_)) << "no output";
    delete w;
}

TEST_F(PagePrinting, WithHelpOpenItsTextIsPrintedInThePagesPlaceEveryLineOnceInOrder) {
    page_->printable = 0;
    programState().names.NameHTopic = "LONGA";
    toggleHelp();
    ASSERT_TRUE(help() && help()->textWindow);
    const std::string onScreen = helpText();
    ASSERT_NE(onScreen.find("Linha 130"), std::string::npos);
    const TRect before = help()->GetWindowRect();
    // A link followed while the job runs (the help window takes the mouse
    // then) leaves the text printed and shown as it was.
    whenShown(TPrintDialog::kPortId, [this](HWND) {
        post(*help(), CM_LINK_JUMP, "ALVO");
        driver_->key(VK_RETURN);
    });
    post(*page_, TMyScreen::CM_PRINT);
    driver_->pumpUntilIdle();
    ASSERT_EQ(platform::print::printedJobs().size(), 1u);
    const auto& job = platform::print::printedJobs()[0];
    EXPECT_FALSE(job.aborted);
    const int pages = static_cast<int>(job.images.size());
    EXPECT_GE(pages, 2);
    EXPECT_EQ(pdfPages(), pages);

    // Every line once, in order; a page number on every page after the
    // first: the count of pages and the pages printed agree.
    std::vector<std::string> expected, numbers;
    for (int i = 1; i <= 130; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "Linha %03d da ajuda", i);
        expected.push_back(line);
    }
    std::vector<std::string> text = test_support::pdfLines(pdfFile());
    std::erase_if(text, [&](const std::string& l) {
        const bool number = std::regex_match(l, std::regex("- *[0-9]+ *-"));
        if (number)
            numbers.push_back(l);
        return number;
    });
    EXPECT_EQ(text, expected);
    EXPECT_EQ(numbers.size(), static_cast<std::size_t>(pages - 1));

    // Back on the screen as before.
    EXPECT_EQ(help()->GetWindowRect(), before);
    EXPECT_EQ(helpText(), onScreen);
}

} // namespace
