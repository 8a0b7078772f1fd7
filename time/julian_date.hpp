// Civil date and universal time to Julian date.
#pragma once

#include <cstdint>

#include "common/types.hpp"

// Julian date at 0h of a civil date.
//   day, month, year: as typed, none range-tested; month <= 2 (also 0 and
//   negative months) counts as month + 12 of the year before.
//   Returns: days. The Gregorian correction applies when the computed day
//   count is at least 2299161 (so 1582 October 5 is still Julian and October
//   6 to 14 already Gregorian). Integer parts are taken toward zero, also for
//   negative years.
double julian_day_0h(std::int16_t day, std::int16_t month, std::int16_t year);

// Julian date of a civil date and time.
//   hour, minute: as typed; zone, daylight: hourly corrections subtracted from
//   the time (the dialogue passes 0); second: floating, as typed.
//   Returns: julian_day_0h + (hour + minute/60 + second/3600 − zone −
//   daylight)/24, summed left to right.
//   Limits: the fraction of a day is rounded to double, so an enormous
//   second answer gives an instant far outside the range of the theories.
JulianDate julian_date(std::int16_t hour, std::int16_t minute, std::int16_t zone,
                       std::int16_t daylight, std::int16_t day, std::int16_t month,
                       std::int16_t year, double second);
