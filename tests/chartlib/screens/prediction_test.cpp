// The prediction's computation on the engine: a known person's day with its
// aspects, hour spans and topic keys, days without transits, the next
// notable day, the bound of the aspect arrays and the day stepping.
#include "chartlib/engine/chart.h"
#include "chartlib/screens/prediction.h"
#include "screenlib/base/userinfo.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

void PrintTo(const CalendarDate& d, std::ostream* os) {
    *os << d.day << "-" << d.month << "-" << d.year;
}

namespace {

// 1 January 1970, 12:00 in Lisbon (38 43 N, 9 08 W), zone +1:00, no summer
// time; the day of the prediction spent there too.
TMyUserInfo lisbon1970() {
    TMyUserInfo p;
    p.day = 1;
    p.month = 1;
    p.year = 1970;
    p.hour = 12;
    p.timZon = p.timZon2 = 60;
    p.latit = 38 * 60 + 43;
    p.longit = 9 * 60 + 8;
    return p;
}

struct Entry {
    int aspect, transit, natal, first, end;
    friend bool operator==(const Entry&, const Entry&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Entry& e) {
        return os << "{" << e.aspect << ", " << e.transit << ", " << e.natal << ", " << e.first << ", "
                  << e.end << "}";
    }
};

std::vector<Entry> entries(const TransitAspectList& a) {
    std::vector<Entry> out;
    for (int n = 0; n < a.count; ++n)
        out.push_back({a.aspList[n], a.transitList[n], a.natalList[n], a.hourFirst[n], a.hourEnd[n]});
    return out;
}

class Prediction : public ::testing::Test {
protected:
    void TearDown() override { freeAspectGrid(); }
    TMyUserInfo person = lisbon1970();
    PredictionDay day;
};

TEST_F(Prediction, KnownDayAspectsSpansAndKeys) {
    predictDay(person, {1, 1, 2000}, day);
    // The natal Sun at 10 Capricorn 37, the Moon at 16 Libra 28.
    EXPECT_EQ(day.natal[0].sign, 10);
    EXPECT_EQ(day.natal[0].degree, 10);
    EXPECT_EQ(day.natal[1].sign, 7);
    EXPECT_EQ(day.natal[1].degree, 16);
    // The solar return: the transit Sun stays less than a degree from the
    // natal Sun all day. The slow planets' aspects hold all day; Mercury
    // reaches its trine to natal Saturn at 16:00 and its sextile to natal
    // Jupiter at 21:00.
    const std::vector<Entry> expected = {
        {0, 0, 0, 0, 24},  // Sun conjunct Sun
        {4, 6, 0, 0, 24},  // Saturn trine Sun
        {2, 6, 4, 0, 24},  // Saturn sextile Mars
        {4, 7, 1, 0, 24},  // Uranus trine Moon
        {3, 8, 5, 0, 24},  // Neptune square Jupiter
        {3, 8, 6, 0, 24},  // Neptune square Saturn
        {4, 2, 6, 16, 24}, // Mercury trine Saturn
        {2, 2, 5, 21, 24}, // Mercury sextile Jupiter
    };
    EXPECT_EQ(entries(day.aspects), expected);
    const std::vector<std::string> keys = {"HAP01A01P01", "HAP07A05P01", "HAP07A03P05", "HAP08A05P02",
                                           "HAP09A04P06", "HAP09A04P07", "HAP03A05P07", "HAP03A03P06"};
    EXPECT_EQ(predictionKeys(day.aspects), keys);
    // Each hour span starts where the aspect first holds: not an hour before.
    const auto before = castHour(person, {1, 1, 2000}, 15);
    EXPECT_EQ(aspectSeparation(before[2], day.natal[6]), 121);
}

TEST_F(Prediction, DaysWithoutPlanetAspectsShowTheEmptyTopic) {
    // No transit aspect at all.
    predictDay(person, {17, 2, 1971}, day);
    EXPECT_EQ(day.aspects.count, 0);
    EXPECT_EQ(predictionKeys(day.aspects), std::vector<std::string>{"HAP000"});
    // Only aspects to the Ascendant and the Midheaven: the table has them,
    // the text pane shows the empty topic.
    predictDay(person, {12, 7, 1980}, day);
    ASSERT_GT(day.aspects.count, 0);
    for (const Entry& e : entries(day.aspects))
        EXPECT_GE(e.natal, NatalAscendant) << e;
    EXPECT_EQ(predictionKeys(day.aspects), std::vector<std::string>{"HAP000"});
}

TEST_F(Prediction, KeysSkipLeadingAngleEntriesOnly) {
    TransitAspectList a;
    a.add(0, 0, 0, NatalAscendant); // passed over: nothing shown yet
    a.add(0, 3, 2, 4);              // the first topic shown
    a.add(0, 6, 3, NatalMidheaven); // appended, whatever its point
    a.add(5, 4, 8, 9);
    EXPECT_EQ(predictionKeys(a), (std::vector<std::string>{"HAP03A04P05", "HAP04A07P12", "HAP09A05P10"}));
}

TEST_F(Prediction, NextNotableDay) {
    // 12 to 15 July 1980 have no aspect to a natal planet.
    NotableDay next = nextNotableDay(person, {11, 7, 1980});
    EXPECT_EQ(next.date, (CalendarDate{16, 7, 1980}));
    EXPECT_EQ(next.daysExamined, 5);
    for (CalendarDate d{12, 7, 1980}; !(d == next.date); d = nextDay(d)) {
        predictDay(person, d, day);
        for (const Entry& e : entries(day.aspects))
            EXPECT_GE(e.natal, NatalAscendant) << e;
    }
    predictDay(person, next.date, day);
    EXPECT_NE(predictionKeys(day.aspects), std::vector<std::string>{"HAP000"});
    // From a day without transits, the next day that has one.
    next = nextNotableDay(person, {17, 2, 1971});
    EXPECT_EQ(next.date, (CalendarDate{18, 2, 1971}));
    EXPECT_EQ(next.daysExamined, 1);
}

TEST(TransitAspects, SpansAndBound) {
    TransitAspectList a;
    // Held at 0:01 and again at 23:59 only: one entry spanning the day.
    a.add(0, 6, 5, 3);
    a.add(23, 6, 5, 3);
    ASSERT_EQ(a.count, 1);
    EXPECT_EQ(a.hourFirst[0], 0);
    EXPECT_EQ(a.hourEnd[0], 24);
    // A new entry spans its hour alone; the end is one past the last hour.
    a.add(7, 0, 2, 1);
    a.add(9, 0, 2, 1);
    EXPECT_EQ(a.hourFirst[1], 7);
    EXPECT_EQ(a.hourEnd[1], 10);
    // The arrays' room is the bound: the entry after it is dropped, the
    // entries in it still grow.
    a.clear();
    for (int n = 0; n < TransitAspectList::kCapacity; ++n)
        EXPECT_TRUE(a.add(0, n % 5, n / 12 % 9, n % 12 + n / 108)) << n;
    ASSERT_EQ(a.count, TransitAspectList::kCapacity);
    EXPECT_FALSE(a.add(3, 8, 8, 11));
    EXPECT_EQ(a.count, TransitAspectList::kCapacity);
    EXPECT_TRUE(a.add(4, 0, 0, 0));
    EXPECT_EQ(a.hourEnd[0], 5);
}

TEST(PredictionDates, SteppingFollowsTheCalendar) {
    struct Case {
        CalendarDate from, to;
    };
    const Case cases[] = {
        {{31, 1, 1990}, {1, 2, 1990}},  {{28, 2, 1990}, {1, 3, 1990}},  {{28, 2, 1992}, {29, 2, 1992}},
        {{29, 2, 1992}, {1, 3, 1992}},  {{28, 2, 1900}, {1, 3, 1900}},  {{28, 2, 2000}, {29, 2, 2000}},
        {{30, 4, 1990}, {1, 5, 1990}},  {{31, 12, 1999}, {1, 1, 2000}}, {{1, 1, 1900}, {2, 1, 1900}},
        {{15, 6, 2001}, {16, 6, 2001}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nextDay(c.from), c.to) << c.from.day << "-" << c.from.month << "-" << c.from.year;

    // The first day of a prediction is the birth day one year on; a birth
    // on 29 February gives 1 March of a year without it.
    TMyUserInfo p = lisbon1970();
    EXPECT_EQ(firstPredictionDay(p), (CalendarDate{1, 1, 1971}));
    p.day = 29;
    p.month = 2;
    p.year = 1960;
    EXPECT_EQ(firstPredictionDay(p), (CalendarDate{1, 3, 1961}));
    p.year = 1999;
    EXPECT_EQ(firstPredictionDay(p), (CalendarDate{29, 2, 2000}));

    EXPECT_TRUE(isEarlier({31, 12, 1999}, {1, 1, 2000}));
    EXPECT_TRUE(isEarlier({1, 2, 2000}, {2, 2, 2000}));
    EXPECT_FALSE(isEarlier({2, 2, 2000}, {2, 2, 2000}));
    EXPECT_FALSE(isEarlier({1, 3, 2000}, {29, 2, 2000}));
}

} // namespace
