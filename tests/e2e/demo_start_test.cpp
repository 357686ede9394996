// The program's start-up on the sample data set as the build made it (the
// program folder is the programs' folder, drive C; the data folder is drive
// D): no error box, the data folder from its settings file, the messages and
// palettes read; then the object base and alphabet that the later loading
// steps read, the files that its stored objects name, and the chart glyphs.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "chartlib/screens/aspectsearch.h"
#include "chartlib/screens/charttable.h"
#include "chartlib/screens/charttables.h"
#include "chartlib/screens/chartwheel.h"
#include "chartlib/screens/personpanel.h"
#include "chartlib/screens/persscreen.h"
#include "chartlib/screens/perstxtwindow.h"
#include "chartlib/screens/predictscreen.h"
#include "main/owlmain.h"
#include "platform/backend/headless/driver.h"
#include "platform/bids/device.h"
#include "platform/gdi/dib.h"
#include "platform/owl/framewindow.h"
#include "platform/owl/gdiobject.h"
#include "platform/rtl/cp1252.h"
#include "platform/rtl/drive.h"
#include "platform/rtl/file.h"
#include "platform/win/queue.h"
#include "screenlib/base/alphabet.h"
#include "screenlib/base/base.h"
#include "screenlib/base/helptopic.h"
#include "screenlib/base/knobject.h"
#include "screenlib/base/topicparts.h"
#include "screenlib/base/winfile.h"
#include "screenlib/screens/balloon.h"
#include "screenlib/screens/infoscreen.h"
#include "screenlib/screens/mainapp.h"
#include "screenlib/screens/mainframe.h"
#include "screenlib/screens/myaviwindow.h"
#include "screenlib/screens/mybutton.h"
#include "screenlib/screens/myhelpwindow.h"
#include "screenlib/screens/myimage.h"
#include "screenlib/screens/mylists.h"
#include "screenlib/screens/mymenu.h"
#include "screenlib/screens/textlabel.h"
#include "screenlib/screens/textwindow.h"

namespace {

using App = TMainApplication;
using platform::backend::headless::Driver;
using platform::backend::headless::WindowInfo;

class Demo : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::is_regular_file(KORV_DEMO_PROGRAM "/data/base/korvelan.db"))
            << "the sample data set is not built (target demo)";
        platform::rtl::setDriveMap({{'C', KORV_DEMO_PROGRAM}, {'D', KORV_DEMO_DISC}});
    }
};

struct Outcome {
    bool boxShown = false;
    std::string boxText;
    bool started = false;
    std::string cdDir, baseDir;
    std::vector<std::string> messages;
    PALETTEENTRY person[256] = {}, info[256] = {}, inter[256] = {};
    int result = -99;
};

// Runs the program until its start-up is over, then ends it as its exit
// button would.
Outcome startProgram(int depth) {
    Outcome out;
    Driver driver(800, 600, depth);
    bool quitAsked = false;
    driver.backend().setIdleHandler([&]() -> bool {
        TApplication* app = GetApplicationObject();
        TFrameWindow* frame = app ? app->GetMainWindow() : nullptr;
        if (!frame || !frame->HWindow)
            return false;
        for (const WindowInfo& w : driver.windows())
            if (w.visible && w.className == "bordlg" && GetDlgItem(w.hwnd, 1)) {
                out.boxShown = true;
                out.boxText = GetWindowTextString(GetDlgItem(w.hwnd, 101));
                PostMessage(w.hwnd, WM_COMMAND, 1, 0);
                return true;
            }
        if (quitAsked)
            return false;
        quitAsked = true;
        out.started = !programState().error.FlagError;
        out.cdDir = programState().folders.cdDir;
        out.baseDir = programState().folders.baseDir;
        for (int i = 0; i < programState().messages.numbMess(); ++i)
            out.messages.push_back(programState().messages.Message(i) ? programState().messages.Message(i)
                                                                      : "");
        const std::pair<TPalette*, PALETTEENTRY*> palettes[] = {
            {programState().palettes.personPalette.get(), out.person},
            {programState().palettes.infoPalette.get(), out.info},
            {programState().palettes.interPalette.get(), out.inter}};
        for (auto [p, e] : palettes)
            if (p)
                p->GetPaletteEntries(0, 256, e);
        PostMessage(frame->HWindow, WM_COMMAND, CM_QUIT, 0);
        return true;
    });
    std::string program = "C:\\VEXMOOR";
    char* argv[] = {program.data(), nullptr};
    out.result = OwlMain(1, argv);
    return out;
}

// The message file's lines, read apart from the program.
std::vector<std::string> messageLines() {
    std::ifstream in(KORV_DEMO_DISC "/data/korvelan.msg", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        EXPECT_TRUE(!line.empty() && line.back() == '\r') << "a line without CR LF: " << line;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

TEST_F(Demo, StartupPassesEveryCheck) {
    const std::vector<std::string> lines = messageLines();
    ASSERT_GT(lines.size(), 1u);
    ASSERT_EQ(std::stoi(lines[0]), static_cast<int>(lines.size()) - 1);

    for (int depth : {32, 8}) {
        SCOPED_TRACE("depth " + std::to_string(depth));
        const Outcome r = startProgram(depth);
        EXPECT_FALSE(r.boxShown) << r.boxText;
        EXPECT_TRUE(r.started);
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.baseDir, "C:\\");
        EXPECT_EQ(r.cdDir, "D:\\");
        ASSERT_EQ(r.messages.size(), 6 + lines.size() - 1);
        for (std::size_t i = 1; i < lines.size(); ++i)
            EXPECT_EQ(r.messages[5 + i], lines[i]);
        // Every numbered message the panels show, at its number, says what
        // it is shown for (the second person's 7 higher).
        const std::pair<int, const char*> shown[] = {
            {MSG_PANEL_TITLE, "Korvelanta"}, {MSG_DATE, "a data"},
            {MSG_TIME, "horas de 0 a 23"},   {MSG_LATITUDE, "a latitude"},
            {MSG_LONGITUDE, "a longitude"},  {MSG_ZONE, "o fuso"},
            {MSG_EMPTY_NAME, "um nome"},     {MSG_SUMMER_TIME, "a hora de ver\xE3o"}};
        for (auto [n, says] : shown) {
            ASSERT_LT(n + MSG_SECOND_PERSON, static_cast<int>(r.messages.size()));
            EXPECT_NE(r.messages[n].find(says), std::string::npos) << n << ": " << r.messages[n];
            if (n != MSG_PANEL_TITLE) {
                const std::string& second = r.messages[n + MSG_SECOND_PERSON];
                EXPECT_NE(second.find(says), std::string::npos) << n + MSG_SECOND_PERSON << ": " << second;
                EXPECT_NE(second.find("segunda pessoa"), std::string::npos) << n + MSG_SECOND_PERSON;
            }
        }
        ASSERT_LT(static_cast<int>(MSG_PERSONS_NOT_SAVED), static_cast<int>(r.messages.size()));
        EXPECT_NE(r.messages[MSG_PERSONS_NOT_SAVED].find("guardar a lista de pessoas"), std::string::npos);
        if (depth == 8) {
            // Each palette bitmap's colour table, not the black of a missing one.
            for (const PALETTEENTRY* p : {r.person, r.info, r.inter}) {
                int lit = 0;
                for (int i = 10; i < 246; ++i)
                    lit += p[i].peRed + p[i].peGreen + p[i].peBlue > 0;
                EXPECT_GT(lit, 200);
            }
        }
    }
}

TEST_F(Demo, AlphabetSortsAccentedLettersWithTheirBaseLetter) {
    TAlphabetical alpha("D:\\data\\alpha");
    const std::string e = "\xC9vora", a = "\xC1gueda"; // Évora, Águeda
    EXPECT_LT(alpha.compstring(e.c_str(), "Faro"), 0);
    EXPECT_GT(alpha.compstring(e.c_str(), "Elvas"), 0);
    EXPECT_LT(alpha.compstring(a.c_str(), "Braga"), 0);
    EXPECT_LT(alpha.compstring("Porto", "Portugal"), 0);
    EXPECT_LT(alpha.compstring("Rio Claro", "Rio-Grande"), 0);
}

// Every file that the base's stored objects name, for the checks below.
struct Named {
    std::set<std::string> disc, program; // relative DOS names
};

void collect(TWindow* w, Named& n) {
    if (auto* b = dynamic_cast<TMyButton*>(w)) {
        for (const TMyFaceSet* s : {&b->pressedFaces, &b->disabledFaces, &b->selectedFaces})
            if (!s->fileName.empty())
                n.disc.insert(s->fileName);
        if (!b->soundName.empty())
            n.program.insert(b->soundName);
    }
    if (auto* m = dynamic_cast<TMyWindow*>(w); m && !m->bitmapFile.empty())
        n.disc.insert(m->bitmapFile);
    for (TWindow* c : w->Children())
        collect(c, n);
}

TEST_F(Demo, ObjectBaseHoldsWhatTheStartupAndThePagesAsk) {
    auto base = TBase::readBase("C:\\data\\base\\korvelan.db", "C:\\");
    ASSERT_TRUE(base);
    base->loadCmt();
    // The exit question, in Windows-1252.
    ASSERT_TRUE(base->getComment(127));
    EXPECT_STREQ(base->getComment(127), "N\xE3o");
    EXPECT_TRUE(base->getComment(158) && base->getComment(159) && base->getComment(126));

    std::unique_ptr<TWindow> look(base->getObject("ABALLP"));
    EXPECT_TRUE(dynamic_cast<TMyBallonParam*>(look.get()));

    Named named;
    std::unique_ptr<TWindow> menu(base->getObject("MNMAIN"));
    auto* bar = dynamic_cast<TMyMenu*>(menu.get());
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->buttonCount, 11);
    for (const char* page : {"PGINI", "PGSIG", "PGPLA", "PGCAS", "PGPES", "PGPRE", "PGCMP", "MIS"})
        EXPECT_TRUE(bar->ButtonWithName(page)) << page;
    collect(bar, named);
    std::unique_ptr<TWindow> popup(base->getObject("MPHELP"));
    auto* help = dynamic_cast<TMyPopUpMenu*>(popup.get());
    ASSERT_TRUE(help);
    for (int command : {24062, 24063, 24168})
        EXPECT_TRUE(help->ButtonWithId(command)) << command;
    collect(help, named);
    // The help window every page's help button names, with its text pane.
    std::unique_ptr<TWindow> panel(base->getObject("HELPW"));
    auto* helpWindow = dynamic_cast<TMyHelpWindow*>(panel.get());
    ASSERT_TRUE(helpWindow);
    EXPECT_EQ(helpWindow->popupName, "MPHELP");
    std::unique_ptr<TWindow> pane(base->getObject(helpWindow->textWindowName.c_str()));
    EXPECT_TRUE(dynamic_cast<TMyTextWindow*>(pane.get())) << helpWindow->textWindowName;
    collect(helpWindow, named);
    // The personal page's wheel, table and person panel with the panel's
    // buttons; the page with its text pane and its menus.
    for (const char* chart : {"WPERS", "TPERS", "PPERS", "MPERS", "PGPES", "PTPES", "TXPES", "MPDADO",
                              "MTXPES", "MPPES", "NOMEP"}) {
        std::unique_ptr<TWindow> w(base->getObject(chart));
        ASSERT_TRUE(dynamic_cast<TMyWindow*>(w.get())) << chart;
        collect(w.get(), named);
    }
    for (const char* star : {"ESTR1", "ESTR2"}) {
        std::unique_ptr<TWindow> w(base->getObject(star));
        ASSERT_TRUE(dynamic_cast<TMyWindow*>(w.get())) << star;
        collect(w.get(), named);
    }

    // The information page with its parts, and every information object's
    // topic, pictures (and enlarged pictures), clips, background, related
    // objects (each an object of the section) and spoken comment.
    std::unique_ptr<TWindow> infoPage(base->getObject("MIS"));
    auto* mis = dynamic_cast<TMyInfoScreen*>(infoPage.get());
    ASSERT_TRUE(mis);
    collect(mis, named);
    std::vector<std::unique_ptr<TWindow>> parts;
    auto part = [&](const std::string& name) -> TWindow* {
        parts.emplace_back(base->getObject(name.c_str()));
        EXPECT_TRUE(parts.back()) << name;
        if (parts.back())
            collect(parts.back().get(), named);
        return parts.back().get();
    };
    EXPECT_TRUE(dynamic_cast<TMyListImages*>(part(mis->imageListName)));
    EXPECT_TRUE(dynamic_cast<TMyListAvi*>(part(mis->aviListName)));
    EXPECT_TRUE(dynamic_cast<TMyInfoTxtWindow*>(part(mis->textPaneName)));
    EXPECT_TRUE(dynamic_cast<TMyStringWindow*>(part(mis->titleName)));
    EXPECT_TRUE(base->getHelpTopic("H00000") && base->getHelpTopic("HELP02"));
    const TKnObjectList* objects = base->knObjList();
    ASSERT_TRUE(objects);
    EXPECT_GE(objects->count(), 3);
    int comments = 0, clips = 0;
    for (int i = 0; i < objects->count(); ++i) {
        const TKnObject* o = objects->getObjectByNum(i);
        SCOPED_TRACE(o->name);
        EXPECT_TRUE(base->getHelpTopic(o->topic.c_str()));
        for (const std::string& p : o->imgList)
            if (auto* img = dynamic_cast<TMyImageWindow*>(part(p)); img && !img->zoomName.empty())
                EXPECT_TRUE(dynamic_cast<TMyZoomImage*>(part(img->zoomName)));
        for (const std::string& v : o->vidList) {
            auto* clip = dynamic_cast<TMyAviWindow*>(part(v));
            ASSERT_TRUE(clip);
            const std::string& file = clip->fileName;
            EXPECT_TRUE(platform::rtl::isFile(file.find(':') == std::string::npos ? "D:\\" + file : file))
                << file;
            ++clips;
        }
        if (!o->fon.empty()) {
            auto* fon = dynamic_cast<TMyWindow*>(part(o->fon));
            EXPECT_TRUE(fon && (fon->flags & MW_DRAW_ONCE));
        }
        if (auto* related = dynamic_cast<TMyMenu*>(part(o->object)))
            for (TMyButton* b = related->firstButton; b; b = b->nextButton)
                EXPECT_TRUE(objects->getObjectByName(b->commandName.c_str())) << b->commandName;
        if (!o->sound.empty()) {
            EXPECT_TRUE(platform::rtl::isFile("D:\\" + o->sound)) << o->sound;
            ++comments;
        }
    }
    EXPECT_GE(comments, 1);
    EXPECT_GE(clips, 1);

    // Every picture and sound named is in place; a sequence by its frame 0.
    for (std::string name : named.disc) {
        if (const auto star = name.find('*'); star != std::string::npos)
            name.replace(star, name.find('.') - star, name.find('.') - star, '0');
        EXPECT_TRUE(platform::rtl::isFile("D:\\" + name)) << name;
    }
    for (const std::string& name : named.program)
        EXPECT_TRUE(platform::rtl::isFile("C:\\" + name)) << name;
    for (const char* f : {"data\\sound\\fone.wav", "data\\video\\trelb.avi", "data\\video\\glens.avi",
                          "data\\video\\intro.avi", "data\\img\\palpers.bmp"})
        EXPECT_TRUE(platform::rtl::isFile(std::string("D:\\") + f)) << f;

    // The help topics: contents and about, and every link leads to a topic;
    // each page's topic is keyed by its name.
    std::set<std::string> seen, todo{"HCONT", "ABOUT"};
    while (!todo.empty()) {
        const std::string key = *todo.begin();
        todo.erase(todo.begin());
        seen.insert(key);
        auto topic = base->getHelpTopic(key.c_str());
        ASSERT_TRUE(topic) << key;
        if (const RefTable* refs = topic->refTable())
            for (int i = 0; i < refs->count(); ++i)
                if (!seen.count(refs->getRef(i)->name))
                    todo.insert(refs->getRef(i)->name);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"ABOUT", "HCONT", "HELP02", "HELP04", "HELP07", "PGCAS", "PGINI",
                                           "PGPLA", "HELP01"}));
}

// The personal page names children of their classes, its pop-up holds the
// print and copy buttons, and every topic key the page can form has a topic
// whose first line names what it interprets.
TEST_F(Demo, ThePersonalPageAndATopicForEveryKeyItForms) {
    auto base = TBase::readBase("C:\\data\\base\\korvelan.db", "C:\\");
    ASSERT_TRUE(base);
    auto page = base->getObjectAs<TMyPersonScreen>("PGPES");
    ASSERT_TRUE(page);
    EXPECT_TRUE(base->getObjectAs<TMyStaticTextWindow>(page->nameStaticName.c_str()));
    EXPECT_TRUE(base->getObjectAs<TMyPersTableWindow>(page->tableName.c_str()));
    EXPECT_TRUE(base->getObjectAs<TMyPersGorWindow>(page->wheelName.c_str()));
    EXPECT_TRUE(base->getObjectAs<TMyPersonDialog>(page->panelName.c_str()));
    auto pane = base->getObjectAs<TMyPersTxtWindow>(page->textPaneName.c_str());
    ASSERT_TRUE(pane);
    EXPECT_TRUE(base->getObjectAs<TMyTextWindow>(pane->textWindowName.c_str()));
    auto text = base->getObjectAs<TMyMenu>(page->textMenuName.c_str());
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->ButtonWithId(24107) && text->ButtonWithId(24108));
    auto popup = base->getObjectAs<TMyPopUpMenu>(page->startPopup.c_str());
    ASSERT_TRUE(popup);
    for (int command : {24068, 24065, 24066})
        EXPECT_TRUE(popup->ButtonWithId(command)) << command;
    EXPECT_TRUE(base->getHelpTopic(TMyPersonScreen::kHelpTopic));

    const char* const planets[] = {"Sol",     "Lua",     "Mercúrio", "Vênus",  "Marte",
                                   "Júpiter", "Saturno", "Urano",    "Netuno", "Plutão"};
    const char* const signs[] = {"Áries", "Touro",     "Gêmeos",    "Câncer",      "Leão",    "Virgem",
                                 "Libra", "Escorpião", "Sagitário", "Capricórnio", "Aquário", "Peixes"};
    const char* const aspects[] = {"conjunção",  "semi-sextil",    "sextil",
                                   "quadratura", "trígono",        "quincúncio",
                                   "oposição",   "semiquadratura", "sesquiquadratura"};
    // The topic's first paragraph without its inline codes (three bytes
    // from 0x01), in Windows-1252.
    auto title = [&](const std::string& key) {
        auto topic = base->getHelpTopic(key.c_str());
        if (!topic || !topic->firstPar())
            return std::string("(none)");
        std::string plain;
        const std::string& t = topic->firstPar()->text;
        for (std::size_t i = 0; i < t.size(); ++i)
            if (t[i] == '\x01')
                i += 2;
            else
                plain += t[i];
        return plain;
    };
    auto cp = [](const std::string& utf8) { return *platform::rtl::utf8ToCp1252(utf8); };
    int keys = 0;
    for (int w = 0; w < PlanetCount; ++w)
        for (int n = 1; n <= 12; ++n) {
            EXPECT_EQ(title(personSignKey(w, n)), cp(std::string(planets[w]) + " em " + signs[n - 1]));
            EXPECT_EQ(title(personHouseKey(w, n)),
                      cp(std::string(planets[w]) + " na casa " + std::to_string(n)));
            keys += 2;
        }
    for (int w = 0; w < PlanetCount; ++w)
        for (int q = w + 1; q < PlanetCount; ++q)
            for (int k = 0; k < AspectCount; ++k) {
                const std::string t = title(personAspectKey(w, k, q));
                EXPECT_EQ(t.rfind(cp(std::string(planets[w]) + " em "), 0), 0u) << t;
                EXPECT_NE(t.find(cp(aspects[k])), std::string::npos) << t;
                EXPECT_NE(t.find(cp(planets[q])), std::string::npos) << t;
                ++keys;
            }
    EXPECT_EQ(keys, 120 + 120 + 45 * 9);
}

// Every glyph the chart windows fetch by name is a masked button whose
// picture has the button's size: black (transparent) at its corners, a
// symbol in the middle. The natal, transit and partner planets differ.
TEST_F(Demo, ChartGlyphsAreMaskedPicturesOfTheirButtonsSize) {
    auto base = TBase::readBase("C:\\data\\base\\korvelan.db", "C:\\");
    ASSERT_TRUE(base);
    std::vector<const char*> names;
    for (const auto* table : {&PlanetGlyphNames, &PartnerGlyphNames, &TransitGlyphNames})
        names.insert(names.end(), table->begin(), table->end());
    for (const auto* table : {&SignGlyphNames, &HouseGlyphNames, &TableSignGlyphNames})
        names.insert(names.end(), table->begin() + 1, table->end());
    names.insert(names.end(), AngleGlyphNames.begin(), AngleGlyphNames.end());
    names.insert(names.end(), AspectGlyphNames.begin(), AspectGlyphNames.end());
    std::map<std::string, platform::gdi::DibPixels> pictures;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        auto b = base->getObjectAs<TMyButton>(name);
        ASSERT_TRUE(b);
        EXPECT_TRUE(b->flags & MW_MASKS);
        auto file = platform::rtl::readWholeFile("D:\\" + b->bitmapFile, platform::gdi::kMaxBmpFileSize);
        ASSERT_TRUE(file) << b->bitmapFile;
        auto packed = platform::gdi::packedFromBmpFile(*file);
        ASSERT_TRUE(packed);
        auto layout = platform::gdi::parsePackedDib(packed->data(), packed->size());
        ASSERT_TRUE(layout);
        auto px = platform::gdi::decodeDib(*layout);
        ASSERT_TRUE(px);
        ASSERT_EQ(px->width, b->Attr.W);
        ASSERT_EQ(px->height, b->Attr.H);
        for (auto [x, y] :
             {std::pair{0, 0}, {px->width - 1, 0}, {0, px->height - 1}, {px->width - 1, px->height - 1}})
            EXPECT_EQ(px->rgb[static_cast<std::size_t>(y) * px->width + x], 0u) << x << ", " << y;
        int ink = 0;
        for (std::uint32_t c : px->rgb)
            ink += c != 0;
        EXPECT_GT(ink, px->width * px->height / 8);
        pictures[name] = std::move(*px);
    }
    // The same planet in the three sets: the same shape, another colour.
    for (int p = 0; p < PlanetCount; ++p) {
        const auto& natal = pictures[PlanetGlyphNames[p]];
        for (const auto* other : {&PartnerGlyphNames, &TransitGlyphNames}) {
            const auto& o = pictures[(*other)[p]];
            ASSERT_EQ(o.rgb.size(), natal.rgb.size());
            int differ = 0;
            for (std::size_t i = 0; i < o.rgb.size(); ++i) {
                EXPECT_EQ(o.rgb[i] == 0, natal.rgb[i] == 0) << (*other)[p];
                differ += o.rgb[i] != natal.rgb[i];
            }
            EXPECT_GT(differ, 10) << (*other)[p];
        }
    }
}

// The prediction page: its children in the base with their classes and
// pictures, and a topic for every key it can form that names what it
// interprets.
TEST_F(Demo, PredictionPageHasItsChildrenAndATopicForEveryKey) {
    auto base = TBase::readBase("C:\\data\\base\\korvelan.db", "C:\\");
    ASSERT_TRUE(base);
    base->loadCmt();
    auto page = base->getObjectAs<TMyPredictingScreen>("PGPRE");
    ASSERT_TRUE(page);
    Named named;
    collect(page.get(), named);
    for (const std::string* name :
         {&page->nameStaticName, &page->tableName, &page->wheelName, &page->textPaneName, &page->panelName,
          &page->textMenuName, &page->datePanelName}) {
        std::unique_ptr<TWindow> w(base->getObject(name->c_str()));
        ASSERT_TRUE(w) << *name;
        collect(w.get(), named);
    }
    for (const std::string& name : named.disc)
        EXPECT_TRUE(platform::rtl::isFile("D:\\" + name)) << name;
    for (int n : {17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 100, 102, 44, 45, 46, 57, 58, 117, 155})
        EXPECT_TRUE(base->getComment(static_cast<std::uint16_t>(n))) << n;
    EXPECT_TRUE(base->getHelpTopic("HELP07"));

    // The title: the first paragraph's text without its inline codes (0x01,
    // code, argument).
    const auto title = [&](const std::string& key) {
        auto topic = base->getHelpTopic(key.c_str());
        EXPECT_TRUE(topic && topic->firstPar()) << key;
        std::string plain;
        if (topic && topic->firstPar())
            for (std::size_t i = 0; i < topic->firstPar()->text.size(); ++i) {
                if (topic->firstPar()->text[i] == '\x01')
                    i += 2;
                else
                    plain += topic->firstPar()->text[i];
            }
        return plain;
    };
    EXPECT_EQ(title("HAP000"), "Um dia sem tr\xE2nsitos");
    // Windows-1252 in the base: "Júpiter", "trígono", "Sol".
    EXPECT_EQ(title(transitAspectKey(5, 4, 0)), "J\xFApiter em tr\xEDgono com o Sol natal");
    EXPECT_EQ(title(transitAspectKey(0, 6, 11)), "O Sol em oposi\xE7\xE3o ao Meio do C\xE9u natal");
    int topics = 0;
    for (int t = 0; t < TransitPlanetCount; ++t)
        for (const std::int16_t a : TransitAspects)
            for (int n = 0; n < 12; ++n)
                if (t != TransitMoon) {
                    EXPECT_FALSE(title(transitAspectKey(t, a, n)).empty()) << transitAspectKey(t, a, n);
                    ++topics;
                }
    EXPECT_EQ(topics, 8 * 5 * 12);
}

// A window written as the window file writes a record: the stream-top
// placeholder, then the window, after the stream's version marker.
std::vector<std::uint8_t> recordBytes(TWindow& w) {
    platform::bids::MemoryDevice out;
    {
        opstream os(out);
        TStreamableWindow top;
        top.streamTop = true;
        w.SetParent(&top);
        os.writeObject(top);
        os.writeObjectPointer(dynamic_cast<TStreamableBase*>(&w));
        w.SetParent(nullptr);
    }
    const std::vector<std::uint8_t>& all = out.bytes();
    constexpr std::size_t kMarker = 5;
    return std::vector<std::uint8_t>(all.begin() + std::min(kMarker, all.size()), all.end());
}

// A tool that reads the window file and writes it again changes nothing:
// every stored object, read (with a data folder, which clips prefix to
// their file names) and written back, is the record the file holds.
TEST_F(Demo, EveryStoredWindowIsWrittenBackAsTheFileHoldsIt) {
    Driver driver(800, 600, 8);
    programState().folders.cdDir = "D:\\";
    auto base = TBase::readBase("C:\\data\\base\\korvelan.db", "C:\\");
    ASSERT_TRUE(base);
    const TResourceWindowFile* file = base->windowFile();
    ASSERT_TRUE(file && file->count() > 0);
    std::ifstream raw(KORV_DEMO_PROGRAM "/data/base/korvelan.RF", std::ios::binary);
    ASSERT_TRUE(raw);
    for (int i = 0; i < file->count(); ++i) {
        const std::string key = file->keyAt(i);
        std::unique_ptr<TWindow> w(base->getObject(key.c_str()));
        ASSERT_TRUE(w) << key;
        const TResourceItem* item = file->index()->Get(i);
        std::vector<std::uint8_t> stored(static_cast<std::size_t>(item->size));
        raw.seekg(file->origin() + item->position);
        raw.read(reinterpret_cast<char*>(stored.data()), item->size);
        ASSERT_TRUE(raw) << key;
        const std::vector<std::uint8_t> written = recordBytes(*w);
        const auto at = std::mismatch(written.begin(), written.end(), stored.begin(), stored.end());
        EXPECT_TRUE(at.first == written.end() && at.second == stored.end())
            << key << " (" << dynamic_cast<TStreamableBase*>(w.get())->streamableName()
            << "): " << written.size() << " bytes written for " << stored.size() << ", first difference at "
            << (at.first - written.begin());
    }
    programState().folders.cdDir.clear();
}

} // namespace
