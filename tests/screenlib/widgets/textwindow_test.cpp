// The text pane over a page: paging with its page menu, hot spots that
// follow their lines, link clicks passed to the page, appended topics with
// their pictures, the clipboard text, and printing to a PDF whose text a
// reader of its own extracts.
#include "tests/screenlib/widgets/text_fixture.h"
#include "tests/support/pdf_text.h"

#include "platform/owl/clipboard.h"
#include "platform/owl/windowdc.h"
#include "platform/print/printdc.h"
#include "screenlib/base/helptopic.h"
#include "screenlib/base/hidebutton.h"
#include "screenlib/base/topiclayout.h"
#include "screenlib/screens/mymenu.h"
#include "screenlib/screens/printpage.h"
#include "screenlib/screens/textwindow.h"

#include <cstdio>
#include <regex>
#include <sstream>

namespace {

std::string par(const std::string& text) {
    return "PAR { \"" + text + "\" }";
}

// A topic of these paragraphs, one line each in the pane.
std::string topicOf(const char* key, const std::vector<std::string>& pars, const std::string& extra = "") {
    std::string s = std::string("HelpTopic ") + key + " = " + extra;
    for (std::size_t i = 0; i < pars.size(); ++i)
        s += (i || !extra.empty() ? ", " : "") + par(pars[i]);
    return s + ";\n";
}

std::string pageButton(const char* name, int x, int command) {
    return std::string("TMyButton ") + name + " = " + std::to_string(x) +
           ", 0, 20, 10, 1, 0, 0, 0, 0x1, 0, 0, \"normal.bmp\", 0, 0, 0, " + std::to_string(command) +
           ", 0, 1, 1, 1, 0, 0, 0, 0;\n";
}

// The pane TEXT (flags: own picture, kept background, transparent) with the
// page menu MPAGE at the foot of the window.
std::string pane(int flags = 0x23) {
    return pageButton("BPU", 0, CM_PAGE_UP) + pageButton("BPD", 20, CM_PAGE_DOWN) +
           pageButton("BLU", 40, CM_LINE_UP) + pageButton("BLD", 60, CM_LINE_DOWN) +
           "TMyMenu MPAGE = 0, 115, 80, 10, 1, 0, 0, GR { \"BPU\", \"BPD\", \"BLU\", \"BLD\" }, 0x21, 0, 0, "
           "0, 0, "
           "0, 0;\n"
           "TMyTextWindow TEXT = 10, 10, 180, 130, 1, 0, 0, GR { \"MPAGE\" }, " +
           std::to_string(flags) + ", 0, 0, 0, 0, 0, 0, 4, 4, 140, 95;\n";
}

// Ten paragraphs: a wide first line, a narrow sixth.
std::vector<std::string> tenLines() {
    std::vector<std::string> v;
    for (int i = 0; i < 10; ++i)
        v.push_back(i == 0 ? "MMMMMMMMMM" : i == 5 ? "i" : "Linha " + std::to_string(i));
    return v;
}

} // namespace

class TextPane : public TextWindows {
protected:
    void SetUp() override {
        TextWindows::SetUp();
        writeBmp("normal.bmp", 20, 10, fill(kGreen));
        writeBmp("red.bmp", 20, 12, fill(kRed));
    }
    // The topic PRINT of these paragraphs in the pane, laid out for the printer.
    TMyTextWindow* printedPane(const std::vector<std::string>& pars, TDC& printer,
                               const std::string& extra = "") {
        buildBase(std::string(kMaster) + pane() + topicOf("PRINT", pars, extra));
        TMyTextWindow* t = paneFor("PRINT", 5);
        if (t)
            t->reFormat(printer, 1);
        return t;
    }
    // The pane on the page, its text area exactly `lines` lines of the topic high.
    TMyTextWindow* paneFor(const char* key, int lines, int mode = 0) {
        auto* t = onPage<TMyTextWindow>("TEXT");
        if (!t)
            return nullptr;
        t->getNewTopic(key, mode);
        if (!t->lines || t->lines->count() == 0)
            return t;
        lineHeight_ = t->lines->getString(0)->height;
        t->textRect = TRect(4, 4, 144, 4 + lines * lineHeight_);
        t->getNewTopic(key, mode);
        t->setButton();
        driver_->pumpUntilIdle();
        return t;
    }
    TMyButton* pageButtonOf(TMyTextWindow& t, int id) {
        return t.pageMenu ? t.pageMenu->ButtonWithId(id) : nullptr;
    }
    // Screen band of line i of the page shown (0 = the first shown).
    int inkOfBand(const TMyTextWindow& t, int i, int left = 0, int right = 140) {
        const int top = 10 + t.textRect.top + i * lineHeight_;
        return inkIn(10 + t.textRect.left + left, top, 10 + t.textRect.left + right, top + lineHeight_);
    }
    int lineHeight_ = 0;
};

TEST_F(TextPane, RecordReadsBackWithItsTextAreaAndPageMenu) {
    buildBase(std::string(kMaster) + pane());
    auto* t = onPage<TMyTextWindow>("TEXT");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->textRect, TRect(4, 4, 144, 99));
    ASSERT_TRUE(t->pageMenu);
    EXPECT_TRUE(pageButtonOf(*t, CM_LINE_DOWN));
    EXPECT_EQ(t->topic, nullptr);
}

TEST_F(TextPane, PagesThroughALongTopicWithItsPageMenu) {
    buildBase(std::string(kMaster) + pane() + topicOf("LONG", tenLines()) + topicOf("SHORT", {"Curto"}));
    TMyTextWindow* t = paneFor("LONG", 5);
    ASSERT_TRUE(t && t->lines && t->pageMenu);
    ASSERT_EQ(t->lines->count(), 10);
    auto enabled = [&](int id) { return pageButtonOf(*t, id)->enabled != 0; };
    EXPECT_TRUE(t->pageMenu->IsWindowVisible());
    EXPECT_FALSE(enabled(CM_PAGE_UP));
    EXPECT_FALSE(enabled(CM_LINE_UP));
    EXPECT_TRUE(enabled(CM_PAGE_DOWN));
    EXPECT_TRUE(enabled(CM_LINE_DOWN));
    // The first page: lines 0-4 drawn, nothing below the text area.
    EXPECT_GT(inkOfBand(*t, 0, 60, 140), 0); // the wide first line
    EXPECT_EQ(inkOfBand(*t, 5), 0);

    command(*t, CM_PAGE_DOWN);
    EXPECT_EQ(t->firstLine, 5);
    // The narrow line 5 is drawn where the wide one was, without its trace.
    EXPECT_GT(inkOfBand(*t, 0, 0, 20), 0);
    EXPECT_EQ(inkOfBand(*t, 0, 60, 140), 0);
    EXPECT_TRUE(enabled(CM_PAGE_UP));
    EXPECT_FALSE(enabled(CM_PAGE_DOWN));
    EXPECT_FALSE(enabled(CM_LINE_DOWN));

    command(*t, CM_PAGE_DOWN); // lines 5-9 all fit: the page stays
    EXPECT_EQ(t->firstLine, 5);
    command(*t, CM_LINE_DOWN);
    EXPECT_EQ(t->firstLine, 5);
    command(*t, CM_PAGE_UP);
    EXPECT_EQ(t->firstLine, 0);
    EXPECT_GT(inkOfBand(*t, 0, 60, 140), 0);
    command(*t, CM_LINE_DOWN);
    EXPECT_EQ(t->firstLine, 1);
    command(*t, CM_LINE_UP);
    EXPECT_EQ(t->firstLine, 0);
    EXPECT_FALSE(enabled(CM_LINE_UP));

    // A topic that fits: no page menu, and paging changes nothing.
    t->getNewTopic("SHORT", 0);
    driver_->pumpUntilIdle();
    EXPECT_FALSE(t->pageMenu->IsWindowVisible());
    command(*t, CM_PAGE_DOWN);
    command(*t, CM_LINE_DOWN);
    EXPECT_EQ(t->firstLine, 0);
    EXPECT_EQ(inkOfBand(*t, 1), 0); // the long topic's text is gone

    // A first line taller than the text area: the next page cannot begin.
    t->getNewTopic("LONG", 0);
    t->textRect.bottom = t->textRect.top + lineHeight_ - 1;
    command(*t, CM_PAGE_DOWN);
    EXPECT_EQ(t->firstLine, 0);

    // A name the base does not hold: nothing shown, no page menu.
    t->textRect.bottom = t->textRect.top + 5 * lineHeight_;
    t->getNewTopic("NADA", 0);
    driver_->pumpUntilIdle();
    EXPECT_EQ(t->topic, nullptr);
    EXPECT_FALSE(t->pageMenu->IsWindowVisible());
    EXPECT_EQ(inkOfBand(*t, 0), 0);
}

TEST_F(TextPane, DrawsStraightOntoTheScreenWithoutAKeptBackground) {
    buildBase(std::string(kMaster) + pane(0x21) + topicOf("LONG", tenLines()));
    TMyTextWindow* t = paneFor("LONG", 5);
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->background);
    EXPECT_GT(inkOfBand(*t, 0, 60, 140), 0);
    command(*t, CM_PAGE_DOWN);
    EXPECT_EQ(inkOfBand(*t, 0, 60, 140), 0);
    EXPECT_GT(inkOfBand(*t, 0, 0, 20), 0);
}

TEST_F(TextPane, HotSpotsFollowTheirLinesAndPassLinkClicksToThePage) {
    auto pars = tenLines();
    pars[1] = "ver {jump ALVO}aqui{end} agora";
    pars[7] = "{popup JANELA}isto{end} mostra";
    buildBase(std::string(kMaster) + pane() + topicOf("LINKS", pars));
    TMyTextWindow* t = paneFor("LINKS", 5);
    ASSERT_TRUE(t);
    ASSERT_EQ(t->linkCount, 2);
    TMyHideButton* jump = t->linkButtons[0];
    TMyHideButton* popup = t->linkButtons[1];
    ASSERT_TRUE(jump && popup);
    EXPECT_EQ(jump->Parent, t);
    EXPECT_TRUE(jump->IsWindowVisible());
    EXPECT_EQ(jump->Attr.Y, t->textRect.top + lineHeight_ + 4);
    EXPECT_FALSE(popup->IsWindowVisible());

    auto clickOn = [&](TMyHideButton* b) {
        driver_->click(10 + b->Attr.X + b->Attr.W / 2, 10 + b->Attr.Y + b->Attr.H / 2);
        driver_->pumpUntilIdle();
    };
    clickOn(jump);
    ASSERT_EQ(toPage().size(), 1u);
    EXPECT_EQ(toPage()[0], (std::pair<unsigned, std::string>{CM_GOTO_INFO, "ALVO"}));

    command(*t, CM_PAGE_DOWN);
    EXPECT_FALSE(jump->IsWindowVisible());
    EXPECT_TRUE(popup->IsWindowVisible());
    EXPECT_EQ(popup->Attr.Y, t->textRect.top + 2 * lineHeight_ + 4);
    clickOn(popup);
    ASSERT_EQ(toPage().size(), 2u);
    EXPECT_EQ(toPage()[1], (std::pair<unsigned, std::string>{CM_LINK_SHOW, "JANELA"}));

    // Laid out for a printer and back: the links are those of the new
    // layout, placed and working.
    {
        platform::print::PrinterDevice printer(platform::print::PageFormat{},
                                               platform::print::printerFor({"", root_ + "/out"}));
        TDC pdc(printer.hdc());
        t->reFormat(pdc, 1);
        EXPECT_EQ(t->linkButtons, nullptr);
        TScreenDC screen;
        t->reFormat(screen, 0);
    }
    driver_->pumpUntilIdle();
    ASSERT_EQ(t->linkCount, 2);
    EXPECT_EQ(t->linkButtons, t->topic->buttons());
    EXPECT_EQ(t->firstLine, 0);
    EXPECT_TRUE(t->linkButtons[0]->IsWindowVisible());
    clickOn(t->linkButtons[0]);
    ASSERT_EQ(toPage().size(), 3u);
    EXPECT_EQ(toPage()[2].second, "ALVO");
}

TEST_F(TextPane, AppendedTopicsKeepTheirPicturesOnScreenAndOnPaper) {
    buildBase(std::string(kMaster) + pane() + topicOf("FIRST", {"Primeiro"}) +
              topicOf("PIC", {"{pic 1} Figura"}, "IMAGE { \"red.bmp\" }"));
    TMyTextWindow* t = paneFor("FIRST", 5);
    ASSERT_TRUE(t);
    t->addTopic("PIC", 0);
    driver_->pumpUntilIdle();
    ASSERT_EQ(t->lines->count(), 2);
    ASSERT_EQ(t->appended().size(), 1u);
    const int picTop = 10 + t->textRect.top + lineHeight_;
    EXPECT_EQ(screenAt(10 + t->textRect.left + 5, picTop + 5), kRed);

    auto printedRed = [&](TMyTextWindow& w) {
        platform::print::PrinterDevice printer(platform::print::PageFormat{},
                                               platform::print::printerFor({"", root_ + "/out"}));
        TDC pdc(printer.hdc());
        w.reFormat(pdc, 1);
        TRect page(0, 0, pdc.GetDeviceCaps(HORZRES), pdc.GetDeviceCaps(VERTRES));
        DOCINFO doc;
        doc.lpszDocName = "texto";
        EXPECT_GT(StartDoc(printer.hdc(), &doc), 0);
        StartPage(printer.hdc());
        w.Print(pdc, 1, 100, page);
        int red = 0;
        const platform::gdi::Surface& sheet = printer.page();
        for (int y = 0; y < 800; ++y)
            for (int x = 0; x < 400; ++x)
                red += (sheet.pixel(x, y) & 0xFFFFFF) == kRed;
        AbortDoc(printer.hdc());
        TScreenDC screen;
        w.reFormat(screen, 0);
        return red;
    };
    // 20 x 12 pixels printed at 300 dpi: 83 x 50 device units.
    EXPECT_EQ(printedRed(*t), 83 * 50);
    driver_->pumpUntilIdle();
    EXPECT_EQ(screenAt(10 + t->textRect.left + 5, picTop + 5), kRed);

    // Appended to a pane that found nothing: the appended topic is shown,
    // and printed.
    t->getNewTopic("NADA", 0);
    t->addTopic("PIC", 0);
    ASSERT_TRUE(t->topic);
    EXPECT_TRUE(t->appended().empty());
    EXPECT_EQ(printedRed(*t), 83 * 50);
}

TEST_F(TextPane, ClipboardTextIsEveryLineWithItsLineEnd) {
    buildBase(std::string(kMaster) + pane() + topicOf("TWO", {"ab", "c{tab}d", "a\xC3\xA7\xC3\xA3o"}));
    TMyTextWindow* t = paneFor("TWO", 5);
    ASSERT_TRUE(t);
    std::unique_ptr<char[]> text(t->GetTextClip());
    ASSERT_TRUE(text);
    EXPECT_STREQ(text.get(), "ab\r\nc\td\r\na\xE7\xE3o\r\n");

    struct Desktop : platform::win::ClipboardBridge {
        std::string text;
        void putText(const std::string& utf8) override { text = utf8; }
        std::optional<std::string> getText() override { return text; }
    } desktop;
    platform::win::setClipboardBridge(&desktop);
    EXPECT_TRUE(t->copyToClipboard());
    platform::win::setClipboardBridge(nullptr);
    platform::win::resetClipboard();
    EXPECT_EQ(desktop.text, "ab\r\nc\td\r\na\xC3\xA7\xC3\xA3o\r\n");

    t->getNewTopic("NADA", 0);
    EXPECT_EQ(t->GetTextClip(), nullptr);
}

TEST_F(TextPane, PrintsEveryLineOnceInOrderOnPagesItCounts) {
    // Enough lines for several pages at 300 dpi, and a picture taller than
    // a page among them.
    writeBmp("tall.bmp", 10, 900, fill(kRed));
    std::vector<std::string> pars, expected;
    for (int i = 1; i <= 130; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "Linha %03d do texto impresso", i);
        pars.push_back(line);
        expected.push_back(line);
        // Its text lies at its foot, below the page, cut off with the picture.
        if (i == 70)
            pars.push_back("{pic 1} Figura alta");
    }
    platform::print::PrinterDevice printer(platform::print::PageFormat{},
                                           platform::print::printerFor({"", root_ + "/out"}));
    TDC pdc(printer.hdc());
    TMyTextWindow* t = printedPane(pars, pdc, "IMAGE { \"tall.bmp\" }");
    ASSERT_TRUE(t);
    std::uint32_t height = 0;
    const int pages = t->getMaxPage(pdc, height);
    EXPECT_EQ(height, static_cast<std::uint32_t>(t->lines->getAllSize()));
    EXPECT_GE(pages, 4);
    TRect page(0, 0, pdc.GetDeviceCaps(HORZRES), pdc.GetDeviceCaps(VERTRES));
    DOCINFO doc;
    doc.lpszDocName = "texto";
    ASSERT_GT(StartDoc(printer.hdc(), &doc), 0);
    for (int p = 1; p <= pages; ++p) {
        StartPage(printer.hdc());
        t->Print(pdc, p, 100, page);
        EndPage(printer.hdc());
        // The count and the pages agree: text is left exactly until the last.
        EXPECT_EQ(t->printNext == nullptr, p == pages) << p;
    }
    ASSERT_GT(EndDoc(printer.hdc()), 0);
    ASSERT_FALSE(printer.lastFile().empty());

    std::vector<std::string> text = test_support::pdfLines(printer.lastFile());
    std::vector<std::string> numbers;
    std::erase_if(text, [&](const std::string& l) {
        const bool number = std::regex_match(l, std::regex("- *[0-9]+ *-"));
        if (number)
            numbers.push_back(l);
        return number;
    });
    EXPECT_EQ(text, expected);
    ASSERT_EQ(numbers.size(), static_cast<std::size_t>(pages - 1));
    EXPECT_EQ(numbers.front(), "- 2-"); // "-  2 -": the reader drops a double blank
}

// Pixels that are not white in the rows from y0 to y1 (every third column).
int inked(const platform::gdi::Surface& sheet, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < sheet.width(); x += 3)
            n += (sheet.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return n;
}

TEST_F(TextPane, AFirstPageHeaderAndTheTextShareThePagesTheCountSays) {
    std::vector<std::string> pars;
    for (int i = 1; i <= 130; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "Linha %03d do texto impresso", i);
        pars.push_back(line);
    }
    platform::print::PrinterDevice printer(platform::print::PageFormat{},
                                           platform::print::printerFor({"", root_ + "/out"}));
    TDC pdc(printer.hdc());
    TMyTextWindow* t = printedPane(pars, pdc);
    ASSERT_TRUE(t);
    // A chart page's header: 600 units from the body's top, header space 150.
    constexpr int kLead = 600, kReserve = 150;
    const int body = printpage::usablePageHeight(pdc, kReserve);
    EXPECT_EQ(body, printer.format().height - kReserve);
    std::uint32_t height = 0;
    const int pages = t->getMaxPage(pdc, height, kLead, kReserve);
    EXPECT_EQ(height, static_cast<std::uint32_t>(kLead + t->lines->getAllSize()));
    EXPECT_EQ(pages, t->printedPages());
    // Never fewer pages than the text and header need at one body a page.
    EXPECT_GE(pages, static_cast<int>((height + body - 1) / body));
    EXPECT_GE(pages, 3);

    const TRect area = printpage::printableArea(pdc);
    DOCINFO doc;
    doc.lpszDocName = "texto";
    ASSERT_GT(StartDoc(printer.hdc(), &doc), 0);
    for (int p = 1; p <= pages; ++p) {
        StartPage(printer.hdc());
        int y = printpage::kPrintTop;
        if (p == 1) {
            TFont font("Times New Roman", -50, 0, 0, 0, 700);
            pdc.SelectObject(font);
            pdc.TextOut(printpage::kPrintLeft, y, "Cabecalho da pagina", 19);
            pdc.RestoreFont();
            y += kLead;
        }
        TRect r = area;
        t->Print(pdc, p, y, r);
        // Nothing below the page body.
        EXPECT_EQ(inked(printer.page(), printpage::kPrintTop + body, area.bottom), 0) << "page " << p;
        EndPage(printer.hdc());
        EXPECT_EQ(t->printNext == nullptr, p == pages) << p;
    }
    // A page beyond the count prints nothing.
    StartPage(printer.hdc());
    TRect r = area;
    t->Print(pdc, pages + 1, printpage::kPrintTop, r);
    EXPECT_EQ(inked(printer.page(), 0, area.bottom), 0);
    EndPage(printer.hdc());
    ASSERT_GT(EndDoc(printer.hdc()), 0);

    std::vector<std::string> text = test_support::pdfLines(printer.lastFile());
    std::erase_if(text, [](const std::string& l) { return std::regex_match(l, std::regex("- *[0-9]+ *-")); });
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.front(), "Cabecalho da pagina");
    text.erase(text.begin());
    EXPECT_EQ(text, pars);
}

TEST_F(TextPane, PrinterPagesNoTallerThanTheirHeaderSpaceTakeOneLineAPage) {
    buildBase(std::string(kMaster) + pane() + topicOf("FIVE", {"a", "b", "c", "d", "e"}));
    TMyTextWindow* t = paneFor("FIVE", 5);
    ASSERT_TRUE(t);
    struct Case {
        int sheetHeight, lead, reserve, pages;
    };
    const Case cases[] = {
        {100, 0, 100, 5},  // VERTRES - 100 is 0
        {100, 40, 150, 6}, // below 0; the lead takes the first page alone
        {40, 0, 150, 5},
        {3508, 0, 100, 1},
    };
    for (const Case& c : cases) {
        platform::print::PrinterDevice printer(platform::print::PageFormat{300, 2480, c.sheetHeight},
                                               platform::print::printerFor({"", root_ + "/out"}));
        TDC pdc(printer.hdc());
        t->reFormat(pdc, 1);
        EXPECT_EQ(printpage::usablePageHeight(pdc, c.reserve), std::max(1, c.sheetHeight - c.reserve));
        std::uint32_t height = 0;
        EXPECT_EQ(t->getMaxPage(pdc, height, c.lead, c.reserve), c.pages)
            << c.sheetHeight << " " << c.reserve;
    }
    // A header without text is one page; neither is none.
    TScreenDC screen;
    t->getNewTopic("NADA", 0);
    std::uint32_t height = 9;
    EXPECT_EQ(t->getMaxPage(screen, height, 300, 100), 1);
    EXPECT_EQ(height, 300u);
    EXPECT_EQ(t->getMaxPage(screen, height), 0);
    EXPECT_EQ(height, 0u);
}
