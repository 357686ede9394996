// The compatibility page on the headless screen: two known persons compared
// with the engine (the aspects between their charts and the topic keys in
// order), the panel flow that gives the page its two persons, the text pane
// and its buttons, and the page printed to PDF with every line once.
#include "tests/screenlib/controls/panel_fixture.h"

#include "chartlib/engine/chart.h"
#include "chartlib/register.h"
#include "chartlib/screens/charttable.h"
#include "chartlib/screens/chartwheel.h"
#include "chartlib/screens/compatscreen.h"
#include "chartlib/screens/personpanel.h"
#include "chartlib/screens/perstxtwindow.h"
#include "platform/owl/printer.h"
#include "platform/print/print_log.h"
#include "platform/settings.h"
#include "screenlib/base/userinfo.h"
#include "screenlib/screens/mainapp.h"
#include "screenlib/screens/myedit.h"
#include "screenlib/screens/myhelpwindow.h"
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

// The two persons: Ana, 1 January 1970 12:00 in Lisbon (38 43 N, 9 08 W,
// UTC + 1); Rui, 15 August 1985 18:30 in Rio de Janeiro (22 54 S, 43 12 W,
// UTC - 3). The engine's input for each, as the page must pass it.
struct Known {
    const char* name;
    std::int16_t day, month, year, hour, minute, zone, latit, longit;
    double time, zoneHours, longitude, latitude;
};
constexpr Known kAna{"Ana", 1, 1, 1970, 12, 0, 60, 38 * 60 + 43, 9 * 60 + 8, 12.0, 1.0, 9.08, 38.43};
constexpr Known kRui{"Rui",           15,           8,     1985, 18,    30,    -180,
                     -(22 * 60 + 54), 43 * 60 + 12, 18.30, -3.0, 43.12, -22.54};

TMyUserInfo personOf(const Known& k) {
    TMyUserInfo p;
    p.name = k.name;
    p.day = k.day, p.month = k.month, p.year = k.year, p.hour = k.hour, p.minute = k.minute;
    p.timZon = k.zone, p.latit = k.latit, p.longit = k.longit;
    p.place = "Lugar";
    return p;
}

// The engine's positions of Sun..Pluto in minutes of arc from 0 Aries.
std::vector<int> castMinutes(const Known& k) {
    setChartInput(k.year, k.month, k.day, k.time, k.zoneHours, 0, k.longitude, k.latitude);
    calcChart();
    std::vector<int> out;
    for (short o = 1; o <= 10; ++o) {
        short s = 0, d = 0, m = 0;
        getObjectSignPos(o, &s, &d, &m);
        out.push_back((s - 1) * 1800 + d * 60 + m);
    }
    return out;
}

// The keys the page must show, from the engine's positions: the Sun signs,
// then for every first planet, partner planet and aspect in that order the
// aspects whose angle lies strictly within the orb of the whole degrees of
// the shorter arc.
std::vector<std::string> expectedKeys(const Known& first, const Known& partner) {
    constexpr int angle[] = {0, 30, 60, 90, 120, 150, 180, 45, 135};
    constexpr int orb[] = {10, 4, 6, 6, 6, 4, 8, 4, 4};
    const std::vector<int> b = castMinutes(partner);
    const std::vector<int> a = castMinutes(first);
    char key[32];
    const int s1 = a[0] / 1800 + 1, s2 = b[0] / 1800 + 1;
    std::snprintf(key, sizeof key, "HCS%02dS%02d", std::min(s1, s2), std::max(s1, s2));
    std::vector<std::string> keys{key};
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) {
            int d = std::abs(a[i] - b[j]) / 60;
            if (d > 180)
                d = 360 - d;
            for (int k = 0; k < 9; ++k)
                if (std::abs(d - angle[k]) < orb[k]) {
                    std::snprintf(key, sizeof key, "HCP%02dA%02dP%02d", i + 1, k + 1, j + 1);
                    keys.push_back(key);
                }
        }
    return keys;
}

// The page with its children: labels, table, wheel, text pane with its text
// window, the text menu, the panel and the page menu with the print and
// person buttons; topics for every key the page can form, each showing its
// own key; the header's texts.
std::string pageBase() {
    std::string d = R"(
text 44 = "Nome";
text 45 = "Data";
text 46 = "Hora";
text 57 = "h";
text 58 = "min";
text 76 = "Parceiro";
text 154 = "Compatibilidade";
TMyButton BPRN = 0, 0, 20, 10, 1, 0, 0, 0, 1, 0, 0, "b.bmp", 0, 0, 0, 24068, 0, 1, 1, 1, 0, 0, 0, 0;
TMyButton BPES = 25, 0, 20, 10, 1, 0, 0, 0, 1, 0, 0, "b.bmp", 0, 0, 0, 24030, 0, 1, 1, 1, 0, 0, 0, 0;
TMyMenu MN = 0, 460, 640, 20, 1, 0, 0, GR { "BPRN", "BPES" }, 1, 0, 0, "bar.bmp", 0, 0, 0;
TMyButton BABRE = 0, 0, 20, 10, 1, 0, 0, 0, 1, 0, 0, "b.bmp", 0, 0, 0, 24107, 0, 1, 1, 1, 0, 0, 0, 0;
TMyButton BFECHA = 0, 0, 20, 10, 1, 0, 0, 0, 1, 0, 0, "b.bmp", 0, 0, 0, 24108, 0, 1, 1, 1, 0, 0, 0, 0;
TMyMenu MTXT = 600, 0, 20, 10, 1, 0, 0, GR { "BABRE", "BFECHA" }, 1, 0, 0, 0, 0, 0, 0;
TMyStaticTextWindow NOME1 = 10, 10, 150, 14, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial", 12, 400, 0, 0, 0, 0, 0, 0;
TMyStaticTextWindow NOME2 = 10, 30, 150, 14, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial", 12, 400, 0, 0, 0, 0, 0, 0;
TMyCompatTableWindow TCOMP = 400, 10, 200, 200, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0;
TMyMenu WMENU = 0, 0, 300, 300, 1, 0, 0, 0, 0x20, 0, 0, 0, 0, 0, 0;
TMyCompatGorWindow WCOMP = 10, 50, 300, 300, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "WMENU";
TMyTextWindow CTXT = 0, 0, 400, 300, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4, 392, 292;
TMyPersTxtWindow CPANE = 100, 80, 400, 300, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "CTXT";
TMyStaticTextWindow LUGAR1 = 10, 190, 150, 14, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial", 12, 400, 0, 0, 0, 0, 0, 24174;
TMyCompatDialog PCOMP = 0, 0, 400, 400, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, CH { "LUGAR1" };
TMyCompatScreen PGCOMP = 0, 0, 640, 480, 1, 0, 0, 0, 1, 0, 0, "page.bmp", 0, 0, 0, "MN", 0,
    "NOME1", "NOME2", "TCOMP", "WCOMP", "CPANE", "PCOMP", "MTXT";
HelpTopic AAAAAA = FONT { 0, "Arial", 16, 0, 2 }, COLOR { 0, 0, 0 };
TMyTextWindow PHTXT = 0, 0, 200, 120, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4, 192, 112;
TMyPopupHelpWindow HPOPWH = 0, 0, 200, 120, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "PHTXT";
HelpTopic HPOP1 = HEADER { "Ajuda da roda" }, PAR { "A roda mostra os dois mapas." };
HelpTopic HPOP2 = PAR { "Sem titulo" };
)";
    char key[32];
    for (int s1 = 1; s1 <= 12; ++s1)
        for (int s2 = s1; s2 <= 12; ++s2) {
            std::snprintf(key, sizeof key, "HCS%02dS%02d", s1, s2);
            d += std::string("HelpTopic ") + key + " = PAR { \"" + key + "\" };\n";
        }
    for (int i = 1; i <= 10; ++i)
        for (int k = 1; k <= 9; ++k)
            for (int j = 1; j <= 10; ++j) {
                std::snprintf(key, sizeof key, "HCP%02dA%02dP%02d", i, k, j);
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

} // namespace

class CompatPage : public InputPanels {
protected:
    std::unique_ptr<TApplication> makeApplication(const platform::win::ResourceSet* resources) override {
        auto app = std::make_unique<TMainApplication>();
        app->SetResources(resources);
        return app;
    }
    void SetUp() override {
        out_ = "/tmp/korv-compat-print-" + std::to_string(::getpid());
        std::filesystem::remove_all(out_);
        setenv("KORV_PRINTER", out_.c_str(), 1);
        platform::reloadSettings();
        platform::print::clearPrintedJobs();
        InputPanels::SetUp();
        registerChartLibClasses();
        programState().folders.prgDir = programState().folders.cdDir = "K:\\";
        programState().screen.ScreenWhidth = 640;
        programState().screen.ScreenHight = 480;
        writeBmp("b.bmp", 20, 10, fill(kWhite));
        writeBmp("bar.bmp", 640, 20, fill(kBlue));
        writeBmp("page.bmp", 640, 480, fill(kGreen));
        buildBase(pageBase());
        if (HasFatalFailure())
            return;
        base_->loadCmt();
        auto w = object("PGCOMP");
        page_ = dynamic_cast<TMyCompatScreen*>(w.get());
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

    // Ana in slot 0 and Rui in slot 1 of the persons file.
    void savePersons() {
        TMyUserInfoList list;
        for (const Known* k : {&kAna, &kRui})
            *list.getInfo(list.addNewInfo(0)) = personOf(*k);
        list.setLastInfo(0, 0);
        list.setLastInfo(1, 1);
        ASSERT_TRUE(TMyUserInfoList::writeFile("K:\\korvelan.dat", &list));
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
    void calculateFor(const Known& first, const Known& partner) {
        page_->person = std::make_unique<TMyUserInfo>(personOf(first));
        page_->person2 = std::make_unique<TMyUserInfo>(personOf(partner));
        command(*page_, TMyChartScreen::CM_CALCULATE);
    }

    TMyCompatScreen* page_ = nullptr;
    std::string out_;
};

TEST_F(CompatPage, TwoKnownPersonsGiveTheEnginesAspectsAndKeysInOrder) {
    ASSERT_TRUE(page_->nameStatic && page_->nameStatic2 && page_->table && page_->wheel && page_->textPane &&
                page_->textPane->textWindow && page_->textMenu);
    EXPECT_EQ(programState().names.NameHTopic, "HELP04");
    EXPECT_EQ(page_->printable, 0);
    EXPECT_FALSE(visible(page_->textPane));
    ASSERT_TRUE(textButton(24107) && textButton(24108));
    EXPECT_EQ(textButton(24107)->enabled, 0);
    EXPECT_FALSE(visible(textButton(24108)));
    EXPECT_TRUE(paneLines().empty());

    // One person only: nothing.
    page_->person = std::make_unique<TMyUserInfo>(personOf(kAna));
    command(*page_, TMyChartScreen::CM_CALCULATE);
    EXPECT_EQ(page_->printable, 0);
    EXPECT_TRUE(paneLines().empty());

    // Exchanged, the persons give the same number of aspects.
    std::vector<int> counts;
    for (const auto& [first, partner] : {std::pair{&kAna, &kRui}, std::pair{&kRui, &kAna}}) {
        SCOPED_TRACE(first->name);
        const std::vector<std::string> expected = expectedKeys(*first, *partner);
        ASSERT_GT(expected.size(), 5u);
        calculateFor(*first, *partner);
        EXPECT_EQ(paneLines(), expected);

        ASSERT_EQ(page_->numbAsp, static_cast<int>(expected.size() - 1));
        counts.push_back(page_->numbAsp);
        for (int n = 0; n < page_->numbAsp; ++n)
            EXPECT_EQ(compatAspectKey(page_->planetList[n], page_->aspList[n], page_->planetList2[n]),
                      expected[n + 1]);
        // The wheel and the table read the page's entries.
        EXPECT_EQ(page_->wheel->aspectCount, page_->numbAsp);
        EXPECT_EQ(page_->wheel->aspectKind, page_->aspList.data());
        EXPECT_EQ(page_->wheel->aspectSecond, page_->planetList2.data());
        EXPECT_EQ(page_->table->aspectCount, page_->numbAsp);
        EXPECT_EQ(page_->table->aspectFirst, page_->planetList.data());
        // The wheel's partner planets are the partner's; the engine holds
        // the first person's chart, whose houses the wheel shows.
        const std::vector<int> partnerAt = castMinutes(*partner);
        const std::vector<int> firstAt = castMinutes(*first);
        short s = 0, d = 0, m = 0;
        for (int p = 0; p < 10; ++p) {
            const SignPosition& w = page_->wheel->second[static_cast<std::size_t>(p)];
            EXPECT_EQ((w.sign - 1) * 1800 + w.degree * 60 + w.minute, partnerAt[static_cast<std::size_t>(p)]);
        }
        getCuspSignPos(1, &s, &d, &m);
        const int firstAsc = (s - 1) * 1800 + d * 60 + m;
        calculateFor(*first, *partner);
        getCuspSignPos(1, &s, &d, &m);
        EXPECT_EQ((s - 1) * 1800 + d * 60 + m, firstAsc);
        getObjectSignPos(1, &s, &d, &m);
        EXPECT_EQ((s - 1) * 1800 + d * 60 + m, firstAt[0]);

        EXPECT_EQ(page_->printable, 1);
        EXPECT_EQ(pageButton(24068)->enabled, 1);
        EXPECT_EQ(textButton(24107)->enabled, 1);
    }
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts[0], counts[1]);
}

TEST_F(CompatPage, ThePanelGivesBothPersonsAndTheTextPaneOpensAndCloses) {
    savePersons();
    command(*page_, TMyChartScreen::CM_OPEN_PERSON_DIALOG);
    auto* panel = dynamic_cast<TMyCompatDialog*>(page_->panel);
    ASSERT_TRUE(panel);
    EXPECT_TRUE(visible(panel));
    // While it is open: the person button, the table and the text menu
    // hidden, the labels empty, nothing to print.
    EXPECT_FALSE(visible(pageButton(24030)));
    EXPECT_FALSE(visible(page_->table));
    EXPECT_FALSE(visible(page_->textMenu));
    EXPECT_EQ(pageButton(24068)->enabled, 0);
    // The map hides the panel, the wheel and the labels; its end shows them.
    command(*page_, CM_OPEN_MAP);
    EXPECT_FALSE(visible(panel) || visible(page_->wheel) || visible(page_->nameStatic2));
    command(*page_, TMyChartScreen::CM_MAP_DONE);
    EXPECT_TRUE(visible(panel) && visible(page_->wheel) && visible(page_->nameStatic2));

    // The panel shows the last-used persons; OK hands them over.
    ASSERT_EQ(panel->names(0)->GetSelIndex(), 0);
    ASSERT_EQ(panel->names(1)->GetSelIndex(), 1);
    command(*panel, CM_PERSON_OK);
    EXPECT_TRUE(takeMessages().empty());
    EXPECT_FALSE(page_->panel);
    ASSERT_TRUE(page_->person && page_->person2);
    EXPECT_EQ(page_->person->name, "Ana");
    EXPECT_EQ(page_->person2->name, "Rui");
    EXPECT_EQ(page_->nameStatic->text, "Ana");
    EXPECT_EQ(page_->nameStatic2->text, "Rui");
    EXPECT_TRUE(visible(pageButton(24030)) && visible(page_->table) && visible(page_->textMenu));
    // The calculation followed.
    EXPECT_EQ(paneLines(), expectedKeys(kAna, kRui));
    EXPECT_EQ(pageButton(24068)->enabled, 1);

    command(*page_, TMyChartScreen::CM_OPEN_TEXT);
    EXPECT_TRUE(visible(page_->textPane));
    EXPECT_FALSE(visible(textButton(24107)));
    EXPECT_TRUE(visible(textButton(24108)));
    command(*page_, TMyChartScreen::CM_CLOSE_TEXT);
    EXPECT_FALSE(visible(page_->textPane));
    EXPECT_TRUE(visible(textButton(24107)));
    EXPECT_FALSE(visible(textButton(24108)));

    // Opening the panel again empties the labels and disables printing
    // until the next confirmation.
    command(*page_, TMyChartScreen::CM_OPEN_PERSON_DIALOG);
    EXPECT_TRUE(page_->panel);
    EXPECT_EQ(page_->nameStatic->text, "");
    EXPECT_EQ(pageButton(24068)->enabled, 0);
}

TEST_F(CompatPage, PrintedWithTheHeaderAndEveryLineOnce) {
    calculateFor(kAna, kRui);
    const std::vector<std::string> keys = expectedKeys(kAna, kRui);
    whenShown(TPrintDialog::kPortId, [this](HWND) { driver_->key(VK_RETURN); });
    command(*page_, TMyScreen::CM_PRINT);
    ASSERT_EQ(platform::print::printedJobs().size(), 1u);
    EXPECT_FALSE(platform::print::printedJobs()[0].aborted);

    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(out_))
        files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u);
    std::vector<std::string> text = test_support::pdfLines(files[0].string());
    // The header: title, both persons with their birth date and time.
    ASSERT_GE(text.size(), 7u);
    EXPECT_EQ(text[0], "Compatibilidade");
    const auto has = [](const std::string& line, std::initializer_list<const char*> parts) {
        for (const char* p : parts)
            if (line.find(p) == std::string::npos)
                return false;
        return true;
    };
    EXPECT_TRUE(has(text[1], {"Nome", ":", "Ana"})) << text[1];
    EXPECT_TRUE(has(text[2], {"Data", "1", "-", "1970"})) << text[2];
    EXPECT_TRUE(has(text[3], {"Hora", "12", "h", "0", "min"})) << text[3];
    EXPECT_TRUE(has(text[4], {"Parceiro", ":", "Rui"})) << text[4];
    EXPECT_TRUE(has(text[5], {"Data", "15", "8", "1985"})) << text[5];
    EXPECT_TRUE(has(text[6], {"Hora", "18", "h", "30", "min"})) << text[6];
    // Then every topic once, in order, page numbers aside.
    std::vector<std::string> rest(text.begin() + 7, text.end());
    std::erase_if(rest, [](const std::string& l) { return l.front() == '-' && l.back() == '-'; });
    EXPECT_EQ(rest, keys);
}

TEST_F(CompatPage, PopUpHelpIsCentredTitledAndDismissedTopicByTopic) {
    page_->PostTextMessage(WM_COMMAND, TMyChartScreen::CM_POPUP_HELP, "HPOP1");
    driver_->pumpUntilIdle();
    auto* help = dynamic_cast<TMyPopupHelpWindow*>(page_->popupHelp);
    ASSERT_TRUE(help);
    // Its stored rectangle centred on the screen, the frame (a 1-pixel edge
    // and an 11-pixel caption) around it.
    RECT r;
    GetWindowRect(help->HWindow, &r);
    EXPECT_EQ(r.left, (640 - 200) / 2 - 1);
    EXPECT_EQ(r.top, (480 - 120) / 2 - 11);
    EXPECT_EQ(GetWindowTextString(help->HWindow), "Ajuda da roda");
    // A link followed inside it keeps the topic left; a topic without a
    // title makes the caption a blank.
    help->PostTextMessage(WM_COMMAND, CM_GOTO_INFO, "HPOP2");
    driver_->pumpUntilIdle();
    EXPECT_EQ(help->currentTopic, "HPOP2");
    page_->PostTextMessage(WM_COMMAND, TMyChartScreen::CM_POPUP_HELP, "HPOP2");
    driver_->pumpUntilIdle();
    EXPECT_EQ(page_->popupHelp, help) << "the open window shows the topic";
    EXPECT_EQ(GetWindowTextString(help->HWindow), " ");
    help->PostTextMessage(WM_COMMAND, CM_GOTO_INFO, "HPOP1");
    driver_->pumpUntilIdle();
    // A click on the page goes back one topic, then closes it.
    command(*page_, TMyScreen::CM_DISMISS_POPUP_HELP);
    ASSERT_EQ(page_->popupHelp, help);
    EXPECT_EQ(help->currentTopic, "HPOP2");
    command(*page_, TMyScreen::CM_DISMISS_POPUP_HELP);
    EXPECT_FALSE(page_->popupHelp);
    // A name the base lacks opens the window with nothing in it; 24171 closes it.
    page_->PostTextMessage(WM_COMMAND, TMyChartScreen::CM_POPUP_HELP, "NADA");
    driver_->pumpUntilIdle();
    ASSERT_TRUE(page_->popupHelp);
    command(*page_, TMyChartScreen::CM_CLOSE_POPUP_HELP);
    EXPECT_FALSE(page_->popupHelp);
}
