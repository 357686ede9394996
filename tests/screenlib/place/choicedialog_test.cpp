// The atlas choice dialog on the headless screen, over object bases built
// with the authoring tool.

#include "platform/backend/headless/driver.h"
#include "platform/owl/application.h"
#include "platform/owl/control.h"
#include "platform/owl/framewindow.h"
#include "platform/rtl/cp1252.h"
#include "platform/rtl/drive.h"
#include "platform/settings.h"
#include "platform/win/styles.h"
#include "screenlib/base/alphabet.h"
#include "screenlib/base/base.h"
#include "screenlib/place/choicedialog.h"
#include "screenlib/register.h"
#include "screenlib/screens/mainapp.h"
#include "tools/korvbase/builder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::win::DialogTemplate;
using platform::win::ResourceSet;

// The program's atlas template: find field, notifying list, OK (default) and Cancel.
ResourceSet programResources() {
    constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
    ResourceSet r;
    // The key 4 is the number each test passes to TChoiceDialog as its third argument. The caption
    // "Atlas" and the English button captions are what the template itself carries; with a base
    // open the tests expect the base's own texts in their place, so "Atlas" is seen only where no
    // base is set.
    r.dialogs[4] = DialogTemplate{
        0x90c800c0,
        61,
        51,
        171,
        147,
        "bordlg",
        "Atlas",
        "MS Sans Serif",
        8,
        {{"EDIT", "", 102, kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 4, 3, 162, 12},
         {"LISTBOX", "", 101, kChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, 4, 19, 162, 107},
         {"BUTTON", "OK", 1, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 20, 129, 60, 14},
         {"BUTTON", "Cancel", 2, kChild | WS_TABSTOP | BS_PUSHBUTTON, 91, 129, 60, 14}}};
    return r;
}

// These are text numbers from kAtlas, and a land is known by the number of its name. Passed as the
// dialog's second argument, such a number opens the city list of that land, while 0 opens the list
// of lands.
constexpr std::int16_t kBrasil = 200, kPortugal = 207, kSuica = 203, kAngola = 202;

// Lands of listed codes, two of unlisted ones (3 and 0); cities of Brasil
// with two named alike and one whose name text is missing.
const char* const kAtlas = R"(
text 51 = "Países";
text 126 = "Escolher";
text 127 = "Voltar";
text 200 = "Brasil";
text 201 = "Áustria";
text 202 = "Angola";
text 203 = "Suíça";
text 204 = "Suécia";
text 205 = "Atlântida";
text 206 = "Nenhures";
text 207 = "Portugal";
text 300 = "São Paulo";
text 301 = "Santos";
text 302 = "Rio de Janeiro";
text 303 = "Santos";
text 304 = "Recife";
text 310 = "Porto Santo";
text 311 = "Porto";
text 320 = "Berna";
TLand 55 = 200, 1, -180, 0;
TLand 14 = 201, 2, 60, 0;
TLand 2 = 202, 1, 60, 0;
TLand 9 = 203, 2, 60, 0;
TLand 10 = 204, 2, 60, 0;
TLand 3 = 205, 1, 0, 0;
TLand 0 = 206, 1, 0, 0;
TLand 12 = 207, 2, 0, 0;
TCity c1 = 200, 300, 0, -23.33, 46.38;
TCity c2 = 200, 301, 0, -23.57, 46.20;
TCity c3 = 200, 399, 0, -10.00, 40.00;
TCity c4 = 200, 302, 0, -22.54, 43.12;
TCity c5 = 200, 303, 0, -8.00, 35.00;
TCity c6 = 200, 304, 0, -8.03, 34.52;
TCity c7 = 207, 310, 0, 33.04, 16.20;
TCity c8 = 207, 311, 0, 41.09, 8.37;
TCity c9 = 203, 320, 0, 46.57, -7.26;
)";

// The product's order: accented letters beside their plain ones, each
// capital before its small letters.
const char* const kAlphabet = "AÁÂBCÇDEÉFGHIÍJKLMNOÓPQRSTUÚVWXYZaáâãbcçdeéfghiíjklmnoóõpqrstuúvwxyz";

// Literals here are UTF-8, while the dialog and the base work with single-byte text, so every
// accented expectation has to go through this. A text that cannot be converted gives an empty
// string.
std::string cp1252(const char* utf8) {
    auto r = platform::rtl::utf8ToCp1252(utf8);
    return r ? *r : std::string();
}

// Takes the sign from the degrees and applies it to the whole sum, so the minutes are passed as a
// positive number: arcmin(-23, 33) is -(23 * 60 + 33) = -1413, where a plain sum would give -1347.
int arcmin(int deg, int min) {
    return deg < 0 ? -(-deg * 60 + min) : deg * 60 + min;
}

class ChoiceDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerScreenLibClasses();
        char tmpl[] = "/tmp/korv-atlas-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root_ = tmpl;
        platform::DriveMap map;
        map['K'] = root_;
        platform::rtl::setDriveMap(map);
        app_ = std::make_unique<TApplication>("test", &resources_);
        frame_ = new TFrameWindow(nullptr, "main");
        frame_->Attr.Style = WS_POPUP | WS_VISIBLE;
        frame_->Attr.X = 40;
        frame_->Attr.Y = 20;
        frame_->Attr.W = 700;
        frame_->Attr.H = 540;
        app_->SetMainWindow(frame_);
        ASSERT_TRUE(frame_->Create());
        driver_.pumpUntilIdle();
    }
    void TearDown() override {
        driver_.backend().setIdleHandler(nullptr);
        app_.reset();
        programState().reset();
        std::filesystem::remove_all(root_);
        platform::reloadSettings();
        platform::rtl::resetDrives();
    }

    void openBase(bool withAlphabet = true) {
        auto r = korvbase::buildBase({{"atlas.kd", root_, cp1252(kAtlas)}}, {"K:\\", "korv.db"});
        ASSERT_TRUE(r) << r.error();
        programState().BASE = TBase::readBase("K:\\korv.db", "K:\\");
        ASSERT_TRUE(programState().BASE);
        programState().BASE->loadCmt();
        if (withAlphabet)
            programState().ATable =
                std::make_unique<TAlphabetical>(TAlphabetical::fromText(cp1252(kAlphabet)));
        else
            programState().ATable.reset();
    }

    // Runs the dialog modally; each step runs once the screen is idle.
    int run(TChoiceDialog& dlg, std::vector<std::function<void()>> steps) {
        std::size_t next = 0;
        // Execute does not return until the dialog closes, so the steps have to be run from inside
        // its message loop, and the idle handler is the way in. The last step must close the
        // dialog, since nothing here does it otherwise.
        driver_.backend().setIdleHandler([&] {
            // Idle calls may come before the dialog has its window or after it has lost it; no
            // step is used up then.
            if (!dlg.HWindow || next >= steps.size())
                return false;
            // The index moves on before the step is called, so a step that makes the screen idle
            // again cannot be started a second time.
            steps[next++]();
            return true;
        });
        const int result = dlg.Execute();
        // The handler holds references to next, steps and dlg, which end with this call or soon
        // after it, so it must not stay installed.
        driver_.backend().setIdleHandler(nullptr);
        // A dialog that closes too early leaves steps unused. Without this check, the values those
        // steps should have filled in would be compared as if they had been read.
        EXPECT_EQ(next, steps.size()) << "the dialog closed before all steps ran";
        return result;
    }

    static std::vector<std::string> rows(HWND list) {
        std::vector<std::string> out;
        const int n = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            // LB_GETTEXTLEN leaves out the closing null that LB_GETTEXT writes as well; that one
            // lands on the string's own terminator, so the length needs no extra byte.
            std::string s(static_cast<std::size_t>(SendMessage(list, LB_GETTEXTLEN, i, 0)), '\0');
            SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(s.data()));
            out.push_back(s);
        }
        return out;
    }
    // Gives the row number counted from 0, or -1 (LB_ERR) when nothing is selected.
    static int selection(TChoiceDialog& dlg) {
        return static_cast<int>(dlg.SendDlgItemMessage(TChoiceDialog::kListId, LB_GETCURSEL));
    }
    static std::string findText(TChoiceDialog& dlg) {
        return GetWindowTextString(dlg.GetDlgItem(TChoiceDialog::kFindId));
    }
    // Aims at the middle of the row's height, 10 pixels in from the left: with rows 16 high, row 3
    // is hit 3 * 16 + 8 = 56 below the list's top. This holds only while the list is not scrolled
    // and the row is in view.
    void clickRow(TChoiceDialog& dlg, int row) {
        HWND list = dlg.GetDlgItem(TChoiceDialog::kListId);
        const POINT o = ClientOrigin(list);
        const int h = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
        driver_.click(o.x + 10, o.y + row * h + h / 2);
    }
    void clickButton(TChoiceDialog& dlg, int id) {
        RECT r{};
        GetWindowRect(dlg.GetDlgItem(id), &r);
        driver_.click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    platform::backend::headless::Driver driver_{800, 600, 32};
    ResourceSet resources_ = programResources();
    std::unique_ptr<TApplication> app_;
    TFrameWindow* frame_ = nullptr;
    std::string root_;
};

// Of the eight lands in kAtlas, those with the codes 3 and 0 must be missing, which leaves six
// rows. The order then depends on the alphabet: Á follows A there and so comes before B, while as
// a byte it is 0xC1, above every plain capital.
TEST_F(ChoiceDialogTest, LandsOfListedCodesInCollationOrderWithTheBasesTexts) {
    struct Case {
        bool alphabet;
        std::vector<const char*> lands;
    };
    const Case cases[] = {
        {true, {"Angola", "Áustria", "Brasil", "Portugal", "Suécia", "Suíça"}},
        // Without an alphabet bytes decide: the accented capital sorts last.
        {false, {"Angola", "Brasil", "Portugal", "Suécia", "Suíça", "Áustria"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alphabet ? "alphabet" : "bytes");
        openBase(c.alphabet);
        std::vector<std::string> expected;
        for (const char* s : c.lands)
            expected.push_back(cp1252(s));

        TChoiceDialog dlg(frame_, 0, 4);
        std::vector<std::string> shown;
        std::string caption, ok, cancel;
        int sel = 0;
        HWND focus = nullptr;
        RECT window{};
        const int result = run(dlg, {[&] {
                                   shown = rows(dlg.GetDlgItem(TChoiceDialog::kListId));
                                   caption = GetWindowTextString(dlg.HWindow);
                                   ok = GetWindowTextString(dlg.GetDlgItem(IDOK));
                                   cancel = GetWindowTextString(dlg.GetDlgItem(IDCANCEL));
                                   sel = selection(dlg);
                                   // Focus, texts and window position are read inside the step
                                   // because the windows are gone once run returns. The handle is
                                   // kept only if it is the find field's, so that a null
                                   // afterwards means the focus was elsewhere.
                                   focus = GetFocus();
                                   focus = focus == dlg.GetDlgItem(TChoiceDialog::kFindId) ? focus : nullptr;
                                   GetWindowRect(dlg.HWindow, &window);
                                   driver_.key(VK_ESCAPE);
                               }});
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(caption, cp1252("Países"));
        EXPECT_EQ(ok, "Escolher");
        EXPECT_EQ(cancel, "Voltar");
        // The dialog opens with no row chosen, although the list is filled.
        EXPECT_EQ(sel, -1);
        EXPECT_TRUE(focus != nullptr) << "the find field has the focus";
        // Centred over the main window, truncating.
        const int w = window.right - window.left, h = window.bottom - window.top;
        EXPECT_EQ(window.left, 40 + (700 - w) / 2);
        EXPECT_EQ(window.top, 20 + (540 - h) / 2);
        // The entry lists belong to the dialog object and not to its window, so they can still be
        // read after it has closed. A land dialog has no city list at all.
        ASSERT_NE(dlg.lands(), nullptr);
        EXPECT_EQ(dlg.lands()->count, 6);
        EXPECT_EQ(dlg.cities(), nullptr);
        EXPECT_EQ(dlg.nameCmt, 0);
        EXPECT_EQ(dlg.timZon, 0);
    }
}

// Brasil has six cities, but text 399 of the third does not exist, so five rows are expected.
// "Santos" comes before "São Paulo" because the alphabet places a before ã, which settles it at
// the second letter.
TEST_F(ChoiceDialogTest, CitiesOfTheLandSortedStablyAndNamelessOnesLeftOut) {
    openBase();
    TChoiceDialog dlg(frame_, kBrasil, 4);
    std::vector<std::string> shown;
    std::string caption;
    bool okShown = false;
    EXPECT_EQ(run(dlg, {[&] {
                      shown = rows(dlg.GetDlgItem(TChoiceDialog::kListId));
                      caption = GetWindowTextString(dlg.HWindow);
                      okShown = IsWindowVisible(dlg.GetDlgItem(IDOK));
                      clickButton(dlg, IDCANCEL);
                  }}),
              IDCANCEL);
    // The city without a name text does not cut the list short.
    EXPECT_EQ(shown, (std::vector<std::string>{"Recife", "Rio de Janeiro", "Santos", "Santos",
                                               cp1252("São Paulo")}));
    EXPECT_EQ(caption, "Brasil");
    EXPECT_TRUE(okShown);
    ASSERT_NE(dlg.cities(), nullptr);
    // Equal names keep the order of the city list.
    EXPECT_EQ(dlg.cities()->at(2)->nameCmt, 301);
    // Together with the line above this tells the two rows named Santos apart: text 301 is listed
    // before 303 in kAtlas and has to stay first. An unstable sort could swap them without any
    // visible change in the rows.
    EXPECT_EQ(dlg.cities()->at(3)->nameCmt, 303);
    EXPECT_EQ(dlg.longit, 0);
    EXPECT_EQ(dlg.latit, 0);
}

// The search ignores case, begins at entry 1 and comes to entry 0 last. For "s" it passes Áustria,
// Brasil and Portugal and stops at Suécia, entry 4; for "an" it finds nothing from 1 to 5 and ends
// at Angola, entry 0.
TEST_F(ChoiceDialogTest, TypingSelectsTheFirstEntryAfterTheFirstThatBeginsWithTheText) {
    openBase();
    struct Case {
        std::int16_t landKey;
        const char* typed;
        int backspaces;
        int expected;
    };
    // Lands: Angola, Áustria, Brasil, Portugal, Suécia, Suíça.
    const Case cases[] = {
        {0, "s", 0, 4},
        {0, "S", 0, 4},
        {0, "bRA", 0, 2},
        {0, "an", 0, 0}, // only entry 0 begins with it
        {0, "x", 0, -1},
        {0, "sx", 0, -1},           // no match clears the selection
        {0, "b", 1, 1},             // the empty text matches every entry: the search starts at entry 1
        {kSuica, "x", 1, 0},        // a list of one
        {kPortugal, "porto", 0, 1}, // Porto, Porto Santo: entry 0 is passed over
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "land " << c.landKey << " typed " << c.typed << " less " << c.backspaces);
        TChoiceDialog dlg(frame_, c.landKey, 4);
        // Starts at -2 because -1 is a real answer here, so a step that never ran cannot pass for
        // "nothing selected".
        int sel = -2;
        std::string text;
        HWND focus = nullptr;
        // The whole text is typed in one step, but each backspace gets its own, so the dialog has
        // dealt with the text before it is shortened.
        std::vector<std::function<void()>> steps = {[&] { driver_.type(c.typed); }};
        for (int i = 0; i < c.backspaces; ++i)
            steps.push_back([&] { driver_.key(VK_BACK); });
        steps.push_back([&] {
            sel = selection(dlg);
            text = findText(dlg);
            focus = GetFocus() == dlg.GetDlgItem(TChoiceDialog::kFindId) ? GetFocus() : nullptr;
            driver_.key(VK_ESCAPE);
        });
        EXPECT_EQ(run(dlg, steps), IDCANCEL);
        EXPECT_EQ(sel, c.expected);
        // The program's selection is not taken for the user's: the text stays as typed.
        EXPECT_EQ(text, std::string(c.typed).substr(0, std::strlen(c.typed) - c.backspaces));
        EXPECT_TRUE(focus != nullptr) << "the find field keeps the focus";
    }
}

// Choosing by mouse fills the find field, and that change of text must not start the search that
// typing starts. A search for "Santos" would move the choice from row 3 to row 2, and one for
// "Porto" from row 0 to row 1, so the wrong city would be handed back.
TEST_F(ChoiceDialogTest, AClickedEntryIsCopiedToTheFieldAndStaysChosen) {
    openBase();
    struct Case {
        std::int16_t landKey;
        int row;
        std::string name;
        std::int16_t nameCmt, longit, latit;
    };
    // Each city line in kAtlas gives the latitude before the longitude, with the minutes after the
    // point, while Case lists the longitude first. São Paulo's -23.33 and 46.38 are thus expected
    // as latit -1413 and longit 2798.
    const Case cases[] = {
        {kBrasil, 4, cp1252("São Paulo"), 300, static_cast<std::int16_t>(arcmin(46, 38)),
         static_cast<std::int16_t>(arcmin(-23, 33))},
        // The second of two equal names, not the first that the search meets.
        {kBrasil, 3, "Santos", 303, static_cast<std::int16_t>(arcmin(35, 0)),
         static_cast<std::int16_t>(arcmin(-8, 0))},
        // Entry 0, whose name begins entry 1's.
        {kPortugal, 0, "Porto", 311, static_cast<std::int16_t>(arcmin(8, 37)),
         static_cast<std::int16_t>(arcmin(41, 9))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TChoiceDialog dlg(frame_, c.landKey, 4);
        int sel = -2;
        std::string text;
        uint start = 99, end = 99;
        bool findFocused = false;
        EXPECT_EQ(run(dlg, {[&] { clickRow(dlg, c.row); },
                            [&] {
                                sel = selection(dlg);
                                text = findText(dlg);
                                HWND find = dlg.GetDlgItem(TChoiceDialog::kFindId);
                                // EM_GETSEL fills both variables through the pointers. Equal
                                // values at the length of the name mean that nothing is marked and
                                // the caret stands behind the last letter, for "Santos" at 6.
                                SendMessage(find, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                                            reinterpret_cast<LPARAM>(&end));
                                findFocused = GetFocus() == find;
                                driver_.key(VK_RETURN);
                            }}),
                  IDOK);
        EXPECT_EQ(sel, c.row);
        EXPECT_EQ(text, c.name);
        EXPECT_EQ(start, c.name.size());
        EXPECT_EQ(end, c.name.size());
        EXPECT_TRUE(findFocused);
        EXPECT_EQ(dlg.nameCmt, c.nameCmt);
        EXPECT_EQ(dlg.longit, c.longit);
        EXPECT_EQ(dlg.latit, c.latit);
        // A city choice leaves the zone at 0, even for Brasil, whose land record holds -180.
        EXPECT_EQ(dlg.timZon, 0);
    }
}

// Typing "br" selects Brasil, and its record "200, 1, -180, 0" supplies both results: the name's
// text number 200 and the zone -180. The coordinates stay 0, as they are filled only from a city.
TEST_F(ChoiceDialogTest, OkHandsBackTheLandsZoneAndNameOnly) {
    openBase();
    TChoiceDialog dlg(frame_, 0, 4);
    EXPECT_EQ(run(dlg, {[&] { driver_.type("br"); }, [&] { clickButton(dlg, IDOK); }}), IDOK);
    EXPECT_EQ(dlg.nameCmt, kBrasil);
    EXPECT_EQ(dlg.timZon, -180);
    EXPECT_EQ(dlg.longit, 0);
    EXPECT_EQ(dlg.latit, 0);
}

// "rio" does select a row, Rio de Janeiro, so the zeros show that results are written on OK and
// not already when the selection changes.
TEST_F(ChoiceDialogTest, CancelAfterAChoiceHandsBackNothing) {
    openBase();
    TChoiceDialog dlg(frame_, kBrasil, 4);
    EXPECT_EQ(run(dlg, {[&] { driver_.type("rio"); }, [&] { clickButton(dlg, IDCANCEL); }}), IDCANCEL);
    EXPECT_EQ(dlg.nameCmt, 0);
    EXPECT_EQ(dlg.longit, 0);
    EXPECT_EQ(dlg.latit, 0);
}

// Nothing selected: a land dialog stays open on OK; a city dialog with no
// cities (a land without any, or no base at all) has no OK button and ends
// with OK on Enter, handing back zeros.
TEST_F(ChoiceDialogTest, WithoutASelectionOnlyAnEmptyCityListClosesWithOk) {
    struct Case {
        const char* name;
        bool base;
        std::int16_t landKey;
        bool okShown;
        bool closesOnEnter;
        const char* caption;
        int rows;
    };
    const Case cases[] = {
        {"land dialog", true, 0, true, false, "Países", 6},
        {"land without cities", true, kAngola, false, true, "Angola", 0},
        {"land dialog without a base", false, 0, true, false, "Atlas", 0},
        {"city dialog without a base", false, kBrasil, false, true, "Atlas", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.base)
            openBase();
        else
            programState().BASE.reset();
        TChoiceDialog dlg(frame_, c.landKey, 4);
        bool okShown = !c.okShown, openAfterEnter = false;
        std::string caption;
        int count = -1;
        std::vector<std::function<void()>> steps = {
            [&] {
                okShown = IsWindowVisible(dlg.GetDlgItem(IDOK));
                caption = GetWindowTextString(dlg.HWindow);
                count = static_cast<int>(dlg.SendDlgItemMessage(TChoiceDialog::kListId, LB_GETCOUNT));
                driver_.key(VK_RETURN);
            },
            [&] {
                openAfterEnter = IsWindowVisible(dlg.HWindow);
                driver_.key(VK_ESCAPE);
            }};
        if (c.closesOnEnter)
            steps.pop_back();
        EXPECT_EQ(run(dlg, steps), c.closesOnEnter ? IDOK : IDCANCEL);
        EXPECT_EQ(okShown, c.okShown);
        EXPECT_EQ(openAfterEnter, !c.closesOnEnter);
        EXPECT_EQ(caption, cp1252(c.caption));
        EXPECT_EQ(count, c.rows);
        EXPECT_EQ(dlg.nameCmt, 0);
        EXPECT_EQ(dlg.timZon, 0);
        EXPECT_EQ(dlg.longit, 0);
        EXPECT_EQ(dlg.latit, 0);
    }
}

TEST(ChoiceEntryLists, TheCountStopsAtTheLargestSixteenBitValue) {
    // No base: nameless entries, which keep their places, so adding is quick.
    programState().BASE.reset();
    TCityObjectList list;
    for (int i = 0; i < 32767; ++i)
        ASSERT_TRUE(list.addObj(static_cast<std::int16_t>(i), 0, 0));
    EXPECT_FALSE(list.addObj(1, 0, 0));
    EXPECT_EQ(list.count, 32767);
    EXPECT_EQ(list.at(32766)->nameCmt, 32766);
    EXPECT_EQ(list.at(32767), nullptr);
}

} // namespace
