// The personal page and the text pane of the chart pages, on the stage of
// the page fixture.
#include "tests/screenlib/screens/page_fixture.h"

#include "chartlib/engine/chart.h"
#include "chartlib/register.h"
#include "chartlib/screens/aspectsearch.h"
#include "chartlib/screens/charttable.h"
#include "chartlib/screens/chartwheel.h"
#include "chartlib/screens/personpanel.h"
#include "chartlib/screens/persscreen.h"
#include "chartlib/screens/perstxtwindow.h"
#include "platform/gdi/dib.h"
#include "platform/owl/printdialog.h"
#include "platform/owl/windowdc.h"
#include "platform/print/print_log.h"
#include "platform/settings.h"
#include "platform/win/clipboard.h"
#include "platform/win/styles.h"
#include "screenlib/base/userinfo.h"
#include "screenlib/screens/textlabel.h"
#include "tests/support/pdf_text.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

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

// --- the personal page

// The page PPES on the stage with its children: the name label NOME, the
// table TPERS (its planet menu and the planets' degree and minute slots),
// the wheel WPERS (a picture of its own colour at each point, with the
// planet glyphs only), the text pane
// TPANE, the panel PPERS and the text menu MTXT; every topic key the page
// can form, each showing its key. PPBAD names children of other classes.
// The fixture's image buttons.
struct Stated : Pages {
    using Pages::button;
};

// Each topic is `lines` lines long: its key, then "<key> n".
std::uint32_t wheelPixel(int x, int y) {
    return (static_cast<std::uint32_t>(x * 2) << 16) | (static_cast<std::uint32_t>(y * 2) << 8) | 0x40;
}

std::string personPage(int lines = 1) {
    auto button = [](const char* name, int x, int command, const char* target) {
        return Stated::button(name, x, command, target);
    };
    std::string d = kTextPane;
    auto label = [](const std::string& name, int id) {
        return "TMyStaticTextWindow " + name +
               " = 0, 0, 20, 10, 1, 0, 0, 0, 0x20, 0, 0, 0, 0, 0, 0, 0, 10, 400, "
               "255, 255, 255, 0, 0, " +
               std::to_string(id) + ";\n";
    };
    std::string slots;
    for (int p = 0; p < PlanetCount; ++p)
        for (int id : {ID_PLANET_DEG + p, ID_PLANET_MIN + p}) {
            d += label("L" + std::to_string(id), id);
            slots += (slots.empty() ? "\"L" : ", \"L") + std::to_string(id) + "\"";
        }
    d += label("NOME", 0);
    d += "TMyMenu MPLAN = 0, 0, 60, 60, 1, 0, 0, 0, 0x20, 0, 0, 0, 0, 0, 0;\n"
         "TMyPersTableWindow TPERS = 120, 10, 60, 60, 1, 0, 0, 0, 0x1, 0, 0, 0, 0, 0, CH { " +
         slots + " }, \"MPLAN\", 0, 0, 0, 0;\n";
    // The wheel's glyph menu with the planets only.
    for (const char* g : PlanetGlyphNames)
        d += std::string("TMyButton ") + g +
             " = 0, 0, 6, 6, 1, 0, 0, 0, 0x1, 0, 0, \"g.bmp\", 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0;\n";
    d += "TMyMenu WMENU = 0, 0, 100, 100, 1, 0, 0, 0, 0x20, 0, 0, 0, 0, 0, 0;\n"
         "TMyPersGorWindow WPERS = 10, 10, 100, 100, 1, 0, 0, 0, 0x1, 0, 0, \"wheel.bmp\", 0, 0, 0, "
         "\"WMENU\";\n";
    d += "TMyPersonDialog PPERS = 0, 0, 200, 130, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0;\n";
    d += button("BTXO", 150, 24107, "TXO") + button("BTXC", 150, 24108, "TXC") +
         "TMyMenu MTXT = 0, 115, 200, 10, 1, 0, 0, GR { \"BTXO\", \"BTXC\" }, 0x20, 0, 0, 0, 0, 0, 0;\n";
    d += button("BCPI", 0, 24065, "CPI") + button("BCPT", 25, 24066, "CPT") +
         button("BPRP", 50, 24068, "PRP") +
         "TMyPopUpMenu MPCP = 120, 0, 75, 10, 1, 0, 0, GR { \"BCPI\", \"BCPT\", \"BPRP\" }, 1, 0, 0, 0, 0, "
         "0, 0, "
         "0, 0, 0;\n";
    d += button("BGET", 0, 24030, "PPERS") +
         "TMyMenu MGET = 0, 0, 30, 10, 1, 0, 0, GR { \"BGET\" }, 0x20, 0, 0, 0, 0, 0, 0;\n";
    d += "TMyPersonScreen PPES = 0, 0, 200, 150, 1, 0, 0, 0, 1, 0, 0, \"red.bmp\", 0, 0, CH { \"MGET\" }, "
         "\"MN\", 0, \"NOME\", \"TPERS\", \"WPERS\", \"TPANE\", \"PPERS\", \"MTXT\";\n";
    d += "TMyPersonScreen PPBAD = 0, 0, 200, 150, 1, 0, 0, 0, 1, 0, 0, \"red.bmp\", 0, 0, 0, \"MN\", 0, "
         "\"MTXT\", \"WPERS\", \"TPERS\", \"TPTXT\", \"NOME\", \"MISSING\";\n";
    // Printed texts of the header.
    d += "text 44 = \"Nome\";\ntext 45 = \"Nascimento\";\ntext 46 = \"Hora\";\ntext 57 = \"h\";\n"
         "text 58 = \"min\";\ntext 153 = \"Horoscopo pessoal\";\n";
    auto topic = [&d, lines](const std::string& key) {
        d += "HelpTopic " + key + " = PAR { \"" + key + "\" }";
        for (int n = 2; n <= lines; ++n)
            d += ", PAR { \"" + key + " " + std::to_string(n) + "\" }";
        d += ";\n";
    };
    for (int w = 0; w < PlanetCount; ++w)
        for (int s = 1; s <= 12; ++s) {
            topic(personSignKey(w, s));
            topic(personHouseKey(w, s));
        }
    for (int w = 0; w < PlanetCount; ++w)
        for (int p = w + 1; p < PlanetCount; ++p)
            for (int k = 0; k < AspectCount; ++k)
                topic(personAspectKey(w, k, p));
    return d;
}

// 1 January 1970, 12:00 in Lisbon (38 43 N, 9 08 W), zone +1:00.
void saveAna() {
    TMyUserInfoList list;
    TMyUserInfo* p = list.getInfo(list.addNewInfo(0));
    p->name = "Ana";
    p->day = 1, p->month = 1, p->year = 1970, p->hour = 12;
    p->timZon = 60, p->latit = 38 * 60 + 43, p->longit = 9 * 60 + 8;
    p->place = "Lisboa";
    ASSERT_TRUE(TMyUserInfoList::writeFile("K:\\korvelan.dat", &list));
}

SignPosition read(bool cusp, short n) {
    SignPosition p;
    (cusp ? getCuspSignPos : getObjectSignPos)(n, &p.sign, &p.degree, &p.minute);
    return p;
}

// Aspect k between two positions by the rule of the chart pages: whole
// degrees, one less when the larger position has fewer minutes, folded
// above 180, strictly within the orb.
bool aspect(const SignPosition& a, const SignPosition& b, int k) {
    const int r1 = (a.sign - 1) * 30 + a.degree, r2 = (b.sign - 1) * 30 + b.degree;
    int d = 0;
    if (r1 > r2)
        d = r1 - r2 - (a.minute < b.minute ? 1 : 0);
    else if (r2 > r1)
        d = r2 - r1 - (b.minute < a.minute ? 1 : 0);
    if (d > 180)
        d = 360 - d;
    return std::abs(d - AspectAngle[static_cast<std::size_t>(k)]) < AspectOrb[static_cast<std::size_t>(k)];
}

class PersonPage : public PageCommands {
protected:
    void SetUp() override {
        registerChartLibClasses();
        PageCommands::SetUp();
        saveAna();
    }
    std::string moreStatements() override {
        writeBmp("wheel.bmp", 100, 100, wheelPixel);
        writeBmp("g.bmp", 6, 6, fill(kWhite));
        return personPage();
    }

    TMyPersonScreen* goTo(const char* name) {
        post(*stage_, TMyMainWindow::CM_GOTO_SCREEN, name);
        driver_->pumpUntilIdle();
        return dynamic_cast<TMyPersonScreen*>(shownPage());
    }
    // Opens the panel, which shows Ana, and confirms it.
    void enterAna(TMyPersonScreen& p) {
        post(p, TMyPersonScreen::CM_OPEN_PERSON_DIALOG);
        driver_->pumpUntilIdle();
        ASSERT_TRUE(p.panel);
        post(*p.panel, CM_PERSON_OK);
        driver_->pumpUntilIdle();
    }
    static std::string paneText(TMyPersonScreen& p) {
        if (!p.textPane || !p.textPane->textWindow)
            return "";
        std::unique_ptr<char[]> t(p.textPane->textWindow->GetTextClip());
        return t ? t.get() : "";
    }
    static std::string slot(TWindow* t, int id) {
        for (TWindow* c : t->Children())
            if (auto* l = dynamic_cast<TMyStaticTextWindow*>(c); l && l->textId == id)
                return l->text;
        return "?";
    }
    static bool visible(TWindow* w) { return w && w->IsWindowVisible(); }
    static TMyButton* textButton(TMyPersonScreen& p, int id) {
        return p.textMenu ? p.textMenu->ButtonWithId(id) : nullptr;
    }
};

TEST_F(PersonPage, ABirthFromThePanelGivesTheEnginesChartItsAspectsAndItsTopicsInOrder) {
    TMyPersonScreen* p = goTo("PPES");
    ASSERT_TRUE(p);
    ASSERT_TRUE(p->nameStatic && p->table && p->wheel && p->textPane && p->textPane->textWindow &&
                p->textMenu);
    EXPECT_EQ(programState().names.NameHTopic, "HELP03");
    EXPECT_EQ(programState().hot.flagDelScreen, 0);
    // Nothing to print or read before the first person.
    EXPECT_EQ(p->printable, 0);
    EXPECT_FALSE(p->menu->ButtonWithId(TMyScreen::CM_PRINT)->enabled);
    EXPECT_FALSE(textButton(*p, 24107)->enabled);
    EXPECT_FALSE(visible(textButton(*p, 24108)));
    EXPECT_FALSE(visible(p->textPane));

    // The panel open: what must not be used meanwhile is hidden.
    post(*p, TMyPersonScreen::CM_OPEN_PERSON_DIALOG);
    driver_->pumpUntilIdle();
    ASSERT_TRUE(p->panel);
    EXPECT_EQ(p->panel->GetParentO(), p);
    EXPECT_FALSE(visible(p->table));
    EXPECT_FALSE(visible(p->textMenu));
    auto* get = dynamic_cast<TMyMenu*>(TMyWindow::firstName(p, "MGET"));
    ASSERT_TRUE(get);
    EXPECT_FALSE(visible(get->ButtonWithId(24030)));
    post(*p->panel, CM_PERSON_OK);
    driver_->pumpUntilIdle();
    EXPECT_FALSE(p->panel);
    EXPECT_TRUE(visible(p->table));
    EXPECT_TRUE(visible(p->textMenu));
    EXPECT_TRUE(visible(get->ButtonWithId(24030)));
    ASSERT_TRUE(p->person);
    EXPECT_EQ(p->person->name, "Ana");
    EXPECT_EQ(p->nameStatic->text, "Ana");

    // The chart is the engine's for that birth.
    std::array<SignPosition, PlanetCount> planets;
    for (int w = 0; w < PlanetCount; ++w)
        planets[w] = read(false, static_cast<short>(w + 1));
    setChartInput(1970, 1, 1, 12.0, 1.0, 0.0, 9.08, 38.43);
    calcChart();
    for (int w = 0; w < PlanetCount; ++w) {
        const SignPosition e = read(false, static_cast<short>(w + 1));
        EXPECT_EQ(planets[w].sign * 10000 + planets[w].degree * 100 + planets[w].minute,
                  e.sign * 10000 + e.degree * 100 + e.minute)
            << "planet " << w;
        EXPECT_EQ(slot(p->table, ID_PLANET_DEG + w), std::to_string(e.degree));
        EXPECT_EQ(slot(p->table, ID_PLANET_MIN + w), std::to_string(e.minute));
    }
    EXPECT_EQ(planets[0].sign, 10) << "the Sun in Capricorn";

    // Every aspect of the tables, in order of first planet, second planet
    // and aspect; the angle points likewise.
    std::vector<std::array<std::int16_t, 3>> expected, got, expectedAngles, gotAngles;
    std::string keys;
    for (int w = 0; w < PlanetCount; ++w)
        keys += personSignKey(w, planets[w].sign) + "\r\n";
    for (int w = 0; w < PlanetCount; ++w)
        for (int q = w + 1; q < PlanetCount; ++q)
            for (int k = 0; k < AspectCount; ++k)
                if (aspect(planets[w], planets[q], k)) {
                    expected.push_back({static_cast<std::int16_t>(k), static_cast<std::int16_t>(w),
                                        static_cast<std::int16_t>(q)});
                    keys += personAspectKey(w, k, q) + "\r\n";
                }
    const SignPosition angles[3] = {read(true, 1), read(true, 10), read(false, 16)};
    for (int a = 0; a < 3; ++a)
        for (int q = 0; q < PlanetCount; ++q)
            for (int k = 0; k < AspectCount; ++k)
                if (aspect(angles[a], planets[q], k))
                    expectedAngles.push_back({static_cast<std::int16_t>(k), static_cast<std::int16_t>(a),
                                              static_cast<std::int16_t>(q)});
    for (int w = 0; w < PlanetCount; ++w)
        keys += personHouseKey(w, getObjectHouse(static_cast<short>(w + 1))) + "\r\n";
    for (int i = 0; i < p->numbAsp; ++i)
        got.push_back({p->aspList[i], p->planetList[i], p->planetList2[i]});
    for (int i = 0; i < p->numbAngleAsp; ++i)
        gotAngles.push_back({p->angleAspList[i], p->angleList[i], p->anglePlanetList[i]});
    EXPECT_GT(expected.size(), 5u);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(gotAngles, expectedAngles);
    EXPECT_EQ(paneText(*p), keys);
    EXPECT_EQ(keys.substr(0, 10), "HGP01S10\r\n");

    // The table and the wheel read the page's arrays.
    EXPECT_EQ(p->table->aspectKind, p->aspList.data());
    EXPECT_EQ(p->table->angleAspectCount, p->numbAngleAsp);
    EXPECT_EQ(p->table->angleAspectPlanet, p->anglePlanetList.data());
    EXPECT_EQ(p->wheel->aspectCount, p->numbAsp);
    EXPECT_EQ(p->wheel->aspectLines.size(), static_cast<std::size_t>(p->numbAsp));
    EXPECT_EQ(p->wheel->aspectSecond, p->planetList2.data());
    EXPECT_EQ(p->wheel->cuspLines.size(), 12u);

    // Now printable, and the text can be opened.
    EXPECT_EQ(p->printable, 1);
    EXPECT_TRUE(p->menu->ButtonWithId(TMyScreen::CM_PRINT)->enabled);
    EXPECT_TRUE(textButton(*p, 24107)->enabled);

    // Opening the panel again empties the name and disables printing until
    // the next confirmation; the chart stays.
    post(*p, TMyPersonScreen::CM_OPEN_PERSON_DIALOG);
    driver_->pumpUntilIdle();
    EXPECT_EQ(p->nameStatic->text, "");
    EXPECT_FALSE(p->menu->ButtonWithId(TMyScreen::CM_PRINT)->enabled);
    EXPECT_EQ(paneText(*p), keys);
}

TEST_F(PersonPage, ChildrenOfAnotherClassAreLeftOutAndTheCalculationStillRuns) {
    TMyPersonScreen* p = goTo("PPBAD");
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->nameStatic || p->table || p->wheel || p->textPane || p->textMenu);
    post(*p, TMyPersonScreen::CM_OPEN_PERSON_DIALOG); // NOME is no panel
    driver_->pumpUntilIdle();
    EXPECT_FALSE(p->panel);
    post(*p, TMyPersonScreen::CM_CALCULATE); // no person yet
    driver_->pumpUntilIdle();
    EXPECT_EQ(p->printable, 0);
    p->person = std::make_unique<TMyUserInfo>();
    p->person->day = 1, p->person->month = 1, p->person->year = 1970, p->person->hour = 12;
    post(*p, TMyPersonScreen::CM_CALCULATE);
    driver_->pumpUntilIdle();
    EXPECT_EQ(p->printable, 1);
    EXPECT_GT(p->numbAsp, 0);
}

TEST_F(PersonPage, TheTextButtonsSwapAndTheCopyButtonsFollowWhatIsShown) {
    TMyPersonScreen* p = goTo("PPES");
    ASSERT_TRUE(p);
    // A pop-up opened before the first chart: its print button is off.
    post(*p->menu, TMyMenu::CM_OPEN_POPUP, "MPCP");
    driver_->pumpUntilIdle();
    ASSERT_TRUE(p->menu->popup);
    EXPECT_FALSE(p->menu->popup->ButtonWithId(TMyScreen::CM_PRINT)->enabled);
    EXPECT_FALSE(p->menu->popup->ButtonWithId(TMyScreen::CM_COPY_TEXT)->enabled);
    // Left open, it follows the calculation.
    enterAna(*p);
    EXPECT_TRUE(p->menu->popup->ButtonWithId(TMyScreen::CM_PRINT)->enabled);
    EXPECT_TRUE(p->menu->popup->ButtonWithId(TMyScreen::CM_COPY_TEXT)->enabled);
    post(*p->menu, TMyMenu::CM_CLOSE_POPUP);
    driver_->pumpUntilIdle();
    post(*p, TMyPersonScreen::CM_OPEN_TEXT);
    driver_->pumpUntilIdle();
    EXPECT_TRUE(visible(p->textPane));
    EXPECT_FALSE(visible(textButton(*p, 24107)));
    EXPECT_TRUE(visible(textButton(*p, 24108)));
    EXPECT_TRUE(textButton(*p, 24108)->enabled);

    // The copy pop-up: no picture while the text covers the wheel.
    auto openCopyMenu = [&] {
        post(*p->menu, TMyMenu::CM_OPEN_POPUP, "MPCP");
        driver_->pumpUntilIdle();
        EXPECT_TRUE(p->menu->ButtonWithId(TMyScreen::CM_COPY_IMAGE));
    };
    auto enabled = [&](unsigned id) {
        TMyButton* b = p->menu->ButtonWithId(static_cast<int>(id));
        return b && b->enabled;
    };
    openCopyMenu();
    EXPECT_FALSE(enabled(TMyScreen::CM_COPY_IMAGE));
    EXPECT_TRUE(enabled(TMyScreen::CM_COPY_TEXT));
    post(*p, TMyPersonScreen::CM_CLOSE_TEXT);
    driver_->pumpUntilIdle();
    EXPECT_FALSE(visible(p->textPane));
    EXPECT_TRUE(visible(textButton(*p, 24107)));
    EXPECT_TRUE(textButton(*p, 24107)->enabled);
    EXPECT_FALSE(visible(textButton(*p, 24108)));
    post(*p->menu, TMyMenu::CM_CLOSE_POPUP);
    driver_->pumpUntilIdle();
    openCopyMenu();
    EXPECT_TRUE(enabled(TMyScreen::CM_COPY_IMAGE));
    EXPECT_TRUE(enabled(TMyScreen::CM_COPY_TEXT));
}

TEST_F(PersonPage, ThePanelOpensOverTheTextPaneWhichClosesWithIt) {
    TMyPersonScreen* p = goTo("PPES");
    ASSERT_TRUE(p);
    enterAna(*p);
    post(*p, TMyPersonScreen::CM_OPEN_TEXT);
    driver_->pumpUntilIdle();
    ASSERT_TRUE(visible(p->textPane));
    RECT pane;
    GetWindowRect(p->textPane->HWindow, &pane);
    // The panel opens where the pane lay; the text menu that could close the
    // pane is hidden meanwhile.
    post(*p, TMyPersonScreen::CM_OPEN_PERSON_DIALOG);
    driver_->pumpUntilIdle();
    ASSERT_TRUE(p->panel);
    EXPECT_FALSE(visible(p->textMenu));
    EXPECT_FALSE(visible(p->textPane));
    const POINT inside{pane.left + 5, pane.top + 5};
    const HWND under = WindowFromPoint(inside);
    EXPECT_TRUE(under == p->panel->HWindow || IsChild(p->panel->HWindow, under));
    post(*p->panel, CM_PERSON_OK);
    driver_->pumpUntilIdle();
    EXPECT_FALSE(visible(p->textPane));
    EXPECT_TRUE(visible(textButton(*p, 24107)));
    EXPECT_FALSE(visible(textButton(*p, 24108)));
}

TEST_F(PersonPage, CopiesTheTextAndTheWheelsPixels) {
    TMyPersonScreen* p = goTo("PPES");
    ASSERT_TRUE(p);
    enterAna(*p);
    platform::win::resetClipboard();
    post(*p, TMyScreen::CM_COPY_TEXT);
    driver_->pumpUntilIdle();
    const auto text = platform::win::clipboardBytes(CF_TEXT);
    ASSERT_TRUE(text);
    const std::string copied(text->begin(), text->end());
    EXPECT_EQ(copied.c_str(), paneText(*p));
    EXPECT_NE(copied.find("HGP01S10\r\n"), std::string::npos);

    platform::win::resetClipboard();
    post(*p, TMyScreen::CM_COPY_IMAGE);
    driver_->pumpUntilIdle();
    EXPECT_TRUE(GetOpenClipboardWindow() == nullptr);
    const auto bytes = platform::win::clipboardBytes(CF_DIB);
    ASSERT_TRUE(bytes);
    auto layout = platform::gdi::parsePackedDib(bytes->data(), bytes->size());
    ASSERT_TRUE(layout) << layout.error();
    EXPECT_EQ(layout->bpp, 24);
    EXPECT_EQ(layout->header.biClrUsed, 0u);
    EXPECT_EQ(layout->header.biClrImportant, 0u);
    auto px = platform::gdi::decodeDib(*layout);
    ASSERT_TRUE(px);
    ASSERT_EQ(px->width, 100);
    ASSERT_EQ(px->height, 100);
    // The wheel as it is on the screen, from its own corner.
    int differ = 0, picture = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            const std::uint32_t c = px->rgb[static_cast<std::size_t>(y * 100 + x)];
            differ += c != shownAt(10 + x, 10 + y);
            picture += c == wheelPixel(x, y);
        }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(picture, 100 * 100 / 2);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_METAFILEPICT));
    platform::win::resetClipboard();
}

// The page printed on the PDF printer of a private folder.
class PersonPrinting : public PersonPage {
protected:
    void SetUp() override {
        out_ = "/tmp/korv-person-print-" + std::to_string(::getpid());
        std::filesystem::remove_all(out_);
        setenv("KORV_PRINTER", out_.c_str(), 1);
        platform::reloadSettings();
        platform::print::clearPrintedJobs();
        PersonPage::SetUp();
    }
    void TearDown() override {
        PersonPage::TearDown();
        unsetenv("KORV_PRINTER");
        platform::reloadSettings();
        std::filesystem::remove_all(out_);
    }
    // Topics of five lines: the text of one chart fills several pages.
    std::string moreStatements() override {
        PersonPage::moreStatements();
        return personPage(5);
    }
    void print(TMyPersonScreen& p) {
        whenShown(TPrintDialog::kPortId, [this](HWND) { driver_->key(VK_RETURN); });
        post(p, TMyScreen::CM_PRINT);
        driver_->pumpUntilIdle();
    }
    std::string pdfFile() {
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(out_))
            for (const auto& e : std::filesystem::directory_iterator(out_))
                files.push_back(e.path());
        EXPECT_EQ(files.size(), 1u);
        return files.size() == 1 ? files[0].string() : std::string();
    }
    std::string out_;
};

TEST_F(PersonPrinting, TheHeaderAndEveryLineOfTheTextArePrintedOnceInOrder) {
    TMyPersonScreen* p = goTo("PPES");
    ASSERT_TRUE(p);
    enterAna(*p);
    const std::string onScreen = paneText(*p);
    print(*p);
    ASSERT_EQ(platform::print::printedJobs().size(), 1u);
    const auto& job = platform::print::printedJobs()[0];
    EXPECT_FALSE(job.aborted);
    const int pages = static_cast<int>(job.images.size());
    EXPECT_GE(pages, 2);

    std::vector<std::string> expected;
    for (std::size_t at = 0, end; (end = onScreen.find("\r\n", at)) != std::string::npos; at = end + 2)
        expected.push_back(onScreen.substr(at, end - at));
    std::vector<std::string> text = test_support::pdfLines(pdfFile());
    ASSERT_GE(text.size(), 4u);
    // The header: title, name, birth date and time, then the text.
    EXPECT_EQ(text[0], "Horoscopo pessoal");
    EXPECT_TRUE(std::regex_match(text[1], std::regex("Nome *: *Ana"))) << text[1];
    EXPECT_TRUE(std::regex_match(text[2], std::regex("Nascimento *: *1 *- *1 *- *1970"))) << text[2];
    EXPECT_TRUE(std::regex_match(text[3], std::regex("Hora *: *12 *h *0 *min"))) << text[3];
    text.erase(text.begin(), text.begin() + 4);
    int numbers = 0;
    std::erase_if(text, [&](const std::string& l) {
        const bool number = std::regex_match(l, std::regex("- *[0-9]+ *-"));
        numbers += number;
        return number;
    });
    EXPECT_EQ(text, expected);
    for (std::size_t i = 0; i < std::max(text.size(), expected.size()); ++i)
        if (i >= text.size() || i >= expected.size() || text[i] != expected[i]) {
            ADD_FAILURE() << i << " " << (i < text.size() ? text[i] : "-") << " / "
                          << (i < expected.size() ? expected[i] : "-");
            break;
        }
    EXPECT_EQ(numbers, pages - 1);
    // The screen's layout is back.
    EXPECT_EQ(paneText(*p), onScreen);
}

} // namespace
