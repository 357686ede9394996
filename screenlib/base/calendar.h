#pragma once
// The Gregorian calendar of the date fields and of the day-by-day stepping
// of the chart pages: the chart engine counts days by the same rule, so a
// date accepted here exists there (no 29 February 1900 or 2100).

// Divisible by 4, except the centuries not divisible by 400.
constexpr bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Days of `month` (1..12) in `year`; 0 for a month outside 1..12.
constexpr int daysInMonth(int month, int year) {
    constexpr int kDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return kDays[month] + (month == 2 && isLeapYear(year) ? 1 : 0);
}

// Brings a date one step out of the calendar back into it: a month above 12
// is January of the next year and month 0 December of the year before; then
// day 0 is the last day of the month before and a day past the month's end
// the first of the next. A day or month below 1 counts as 0. Steps of one
// day (or one month) forward or back are all it mends.
constexpr void normalizeDate(int& day, int& month, int& year) {
    if (day < 1)
        day = 0;
    if (month < 1)
        month = 0;
    if (month > 12) {
        month = 1;
        ++year;
    } else if (month == 0) {
        month = 12;
        --year;
    }
    if (day == 0) {
        if (--month == 0) {
            month = 12;
            --year;
        }
        day = daysInMonth(month, year);
    } else if (day > daysInMonth(month, year)) {
        day = 1;
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
}
