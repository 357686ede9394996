#pragma once
// The computation of the prediction page: a person's natal chart and the sky
// of one day cast hour by hour, the transit aspects that the moving planets
// form to the natal points with the span of hours in which each holds, their
// topic keys, and the search for the next day on which any transit aspect
// occurs.
//
// Works on the engine's one chart (chart.h): every position is copied out
// right after its cast. Program thread only; nothing blocks or fails.

#include "chartlib/screens/aspectsearch.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TMyUserInfo;

// Natal points: the planets Sun..Pluto 0..9, then the Ascendant and the Midheaven.
inline constexpr int NatalPointCount = 12;
inline constexpr int NatalAscendant = 10;
inline constexpr int NatalMidheaven = 11;

struct CalendarDate {
    std::int16_t day = 0, month = 0, year = 0;
    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// Earlier by year, then month, then day.
bool isEarlier(const CalendarDate& a, const CalendarDate& b);
// The day after `d` in the Gregorian calendar.
CalendarDate nextDay(const CalendarDate& d);
// The day and month of the birth one year after it: the first day a
// prediction may be made for. A birth on 29 February gives 1 March in a year
// without that day.
CalendarDate firstPredictionDay(const TMyUserInfo& person);

// The transit aspects of one day: five parallel arrays of fixed room (the
// table and the wheel keep pointers into them). Entries stay in the order
// first found: by first hour, then transit planet, natal point and aspect.
// A pair of transit planet and natal point meets at most one aspect in a day,
// so 8 x 12 = 96 entries can occur; an entry past the room is dropped.
struct TransitAspectList {
    static constexpr int kCapacity = 100;

    // The aspect held at `hour` (0..23): an entry with the same aspect,
    // transit planet and natal point ends one past that hour (at most 24);
    // otherwise a new entry spans that hour alone. False when it is new and
    // no room is left.
    bool add(int hour, int aspect, int transit, int natal);
    void clear() { count = 0; }

    std::int16_t count = 0;
    std::array<std::int16_t, kCapacity> aspList{};     // index into AspectAngle
    std::array<std::int16_t, kCapacity> transitList{}; // transit planet 0..8
    std::array<std::int16_t, kCapacity> natalList{};   // natal point 0..11
    std::array<std::int16_t, kCapacity> hourFirst{};   // 0..23
    std::array<std::int16_t, kCapacity> hourEnd{};     // one past the last hour, at most 24
};

// The casts. Birth data, zones and angles come from the person's record
// (signed minutes and arc-minutes, converted as h.mm and deg.mm).
// The natal points of the birth chart; the birth chart stays the engine's current one.
std::array<SignPosition, NatalPointCount> castNatal(const TMyUserInfo& person);
// Sun..Neptune for the wheel: the day at 0:10 with the second place's zone
// and summer time and the birth coordinates.
std::array<SignPosition, TransitPlanetCount> castWheelTransits(const TMyUserInfo& person,
                                                               const CalendarDate& date);
// Hourly casts h = 0..24 of a day: 0:01, 1:00 .. 23:00, 23:59, with the birth
// zone, summer time and coordinates; the hour an entry gets is 0, 1 .. 23, 23.
inline constexpr int HourlyCastCount = 25;
std::array<SignPosition, TransitPlanetCount> castHour(const TMyUserInfo& person, const CalendarDate& date,
                                                      int h);
int castEntryHour(int h);

// Everything the page shows for one day.
struct PredictionDay {
    std::array<SignPosition, NatalPointCount> natal{};
    std::array<SignPosition, TransitPlanetCount> transit{}; // the wheel's
    TransitAspectList aspects;
};
// Casts the day and finds its aspects over all twelve natal points. The
// natal chart is the engine's current one afterwards.
void predictDay(const TMyUserInfo& person, const CalendarDate& date, PredictionDay& out);

// The first day after `date` with a transit aspect to a natal planet (the
// Ascendant and Midheaven do not count), and how many days were examined.
// The Sun alone meets every natal planet within a year; the search gives up
// after kMaxSearchDays days and reports the last day examined.
struct NotableDay {
    CalendarDate date;
    int daysExamined = 0;
};
inline constexpr int kMaxSearchDays = 800;
NotableDay nextNotableDay(const TMyUserInfo& person, const CalendarDate& date);

// The topics of the text pane, in order: from the first entry with a natal
// planet on, every entry's "HAPttAaaPnn"; "HAP000" alone when there is none.
std::vector<std::string> predictionKeys(const TransitAspectList& aspects);
