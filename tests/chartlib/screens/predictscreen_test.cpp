// The prediction page on the headless screen: a known person's day through
// the page (the aspects to the table and the wheel, the topic keys in the
// text pane), "HAP000" on days without a transit to a natal planet, the move
// to the next notable day, the panel flow with its first-birthday date and
// the date panel's minimum, and the page printed to PDF with every line once.
#include "tests/screenlib/controls/panel_fixture.h"

#include "chartlib/engine/chart.h"
#include "chartlib/register.h"
#include "chartlib/screens/charttable.h"
#include "chartlib/screens/chartwheel.h"
#include "chartlib/screens/personpanel.h"
#include "chartlib/screens/perstxtwindow.h"
#include "chartlib/screens/predictscreen.h"
#include "platform/owl/printer.h"
#include "platform/print/print_log.h"
#include "platform/settings.h"
#include "screenlib/base/userinfo.h"
#include "screenlib/screens/dialoggetdate.h"
#include "screenlib/screens/mainapp.h"
#include "screenlib/screens/mymenu.h"
#include "screenlib/screens/textlabel.h"
#include "screenlib/screens/textwindow.h"
#include "tests/support/pdf_text.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Ana, 1 January 1970 12:00 in Lisbon (38 43 N, 9 08 W, UTC + 1), and there
// on the day of the prediction.
TMyUserInfo ana() {
    TMyUserInfo p;
    p.name = "Ana";
    p.day = 1, p.month = 1, p.year = 1970, p.hour = 12;
    p.timZon = p.timZon2 = 60;
    p.latit = 38 * 60 + 43;
    p.longit = 9 * 60 + 8;
    p.place = p.place2 = "Lisboa";
    return p;
}

// The page with its children: name label, table, wheel, text pane with its
// text window, the text menu, the panel, the date panel with its calculate
// and next-day menus, two of the static texts and the page menu with the
// print and person buttons; a topic for every key the page can form, each
// showing its own key; the header's texts.
std::string pageBase() {
    std::string d = R"(
text 44 = "Nome";
text 45 = "Data";
text 46 = "Hora";
text 57 = "h";
text 58 = "min";
text 117 = "Dia";
text 155 = "Previsão";
TMyButton BPRN = 0, 0, 20, 10, 1, 0, 0, 0, 1, 0, 0, "b.bmp", 0, 0, 0, 24068, 0, 1, 1, 1, 0, 0, 0, 0;
TMyButton BPES = 25, 0, 20, 10, 1, 0, 0, 0, 1, 0, 0, "b.bmp", 0, 0, 0, 24030, 0, 1, 1, 1, 0, 0, 0, 0;
TMyMenu MN = 0, 460, 640, 20, 1, 0, 0, GR { "BPRN", "BPES" }, 1, 0, 0, "bar.bmp", 0, 0, 0;
TMyButton BABRE = 0, 0, 20, 10, 1, 0, 0, 0, 1, 0, 0, "b.bmp", 0, 0, 0, 24107, 0, 1, 1, 1, 0, 0, 0, 0;
TMyButton BFECHA = 0, 0, 20, 10, 1, 0, 0, 0, 1, 0, 0, "b.bmp", 0, 0, 0, 24108, 0, 1, 1, 1, 0, 0, 0, 0;
TMyMenu MTXT = 600, 0, 20, 10, 1, 0, 0, GR { "BABRE", "BFECHA" }, 1, 0, 0, 0, 0, 0, 0;
TMyButton BCALC = 0, 0, 20, 10, 1, 0, 0, 0, 1, 0, 0, "b.bmp", 0, 0, 0, 24036, 0, 1, 1, 1, 0, 0, 0, 0;
TMyButton BPROX = 0, 0, 20, 10, 1, 0, 0, 0, 1, 0, 0, "b.bmp", 0, 0, 0, 24188, 0, 1, 1, 1, 0, 0, 0, 0;
TMyMenu MCALC = 320, 8, 50, 10, 1, 0, 0, GR { "BCALC", "BPROX" }, 1, 0, 0, 0, 0, 0, 0;
TMyDialogGetDate PDATA = 10, 400, 380, 40, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, CH { "MCALC" };
TMyStaticTextWindow NOME = 10, 10, 150, 14, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial", 12, 400, 0, 0, 0, 0, 0, 0;
TMyStaticTextWindow PSTAT1 = 10, 30, 150, 14, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial", 12, 400, 0, 0, 0, 0, 0, 0;
TMyStaticTextWindow PSTAT5 = 10, 50, 150, 14, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial", 12, 400, 0, 0, 0, 0, 0, 0;
TMyPredictTableWindow TPRED = 400, 10, 200, 200, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0;
TMyMenu WMENU = 0, 0, 300, 300, 1, 0, 0, 0, 0x20, 0, 0, 0, 0, 0, 0;
TMyPredictGorWindow WPRED = 10, 50, 300, 300, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "WMENU";
TMyTextWindow PTXT = 0, 0, 400, 300, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4, 392, 292;
TMyPersTxtWindow PPANE = 100, 80, 400, 300, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "PTXT";
TMyStaticTextWindow LUGAR1 = 10, 190, 150, 14, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial", 12, 400, 0, 0, 0, 0, 0, 24174;
TMyPredictDialog PPRED = 0, 0, 400, 400, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, CH { "LUGAR1" };
TMyPredictingScreen PGPRED = 0, 0, 640, 480, 1, 0, 0, 0, 1, 0, 0, "page.bmp", 0, 0, CH { "PSTAT1", "PSTAT5" },
    "MN", 0, "NOME", "TPRED", "WPRED", "PPANE", "PPRED", "MTXT", "PDATA";
HelpTopic AAAAAA = FONT { 0, "Arial", 16, 0, 2 }, COLOR { 0, 0, 0 };
HelpTopic HAP000 = PAR { "HAP000" };
)";
    char key[32];
    for (int t = 1; t <= 9; ++t)
        for (int a : {1, 3, 4, 5, 7})
            for (int n = 1; n <= 12; ++n) {
                std::snprintf(key, sizeof key, "HAP%02dA%02dP%02d", t, a, n);
                d += std::string("HelpTopic ") + key + " = PAR { \"" + key + "\" };\n";
            }
    return d;
}

std::vector<std::string> linesOf(const char* text) {
    std::vector<std::string> out;
    std::istringstream in(text ? text : "");
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        if (!l.empty())
            out.push_back(l);
    }
    return out;
}

// The keys of 1 January 2000 for Ana, in the order the prediction's own
// tests hold them to.
const std::vector<std::string> kNewYear2000 = {"HAP01A01P01", "HAP07A05P01", "HAP07A03P05", "HAP08A05P02",
                                               "HAP09A04P06", "HAP09A04P07", "HAP03A05P07", "HAP03A03P06"};

} // namespace

class PredictPage : public InputPanels {
protected:
    std::unique_ptr<TApplication> makeApplication(const platform::win::ResourceSet* resources) override {
        auto app = std::make_unique<TMainApplication>();
        app->SetResources(resources);
        return app;
    }
    void SetUp() override {
        out_ = "/tmp/korv-predict-print-" + std::to_string(::getpid());
        std::filesystem::remove_all(out_);
        setenv("KORV_PRINTER", out_.c_str(), 1);
        platform::reloadSettings();
        platform::print::clearPrintedJobs();
        InputPanels::SetUp();
        registerChartLibClasses();
        programState().folders.prgDir = programState().folders.cdDir = "K:\\";
        writeBmp("b.bmp", 20, 10, fill(kWhite));
        writeBmp("bar.bmp", 640, 20, fill(kBlue));
        writeBmp("page.bmp", 640, 480, fill(kGreen));
        buildBase(pageBase());
        if (HasFatalFailure())
            return;
        base_->loadCmt();
        auto w = object("PGPRED");
        page_ = dynamic_cast<TMyPredictingScreen*>(w.get());
        ASSERT_TRUE(page_);
        w.release();
        show(*page_);
        driver_->pumpUntilIdle();
    }
    void TearDown() override {
        delete page_;
        page_ = nullptr;
        InputPanels::TearDown();
        unsetenv("KORV_PRINTER");
        platform::reloadSettings();
        std::filesystem::remove_all(out_);
    }

    std::vector<std::string> paneLines() const {
        TMyTextWindow* t = page_->textPane ? page_->textPane->textWindow : nullptr;
        std::unique_ptr<char[]> text(t ? t->GetTextClip() : nullptr);
        return linesOf(text.get());
    }
    TMyButton* pageButton(int id) const { return page_->menu ? page_->menu->ButtonWithId(id) : nullptr; }
    TMyButton* textButton(int id) const {
        return page_->textMenu ? page_->textMenu->ButtonWithId(id) : nullptr;
    }
    static bool visible(const TWindow* w) { return w && w->IsWindowVisible(); }
    TWindow* child(const char* name, TWindow* parent = nullptr) const {
        for (TWindow* c : (parent ? parent : page_)->Children())
            if (auto* m = dynamic_cast<TMyWindow*>(c); m && m->objectName == name)
                return c;
        return nullptr;
    }
    // The date panel's fields show this day.
    void enterDate(const CalendarDate& d) {
        page_->datePanel->day = d.day;
        page_->datePanel->month = d.month;
        page_->datePanel->year = d.year;
        page_->datePanel->setDate();
    }
    CalendarDate shownDate() {
        page_->datePanel->getDate();
        return {page_->datePanel->day, page_->datePanel->month, page_->datePanel->year};
    }
    void predict(const CalendarDate& d) {
        page_->person = std::make_unique<TMyUserInfo>(ana());
        enterDate(d);
        command(*page_, TMyChartScreen::CM_CALCULATE);
    }

    TMyPredictingScreen* page_ = nullptr;
    std::string out_;
};

TEST_F(PredictPage, AKnownDayGivesItsAspectsToTheChildrenAndItsKeysInOrder) {
    ASSERT_TRUE(page_->nameStatic && page_->table && page_->wheel && page_->textPane &&
                page_->textPane->textWindow && page_->textMenu && page_->datePanel);
    EXPECT_EQ(programState().names.NameHTopic, "HELP07");
    EXPECT_EQ(page_->printable, 0);
    EXPECT_FALSE(visible(page_->textPane));
    EXPECT_FALSE(visible(child("PSTAT5")));
    EXPECT_TRUE(visible(child("PSTAT1")));
    ASSERT_TRUE(textButton(24107) && textButton(24108));
    EXPECT_EQ(textButton(24107)->enabled, 0);
    // Without a person nothing is calculated.
    command(*page_, TMyChartScreen::CM_CALCULATE);
    EXPECT_EQ(page_->printable, 0);
    EXPECT_TRUE(paneLines().empty());

    predict({1, 1, 2000});
    EXPECT_EQ(paneLines(), kNewYear2000);
    const TransitAspectList& a = page_->day.aspects;
    ASSERT_EQ(a.count, 8);
    // The Mercury trine to natal Saturn from 16:00 to the day's end.
    EXPECT_EQ(a.transitList[6], 2);
    EXPECT_EQ(a.natalList[6], 6);
    EXPECT_EQ(a.hourFirst[6], 16);
    EXPECT_EQ(a.hourEnd[6], 24);
    // The table and the wheel read the page's arrays.
    EXPECT_EQ(page_->table->rowCount, 8);
    EXPECT_EQ(page_->table->hourFirst, a.hourFirst.data());
    EXPECT_EQ(page_->table->hourEnd, a.hourEnd.data());
    EXPECT_EQ(page_->wheel->aspectCount, 8);
    EXPECT_EQ(page_->wheel->aspectNatal, a.natalList.data());
    EXPECT_EQ(page_->wheel->natal[0].sign, 10);
    EXPECT_EQ(page_->wheel->transit[0].sign, 10);
    // The engine holds the natal chart again: the wheel's houses are natal.
    short s = 0, d = 0, m = 0;
    getObjectSignPos(1, &s, &d, &m);
    EXPECT_EQ(d, page_->day.natal[0].degree);
    EXPECT_EQ(page_->searchDate, (CalendarDate{2, 1, 2000}));
    EXPECT_EQ(page_->printable, 1);
    EXPECT_EQ(pageButton(24068)->enabled, 1);
    EXPECT_EQ(textButton(24107)->enabled, 1);
    EXPECT_TRUE(visible(child("MCALC", page_->datePanel)));
}

TEST_F(PredictPage, DaysWithoutPlanetTransitsShowTheEmptyTopicAndTheNextDayIsOneCommandAway) {
    // No transit at all: an empty table.
    predict({17, 2, 1971});
    EXPECT_EQ(paneLines(), std::vector<std::string>{"HAP000"});
    EXPECT_EQ(page_->table->rowCount, 0);
    EXPECT_EQ(page_->wheel->aspectCount, 0);
    // Only the Ascendant and the Midheaven: the table lists them.
    predict({12, 7, 1980});
    EXPECT_EQ(paneLines(), std::vector<std::string>{"HAP000"});
    EXPECT_GT(page_->table->rowCount, 0);
    EXPECT_EQ(page_->searchDate, (CalendarDate{16, 7, 1980}));

    command(*page_, TMyPredictingScreen::CM_NEXT_ASPECT_DAY);
    EXPECT_EQ(shownDate(), (CalendarDate{16, 7, 1980}));
    EXPECT_EQ(page_->date, (CalendarDate{16, 7, 1980}));
    const std::vector<std::string> keys = paneLines();
    ASSERT_FALSE(keys.empty());
    EXPECT_NE(keys.front(), "HAP000");
    EXPECT_TRUE(isEarlier({16, 7, 1980}, page_->searchDate));
}

TEST_F(PredictPage, ThePanelGivesThePersonAndNoDayBeforeTheFirstBirthday) {
    TMyUserInfoList list;
    *list.getInfo(list.addNewInfo(0)) = ana();
    ASSERT_TRUE(TMyUserInfoList::writeFile("K:\\korvelan.dat", &list));
    enterDate({5, 5, 1970});

    command(*page_, TMyChartScreen::CM_OPEN_PERSON_DIALOG);
    auto* panel = dynamic_cast<TMyPredictDialog*>(page_->panel);
    ASSERT_TRUE(panel);
    // While it is open: the person button, the static texts, the table and
    // the date panel hidden; nothing to print.
    EXPECT_FALSE(visible(pageButton(24030)));
    EXPECT_FALSE(visible(child("PSTAT1")));
    EXPECT_FALSE(visible(page_->table));
    EXPECT_FALSE(visible(page_->datePanel));
    EXPECT_FALSE(visible(page_->textMenu));
    EXPECT_EQ(pageButton(24068)->enabled, 0);
    // The map hides the panel, the wheel and the label; its end shows them.
    command(*page_, CM_OPEN_MAP);
    EXPECT_FALSE(visible(panel) || visible(page_->wheel) || visible(page_->nameStatic));
    command(*page_, TMyChartScreen::CM_MAP_DONE);
    EXPECT_TRUE(visible(panel) && visible(page_->wheel) && visible(page_->nameStatic));

    command(*panel, CM_PERSON_OK);
    EXPECT_TRUE(takeMessages().empty());
    EXPECT_FALSE(page_->panel);
    ASSERT_TRUE(page_->person);
    EXPECT_EQ(page_->nameStatic->text, "Ana");
    EXPECT_TRUE(visible(pageButton(24030)) && visible(page_->table) && visible(page_->datePanel) &&
                visible(child("PSTAT1")) && visible(child("PSTAT5")));
    // A day before the first birthday moves to it; the calculation followed.
    EXPECT_EQ(page_->date, (CalendarDate{1, 1, 1971}));
    EXPECT_EQ(shownDate(), (CalendarDate{1, 1, 1971}));
    EXPECT_EQ(page_->datePanel->minYear, 1971);
    EXPECT_EQ(page_->printable, 1);
    EXPECT_FALSE(paneLines().empty());
    // The minimum keeps every later calculation from going earlier.
    enterDate({1, 6, 1970});
    command(*page_, TMyChartScreen::CM_CALCULATE);
    EXPECT_EQ(page_->date, (CalendarDate{1, 1, 1971}));

    command(*page_, TMyChartScreen::CM_OPEN_TEXT);
    EXPECT_TRUE(visible(page_->textPane));
    EXPECT_TRUE(visible(textButton(24108)));
    command(*page_, TMyChartScreen::CM_CLOSE_TEXT);
    EXPECT_FALSE(visible(page_->textPane));
    EXPECT_TRUE(visible(textButton(24107)));
}

TEST_F(PredictPage, PrintedWithTheHeaderAndEveryLineOnce) {
    predict({1, 1, 2000});
    whenShown(TPrintDialog::kPortId, [this](HWND) { driver_->key(VK_RETURN); });
    command(*page_, TMyScreen::CM_PRINT);
    ASSERT_EQ(platform::print::printedJobs().size(), 1u);
    EXPECT_FALSE(platform::print::printedJobs()[0].aborted);

    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(out_))
        files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u);
    std::vector<std::string> text = test_support::pdfLines(files[0].string());
    ASSERT_GE(text.size(), 5u);
    EXPECT_EQ(text[0], "Previsão");
    const auto has = [](const std::string& line, std::initializer_list<const char*> parts) {
        for (const char* p : parts)
            if (line.find(p) == std::string::npos)
                return false;
        return true;
    };
    EXPECT_TRUE(has(text[1], {"Nome", ":", "Ana"})) << text[1];
    EXPECT_TRUE(has(text[2], {"Data", "1", "-", "1970"})) << text[2];
    EXPECT_TRUE(has(text[3], {"Hora", "12", "h", "0", "min"})) << text[3];
    EXPECT_TRUE(has(text[4], {"Dia", ":", "1", "-", "2000"})) << text[4];
    std::vector<std::string> rest(text.begin() + 5, text.end());
    std::erase_if(rest, [](const std::string& l) { return l.front() == '-' && l.back() == '-'; });
    EXPECT_EQ(rest, kNewYear2000);
}
