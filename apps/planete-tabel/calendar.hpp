// The civil calendar of julian_day_0h, as day numbers and back.
//
// A civil date means what julian_day_0h makes of it: the Julian calendar
// until 1582 October 4, the Gregorian calendar from 1582 October 15, and for
// negative years the day counts that its integer parts toward zero give
// (astronomical year numbering; in that count the years -3, -7, ... have a
// February 29). A day number is the Julian date at 0h plus one half, a whole
// number.
#pragma once

#include <cstdint>

// A civil date, astronomical year numbering (year 0 is 1 BC).
struct CivilDate {
    int year;  // -32768 to 32767, the range of julian_day_0h
    int month; // 1 to 12
    int day;   // 1 to the length of the month
};

inline constexpr int first_year = -32768;
inline constexpr int last_year = 32767;

// Why a civil date does not exist, or fits.
enum class DateCheck {
    valid,
    year_out_of_range,
    month_out_of_range,
    day_out_of_range,
    dropped_day
};

// Checks a date against the calendar above. dropped_day is 1582 October 5 to 14,
// the days left out when the Gregorian calendar began.
DateCheck check_civil_date(int year, int month, int day);

// Number of days of a month of the calendar above; October 1582 counts its
// highest day, 31.
int month_length(int year, int month);

// The day number of a valid date: julian_day_0h(day, month, year) + 0.5.
std::int64_t day_number(const CivilDate& date);

// The valid date whose day number is n; n must lie between the day numbers of
// first_year January 1 and last_year December 31.
CivilDate civil_date(std::int64_t n);
