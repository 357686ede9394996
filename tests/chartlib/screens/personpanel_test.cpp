// The person panels on a stand-in page: their controls, the checks with
// their numbered messages, the persons file, places from the atlas and from
// the map.
#include "tests/screenlib/controls/panel_fixture.h"

#include "chartlib/register.h"
#include "chartlib/screens/personpanel.h"
#include "screenlib/base/userinfo.h"
#include "screenlib/place/mapwindow.h"
#include "screenlib/screens/myedit.h"
#include "screenlib/screens/textlabel.h"

#include <filesystem>
#include <map>

namespace {

using F = PanelField;

// The page a panel is a child of: records the commands posted to it and,
// as the chart pages do, passes the map's pick and its request for the
// regional map on to the panel.
class StandInPage : public TMyWindow {
public:
    StandInPage() : TMyWindow(nullptr) {}
    TResult WindowProc(uint msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == WM_COMMAND && !lParam) {
            commands.push_back(static_cast<unsigned>(wParam));
            if ((wParam == CM_MAP_DONE || wParam == CM_DETAIL_MAP) && panel)
                panel->PostMessage(WM_COMMAND, wParam, 0);
        }
        return TMyWindow::WindowProc(msg, wParam, lParam);
    }
    std::vector<unsigned> commands;
    TWindow* panel = nullptr; // a child
};

// The texts of one group's fields, by role.
using Entry = std::map<F, std::string>;

// 1 January 1970, 12:00:00 in Lisbon (38 43 N, 9 08 W), zone +1:00, no summer time.
const Entry kLisbon = {
    {F::Day, "1"},           {F::Month, "1"},         {F::Year, "1970"},     {F::Hour, "12"},
    {F::Minute, "0"},        {F::Second, "0"},        {F::SummerSign, "+"},  {F::SummerHours, "0"},
    {F::ZoneSign, "+"},      {F::ZoneHours, "1"},     {F::ZoneMinutes, "0"}, {F::LatitSign, "+"},
    {F::LatitDegrees, "38"}, {F::LatitMinutes, "43"}, {F::LongitSign, "+"},  {F::LongitDegrees, "9"},
    {F::LongitMinutes, "8"},
};

// Lands and cities for the atlas dialogs; labels for the place names; a
// world map with a city list, and the regional map.
const char* const kBase = R"(
text 200 = "Brasil";
text 202 = "Angola";
text 207 = "Portugal";
text 300 = "Recife";
text 310 = "Porto Santo";
text 311 = "Porto";
TLand 55 = 200, 1, -180, 0;
TLand 2 = 202, 1, 60, 0;
TLand 12 = 207, 2, 0, 0;
TCity c1 = 200, 300, 0, -8.03, 34.52;
TCity c2 = 207, 310, 0, 33.04, 16.20;
TCity c3 = 207, 311, 0, 41.09, 8.37;
TMyStaticTextWindow PLACE1 = 10, 190, 150, 14, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial", 12, 400, 0, 0, 0, 0, 0, 24174;
TMyStaticTextWindow PLACE2 = 10, 370, 150, 14, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial", 12, 400, 0, 0, 0, 0, 0, 24181;
TMyPersonDialog PPERS = 0, 0, 400, 400, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, CH { "PLACE1" };
TMyPredictDialog PPRED = 0, 0, 400, 400, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, CH { "PLACE1", "PLACE2" };
TMyCompatDialog PCOMP = 0, 0, 400, 400, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, CH { "PLACE1", "PLACE2" };
TMyMapListWindow LCID = 400, 300, 200, 150, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 10, 180, 130;
TMyMapWindow MAPA = 0, 0, 600, 450, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, "LCID", 0;
)";
const char* const kDetailMap =
    "TMyMapWindow MAPE = 0, 0, 600, 450, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, \"LCID\", 0;\n";

} // namespace

class PersonPanels : public InputPanels {
protected:
    void SetUp() override {
        InputPanels::SetUp();
        registerChartLibClasses();
        programState().folders.prgDir = "K:\\";
        page_ = std::make_unique<StandInPage>();
        page_->Attr.W = 640;
        page_->Attr.H = 480;
        show(*page_);
        driver_->pumpUntilIdle();
    }
    void TearDown() override {
        page_.reset();
        InputPanels::TearDown();
    }

    void build(const std::string& extra = {}) {
        buildBase(std::string(kBase) + extra);
        base_->loadCmt();
    }
    // The panel, a child of the page, created and painted once (its labels load).
    template <class T> T* open(const char* name) {
        auto w = object(name);
        T* t = dynamic_cast<T*>(w.get());
        EXPECT_TRUE(t) << name;
        if (!t)
            return nullptr;
        w.release();
        t->SetParent(page_.get());
        page_->panel = t;
        EXPECT_TRUE(t->Create());
        driver_->pumpUntilIdle();
        return t;
    }
    // Types over the fields of a group (by setting their texts, so the
    // change checks run as they do for typing).
    static void enter(TMyPersonDialog& p, int group, const Entry& e) {
        for (const auto& [f, text] : e)
            if (TMyEdit* field = p.field(group, f))
                field->SetText(text.c_str());
    }
    static std::string text(TMyPersonDialog& p, int group, F f) {
        TMyEdit* e = p.field(group, f);
        return e ? fieldText(*e) : "(none)";
    }
    void typeName(TMyPersonDialog& p, int group, const char* name) {
        TMyComboBox* c = p.names(group);
        SetFocus(c->GetEditHandle());
        driver_->pumpUntilIdle();
        SendMessage(c->GetEditHandle(), EM_SETSEL, 0, -1);
        if (*name)
            driver_->type(name);
        else
            driver_->key(VK_BACK);
        driver_->pumpUntilIdle();
    }
    void pickRow(TMyPersonDialog& p, int group, int row) {
        // As the user picks it: the row, then the notification.
        TMyComboBox* c = p.names(group);
        c->SetSelIndex(row);
        p.EvCommand(static_cast<uint>(c->GetId()), c->HWindow, CBN_SELCHANGE);
        driver_->pumpUntilIdle();
    }
    void ok(TMyPersonDialog& p) { command(p, CM_PERSON_OK); }
    std::string slot(TMyPersonDialog& p, int id) {
        for (TWindow* c : p.Children())
            if (auto* l = dynamic_cast<TMyStaticTextWindow*>(c); l && l->textId == id)
                return l->text;
        return "(no slot)";
    }
    bool pageGot(unsigned cmd) const {
        return std::find(page_->commands.begin(), page_->commands.end(), cmd) != page_->commands.end();
    }
    // A saved list of persons: Ana (Lisbon) and Rui, Rui last used.
    void savePersons() {
        TMyUserInfoList list;
        for (const char* name : {"Ana", "Rui"}) {
            TMyUserInfo* p = list.getInfo(list.addNewInfo(0));
            p->name = name;
            p->day = 1, p->month = 1, p->year = 1970, p->hour = 12;
            p->timZon = 60, p->latit = 38 * 60 + 43, p->longit = 9 * 60 + 8;
            p->place = "Lisboa";
        }
        list.getInfo(1)->day = 2;
        list.getInfo(1)->latit = -(22 * 60 + 54);
        list.getInfo(1)->summTime = -1;
        list.getInfo(1)->place = "Rio";
        list.getInfo(1)->place2 = "Porto";
        list.getInfo(1)->timZon2 = -180;
        list.setLastInfo(0, 0);
        list.setLastInfo(1, 1);
        ASSERT_TRUE(TMyUserInfoList::writeFile("K:\\korvelan.dat", &list));
    }
    static std::unique_ptr<TMyUserInfoList> savedList() {
        return TMyUserInfoList::readFile("K:\\korvelan.dat");
    }

    std::unique_ptr<StandInPage> page_;
};

TEST_F(PersonPanels, ControlsArePlacedByKindWithTheirEmptyTexts) {
    build();
    auto* pers = open<TMyPersonDialog>("PPERS");
    ASSERT_TRUE(pers);
    EXPECT_EQ(pers->field(0, F::ZoneMinutes)->GetId(), 117);
    EXPECT_EQ(pers->field(0, F::LatitDegrees)->Attr.Y, 136);
    EXPECT_EQ(pers->field(0, F::LatitDegrees)->GetLimit(), 3u);
    EXPECT_EQ(pers->names(0)->Attr.Y, 4);
    EXPECT_EQ(pers->names(1), nullptr);
    EXPECT_EQ(pers->field(1, F::LatitSign), nullptr);
    EXPECT_TRUE(focused(pers->names(0)) || GetFocus() == pers->names(0)->GetEditHandle());
    for (const auto& [f, empty] : Entry{{F::Day, "00"},
                                        {F::Year, "0000"},
                                        {F::SummerSign, "+"},
                                        {F::SummerHours, "0"},
                                        {F::LongitDegrees, "000"}})
        EXPECT_EQ(text(*pers, 0, f), empty);
    delete pers;

    auto* pred = open<TMyPredictDialog>("PPRED");
    ASSERT_TRUE(pred);
    EXPECT_EQ(pred->field(0, F::ZoneMinutes)->GetId(), 134);
    EXPECT_EQ(pred->field(1, F::ZoneMinutes)->GetId(), 135);
    EXPECT_EQ(pred->field(1, F::SummerSign)->Attr.Y, 188);
    EXPECT_EQ(pred->field(1, F::Day), nullptr); // the second place has no date
    EXPECT_EQ(pred->names(1), nullptr);
    delete pred;

    auto* comp = open<TMyCompatDialog>("PCOMP");
    ASSERT_TRUE(comp);
    EXPECT_EQ(comp->names(0)->Attr.Y, 2);
    EXPECT_EQ(comp->field(0, F::Day)->Attr.Y, 30);
    EXPECT_EQ(comp->field(0, F::ZoneMinutes)->Attr.Y, 110); // not lifted
    EXPECT_EQ(comp->names(1)->GetId(), 117);
    EXPECT_EQ(comp->field(1, F::Day)->GetId(), 118);
    EXPECT_EQ(comp->field(1, F::SummerSign)->Attr.W, 18);
    EXPECT_EQ(comp->field(1, F::LongitMinutes)->Attr.Y, 345);
    EXPECT_TRUE(takeMessages().empty());
}

TEST_F(PersonPanels, EachCheckGivesItsNumberedMessage) {
    build();
    auto* p = open<TMyPersonDialog>("PPERS");
    ASSERT_TRUE(p);
    struct Case {
        Entry change;
        int message; // 0: valid
    };
    const Case cases[] = {
        {{{F::Day, "0"}}, 7}, // the change check lets 0 through, the final check does not
        {{{F::Month, "0"}}, 7},
        {{{F::Year, "1899"}}, 7},
        {{{F::LatitSign, "x"}}, 9},
        {{{F::LatitSign, ""}}, 9},
        {{{F::LatitDegrees, "100"}, {F::LatitMinutes, "75"}}, 9},
        {{{F::LatitDegrees, "91"}}, 9},
        {{{F::LatitDegrees, "90"}, {F::LatitMinutes, "1"}}, 9},
        {{{F::LatitMinutes, "60"}}, 9},
        {{{F::LatitDegrees, "-5"}}, 9},
        {{{F::LatitDegrees, "90"}, {F::LatitMinutes, "0"}}, 0},
        {{{F::LongitDegrees, "181"}}, 10},
        {{{F::LongitDegrees, "179"}, {F::LongitMinutes, "60"}}, 10},
        {{{F::LongitSign, "*"}}, 10},
        {{{F::LongitDegrees, "180"}, {F::LongitMinutes, "0"}, {F::LongitSign, "-"}}, 0},
        {{{F::ZoneSign, "x"}}, 11},
        {{{F::ZoneSign, " "}}, 0}, // a blank counts as '+'
        {{{F::ZoneHours, "13"}}, 11},
        {{{F::ZoneMinutes, "60"}}, 11},
        {{{F::SummerSign, "?"}}, 13},
        {{{F::SummerHours, "3"}}, 13},
        {{{F::SummerHours, "2"}, {F::SummerSign, "-"}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "message " << c.message << ", first change " << c.change.begin()->second);
        enter(*p, 0, kLisbon);
        enter(*p, 0, c.change);
        takeMessages();
        TMyUserInfo r;
        EXPECT_EQ(p->getData(&r, 0), c.message ? 1 : 0);
        EXPECT_EQ(takeMessages(), c.message ? std::vector<int>{c.message} : std::vector<int>{});
    }
    // What passed is in the record: signed arc-minutes and minutes, north,
    // west and east positive.
    enter(*p, 0, kLisbon);
    enter(*p, 0, {{F::LatitSign, "-"}, {F::ZoneSign, "-"}, {F::ZoneMinutes, "30"}, {F::SummerHours, "2"}});
    p->placeName = "Lisboa";
    TMyUserInfo r;
    ASSERT_EQ(p->getData(&r, 0), 0);
    EXPECT_EQ(r.latit, -(38 * 60 + 43));
    EXPECT_EQ(r.longit, 9 * 60 + 8);
    EXPECT_EQ(r.timZon, -90);
    EXPECT_EQ(r.summTime, 2);
    EXPECT_EQ(r.year, 1970);
    EXPECT_EQ(r.place, "Lisboa");
    // Without a selected name and asked for one: 1, no message.
    EXPECT_EQ(p->getData(&r, 1), 1);
    EXPECT_TRUE(takeMessages().empty());
}

TEST_F(PersonPanels, SecondGroupsUseTheirOwnMessages) {
    build();
    auto* pred = open<TMyPredictDialog>("PPRED");
    ASSERT_TRUE(pred);
    enter(*pred, 0, kLisbon);
    enter(*pred, 1, kLisbon);
    pred->placeName2 = "Porto";
    TMyUserInfo r;
    ASSERT_EQ(pred->getData(&r, 0), 0);
    EXPECT_EQ(r.latit2, 38 * 60 + 43);
    EXPECT_EQ(r.timZon2, 60);
    EXPECT_EQ(r.place2, "Porto");
    for (const auto& [change, message] : std::vector<std::pair<Entry, int>>{{{{F::LatitDegrees, "95"}}, 9},
                                                                            {{{F::LongitMinutes, "75"}}, 10},
                                                                            {{{F::ZoneHours, "14"}}, 11},
                                                                            {{{F::SummerHours, "5"}}, 13}}) {
        enter(*pred, 1, kLisbon);
        enter(*pred, 1, change);
        EXPECT_EQ(pred->getData(&r, 0), 1);
        EXPECT_EQ(takeMessages(), std::vector<int>{message});
    }
    delete pred;

    auto* comp = open<TMyCompatDialog>("PCOMP");
    ASSERT_TRUE(comp);
    enter(*comp, 0, kLisbon);
    enter(*comp, 1, kLisbon);
    enter(*comp, 1, {{F::ZoneHours, "13"}});
    typeName(*comp, 0, "Ana");
    typeName(*comp, 1, "Rui");
    takeMessages();
    ok(*comp);
    EXPECT_EQ(takeMessages(), std::vector<int>{18});
    EXPECT_FALSE(pageGot(CM_PERSON_OK));
    // Person 1 wrong: only person 1's message; person 2 is not looked at.
    enter(*comp, 0, {{F::Year, "1800"}});
    ok(*comp);
    EXPECT_EQ(takeMessages(), std::vector<int>{7});
    for (const auto& [change, message] : std::vector<std::pair<Entry, int>>{{{{F::Day, "0"}}, 14},
                                                                            {{{F::LatitDegrees, "91"}}, 16},
                                                                            {{{F::LongitDegrees, "200"}}, 17},
                                                                            {{{F::SummerSign, "x"}}, 20}}) {
        enter(*comp, 1, kLisbon);
        enter(*comp, 1, change);
        EXPECT_EQ(comp->getData(nullptr, &r, 0), 1);
        EXPECT_EQ(takeMessages(), std::vector<int>{message});
    }
    typeName(*comp, 1, "   ");
    enter(*comp, 0, kLisbon);
    enter(*comp, 1, kLisbon);
    ok(*comp);
    EXPECT_EQ(takeMessages(), std::vector<int>{19});
}

TEST_F(PersonPanels, ChangeChecksWhileTyping) {
    build();
    auto* p = open<TMyPersonDialog>("PPERS");
    ASSERT_TRUE(p);
    type(p->field(0, F::Day)->HWindow, "3");
    EXPECT_TRUE(takeMessages().empty());
    type(nullptr, "2");
    EXPECT_EQ(takeMessages(), std::vector<int>{7});
    EXPECT_EQ(text(*p, 0, F::Day), "00");
    EXPECT_TRUE(focused(p->field(0, F::Day)));

    type(p->field(0, F::Month)->HWindow, "1");
    EXPECT_TRUE(focused(p->field(0, F::Month)));
    type(nullptr, "2");
    EXPECT_TRUE(focused(p->field(0, F::Year)));
    type(nullptr, "198");
    EXPECT_TRUE(focused(p->field(0, F::Year)));
    type(nullptr, "5");
    EXPECT_TRUE(focused(p->field(0, F::Hour)));

    type(p->field(0, F::Second)->HWindow, "60");
    EXPECT_EQ(takeMessages(), std::vector<int>{7});
    EXPECT_EQ(text(*p, 0, F::Second), "00");
    EXPECT_TRUE(focused(p->field(0, F::Second)));
    type(p->field(0, F::Second)->HWindow, "59");
    EXPECT_TRUE(focused(p->field(0, F::SummerHours))); // past the sign
    EXPECT_TRUE(takeMessages().empty());
}

TEST_F(PersonPanels, OkSavesANewPersonThatTheNextPanelShows) {
    build();
    auto* p = open<TMyPersonDialog>("PPERS");
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->userList);
    // A new name of blanks: message 12, nothing written.
    typeName(*p, 0, "   ");
    enter(*p, 0, kLisbon);
    ok(*p);
    EXPECT_EQ(takeMessages(), std::vector<int>{12});
    EXPECT_FALSE(std::filesystem::exists(root_ + "/korvelan.dat"));

    typeName(*p, 0, "Ana");
    EXPECT_EQ(p->nameEdited, 1);
    p->placeName = "Lisboa";
    ok(*p);
    EXPECT_TRUE(takeMessages().empty());
    EXPECT_TRUE(pageGot(CM_PERSON_OK));
    EXPECT_EQ(p->nameEdited, 0);
    ASSERT_TRUE(p->userList);
    auto taken = p->userList->getNewLastInfo(0);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->name, "Ana");
    EXPECT_EQ(taken->longit, 9 * 60 + 8);
    delete p;

    auto saved = savedList();
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->numbInfo(), 1);
    EXPECT_EQ(saved->getInfo(0)->place, "Lisboa");

    // The prediction panel opens with the same person.
    auto* pred = open<TMyPredictDialog>("PPRED");
    ASSERT_TRUE(pred);
    EXPECT_EQ(pred->names(0)->GetCount(), 1);
    EXPECT_EQ(pred->names(0)->GetSelIndex(), 0);
    for (const auto& [f, t] : kLisbon)
        EXPECT_EQ(text(*pred, 0, f), t) << static_cast<int>(f);
    EXPECT_EQ(pred->placeName, "Lisboa");
    EXPECT_EQ(slot(*pred, ID_PLACE_NAME), "Lisboa");
}

TEST_F(PersonPanels, SavedPersonsAreShownEditedAndDeleted) {
    build();
    savePersons();
    auto* p = open<TMyCompatDialog>("PCOMP");
    ASSERT_TRUE(p);
    ASSERT_EQ(p->names(0)->GetCount(), 2);
    EXPECT_EQ(p->names(0)->GetSelIndex(), 0);
    EXPECT_EQ(p->names(1)->GetSelIndex(), 1);
    EXPECT_EQ(text(*p, 1, F::Day), "2");
    EXPECT_EQ(text(*p, 1, F::LatitSign), "-");
    EXPECT_EQ(text(*p, 1, F::LatitDegrees), "22");
    EXPECT_EQ(text(*p, 1, F::SummerSign), "-");
    EXPECT_EQ(text(*p, 1, F::SummerHours), "1");
    EXPECT_EQ(slot(*p, ID_PLACE2_NAME), "Rio");

    // Erasing person 1's name deletes Ana: both combos lose the row, and
    // both show Rui, now row 0.
    typeName(*p, 0, "");
    EXPECT_EQ(p->userList->numbInfo(), 1);
    EXPECT_EQ(p->names(0)->GetCount(), 1);
    EXPECT_EQ(p->names(1)->GetCount(), 1);
    EXPECT_EQ(p->names(0)->GetSelIndex(), 0);
    EXPECT_EQ(p->names(1)->GetSelIndex(), 0);
    EXPECT_EQ(text(*p, 0, F::Day), "2");
    EXPECT_EQ(text(*p, 1, F::Day), "2");
    EXPECT_EQ(p->nameEdited, 0);
    ok(*p);
    EXPECT_TRUE(takeMessages().empty());
    auto saved = savedList();
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->numbInfo(), 1);
    EXPECT_EQ(saved->getInfo(0)->name, "Rui");
}

TEST_F(PersonPanels, ASelectionChangeKeepsOnlyValidEditsOfTheShownPerson) {
    build();
    savePersons();
    auto* p = open<TMyPersonDialog>("PPERS");
    ASSERT_TRUE(p);
    ASSERT_EQ(p->names(0)->GetSelIndex(), 0); // Ana
    const TMyUserInfo* ana = p->userList->getInfo(0);

    // A valid edit is kept for Ana.
    enter(*p, 0, {{F::Hour, "7"}});
    pickRow(*p, 0, 1);
    EXPECT_EQ(ana->hour, 7);
    EXPECT_EQ(text(*p, 0, F::Day), "2"); // Rui shown
    EXPECT_EQ(p->userList->lastIndex(0), 1);

    // An invalid one is reported and stored nowhere.
    const TMyUserInfo* rui = p->userList->getInfo(1);
    enter(*p, 0, {{F::Hour, "9"}, {F::LatitDegrees, "95"}});
    takeMessages();
    pickRow(*p, 0, 0);
    EXPECT_EQ(takeMessages(), std::vector<int>{9});
    EXPECT_EQ(rui->hour, 12);
    EXPECT_EQ(rui->latit, -(22 * 60 + 54));

    // Fields typed for a new name do not go into the person shown before.
    typeName(*p, 0, "Eva");
    EXPECT_EQ(p->nameEdited, 1);
    enter(*p, 0, {{F::Day, "15"}});
    pickRow(*p, 0, 1);
    EXPECT_EQ(ana->day, 1);
    EXPECT_EQ(p->nameEdited, 0);
    EXPECT_EQ(p->userList->numbInfo(), 2);
    EXPECT_TRUE(takeMessages().empty());
}

TEST_F(PersonPanels, AFailedWriteOfThePersonsFileIsReported) {
    build();
    programState().folders.prgDir = "K:\\missing\\";
    auto* p = open<TMyPersonDialog>("PPERS");
    ASSERT_TRUE(p);
    typeName(*p, 0, "Ana");
    enter(*p, 0, kLisbon);
    ok(*p);
    EXPECT_EQ(takeMessages(), std::vector<int>{MSG_PERSONS_NOT_SAVED});
    // The page may still cast the chart.
    EXPECT_TRUE(pageGot(CM_PERSON_OK));
    EXPECT_FALSE(std::filesystem::exists(root_ + "/missing"));
}

TEST_F(PersonPanels, TheAtlasFillsTheGroupsPlace) {
    build();
    auto* p = open<TMyPredictDialog>("PPRED");
    ASSERT_TRUE(p);
    auto choose = [this](const char* name) {
        onAtlas([this, name](HWND) { // the find field has the focus
            driver_->type(name);
            driver_->key(VK_RETURN);
        });
    };
    // Portugal, then Porto Santo: 33 04 N, 16 20 W, zone 0.
    choose("Portugal");
    choose("Porto S");
    command(*p, CM_CHOOSE_PLACE);
    EXPECT_EQ(atlasStepsLeft(), 0u);
    EXPECT_EQ(text(*p, 0, F::LatitDegrees), " 33");
    EXPECT_EQ(text(*p, 0, F::LatitMinutes), " 4");
    EXPECT_EQ(text(*p, 0, F::LongitDegrees), " 16");
    EXPECT_EQ(text(*p, 0, F::LongitMinutes), "20");
    EXPECT_EQ(text(*p, 0, F::ZoneHours), "0");
    EXPECT_EQ(p->placeName, "Porto Santo");
    EXPECT_EQ(slot(*p, ID_PLACE_NAME), "Porto Santo");

    // Brasil, then Recife into the second place: south and east, zone -3:00.
    choose("Brasil");
    choose("Recife");
    command(*p, CM_CHOOSE_PLACE2);
    EXPECT_EQ(text(*p, 1, F::LatitSign), "-");
    EXPECT_EQ(text(*p, 1, F::LatitDegrees), "  8");
    EXPECT_EQ(text(*p, 1, F::ZoneSign), "-");
    EXPECT_EQ(text(*p, 1, F::ZoneHours), "3");
    EXPECT_EQ(p->placeName2, "Recife");
    EXPECT_EQ(p->placeName, "Porto Santo");

    // A land without cities: its empty city list closed by Enter names no
    // place, and the place stays.
    choose("Angola");
    onAtlas([this](HWND) { driver_->key(VK_RETURN); });
    command(*p, CM_CHOOSE_PLACE);
    EXPECT_EQ(atlasStepsLeft(), 0u);
    EXPECT_EQ(p->placeName, "Porto Santo");
    EXPECT_EQ(text(*p, 0, F::LatitDegrees), " 33");
    EXPECT_EQ(text(*p, 0, F::ZoneHours), "0");
    // Cancelled: nothing changes either.
    onAtlas([this](HWND) { driver_->key(VK_ESCAPE); });
    command(*p, CM_CHOOSE_PLACE);
    EXPECT_EQ(p->placeName, "Porto Santo");
    EXPECT_TRUE(takeMessages().empty());
}

TEST_F(PersonPanels, TheMapFillsThePlaceItWasOpenedFor) {
    build();
    auto* p = open<TMyCompatDialog>("PCOMP");
    ASSERT_TRUE(p);
    p->PostTextMessage(WM_COMMAND, CM_OPEN_MAP2, "MAPA");
    driver_->pumpUntilIdle();
    TMyMapWindow* map = p->mapWindow;
    ASSERT_TRUE(map);
    EXPECT_EQ(map->GetParentO(), page_.get());
    EXPECT_EQ(programState().hot.MapWindow, map);
    EXPECT_TRUE(pageGot(CM_OPEN_MAP));
    ASSERT_TRUE(map->cityListWindow);

    // A city confirmed in the list: Porto, the second of two rows.
    TMyMapListWindow* list = map->cityListWindow;
    ASSERT_TRUE(list->ClearData(2));
    list->names[0] = "Porto Santo";
    list->names[1] = "Porto";
    map->pickedRow = 2;
    map->latit = 41 * 60 + 9;
    map->longit = 8 * 60 + 37;
    map->pickedZone = -60;
    command(*map, CM_MAP_CITY_OK);
    EXPECT_FALSE(p->mapWindow);
    EXPECT_FALSE(programState().hot.MapWindow);
    EXPECT_EQ(p->placeName2, "Porto");
    EXPECT_EQ(slot(*p, ID_PLACE2_NAME), "Porto");
    EXPECT_EQ(text(*p, 1, F::LatitDegrees), " 41");
    EXPECT_EQ(text(*p, 1, F::ZoneSign), "-");
    EXPECT_EQ(text(*p, 1, F::ZoneHours), "1");
    EXPECT_EQ(text(*p, 0, F::LatitDegrees), "000"); // person 1 untouched
    EXPECT_EQ(p->mapForSecond, 0);

    // A point pick (no row) for person 1: no place name, the coordinates.
    p->PostTextMessage(WM_COMMAND, CM_OPEN_MAP, "MAPA");
    driver_->pumpUntilIdle();
    ASSERT_TRUE(p->mapWindow);
    p->mapWindow->latit = -600;
    p->mapWindow->longit = -30;
    command(*page_, CM_MAP_DONE);
    EXPECT_FALSE(p->mapWindow);
    EXPECT_EQ(p->placeName, "");
    EXPECT_EQ(text(*p, 0, F::LatitSign), "-");
    EXPECT_EQ(text(*p, 0, F::LatitDegrees), " 10");
    EXPECT_EQ(text(*p, 0, F::LongitMinutes), "30");
    EXPECT_EQ(p->placeName2, "Porto");
}

TEST_F(PersonPanels, AMissingMapOpensNothingAndHidesNothing) {
    build();
    auto* p = open<TMyPersonDialog>("PPERS");
    ASSERT_TRUE(p);
    for (const char* name : {"NOMAP", "PLACE1", ""}) { // missing, not a map, none
        SCOPED_TRACE(name);
        p->PostTextMessage(WM_COMMAND, CM_OPEN_MAP, name);
        driver_->pumpUntilIdle();
        EXPECT_FALSE(p->mapWindow);
        EXPECT_FALSE(pageGot(CM_OPEN_MAP));
    }
}

TEST_F(PersonPanels, TheRegionalMapReplacesTheOpenOneOnlyWhenItExists) {
    for (bool withDetail : {true, false}) {
        SCOPED_TRACE(withDetail ? "with the regional map" : "without it");
        build(withDetail ? kDetailMap : "");
        auto* p = open<TMyPersonDialog>("PPERS");
        ASSERT_TRUE(p);
        p->PostTextMessage(WM_COMMAND, CM_OPEN_MAP, "MAPA");
        driver_->pumpUntilIdle();
        ASSERT_TRUE(p->mapWindow);
        page_->commands.clear();
        // The map asks its page, which asks the panel.
        command(*p->mapWindow, CM_DETAIL_MAP);
        ASSERT_TRUE(p->mapWindow);
        EXPECT_EQ(p->mapWindow->mapNumber, withDetail ? 2 : 1);
        EXPECT_EQ(programState().hot.MapWindow, p->mapWindow);
        std::vector<TMyMapWindow*> maps;
        for (TWindow* c : page_->Children())
            if (auto* m = dynamic_cast<TMyMapWindow*>(c))
                maps.push_back(m);
        ASSERT_EQ(maps.size(), 1u);
        EXPECT_EQ(maps[0], p->mapWindow);
        EXPECT_FALSE(pageGot(CM_MAP_DONE)); // the page stays as it is while a map is open
        // A pick on the map that replaced the first one still reaches the panel.
        p->mapWindow->latit = 40 * 60;
        command(*p->mapWindow, CM_MAP_CITY_OK);
        EXPECT_FALSE(p->mapWindow);
        EXPECT_EQ(text(*p, 0, F::LatitDegrees), " 40");
        delete p;
        page_->panel = nullptr;
    }
}

TEST_F(PersonPanels, ANewNameOverASavedPersonStaysNewAfterAFailedOk) {
    build();
    savePersons();
    auto* p = open<TMyPersonDialog>("PPERS");
    ASSERT_TRUE(p);
    ASSERT_EQ(p->names(0)->GetSelIndex(), 0); // Ana shown
    typeName(*p, 0, "Eva");
    enter(*p, 0, {{F::Day, "0"}});
    takeMessages();
    ok(*p);
    EXPECT_EQ(takeMessages(), std::vector<int>{7});
    // Corrected and confirmed: Eva is a new person; Ana keeps her birth.
    enter(*p, 0, {{F::Day, "15"}, {F::Hour, "6"}});
    ok(*p);
    EXPECT_TRUE(takeMessages().empty());
    ASSERT_TRUE(pageGot(CM_PERSON_OK));
    auto saved = savedList();
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->numbInfo(), 3);
    EXPECT_EQ(saved->getInfo(0)->name, "Ana");
    EXPECT_EQ(saved->getInfo(0)->day, 1);
    EXPECT_EQ(saved->getInfo(0)->hour, 12);
    EXPECT_EQ(saved->getInfo(2)->name, "Eva");
    EXPECT_EQ(saved->getInfo(2)->day, 15);
    EXPECT_EQ(saved->lastIndex(0), 2);

    // A name of blanks typed over the shown person asks for a name on every OK.
    page_->commands.clear();
    typeName(*p, 0, "   ");
    for (int i = 0; i < 2; ++i) {
        ok(*p);
        EXPECT_EQ(takeMessages(), std::vector<int>{12});
    }
    EXPECT_FALSE(pageGot(CM_PERSON_OK));
    // Nor does a refused name hand its fields to the person shown before it
    // when another row is picked.
    enter(*p, 0, {{F::Hour, "3"}});
    ok(*p);
    EXPECT_EQ(takeMessages(), std::vector<int>{12});
    pickRow(*p, 0, 0);
    EXPECT_EQ(p->userList->getInfo(2)->hour, 6);
    EXPECT_TRUE(takeMessages().empty());
}

TEST_F(PersonPanels, ADeletionShowsTheOtherPersonAgainUnderItsOwnName) {
    build();
    savePersons();
    auto* p = open<TMyCompatDialog>("PCOMP");
    ASSERT_TRUE(p);
    // A new partner's name is being typed when person 1 erases Ana.
    typeName(*p, 1, "Eva");
    ASSERT_EQ(p->nameEdited2, 1);
    typeName(*p, 0, "");
    ASSERT_EQ(p->userList->numbInfo(), 1);
    // Both groups show Rui again, each under its row's name.
    for (int group : {0, 1}) {
        char name[16] = {};
        p->names(group)->GetText(name, sizeof name);
        EXPECT_STREQ(name, "Rui") << group;
    }
    EXPECT_EQ(p->nameEdited, 0);
    EXPECT_EQ(p->nameEdited2, 0);
    ok(*p);
    EXPECT_TRUE(takeMessages().empty());
    auto saved = savedList();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->numbInfo(), 1); // no second Rui
}

TEST_F(PersonPanels, TheLastPersonDeletedTakesItsPlaceNamesAlong) {
    build();
    {
        TMyUserInfoList list;
        TMyUserInfo* ana = list.getInfo(list.addNewInfo(0));
        ana->name = "Ana";
        ana->day = 1, ana->month = 1, ana->year = 1970;
        ana->place = "Lisboa";
        ana->place2 = "Porto";
        ASSERT_TRUE(TMyUserInfoList::writeFile("K:\\korvelan.dat", &list));
    }
    auto* p = open<TMyPredictDialog>("PPRED");
    ASSERT_TRUE(p);
    ASSERT_EQ(slot(*p, ID_PLACE_NAME), "Lisboa");
    ASSERT_EQ(slot(*p, ID_PLACE2_NAME), "Porto");
    typeName(*p, 0, "");
    ASSERT_EQ(p->userList->numbInfo(), 0);
    EXPECT_EQ(text(*p, 0, F::LatitDegrees), "000");
    EXPECT_EQ(slot(*p, ID_PLACE_NAME), "");
    EXPECT_EQ(slot(*p, ID_PLACE2_NAME), "");

    // A new person typed in afterwards is not born in Ana's places.
    typeName(*p, 0, "Eva");
    enter(*p, 0, kLisbon);
    enter(*p, 1, kLisbon);
    ok(*p);
    EXPECT_TRUE(takeMessages().empty());
    auto saved = savedList();
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->numbInfo(), 1);
    EXPECT_EQ(saved->getInfo(0)->name, "Eva");
    EXPECT_FALSE(saved->getInfo(0)->place);
    EXPECT_FALSE(saved->getInfo(0)->place2);
}
