// Julian dates of civil dates, against Meeus, Astronomical Algorithms (2nd ed.,
// 1998): example 7.a (1957 October 4.81, 2436116.31), the dates listed after
// example 7.b (2000 January 1.5, 1988 June 19.5, −1000 July 12.5) and example
// 12.b (1987 April 10, 19:21:00 UT). The program's own day count for years 0
// and before takes integer parts toward zero, which gives one day more than
// Meeus's −4712 January 1.5 = 0.0 and −1001 August 17.9 = 1355671.4. The other
// rows follow from these by the calendar's rules (the Gregorian reform after
// 1582 October 4, a month 13 or 0, an hour 24, negative fields).
#include <gtest/gtest.h>

#include <cstdint>

#include <planete/julian_date.hpp>

using namespace planete;

namespace {

struct DateCase {
    const char* what;
    std::int16_t year, month, day, hour, minute;
    double second;
    double expected;
};

// Figures quoted to the digits of their sources; the tolerance is half a unit
// of the last quoted digit or finer.
const DateCase date_cases[] = {
    {"2000 January 1, 12h", 2000, 1, 1, 12, 0, 0.0, 2451545.0},
    {"2000 January 1, 0h", 2000, 1, 1, 0, 0, 0.0, 2451544.5},
    {"1957 October 4, 19:26:24", 1957, 10, 4, 19, 26, 24.0, 2436116.31},
    {"1987 April 10, 19:21:00", 1987, 4, 10, 19, 21, 0.0, 2446896.30625},
    {"1988 June 19, 12h", 1988, 6, 19, 12, 0, 0.0, 2447332.0},
    {"2000 February 29", 2000, 2, 29, 0, 0, 0.0, 2451603.5},
    {"2000 March 0 is February 29", 2000, 3, 0, 0, 0, 0.0, 2451603.5},
    {"1999 month 13 is January 2000", 1999, 13, 1, 0, 0, 0.0, 2451544.5},
    {"2000 month 0 is December 1999", 2000, 0, 1, 0, 0, 0.0, 2451513.5},
    {"1999 December 1", 1999, 12, 1, 0, 0, 0.0, 2451513.5},
    {"1582 October 4, last Julian day", 1582, 10, 4, 0, 0, 0.0, 2299159.5},
    {"1582 October 15, first Gregorian day", 1582, 10, 15, 0, 0, 0.0, 2299160.5},
    {"1582 October 5 stays Julian", 1582, 10, 5, 0, 0, 0.0, 2299160.5},
    {"1582 October 6 is taken as Gregorian", 1582, 10, 6, 0, 0, 0.0, 2299151.5},
    {"1582 October 14 is taken as Gregorian", 1582, 10, 14, 0, 0, 0.0, 2299159.5},
    {"-4712 January 1, 12h (toward zero)", -4712, 1, 1, 12, 0, 0.0, 1.0},
    {"-1001 August 17, 21:36 (toward zero)", -1001, 8, 17, 21, 36, 0.0, 1355672.4},
    {"-1000 July 12, 12h (whole 365.25 y)", -1000, 7, 12, 12, 0, 0.0, 1356001.0},
    {"hour 24 is 0h of the next day", 2000, 1, 1, 24, 0, 0.0, 2451545.5},
    {"minute 75 is 1.25 hours", 2000, 1, 1, 0, 75, 0.0, 2451544.5 + 1.25 / 24.0},
    {"a negative hour moves back", 2000, 1, 1, -6, 0, 0.0, 2451544.25},
    {"a negative second moves back", 2000, 1, 1, 0, 0, -43200.0, 2451544.0},
};

TEST(JulianDate, ReferenceDates) {
    for (const DateCase& c : date_cases) {
        const JulianDate jd = julian_date(c.hour, c.minute, 0, 0, c.day, c.month, c.year, c.second);
        EXPECT_NEAR(jd.days, c.expected, 1e-6) << c.what;
    }
}

TEST(JulianDate, ZeroHourAgreesWithTheDayCount) {
    EXPECT_EQ(julian_day_0h(1, 1, 2000), 2451544.5);
    EXPECT_EQ(julian_day_0h(15, 10, 1582), 2299160.5);
    // The Gregorian correction follows the computed count, not the typed date.
    EXPECT_EQ(julian_day_0h(5, 10, 1582), julian_day_0h(15, 10, 1582));
}

TEST(JulianDate, HourlyCorrectionsAreSubtracted) {
    const JulianDate zone = julian_date(12, 0, 2, 0, 1, 1, 2000, 0.0);
    EXPECT_NEAR(zone.days, 2451545.0 - 2.0 / 24.0, 1e-9);
    EXPECT_NEAR(zone.days, 2451544.9166667, 1e-7);
    const JulianDate daylight = julian_date(12, 0, 0, 1, 1, 1, 2000, 0.0);
    EXPECT_NEAR(daylight.days, 2451545.0 - 1.0 / 24.0, 1e-9);
}

TEST(JulianDate, SixteenBitExtremesDoNotWrap) {
    // year − 1, month + 12 and m + 1 leave the 16-bit range here; a wrapped
    // value would flip the sign of a whole term.
    EXPECT_LT(julian_day_0h(1, -32768, -32768), -1.0e7);
    EXPECT_GT(julian_day_0h(1, 32767, 2000), julian_day_0h(1, 12, 2000) + 9.0e5);
    EXPECT_GT(julian_day_0h(1, 1, 32767), 1.3e7);
}

} // namespace

// The named form: every reference date by its fields, the same double as the
// positional form, and the designated form with fields left out.
TEST(JulianDate, CivilInstantGivesThePositionalValue) {
    for (const DateCase& c : date_cases) {
        const CivilInstant named{.year = c.year,
                                 .month = c.month,
                                 .day = c.day,
                                 .hour = c.hour,
                                 .minute = c.minute,
                                 .second = c.second};
        const JulianDate jd = julian_date(named);
        EXPECT_EQ(jd.days,
                  julian_date(c.hour, c.minute, 0, 0, c.day, c.month, c.year, c.second).days)
            << c.what;
        EXPECT_NEAR(jd.days, c.expected, 1e-6) << c.what;
    }
    EXPECT_EQ(julian_date(CivilInstant{.year = 2000, .month = 1, .day = 1, .hour = 12}).days,
              2451545.0);
    EXPECT_EQ(julian_date(CivilInstant{.year = 2000, .month = 1, .day = 2}).days, 2451545.5);
    // A day and a month that differ give different dates by name.
    EXPECT_EQ(julian_date(CivilInstant{.year = 2000, .month = 3, .day = 1}).days, 2451604.5);
    EXPECT_EQ(julian_date(CivilInstant{.year = 2000, .month = 1, .day = 3}).days, 2451546.5);
}
