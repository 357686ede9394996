// The program on the sample data set as the build made it, on the headless
// screen, used as a user would: the two start-up clips and the intro page
// (ended by a click on its clip), then the stage with its home page and the
// music; a walk through the pages by the menu's buttons, each page checked on
// the screen against its background picture and the menu's faces; on the
// personal page a person entered on the panel, the place taken from the
// atlas, and the chart's wheel, table and interpretation shown, then the
// pop-up help of the Sun's glyph followed and closed; on the
// prediction page a person from the persons file, a day stepped across the
// year's end and calculated, its interpretations and the next day with
// transits; and the exit question, first answered "Não", then "Sim", which ends the program.
// Last, on the home page, the help panel is opened on the page's own topic,
// shows its contents by its pop-up button, follows a link and is closed
// again, the music back after the pop-up's sounds each time. Screenshots of
// every step go to the build folder (shots-headless/).

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <unistd.h>

#include "chartlib/engine/chart.h"
#include "chartlib/screens/aspectsearch.h"
#include "chartlib/screens/charttable.h"
#include "chartlib/screens/chartwheel.h"
#include "chartlib/screens/compatscreen.h"
#include "chartlib/screens/personpanel.h"
#include "chartlib/screens/persscreen.h"
#include "chartlib/screens/perstxtwindow.h"
#include "chartlib/screens/predictscreen.h"
#include "main/owlmain.h"
#include "platform/backend/headless/driver.h"
#include "platform/gdi/dib.h"
#include "platform/owl/framewindow.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/drive.h"
#include "platform/rtl/file.h"
#include "platform/win/queue.h"
#include "screenlib/base/hidebutton.h"
#include "screenlib/base/knobject.h"
#include "screenlib/base/mcisound.h"
#include "screenlib/base/userinfo.h"
#include "screenlib/screens/dialoggetdate.h"
#include "screenlib/screens/infoscreen.h"
#include "screenlib/screens/mainapp.h"
#include "screenlib/screens/mainframe.h"
#include "screenlib/screens/myaviwindow.h"
#include "screenlib/screens/mybutton.h"
#include "screenlib/screens/myedit.h"
#include "screenlib/screens/myhelpwindow.h"
#include "screenlib/screens/myimage.h"
#include "screenlib/screens/myintro.h"
#include "screenlib/screens/mylists.h"
#include "screenlib/screens/mymenu.h"
#include "screenlib/screens/myscreen.h"
#include "screenlib/screens/textlabel.h"
#include "screenlib/screens/textwindow.h"

namespace {

using platform::backend::headless::Driver;
using platform::backend::headless::WindowInfo;
using platform::gdi::DibPixels;

// A picture of the data folder, decoded.
DibPixels picture(const std::string& name) {
    auto file = platform::rtl::readWholeFile("D:\\data\\img\\" + name, platform::gdi::kMaxBmpFileSize);
    EXPECT_TRUE(file) << name;
    if (!file)
        return {};
    auto packed = platform::gdi::packedFromBmpFile(*file);
    EXPECT_TRUE(packed) << name;
    if (!packed)
        return {};
    auto layout = platform::gdi::parsePackedDib(packed->data(), packed->size());
    EXPECT_TRUE(layout) << name;
    if (!layout)
        return {};
    auto px = platform::gdi::decodeDib(*layout);
    EXPECT_TRUE(px) << name;
    return px ? *px : DibPixels{};
}

bool near(platform::gdi::Rgb a, platform::gdi::Rgb b, int tol = 8) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

// The menu bar's buttons, left to right, with the stem of their faces.
struct MenuButton {
    const char* stem;
    int x; // in the menu bar, which is at 0, 530
};
constexpr MenuButton kIni{"b_ini", 8}, kSig{"b_sig", 80}, kPla{"b_pla", 152}, kCas{"b_cas", 224},
    kPes{"b_hpe", 296}, kPre{"b_pre", 368}, kCmp{"b_cmp", 440}, kInf{"b_inf", 512}, kAju{"b_aju", 584},
    kSai{"b_sai", 728};
// The personal page: the panel's button, the text buttons (one place), the
// person panel over the table with its atlas and OK buttons, and the text
// pane over the wheel.
constexpr TPoint kPersonButton{516, 398}, kTextButton{638, 398}, kAtlasButton{514, 308}, kPanelOk{738, 308};
constexpr int kPaneX = 6, kPaneY = 76;
// Where the help panel HELPW lies on the page.
constexpr int kHelpX = 140, kHelpY = 70;
// Where the information page's picture list shows its pictures.
constexpr int kPictureX = 496, kPictureY = 98;
constexpr int kMenuY = 530, kButtonY = 13, kButtonW = 66, kButtonH = 44;

class Walk : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::is_regular_file(KORV_DEMO_PROGRAM "/data/base/korvelan.db"))
            << "the sample data set is not built (target demo)";
        if (!std::filesystem::is_regular_file(KORV_DEMO_DISC "/data/video/trelb.avi"))
            GTEST_SKIP() << "the sample data set has no clips (ffmpeg was missing at build time)";
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The program-wide state lives as long as the process: a walk run
        // after another would find the sound flags and the music's position
        // and notice window of the one before.
        programState().reset();
        platform::rtl::setDriveMap({{'C', KORV_DEMO_PROGRAM}, {'D', KORV_DEMO_DISC}});
        std::filesystem::create_directories(shots_);
    }

    TMainFrameWindow* frame() const {
        TApplication* app = GetApplicationObject();
        return app ? dynamic_cast<TMainFrameWindow*>(app->GetMainWindow()) : nullptr;
    }
    TMyScreen* page() const {
        TMainFrameWindow* f = frame();
        return f && f->stage && f->stage->HWindow ? dynamic_cast<TMyScreen*>(f->stage->GetFirstChild())
                                                  : nullptr;
    }
    bool onPage(const char* name) const {
        const TMyMCISound* music = programState().sound.mainFoneMusic.get();
        // The music is back once the button's click has sounded.
        return page() && page()->objectName == name && music && music->flagPlay;
    }
    TMyHelpWindow* help() const { return page() ? page()->helpWindow : nullptr; }
    TMyPredictingScreen* prediction() const { return dynamic_cast<TMyPredictingScreen*>(page()); }
    // The topics the prediction's text pane shows, by their last line (each
    // sample topic ends with its key).
    std::vector<std::string> paneKeys() const {
        TMyPredictingScreen* p = prediction();
        TMyTextWindow* t = p && p->textPane ? p->textPane->textWindow : nullptr;
        std::unique_ptr<char[]> text(t ? t->GetTextClip() : nullptr);
        std::vector<std::string> keys;
        std::istringstream in(text ? text.get() : "");
        for (std::string l; std::getline(in, l);) {
            if (!l.empty() && l.back() == '\r')
                l.pop_back();
            if (l.rfind("HAP", 0) == 0)
                keys.push_back(l);
        }
        return keys;
    }
    // The program folder's base and settings in a folder of the test's own
    // (drive C:), which the persons file is written to; removed at the end.
    void ownProgramFolder(const char* tag) {
        namespace fs = std::filesystem;
        ownFolder_ = fs::temp_directory_path() / (std::string(tag) + "-" + std::to_string(::getpid()));
        fs::remove_all(ownFolder_);
        fs::create_directories(ownFolder_);
        for (const char* entry : {"korvelan.ini", "data"})
            fs::create_symlink(fs::path(KORV_DEMO_PROGRAM) / entry, ownFolder_ / entry);
        platform::rtl::setDriveMap({{'C', ownFolder_.string()}, {'D', KORV_DEMO_DISC}});
    }
    void TearDown() override {
        if (!ownFolder_.empty())
            std::filesystem::remove_all(ownFolder_);
    }
    // Persons saved in the program folder's persons file, the first the
    // last used of the first slot, the second of the second.
    struct SavedPerson {
        const char* name;
        std::int16_t day, month, year, hour, minute, zone, latit, longit;
    };
    static void savePersons(std::initializer_list<SavedPerson> persons) {
        TMyUserInfoList list;
        for (const SavedPerson& k : persons) {
            TMyUserInfo* p = list.getInfo(list.addNewInfo(0));
            p->name = k.name;
            p->day = k.day, p->month = k.month, p->year = k.year, p->hour = k.hour, p->minute = k.minute;
            p->timZon = p->timZon2 = k.zone, p->latit = k.latit, p->longit = k.longit;
        }
        list.setLastInfo(0, 0);
        list.setLastInfo(1, 1);
        EXPECT_TRUE(TMyUserInfoList::writeFile("C:\\korvelan.dat", &list));
    }
    static constexpr SavedPerson kAna{"Ana", 1, 1, 1970, 12, 0, 60, 38 * 60 + 43, 9 * 60 + 8};
    static constexpr SavedPerson kRui{"Rui", 15, 8, 1985, 18, 30, -180, -(22 * 60 + 54), 43 * 60 + 12};
    std::filesystem::path ownFolder_;
    // The help panel's text pane holds a line that begins so.
    bool helpShows(const char* start) const {
        TMyHelpWindow* h = help();
        std::unique_ptr<char[]> text(h && h->textWindow ? h->textWindow->GetTextClip() : nullptr);
        return text && std::string_view(text.get()).find(start) != std::string_view::npos;
    }
    platform::gdi::Rgb at(int x, int y) { return driver_->screen().rgbAt(x, y); }
    // Share of the sampled points of the area that are not black.
    double lit(int x0, int y0, int w, int h) {
        int n = 0, on = 0;
        for (int y = y0; y < y0 + h; y += 4)
            for (int x = x0; x < x0 + w; x += 4, ++n)
                on += at(x, y).r + at(x, y).g + at(x, y).b > 30;
        return n ? double(on) / n : 0;
    }
    // Share of the picture's sampled points (black ones left out when
    // masked) that the screen shows at the picture's place.
    double shows(const DibPixels& pic, int ox, int oy, int x0, int y0, int w, int h, bool masked = false) {
        int n = 0, same = 0;
        for (int y = y0; y < y0 + h && y < pic.height; y += 3)
            for (int x = x0; x < x0 + w && x < pic.width; x += 3) {
                const auto c = pic.colorAt(x, y);
                if (masked && c.r + c.g + c.b == 0)
                    continue;
                ++n;
                same += near(c, at(ox + x, oy + y));
            }
        return n ? double(same) / n : 0;
    }
    // The button shows its face of that state: "n" normal, "p" pressed.
    bool buttonShows(const MenuButton& b, const char* state) {
        const DibPixels face = picture(std::string(b.stem) + "_" + state + ".bmp");
        return shows(face, b.x, kMenuY + kButtonY, 0, 0, kButtonW, kButtonH, true) > 0.9;
    }
    void click(const MenuButton& b) { driver_->click(b.x + kButtonW / 2, kMenuY + kButtonY + kButtonH / 2); }
    // The page's background everywhere above the menu but for its label row.
    void expectPage(const char* name, const char* background, const MenuButton& own) {
        SCOPED_TRACE(name);
        EXPECT_GT(shows(picture(background), 0, 0, 0, 110, 800, 370), 0.95) << "the page's picture";
        EXPECT_GT(shows(picture("menu.bmp"), 0, kMenuY, 0, 0, 6, 70), 0.95) << "the menu bar";
        EXPECT_TRUE(buttonShows(own, "p")) << "its own button is down";
        for (const MenuButton& b : {kIni, kSig, kPla, kCas, kPre})
            if (b.stem != own.stem)
                EXPECT_TRUE(buttonShows(b, "n")) << b.stem;
        // The label: ink over the picture in its row.
        EXPECT_LT(shows(picture(background), 0, 0, 150, 78, 500, 20), 0.99) << "the label";
    }
    // The visible exit question, or null.
    HWND exitQuestion() {
        for (const WindowInfo& w : driver_->windows())
            if (w.visible && GetDlgItem(w.hwnd, 125) && GetDlgItem(w.hwnd, 2))
                return w.hwnd;
        return nullptr;
    }
    void clickControl(HWND dialog, int id) {
        RECT r;
        GetWindowRect(GetDlgItem(dialog, id), &r);
        driver_->click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    TMyInfoScreen* info() const { return dynamic_cast<TMyInfoScreen*>(page()); }
    bool shown(const char* object) const {
        return info() && info()->infoObject && info()->infoObject->name == object;
    }
    bool musicOn() const {
        const TMyMCISound* music = programState().sound.mainFoneMusic.get();
        return music && music->flagPlay;
    }
    static bool noMusic() { return !programState().sound.mainFoneMusic; }
    // The information page's text pane holds a line that begins so.
    bool infoShows(const char* start) const {
        TMyTextWindow* t = info() && info()->textPane ? info()->textPane->textWindow : nullptr;
        std::unique_ptr<char[]> text(t ? t->GetTextClip() : nullptr);
        return text && std::string_view(text.get()).find(start) != std::string_view::npos;
    }
    TMyButton* navButton(int command) const {
        for (TWindow* c : info()->Children())
            if (auto* m = dynamic_cast<TMyMenu*>(c); m && m->objectName == "MNAV")
                return m->ButtonWithId(command);
        return nullptr;
    }
    void clickWindow(TWindow* w) {
        ASSERT_TRUE(w && w->HWindow);
        RECT r;
        GetWindowRect(w->HWindow, &r);
        driver_->click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    struct Step {
        const char* name;
        std::function<bool()> ready;
        std::function<void()> act; // checks what is shown, then acts
    };
    // Runs the program; the steps run in turn from its idle moments, each
    // when it is ready, the test clock moving on meanwhile. A step that does
    // not come within a minute of the clock ends the run.
    int run(std::vector<Step> steps) {
        driver_ = std::make_unique<Driver>(800, 600, 32);
        std::size_t next = 0;
        std::uint64_t waited = 0;
        driver_->backend().setIdleHandler([&]() -> bool {
            if (next == steps.size() || !frame() || !frame()->HWindow)
                return false;
            Step& s = steps[next];
            if (s.ready()) {
                EXPECT_TRUE(driver_->savePng(shots_ + "/" + std::to_string(next) + "-" + s.name + ".png"));
                s.act();
                ++next;
                waited = 0;
                return true;
            }
            if (waited > 60000) {
                const TMyMCISound* music = programState().sound.mainFoneMusic.get();
                EXPECT_TRUE(
                    driver_->savePng(shots_ + "/" + std::to_string(next) + "-" + s.name + "-missing.png"));
                ADD_FAILURE() << "the step \"" << s.name << "\" never came; page "
                              << (page() ? page()->objectName : "none") << ", music "
                              << (music ? (music->flagPlay ? "playing" : "stopped") : "away");
                next = steps.size();
                PostMessage(frame()->HWindow, WM_COMMAND, CM_QUIT, 0);
                return true;
            }
            platform::rtl::advanceTestClock(20);
            waited += 20;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return true;
        });
        std::string program = "C:\\VEXMOOR";
        char* argv[] = {program.data(), nullptr};
        const int result = OwlMain(1, argv);
        EXPECT_EQ(next, steps.size()) << "steps done";
        driver_.reset();
        return result;
    }

    TMyPersonScreen* personPage() const { return dynamic_cast<TMyPersonScreen*>(page()); }
    TMyPopupHelpWindow* glyphHelp() const {
        return personPage() ? dynamic_cast<TMyPopupHelpWindow*>(personPage()->popupHelp) : nullptr;
    }
    // The pop-up help's top left corner, centred on the screen; the system
    // menu's Close.
    static constexpr int kGlyphHelpX = (800 - 360) / 2, kGlyphHelpY = (600 - 220) / 2;
    static constexpr WPARAM kScClose = 0xF060;
    // The visible atlas dialog (its find field and list), captioned so when
    // a caption is given; null when none.
    HWND atlas(const char* caption = nullptr) {
        for (const WindowInfo& w : driver_->windows())
            if (w.visible && w.className == "bordlg" && GetDlgItem(w.hwnd, 102) && GetDlgItem(w.hwnd, 101) &&
                (!caption || GetWindowTextString(w.hwnd) == caption))
                return w.hwnd;
        return nullptr;
    }
    void clickAt(TPoint p) { driver_->click(p.x, p.y); }

    std::string shots_ = KORV_SHOTS_DIR;
    std::unique_ptr<Driver> driver_;
};

TEST_F(Walk, ClipsIntroPagesAndTheExitQuestion) {
    ownProgramFolder("korv-walk");
    const auto noMusic = [] { return !programState().sound.mainFoneMusic; };
    std::vector<Step> steps = {
        {"first-clip", [&] { return frame()->firstVideo && lit(80, 60, 640, 480) > 0.5; },
         [&] {
             // On the whole screen, the loading notice gone, no music yet.
             EXPECT_GT(lit(0, 0, 800, 600), 0.5);
             for (const WindowInfo& w : driver_->windows())
                 EXPECT_FALSE(w.visible && w.className == "bordlg") << "the loading notice";
             EXPECT_TRUE(noMusic());
         }},
        {"second-clip", [&] { return frame()->secondVideo && lit(240, 180, 320, 240) > 0.5; },
         [&] {
             // In the middle, black around it.
             EXPECT_EQ(lit(0, 0, 230, 600) + lit(570, 0, 230, 600), 0);
             EXPECT_TRUE(noMusic());
         }},
        {"intro",
         [&] {
             TMyIntroWindow* intro = frame()->introWindow;
             return intro && intro->video && intro->video->flagPlay && lit(240, 180, 320, 240) > 0.5;
         },
         [&] {
             EXPECT_FALSE(frame()->secondVideo);
             EXPECT_EQ(lit(80, 60, 150, 480), 0) << "the intro page is black around its clip";
             EXPECT_TRUE(noMusic());
             driver_->click(400, 300);
         }},
        {"home", [&] { return onPage("PGINI"); },
         [&] {
             EXPECT_FALSE(frame()->introWindow);
             expectPage("home", "pg_ini.bmp", kIni);
             EXPECT_EQ(programState().sound.fPresentSound, 1);
             click(kSig);
         }},
        {"signs", [&] { return onPage("PGSIG"); },
         [&] {
             expectPage("signs", "pg_sig.bmp", kSig);
             click(kPla);
         }},
        {"planets", [&] { return onPage("PGPLA"); },
         [&] {
             expectPage("planets", "pg_pla.bmp", kPla);
             click(kCas);
         }},
        {"houses", [&] { return onPage("PGCAS"); },
         [&] {
             expectPage("houses", "pg_cas.bmp", kCas);
             click(kPes);
         }},
        {"personal",
         [&] {
             TMyPersonScreen* p = personPage();
             return onPage("PGPES") && p->childrenLoaded && p->textPane && p->menu->popup;
         },
         [&] {
             TMyPersonScreen* p = personPage();
             EXPECT_TRUE(buttonShows(kPes, "p"));
             EXPECT_GT(shows(picture("pg_pes.bmp"), 0, 0, 456, 346, 340, 30), 0.95) << "no name yet";
             EXPECT_TRUE(p->wheel && p->table && p->textPane->textWindow && p->textMenu && p->nameStatic);
             EXPECT_EQ(p->printable, 0);
             EXPECT_EQ(p->menu->popup->objectName, "MPPES");
             EXPECT_FALSE(p->menu->ButtonWithId(TMyScreen::CM_PRINT)->enabled);
             clickAt(kPersonButton);
         }},
        {"person-panel",
         [&] {
             TMyPersonDialog* panel = personPage() ? personPage()->panel : nullptr;
             return panel && panel->IsWindowVisible() && panel->names(0);
         },
         [&] {
             TMyPersonScreen* p = personPage();
             EXPECT_FALSE(p->table->IsWindowVisible()) << "the panel in the table's place";
             // The panel's and the text's buttons gone from the screen meanwhile.
             EXPECT_GT(shows(picture("pg_pes.bmp"), 0, 0, 464, 380, 240, 36), 0.95) << "buttons hidden";
             TMyPersonDialog* panel = p->panel;
             using F = PanelField;
             const std::pair<F, const char*> birth[] = {{F::Day, "1"},   {F::Month, "1"},  {F::Year, "1970"},
                                                        {F::Hour, "12"}, {F::Minute, "0"}, {F::Second, "0"}};
             for (const auto& [f, text] : birth)
                 panel->field(0, f)->SetText(text);
             SetFocus(panel->names(0)->GetEditHandle());
         }},
        {"person-name", [&] { return GetFocus() == personPage()->panel->names(0)->GetEditHandle(); },
         [&] {
             driver_->type("Ana");
             clickAt(kAtlasButton);
         }},
        {"atlas-lands", [&] { return atlas("Escolha o pa\xEDs") != nullptr; },
         [&] {
             driver_->type("Portugal");
             driver_->key(VK_RETURN);
         }},
        {"atlas-cities", [&] { return atlas("Portugal") != nullptr; },
         [&] {
             driver_->type("Lisboa");
             driver_->key(VK_RETURN);
         }},
        {"place",
         [&] { return !atlas() && personPage()->panel && personPage()->panel->placeName == "Lisboa"; },
         [&] { clickAt(kPanelOk); }},
        {"chart",
         [&] {
             TMyPersonScreen* p = personPage();
             return p && !p->panel && p->printable && p->table->IsWindowVisible();
         },
         [&] {
             TMyPersonScreen* p = personPage();
             ASSERT_TRUE(p->person);
             EXPECT_EQ(p->person->name, "Ana");
             EXPECT_EQ(p->nameStatic->text, "Ana");
             EXPECT_EQ(p->person->latit, 38 * 60 + 43);
             // The engine's chart of that birth in the table and the wheel.
             const TMyUserInfo& a = *p->person;
             setChartInput(a.year, a.month, a.day, a.hour + a.minute / 100.0,
                           a.timZon / 60 + a.timZon % 60 / 100.0, a.summTime,
                           a.longit / 60 + a.longit % 60 / 100.0, a.latit / 60 + a.latit % 60 / 100.0);
             calcChart();
             short sign, degree, minute;
             getObjectSignPos(1, &sign, &degree, &minute);
             EXPECT_EQ(sign, 10) << "the Sun in Capricorn";
             const std::string sunDegree = [&] {
                 for (TWindow* c : p->table->Children())
                     if (auto* l = dynamic_cast<TMyStaticTextWindow*>(c); l && l->textId == ID_PLANET_DEG)
                         return l->text;
                 return std::string("?");
             }();
             EXPECT_EQ(sunDegree, std::to_string(degree));
             EXPECT_GT(p->numbAsp, 0);
             EXPECT_EQ(p->wheel->aspectLines.size(), static_cast<std::size_t>(p->numbAsp));
             ASSERT_TRUE(p->wheel->menu);
             for (const char* g : PlanetGlyphNames) {
                 bool shown = false;
                 for (TMyButton* b = p->wheel->menu->firstButton; b; b = p->wheel->menu->NextButton(b))
                     shown |= b->objectName == g && b->IsWindowVisible();
                 EXPECT_TRUE(shown) << g;
             }
             // The wheel drawn: more than its picture where the lines cross it.
             EXPECT_LT(shows(picture("roda.bmp"), 6, 76, 0, 0, 452, 452), 0.98);
             EXPECT_TRUE(p->menu->ButtonWithId(TMyScreen::CM_PRINT)->enabled);
             clickAt(kTextButton);
         }},
        {"interpretation",
         [&] {
             TMyPersonScreen* p = personPage();
             return p && p->textPane->IsWindowVisible();
         },
         [&] {
             TMyPersonScreen* p = personPage();
             std::unique_ptr<char[]> text(p->textPane->textWindow->GetTextClip());
             ASSERT_TRUE(text);
             const std::string_view t(text.get());
             EXPECT_EQ(t.substr(0, 20), "Sol em Capric\xF3rnio\r\n");
             EXPECT_NE(t.find("Lua em "), std::string_view::npos);
             EXPECT_NE(t.find(" na casa "), std::string_view::npos);
             // The text drawn over the pane's parchment.
             EXPECT_GT(shows(picture("ptpes.bmp"), kPaneX, kPaneY, 0, 0, 446, 12), 0.9) << "the pane's edge";
             EXPECT_LT(shows(picture("ptpes.bmp"), kPaneX, kPaneY, 20, 16, 406, 390), 0.97) << "its text";
             clickAt(kTextButton);
         }},
        {"interpretation-closed",
         [&] {
             TMyPersonScreen* p = personPage();
             return p && !p->textPane->IsWindowVisible();
         },
         [&] {
             EXPECT_LT(shows(picture("roda.bmp"), 6, 76, 0, 0, 452, 452), 0.98) << "the wheel again";
             EXPECT_GT(shows(picture("menu.bmp"), 0, kMenuY, 0, 0, 8, 70), 0.95) << "the menu bar";
             EXPECT_TRUE(buttonShows(kPes, "p")) << "its button";
             clickWindow(personPage()->wheel->menu->ButtonWithName("GPL01")); // the Sun
         }},
        // The Sun's glyph opens the pop-up help on the Sun, centred over the
        // wheel; its link leads on, and its Close comes back, then closes.
        {"glyph-help",
         [&] {
             auto* h = glyphHelp();
             return h && h->IsWindowVisible() && h->currentTopic == "GPL01";
         },
         [&] {
             TMyPopupHelpWindow* h = glyphHelp();
             EXPECT_EQ(GetWindowTextString(h->HWindow), "O Sol");
             ASSERT_TRUE(h->textWindow);
             std::unique_ptr<char[]> text(h->textWindow->GetTextClip());
             ASSERT_TRUE(text);
             EXPECT_NE(std::string_view(text.get()).find("O Sol representa a vontade"),
                       std::string_view::npos);
             // Its client area (the text pane's) centred, under the caption.
             RECT r;
             GetWindowRect(h->textWindow->HWindow, &r);
             EXPECT_EQ(r.left, kGlyphHelpX);
             EXPECT_EQ(r.bottom - r.top, 220);
             EXPECT_GT(shows(picture("ajudap.bmp"), r.left, r.top, 0, 120, 360, 100), 0.95)
                 << "the pop-up's parchment over the wheel";
             EXPECT_LT(shows(picture("ajudap.bmp"), r.left, r.top, 12, 8, 336, 60), 0.97) << "its text";
             ASSERT_GT(h->textWindow->linkCount, 0);
             clickWindow(h->textWindow->linkButtons[0]); // "Os planetas"
         }},
        {"glyph-help-link", [&] { return glyphHelp() && glyphHelp()->currentTopic == "PGPLA"; },
         [&] {
             EXPECT_EQ(glyphHelp()->history, std::vector<std::string>{"GPL01"});
             PostMessage(glyphHelp()->HWindow, WM_SYSCOMMAND, kScClose, 0);
         }},
        {"glyph-help-back",
         [&] { return glyphHelp() && glyphHelp()->currentTopic == "GPL01" && glyphHelp()->history.empty(); },
         [&] { PostMessage(glyphHelp()->HWindow, WM_SYSCOMMAND, kScClose, 0); }},
        {"glyph-help-closed", [&] { return personPage() && !personPage()->popupHelp; },
         [&] {
             EXPECT_GT(shows(picture("roda.bmp"), 6, 76, kGlyphHelpX - 6, kGlyphHelpY - 76, 200, 180), 0.8)
                 << "the wheel again";
             EXPECT_TRUE(buttonShows(kPes, "p")) << "its button";
             click(kPre);
         }},
        // The prediction: Ana from the persons file, then a day stepped
        // across the year's end on the date panel and calculated, the text
        // pane opened, and the next day with transits.
        {"prediction", [&] { return onPage("PGPRE") && prediction() && prediction()->datePanel; },
         [&] {
             EXPECT_TRUE(buttonShows(kPre, "p"));
             EXPECT_EQ(programState().names.NameHTopic, "HELP07");
             savePersons({kAna});
             driver_->click(470 + 52, 80 + 16); // "Pessoa"
         }},
        // The person's and the text's buttons gone from the screen while
        // the panel is open.
        {"prediction-panel",
         [&] {
             return prediction()->panel && prediction()->panel->IsWindowVisible() &&
                    shows(picture("pg_pre.bmp"), 0, 0, 470, 80, 104, 28) > 0.95 &&
                    shows(picture("pg_pre.bmp"), 0, 0, 686, 80, 104, 32) > 0.95;
         },
         [&] { driver_->click(230 + 280, 110 + 310); }}, // the panel's "Calcular"
        {"prediction-person", [&] { return prediction()->person && prediction()->printable; },
         [&] {
             EXPECT_FALSE(prediction()->panel);
             TMyDialogGetDate* d = prediction()->datePanel;
             d->day = 31, d->month = 12, d->year = 1999;
             d->setDate();
             driver_->click(470 + 76 + 9, 444 + 10 + 9);   // the day's "›"
             driver_->click(470 + 60 + 45, 444 + 44 + 14); // "Calcular"
         }},
        {"prediction-day",
         [&] {
             return prediction()->date == (CalendarDate{1, 1, 2000});
         },
         [&] {
             const std::vector<std::string> keys = paneKeys();
             ASSERT_FALSE(keys.empty());
             EXPECT_EQ(keys, predictionKeys(prediction()->day.aspects));
             EXPECT_EQ(prediction()->table->rowCount, prediction()->day.aspects.count);
             // Everything the panel hid is back.
             EXPECT_TRUE(prediction()->menu->IsWindowVisible());
             TMyButton* person = nullptr;
             for (TWindow* c : prediction()->Children())
                 if (auto* m = dynamic_cast<TMyMenu*>(c); m && m->ButtonWithId(24030))
                     person = m->ButtonWithId(24030);
             EXPECT_TRUE(person && person->IsWindowVisible());
             EXPECT_EQ(prediction()->nameStatic->text, "Ana");
             driver_->click(686 + 52, 80 + 16); // "Texto"
         }},
        {"prediction-text", [&] { return prediction()->textPane->IsWindowVisible(); },
         [&] {
             EXPECT_LT(shows(picture("p_texto.bmp"), 10, 94, 16, 12, 428, 396), 0.97) << "text in the pane";
             driver_->click(686 + 52, 80 + 16);             // "Fechar"
             driver_->click(470 + 160 + 45, 444 + 44 + 14); // "Próximo"
         }},
        {"prediction-next",
         [&] {
             return prediction()->date == (CalendarDate{2, 1, 2000});
         },
         [&] {
             EXPECT_FALSE(prediction()->textPane->IsWindowVisible());
             EXPECT_EQ(paneKeys(), predictionKeys(prediction()->day.aspects));
             click(kIni);
         }},
        {"home-again", [&] { return onPage("PGINI"); },
         [&] {
             expectPage("home again", "pg_ini.bmp", kIni);
             click(kSai);
         }},
        {"exit-question", [&] { return exitQuestion() != nullptr; },
         [&] {
             HWND q = exitQuestion();
             EXPECT_EQ(GetWindowTextString(q), "Sair do programa");
             EXPECT_EQ(GetWindowTextString(GetDlgItem(q, 125)), "Deseja mesmo sair do Korvelanta?");
             EXPECT_EQ(GetWindowTextString(GetDlgItem(q, 1)), "Sim");
             EXPECT_EQ(GetWindowTextString(GetDlgItem(q, 2)), "N\xE3o");
             clickControl(q, 2);
         }},
        {"stays", [&] { return !exitQuestion() && onPage("PGINI"); },
         [&] {
             expectPage("after Não", "pg_ini.bmp", kIni);
             click(kAju);
         }},
        {"help-open",
         [&] {
             TMyHelpWindow* h = help();
             TMyButton* contents = page()->menu->ButtonWithId(TMyScreen::CM_HELP_CONTENTS);
             const TMyMCISound* music = programState().sound.mainFoneMusic.get();
             return h && h->textWindow && contents && contents->IsWindowVisible() &&
                    helpShows("Pare o rato sobre um bot") && music && music->flagPlay;
         },
         [&] {
             // The panel over the page, the page around it.
             EXPECT_GT(shows(picture("ajuda.bmp"), kHelpX, kHelpY, 20, 12, 480, 36), 0.9) << "its title bar";
             EXPECT_GT(shows(picture("pg_ini.bmp"), 0, 0, 0, 110, kHelpX, 360), 0.95) << "the page beside it";
             EXPECT_EQ(page()->menu->popup->objectName, "MPHELP");
             RECT r;
             GetWindowRect(page()->menu->ButtonWithId(TMyScreen::CM_HELP_CONTENTS)->HWindow, &r);
             driver_->click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
         }},
        {"help-contents", [&] { return helpShows("Escolha um assunto:"); },
         [&] {
             // Text drawn in the pane's area of the panel.
             EXPECT_LT(shows(picture("ajuda.bmp"), kHelpX, kHelpY, 24, 62, 472, 318), 0.97);
             TMyTextWindow* t = help()->textWindow;
             ASSERT_GE(t->linkCount, 2);
             RECT r;
             GetWindowRect(t->linkButtons[1]->HWindow, &r); // "Os signos"
             driver_->click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
         }},
        {"help-link", [&] { return helpShows("O Sol percorre os doze signos"); }, [&] { click(kAju); }},
        {"help-closed", [&] { return !help() && onPage("PGINI"); },
         [&] {
             expectPage("home after help", "pg_ini.bmp", kIni);
             click(kInf);
         }},
        // The information section: its index, a link to the Sun, the
        // enlarged picture, the clip (the music away while it plays), the
        // Moon by the related objects' menu (its comment at once in the
        // music's place), back while it speaks (the music back), the index.
        {"info-index",
         [&] { return info() && !info()->infoObject && infoShows("Aqui o Korvelanta") && musicOn(); },
         [&] {
             EXPECT_TRUE(buttonShows(kInf, "p")) << "its own button is down";
             EXPECT_GT(shows(picture("pg_inf.bmp"), 0, 0, 448, 84, 336, 212), 0.9) << "no picture";
             EXPECT_FALSE(info()->element);
             TMyTextWindow* t = info()->textPane->textWindow;
             ASSERT_GE(t->linkCount, 3);
             clickWindow(t->linkButtons[0]); // "O Sol"
         }},
        {"info-sun", [&] { return shown("ISOL") && info()->imageList->currentPicture && musicOn(); },
         [&] {
             EXPECT_GT(shows(picture("i_sol1.bmp"), kPictureX, kPictureY, 0, 0, 240, 150), 0.9);
             EXPECT_LT(shows(picture("fsol.bmp"), 16, 126, 0, 0, 420, 340), 0.99)
                 << "text over the background";
             EXPECT_GT(shows(picture("fsol.bmp"), 16, 126, 300, 220, 60, 40), 0.8) << "the Sun's background";
             ASSERT_TRUE(info()->element);
             EXPECT_EQ(info()->element->objectName, "MREL");
             ASSERT_TRUE(info()->aviList->currentClip);
             clickWindow(info()->imageList->currentPicture);
         }},
        {"info-zoom", [&] { return info()->zoom != nullptr; },
         [&] {
             EXPECT_GT(shows(picture("z_sol.bmp"), 120, 90, 0, 0, 560, 350), 0.9);
             clickWindow(info()->zoom);
         }},
        {"info-zoom-closed", [&] { return !info()->zoom && info()->textPane->IsWindowVisible(); },
         [&] {
             EXPECT_GT(shows(picture("i_sol1.bmp"), kPictureX, kPictureY, 0, 0, 240, 150), 0.9);
             clickWindow(info()->aviList->menu->ButtonWithId(CM_VIDEO_PLAY));
         }},
        {"info-clip", [&] { return info()->aviList->currentClip->flagPlay && noMusic(); }, [] {}},
        {"info-clip-ended", [&] { return !info()->aviList->currentClip->flagPlay && musicOn(); },
         [&] { clickWindow(info()->element->ButtonWithName("ILUA")); }},
        {"info-moon", [&] { return shown("ILUA") && info()->sound && info()->sound->flagPlay && noMusic(); },
         [&] {
             EXPECT_GT(shows(picture("i_lua1.bmp"), kPictureX, kPictureY, 0, 0, 240, 150), 0.9);
             EXPECT_TRUE(infoShows("A Lua d"));
             clickWindow(navButton(TMyInfoScreen::CM_INFO_BACK));
         }},
        {"info-back", [&] { return shown("ISOL") && !info()->sound && musicOn(); },
         [&] { clickWindow(navButton(TMyInfoScreen::CM_INFO_HOME)); }},
        {"info-index-again", [&] { return info() && !info()->infoObject && infoShows("Aqui o Korvelanta"); },
         [&] {
             EXPECT_FALSE(navButton(TMyInfoScreen::CM_INFO_HOME)->enabled);
             EXPECT_TRUE(navButton(TMyInfoScreen::CM_INFO_BACK)->enabled);
             // The index, the Sun (the Moon went back), the index again.
             EXPECT_EQ(info()->numbHistory, 2);
             EXPECT_EQ(info()->history[1], "ISOL");
             click(kSai);
         }},
        {"exit-again", [&] { return exitQuestion() != nullptr; }, [&] { clickControl(exitQuestion(), 1); }},
    };
    EXPECT_EQ(run(std::move(steps)), 0);
}

// Two saved persons paired on the compatibility page: the panel shows them,
// OK casts both charts, the labels name them, the wheel and the table show
// the aspects and the text pane opens on the topic of their Sun signs and
// one per aspect.
TEST_F(Walk, TwoSavedPersonsPairedOnTheCompatibilityPage) {
    ownProgramFolder("korv-pair");
    // Ana (1 January 1970, 12:00, Lisbon) and Rui (15 August 1985, 18:30,
    // Rio de Janeiro), the last used of the first and of the second slot.
    savePersons({kAna, kRui});
    const auto compat = [&] { return dynamic_cast<TMyCompatScreen*>(page()); };
    const auto paneText = [&] {
        TMyCompatScreen* c = compat();
        TMyTextWindow* t = c && c->textPane ? c->textPane->textWindow : nullptr;
        std::unique_ptr<char[]> text(t ? t->GetTextClip() : nullptr);
        return std::string(text ? text.get() : "");
    };
    const auto clickAt = [&](TWindow* w) {
        RECT r;
        GetWindowRect(w->HWindow, &r);
        driver_->click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    };
    std::vector<Step> steps = {
        {"pair-intro",
         [&] {
             TMyIntroWindow* intro = frame()->introWindow;
             return intro && intro->video && intro->video->flagPlay;
         },
         [&] { driver_->click(400, 300); }},
        {"pair-home", [&] { return onPage("PGINI"); }, [&] { click(kCmp); }},
        {"pair-page", [&] { return onPage("PGCMP"); },
         [&] {
             TMyCompatScreen* c = compat();
             EXPECT_TRUE(buttonShows(kCmp, "p")) << "its own button is down";
             EXPECT_GT(shows(picture("pg_cmp.bmp"), 0, 0, 466, 130, 320, 380), 0.3) << "the page's picture";
             ASSERT_TRUE(c->wheel && c->table && c->textPane && c->textMenu && c->nameStatic &&
                         c->nameStatic2);
             EXPECT_FALSE(c->textPane->IsWindowVisible());
             EXPECT_EQ(programState().names.NameHTopic, "HELP04");
             for (TWindow* w : c->Children())
                 if (auto* m = dynamic_cast<TMyMenu*>(w))
                     if (TMyButton* b = m->ButtonWithId(TMyChartScreen::CM_OPEN_PERSON_DIALOG))
                         clickAt(b);
         }},
        {"pair-panel",
         [&] {
             TMyCompatScreen* c = compat();
             return c && c->panel && c->panel->IsWindowVisible() && c->panel->names(1);
         },
         [&] {
             TMyPersonDialog* panel = compat()->panel;
             EXPECT_EQ(panel->names(0)->GetSelIndex(), 0);
             EXPECT_EQ(panel->names(1)->GetSelIndex(), 1);
             EXPECT_FALSE(compat()->table->IsWindowVisible());
             // The person button is gone: the page's picture below the panel.
             EXPECT_GT(shows(picture("pg_cmp.bmp"), 0, 0, 470, 506, 104, 10), 0.9);
             for (TWindow* w : panel->Children())
                 if (auto* m = dynamic_cast<TMyMenu*>(w))
                     if (TMyButton* ok = m->ButtonWithId(CM_PERSON_OK))
                         clickAt(ok);
         }},
        {"pair-ok",
         [&] {
             TMyCompatScreen* c = compat();
             return c && !c->panel && c->person2 && c->printable && !paneText().empty();
         },
         [&] {
             TMyCompatScreen* c = compat();
             EXPECT_EQ(c->nameStatic->text, "Ana");
             EXPECT_EQ(c->nameStatic2->text, "Rui");
             EXPECT_TRUE(c->table->IsWindowVisible());
             EXPECT_GT(c->numbAsp, 0);
             EXPECT_EQ(c->wheel->aspectCount, c->numbAsp);
             // Both Suns: Capricorn and Leo, the smaller sign first.
             const std::string text = paneText();
             const std::size_t suns = text.find("Sol em Le\xE3o e Sol em");
             EXPECT_NE(suns, std::string::npos);
             EXPECT_LT(suns, text.find("HCS05S10"));
             EXPECT_LT(text.find("HCS05S10"), text.find("HCP"));
             EXPECT_NE(text.find(compatAspectKey(c->planetList[0], c->aspList[0], c->planetList2[0])),
                       std::string::npos);
             clickAt(c->textMenu->ButtonWithId(TMyChartScreen::CM_OPEN_TEXT));
         }},
        {"pair-text", [&] { return compat() && compat()->textPane->IsWindowVisible(); },
         [&] {
             EXPECT_GT(shows(picture("p_ctexto.bmp"), 100, 76, 30, 30, 540, 300), 0.5) << "the pane";
             EXPECT_LT(shows(picture("p_ctexto.bmp"), 100, 76, 30, 30, 540, 300), 0.99) << "its text";
             // The close button is where the user sees it, not under the pane.
             clickAt(compat()->textMenu->ButtonWithId(TMyChartScreen::CM_CLOSE_TEXT));
         }},
        {"pair-text-closed", [&] { return compat() && !compat()->textPane->IsWindowVisible(); },
         [&] {
             EXPECT_TRUE(compat()->textMenu->ButtonWithId(TMyChartScreen::CM_OPEN_TEXT)->IsWindowVisible());
             click(kSai);
         }},
        {"pair-exit", [&] { return exitQuestion() != nullptr; }, [&] { clickControl(exitQuestion(), 1); }},
    };
    EXPECT_EQ(run(std::move(steps)), 0);
}

} // namespace
