// The calendar of julian_day_0h as day numbers and back.
#include <gtest/gtest.h>

#include "apps/planete-tabel/calendar.hpp"

namespace {

TEST(TabelCalendar, EveryDayRoundTripsOverSixMillennia) {
    // From -4800 to 3000 every day number maps to a valid date that maps back,
    // and consecutive day numbers give consecutive dates.
    const std::int64_t first = day_number(CivilDate{-4800, 1, 1});
    const std::int64_t last = day_number(CivilDate{3000, 12, 31});
    CivilDate previous = civil_date(first - 1);
    for (std::int64_t n = first; n <= last; ++n) {
        const CivilDate d = civil_date(n);
        ASSERT_EQ(check_civil_date(d.year, d.month, d.day), DateCheck::valid)
            << n << ": " << d.year << "-" << d.month << "-" << d.day;
        ASSERT_EQ(day_number(d), n) << d.year << "-" << d.month << "-" << d.day;
        const bool next_day = d.year == previous.year && d.month == previous.month &&
                              (d.day == previous.day + 1 || (d.day == 15 && previous.day == 4));
        const bool next_month =
            d.day == 1 && ((d.year == previous.year && d.month == previous.month + 1) ||
                           (d.year == previous.year + 1 && d.month == 1 && previous.month == 12));
        ASSERT_TRUE(next_day || next_month) << n;
        previous = d;
    }
}

struct DayCase {
    CivilDate date;
    std::int64_t number; // Julian date at 0h + 0.5
};

// Julian dates at 0h of the dialogue's calendar, from the reference values of
// julian_day_0h.
const DayCase day_cases[] = {
    {{2000, 1, 1}, 2451545},   // 2451544.5
    {{2000, 2, 29}, 2451604},  // 2451603.5
    {{1582, 10, 4}, 2299160},  // 2299159.5, last Julian day
    {{1582, 10, 15}, 2299161}, // 2299160.5, first Gregorian day
    {{-4712, 1, 1}, 1},        // 12h gives 1.0
    {{-1000, 7, 12}, 1356001}, // 12h gives 1356001.0
    {{1999, 12, 1}, 2451514},  // 2451513.5
    // Years 0 and earlier: julian_day_0h's integer parts toward zero put this
    // day one day after the proleptic Julian calendar's JD 1721056.5.
    {{-1, 12, 31}, 1721058}, // 1721057.5
    {{0, 1, 1}, 1721059},    // 1721058.5
};

TEST(TabelCalendar, DayNumbersOfReferenceDates) {
    for (const DayCase& c : day_cases) {
        EXPECT_EQ(day_number(c.date), c.number) << c.date.year << "-" << c.date.month;
        const CivilDate back = civil_date(c.number);
        EXPECT_EQ(back.year, c.date.year);
        EXPECT_EQ(back.month, c.date.month);
        EXPECT_EQ(back.day, c.date.day);
    }
}

struct CheckCase {
    int year, month, day;
    DateCheck expected;
};

const CheckCase check_cases[] = {
    {2000, 2, 29, DateCheck::valid},
    {1900, 2, 29, DateCheck::day_out_of_range}, // Gregorian century
    {1500, 2, 29, DateCheck::valid},            // Julian calendar
    {2023, 2, 29, DateCheck::day_out_of_range},
    {2023, 4, 31, DateCheck::day_out_of_range},
    {2023, 12, 31, DateCheck::valid},
    {2023, 0, 1, DateCheck::month_out_of_range},
    {2023, 13, 1, DateCheck::month_out_of_range},
    {2023, 1, 0, DateCheck::day_out_of_range},
    {2023, 1, 32, DateCheck::day_out_of_range},
    {1582, 10, 4, DateCheck::valid},
    {1582, 10, 5, DateCheck::dropped_day},
    {1582, 10, 14, DateCheck::dropped_day},
    {1582, 10, 15, DateCheck::valid},
    {1582, 10, 31, DateCheck::valid},
    // The leap days of that count before year 1: -3, -7, ..., not 0, -4, ...
    {-3, 2, 29, DateCheck::valid},
    {-7, 2, 29, DateCheck::valid},
    {-4, 2, 29, DateCheck::day_out_of_range},
    {0, 2, 29, DateCheck::day_out_of_range},
    {-32768, 1, 1, DateCheck::valid},
    {32767, 12, 31, DateCheck::valid},
    {32768, 1, 1, DateCheck::year_out_of_range},
    {-32769, 12, 31, DateCheck::year_out_of_range},
};

TEST(TabelCalendar, DateChecks) {
    for (const CheckCase& c : check_cases) {
        EXPECT_EQ(check_civil_date(c.year, c.month, c.day), c.expected)
            << c.year << "-" << c.month << "-" << c.day;
    }
}

} // namespace
