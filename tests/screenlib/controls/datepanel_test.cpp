// The date panel: spin steps with calendar carry-over and the minimum date,
// the checks while typing, and its buttons' menus shown only when allowed.
#include "panel_fixture.h"

#include "screenlib/base/calendar.h"
#include "screenlib/screens/dialoggetdate.h"
#include "screenlib/screens/myedit.h"
#include "screenlib/screens/mymenu.h"

namespace {

struct Date {
    int day, month, year;
    bool operator==(const Date&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Date& d) {
    return os << d.day << "/" << d.month << "/" << d.year;
}

} // namespace

class DatePanel : public InputPanels {
protected:
    TMyDialogGetDate* make() {
        panel_ = new TMyDialogGetDate(host_.get());
        panel_->Attr.W = 330;
        panel_->Attr.H = 40;
        EXPECT_TRUE(panel_->Create());
        driver_->pumpUntilIdle();
        return panel_;
    }
    void typeDate(const Date& d) {
        // Set as the page sets a date: the fields, without the typing checks.
        panel_->dayEdit->SetText(std::to_string(d.day).c_str());
        panel_->monthEdit->SetText(std::to_string(d.month).c_str());
        panel_->yearEdit->SetText(std::to_string(d.year).c_str());
        driver_->pumpUntilIdle();
    }
    Date shown() const {
        return {fieldNumber(*panel_->dayEdit), fieldNumber(*panel_->monthEdit),
                fieldNumber(*panel_->yearEdit)};
    }
    Date fields() const { return {panel_->day, panel_->month, panel_->year}; }

    TMyDialogGetDate* panel_ = nullptr; // the host's
};

TEST(Calendar, GregorianLeapYears) {
    for (int y : {1896, 1904, 1996, 2000, 2004, 2400})
        EXPECT_TRUE(isLeapYear(y)) << y;
    for (int y : {1900, 1997, 2100, 2200, 2300})
        EXPECT_FALSE(isLeapYear(y)) << y;
    EXPECT_EQ(daysInMonth(2, 1900), 28);
    EXPECT_EQ(daysInMonth(2, 2000), 29);
    EXPECT_EQ(daysInMonth(12, 1900), 31);
    for (int m : {-3, 0, 13})
        EXPECT_EQ(daysInMonth(m, 2000), 0) << m;
}

TEST_F(DatePanel, SetUpShowsTodayWithTheFocusOnTheDay) {
    make();
    EXPECT_EQ(shown(), (Date{31, 1, 2001}));
    EXPECT_EQ(fields(), (Date{31, 1, 2001}));
    EXPECT_TRUE(focused(panel_->dayEdit));
    EXPECT_EQ(panel_->dayEdit->Attr.X, 47);
    EXPECT_EQ(panel_->yearEdit->Attr.W, 45);
    EXPECT_EQ(panel_->yearEdit->GetLimit(), 4u);
    EXPECT_TRUE(takeMessages().empty());
}

TEST_F(DatePanel, SpinStepsCarryIntoTheNeighbouringParts) {
    make();
    struct Case {
        Date from;
        unsigned step;
        Date to;
    };
    const Case cases[] = {
        {{31, 12, 1999}, CM_DAY_UP, {1, 1, 2000}},
        {{1, 1, 2000}, CM_DAY_DOWN, {31, 12, 1999}},
        {{31, 1, 2001}, CM_DAY_UP, {1, 2, 2001}},
        {{31, 1, 2001}, CM_MONTH_UP, {1, 3, 2001}}, // no 31 February
        {{1, 3, 1996}, CM_DAY_DOWN, {29, 2, 1996}},
        {{1, 3, 1997}, CM_DAY_DOWN, {28, 2, 1997}},
        {{1, 3, 2000}, CM_DAY_DOWN, {29, 2, 2000}},
        // 1900 is no leap year in the calendar the chart is cast in
        {{1, 3, 1900}, CM_DAY_DOWN, {28, 2, 1900}},
        {{28, 2, 1900}, CM_DAY_UP, {1, 3, 1900}},
        {{29, 2, 1899}, CM_YEAR_UP, {1, 3, 1900}},
        {{28, 2, 2100}, CM_DAY_UP, {1, 3, 2100}},
        {{29, 2, 1996}, CM_YEAR_UP, {1, 3, 1997}},
        {{15, 12, 2001}, CM_MONTH_UP, {15, 1, 2002}},
        {{15, 1, 2001}, CM_MONTH_DOWN, {15, 12, 2000}},
        {{30, 6, 1950}, CM_YEAR_DOWN, {30, 6, 1949}},
        // the minimum date
        {{1, 1, 1900}, CM_DAY_DOWN, {1, 1, 1900}},
        {{1, 1, 1900}, CM_MONTH_DOWN, {1, 1, 1900}},
        {{15, 6, 1900}, CM_YEAR_DOWN, {1, 1, 1900}},
        {{2, 1, 1900}, CM_DAY_DOWN, {1, 1, 1900}},
        // a part typed as 0, or as nothing
        {{0, 5, 2001}, CM_YEAR_UP, {30, 4, 2002}},
        {{0, 1, 2001}, CM_MONTH_UP, {31, 1, 2001}},
        // negative parts count as 0 rather than reaching the month table
        {{-5, 3, 2001}, CM_DAY_UP, {28, 2, 2001}},
        {{-5, -3, 2001}, CM_DAY_UP, {30, 11, 2000}},
        {{10, -7, 2001}, CM_MONTH_UP, {10, 12, 2000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " step " << c.step);
        typeDate(c.from);
        takeMessages();
        command(*panel_, c.step);
        EXPECT_EQ(shown(), c.to);
        EXPECT_EQ(fields(), c.to);
    }
    EXPECT_TRUE(takeMessages().empty());
}

TEST_F(DatePanel, ATypedDayPastTheMonthIsNormalisedByTheCheck) {
    make();
    // As the page reads a typed date: getDate, then Checkdate.
    for (const auto& [typed, checked] : {std::pair{Date{29, 2, 1900}, Date{1, 3, 1900}},
                                         {Date{31, 4, 2001}, Date{1, 5, 2001}},
                                         {Date{29, 2, 2000}, Date{29, 2, 2000}},
                                         {Date{5, 5, 1899}, Date{1, 1, 1900}}}) {
        SCOPED_TRACE(::testing::Message() << typed);
        typeDate(typed);
        EXPECT_EQ(panel_->getDate(), typed.year);
        panel_->Checkdate();
        EXPECT_EQ(fields(), checked);
        EXPECT_EQ(shown(), checked);
    }
}

TEST_F(DatePanel, TypingChecksEachPartAndMovesOn) {
    make();
    type(panel_->dayEdit->HWindow, "1");
    EXPECT_TRUE(focused(panel_->dayEdit));
    type(nullptr, "2");
    EXPECT_TRUE(focused(panel_->monthEdit));
    uint a = 9, b = 9;
    panel_->monthEdit->GetSelection(a, b);
    EXPECT_EQ(a, 0u);
    EXPECT_EQ(b, 1u); // "1" of today's month, selected for typing over
    EXPECT_TRUE(takeMessages().empty());

    type(panel_->dayEdit->HWindow, "32");
    EXPECT_EQ(takeMessages(), std::vector<int>{7});
    EXPECT_TRUE(focused(panel_->dayEdit));
    EXPECT_EQ(fieldText(*panel_->dayEdit), "32"); // kept for retyping
    EXPECT_EQ(panel_->day, 31);                   // the date waits for getDate

    type(panel_->monthEdit->HWindow, "13");
    EXPECT_EQ(takeMessages(), std::vector<int>{7});
    EXPECT_TRUE(focused(panel_->monthEdit));
    type(panel_->monthEdit->HWindow, "12");
    EXPECT_TRUE(focused(panel_->yearEdit));

    type(nullptr, "198");
    EXPECT_TRUE(focused(panel_->yearEdit));
    type(nullptr, "5");
    EXPECT_TRUE(focused(panel_->dayEdit));
    EXPECT_TRUE(takeMessages().empty());
}

TEST_F(DatePanel, StoredPanelKeepsItsButtonsHiddenUntilAllowed) {
    writeBmp("b.bmp", 20, 10, fill(kWhite));
    buildBase("TMyButton BCALC = 0, 0, 20, 10, 1, 0, 0, 0, 0x1, 0, 0, \"b.bmp\", 0, 0, 0, "
              "24036, 0, 1, 1, 1, 0, 0, 0, 0;\n"
              "TMyButton BOTHER = 0, 0, 20, 10, 1, 0, 0, 0, 0x1, 0, 0, \"b.bmp\", 0, 0, 0, "
              "24012, 0, 1, 1, 1, 0, 0, 0, 0;\n"
              "TMyMenu DMCALC = 200, 30, 20, 10, 1, 0, 0, GR { \"BCALC\" }, 0x20, 0, 0, 0, 0, 0, 0;\n"
              "TMyMenu DMOTHER = 230, 30, 20, 10, 1, 0, 0, GR { \"BOTHER\" }, 0x20, 0, 0, 0, 0, 0, 0;\n"
              "TMyDialogGetDate DATEP = 10, 10, 330, 60, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
              "CH { \"DMCALC\", \"DMOTHER\" };\n");
    auto w = object("DATEP");
    auto* p = dynamic_cast<TMyDialogGetDate*>(w.get());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Attr.W, 330);
    EXPECT_EQ(p->minYear, 1900);
    EXPECT_EQ(p->day, 0);
    w.release();
    panel_ = p;
    show(*p);
    driver_->pumpUntilIdle();
    auto* calc = dynamic_cast<TMyMenu*>(TMyWindow::firstName(p, "DMCALC"));
    auto* other = dynamic_cast<TMyMenu*>(TMyWindow::firstName(p, "DMOTHER"));
    ASSERT_TRUE(calc && other);
    EXPECT_FALSE(calc->IsWindowVisible());
    EXPECT_TRUE(other->IsWindowVisible());
    p->EnableBut();
    EXPECT_TRUE(calc->IsWindowVisible());
    p->DisableBut();
    EXPECT_FALSE(calc->IsWindowVisible());
    EXPECT_TRUE(other->IsWindowVisible());
    // The spin commands reach the stored panel too.
    typeDate({28, 2, 1999});
    command(*p, CM_DAY_UP);
    EXPECT_EQ(shown(), (Date{1, 3, 1999}));
}
