// The instant of a computation: civil date and universal time to Julian date.
#pragma once

#include <cstdint>

namespace planete {

// An instant as a Julian date: a floating-point count of days.
struct JulianDate {
    double days;
};

// Julian date at 0h of a civil date.
//   day, month, year: as given, none range-tested; month <= 2 (also 0 and
//   negative months) counts as month + 12 of the year before.
//   Returns: days. The Gregorian correction applies when the computed day
//   count is at least 2299161 (so 1582 October 5 is still Julian and October
//   6 to 14 already Gregorian). Integer parts are taken toward zero, also for
//   negative years.
// Steps:
//   1. y, m: the year and month, January and February as months 13 and 14 of
//      the year before;
//   2. A = Int(y / 100), the century;
//   3. J = Int(365.25·y) + Int(30.6001·(m + 1)) + day + 1720994.5;
//   4. the Gregorian correction J + 2 − A + Int(A / 4) when J >= 2299161.
double julian_day_0h(std::int16_t day, std::int16_t month, std::int16_t year) noexcept;

// Julian date of a civil date and time.
//   hour, minute: as given; zone, daylight: hourly corrections subtracted from
//   the time (the dialogue passes 0); second: floating, as given.
//   Returns: julian_day_0h + (hour + minute/60 + second/3600 − zone −
//   daylight)/24, summed left to right.
// Steps:
//   1. f, the fraction of a day, summed left to right;
//   2. julian_day_0h(day, month, year) + f.
// Limits: the fraction of a day is rounded to double, so an enormous
// second gives an instant far outside the range of the theories. No fault
// is possible: for 16-bit values and a finite second the sum stays far
// inside the double range (a second that is not finite gives a Julian date
// that is not finite).
JulianDate julian_date(std::int16_t hour, std::int16_t minute, std::int16_t zone,
                       std::int16_t daylight, std::int16_t day, std::int16_t month,
                       std::int16_t year, double second) noexcept;

// A civil date and a universal time by name, in the order of ISO 8601. Give
// it with designated initialisers, which C++ refuses in another order (g++
// with an error, clang++ with a warning), so that a day and a month cannot
// change places unseen:
//   julian_date(CivilInstant{.year = 2000, .month = 1, .day = 1, .hour = 12})
// Fields left out are 0. No field is range-tested (as for julian_date).
struct CivilInstant {
    std::int16_t year = 0;
    std::int16_t month = 0;
    std::int16_t day = 0;
    std::int16_t hour = 0;
    std::int16_t minute = 0;
    double second = 0.0;
};

// Julian date of a civil instant in universal time: julian_date(hour,
// minute, 0, 0, day, month, year, second), the same value to the bit.
JulianDate julian_date(const CivilInstant& instant) noexcept;

} // namespace planete
