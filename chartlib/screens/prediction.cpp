#include "chartlib/screens/prediction.h"

#include "chartlib/engine/chart.h"
#include "screenlib/base/calendar.h"
#include "screenlib/base/userinfo.h"

#include <algorithm>

namespace {

// Signed minutes as h.mm (arc-minutes as deg.mm); truncating division keeps
// the sign on both parts.
double hmm(int minutes) {
    return minutes / 60 + (minutes % 60) / 100.0;
}

SignPosition objectPosition(short object) {
    SignPosition p;
    getObjectSignPos(object, &p.sign, &p.degree, &p.minute);
    return p;
}

SignPosition cuspPosition(short cusp) {
    SignPosition p;
    getCuspSignPos(cusp, &p.sign, &p.degree, &p.minute);
    return p;
}

std::array<SignPosition, TransitPlanetCount> readTransits() {
    std::array<SignPosition, TransitPlanetCount> t;
    for (int i = 0; i < TransitPlanetCount; ++i)
        t[i] = objectPosition(static_cast<short>(i + 1));
    return t;
}

void cast(const CalendarDate& d, double time, int zoneMinutes, int summerHours, const TMyUserInfo& p) {
    setChartInput(d.year, d.month, d.day, time, hmm(zoneMinutes), summerHours, hmm(p.longit), hmm(p.latit));
    calcChart();
}

} // namespace

bool isEarlier(const CalendarDate& a, const CalendarDate& b) {
    if (a.year != b.year)
        return a.year < b.year;
    if (a.month != b.month)
        return a.month < b.month;
    return a.day < b.day;
}

CalendarDate nextDay(const CalendarDate& d) {
    int day = d.day + 1, month = d.month, year = d.year;
    normalizeDate(day, month, year);
    return {static_cast<std::int16_t>(day), static_cast<std::int16_t>(month),
            static_cast<std::int16_t>(year)};
}

CalendarDate firstPredictionDay(const TMyUserInfo& person) {
    int day = person.day, month = person.month, year = person.year + 1;
    if (day > daysInMonth(month, year))
        normalizeDate(day, month, year);
    return {static_cast<std::int16_t>(day), static_cast<std::int16_t>(month),
            static_cast<std::int16_t>(year)};
}

bool TransitAspectList::add(int hour, int aspect, int transit, int natal) {
    const auto end = static_cast<std::int16_t>(std::min(hour + 1, 24));
    for (int n = 0; n < count; ++n)
        if (aspList[n] == aspect && transitList[n] == transit && natalList[n] == natal) {
            hourEnd[n] = end;
            return true;
        }
    if (count >= kCapacity)
        return false;
    aspList[count] = static_cast<std::int16_t>(aspect);
    transitList[count] = static_cast<std::int16_t>(transit);
    natalList[count] = static_cast<std::int16_t>(natal);
    hourFirst[count] = static_cast<std::int16_t>(hour);
    hourEnd[count] = end;
    ++count;
    return true;
}

std::array<SignPosition, NatalPointCount> castNatal(const TMyUserInfo& p) {
    const CalendarDate birth{p.day, p.month, p.year};
    cast(birth, p.hour + p.minute / 100.0, p.timZon, p.summTime, p);
    std::array<SignPosition, NatalPointCount> natal;
    for (int j = 0; j < PlanetCount; ++j)
        natal[j] = objectPosition(static_cast<short>(j + 1));
    natal[NatalAscendant] = cuspPosition(1);
    natal[NatalMidheaven] = cuspPosition(10);
    return natal;
}

std::array<SignPosition, TransitPlanetCount> castWheelTransits(const TMyUserInfo& p,
                                                               const CalendarDate& date) {
    cast(date, 0.1, p.timZon2, p.summTime2, p);
    return readTransits();
}

std::array<SignPosition, TransitPlanetCount> castHour(const TMyUserInfo& p, const CalendarDate& date, int h) {
    const double time = h == 0 ? 0.01 : h == HourlyCastCount - 1 ? 23.59 : h;
    cast(date, time, p.timZon, p.summTime, p);
    return readTransits();
}

int castEntryHour(int h) {
    return std::min(h, 23);
}

void predictDay(const TMyUserInfo& person, const CalendarDate& date, PredictionDay& out) {
    out.aspects.clear();
    out.natal = castNatal(person);
    out.transit = castWheelTransits(person, date);
    for (int h = 0; h < HourlyCastCount; ++h)
        for (const AspectHit& a : findTransitAspects(castHour(person, date, h), out.natal))
            out.aspects.add(castEntryHour(h), a.aspect, a.first, a.second);
    // The table and the wheel take the houses from the engine's current chart.
    castNatal(person);
}

NotableDay nextNotableDay(const TMyUserInfo& person, const CalendarDate& date) {
    NotableDay found{nextDay(date), 0};
    const auto natal = castNatal(person);
    const std::span<const SignPosition> planets(natal.data(), PlanetCount);
    for (;;) {
        ++found.daysExamined;
        bool hit = false;
        for (int h = 0; h < HourlyCastCount && !hit; ++h)
            hit = !findTransitAspects(castHour(person, found.date, h), planets).empty();
        if (hit || found.daysExamined >= kMaxSearchDays)
            return found;
        found.date = nextDay(found.date);
    }
}

std::vector<std::string> predictionKeys(const TransitAspectList& aspects) {
    std::vector<std::string> keys;
    for (int n = 0; n < aspects.count; ++n) {
        if (keys.empty() && aspects.natalList[n] >= PlanetCount)
            continue;
        keys.push_back(transitAspectKey(aspects.transitList[n], aspects.aspList[n], aspects.natalList[n]));
    }
    if (keys.empty())
        keys.emplace_back(NoTransitKey);
    return keys;
}
