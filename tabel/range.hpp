// The range form: instants from A to B, both included, every step.
#pragma once

#include <cstdint>
#include <string_view>

#include "tabel/instant.hpp"

// Reads a step: a decimal number N (digits, an optional point and decimals)
// followed by d, h, m or s. The step must be positive and a whole number of
// microseconds (7.3d is 630 720 s). Result in microseconds.
ParseResult parse_step(std::string_view text, std::int64_t& microseconds);

// A range whose ends are both date-times or both Julian dates.
struct InstantRange {
    Instant from;
    Instant to;
    std::int64_t step_microseconds;
};

// Checks that the ends are of one kind and that `to` does not come before
// `from`.
ParseResult check_range(const InstantRange& range);

// Number of instants of the range: the k = 0, 1, ... with from + k·step not
// after to. Date-times count in whole microseconds, exactly. Julian dates
// count in days, as doubles: an instant counts when it lies at or before `to`
// within the rounding of the Julian dates (six ulp of the larger end, about
// 240 microseconds near JD 2.4e6, and at most half a step).
std::int64_t range_count(const InstantRange& range);

// The k-th instant, from + k·step, computed from k (never by adding steps up).
// A date-time result is a normalised date-time of the calendar of
// julian_day_0h, carried across days, months, years and the calendar change.
Instant range_instant(const InstantRange& range, std::int64_t k);
