// Steps and ranges of instants.
#include <gtest/gtest.h>

#include <string>

#include "tabel/range.hpp"

namespace {

// One step text and its expected outcome; microseconds is compared only where ok is true, so the 0
// of refused texts is never checked.
struct StepCase {
    const char* text;
    bool ok;
    std::int64_t microseconds;
};

const StepCase step_cases[] = {
    {"1d", true, 86'400'000'000},
    {"6h", true, 21'600'000'000},
    {"30m", true, 1'800'000'000},
    {"45s", true, 45'000'000},
    {"7.3d", true, 630'720'000'000},
    {"0.5s", true, 500'000},
    {".5h", true, 1'800'000'000},
    {"2.h", true, 7'200'000'000},
    {"0.000001s", true, 1},
    {"0.0000001s", false, 0}, // not a whole microsecond
    {"0d", false, 0},
    {"0.0s", false, 0},
    {"-1d", false, 0},
    {"+1d", false, 0},
    {"1", false, 0},
    {"d", false, 0},
    {".d", false, 0},
    {"1x", false, 0},
    {"1e3s", false, 0},
    {"1.2.3d", false, 0},
    {"1 d", false, 0},
    {"1D", false, 0},
    {"366001d", false, 0}, // over a thousand years
    {"99999999999999d", false, 0},
};

TEST(TabelStep, Forms) {
    for (const StepCase& c : step_cases) {
        // No accepted step is -1, so a parse that reports success without storing a result fails
        // the comparison.
        std::int64_t got = -1;
        const ParseResult result = parse_step(c.text, got);
        EXPECT_EQ(result.ok, c.ok) << c.text;
        if (c.ok && result.ok) {
            EXPECT_EQ(got, c.microseconds) << c.text;
        }
    }
}

// Uses EXPECT because ASSERT cannot stand in a function that returns a value. After a text that
// does not parse, the test is marked failed but goes on with whatever the instant holds.
Instant at(const char* text) {
    Instant instant{};
    EXPECT_TRUE(parse_instant(text, instant).ok) << text;
    return instant;
}

// Both constructor arguments are evaluated before the string is built, so the buffer is filled by
// the time it is read.
std::string written(const Instant& instant) {
    char buffer[instant_text_size];
    return std::string(buffer, format_instant(instant, buffer));
}

// Does not call check_range, so tests can also build ranges that must be refused. The ends are
// std::string to allow texts put together at run time.
InstantRange range_of(const std::string& from, const std::string& to, const char* step) {
    InstantRange range{at(from.c_str()), at(to.c_str()), 0};
    EXPECT_TRUE(parse_step(step, range.step_microseconds).ok) << step;
    return range;
}

struct RangeCase {
    const char* from;
    const char* to;
    const char* step;
    std::int64_t count;
    const char* last; // the last instant, written
};

// From midnight, 7h steps give 0, 7, 14 and 21 h: four instants, the next one falling after the
// end. The 1582 range has October 3, 4, 15 and 16. The 367 instants from -0001-12-31 are 366
// steps, one to reach year 0 and 365 through it: the calendar of julian_day_0h takes integer parts
// toward zero, and year 0 has no leap day.
const RangeCase range_cases[] = {
    {"2000-01-01", "2000-01-02", "6h", 5, "2000-01-02T00:00:00"},
    {"2000-01-01", "2000-01-02", "7h", 4, "2000-01-01T21:00:00"},
    {"2000-01-01T12:00", "2000-01-01T12:00", "1d", 1, "2000-01-01T12:00:00"},
    {"1999-12-31T18:00", "2000-01-01T06:00", "6h", 3, "2000-01-01T06:00:00"},
    {"2000-02-28T12:00", "2000-03-01T12:00", "1d", 3, "2000-03-01T12:00:00"},
    {"1900-02-28T12:00", "1900-03-01T12:00", "1d", 2, "1900-03-01T12:00:00"},
    {"1582-10-03T12:00", "1582-10-16T12:00", "1d", 4, "1582-10-16T12:00:00"},
    {"2026-12-31T23:59:59.5", "2027-01-01T00:00:01", "0.5s", 4, "2027-01-01T00:00:01"},
    {"-0001-12-31T00:00", "0001-01-01T00:00", "1d", 367, "0001-01-01T00:00:00"},
    {"JD2451545", "JD2451546", "6h", 5, "JD2451546"},
    {"JD2451545", "JD2451546", "2.4h", 11, "JD2451546"},
    {"JD2451545", "JD2451545.99", "6h", 4, "JD2451545.75"},
};

TEST(TabelRange, CountsAndLastInstants) {
    for (const RangeCase& c : range_cases) {
        const InstantRange range = range_of(c.from, c.to, c.step);
        ASSERT_TRUE(check_range(range).ok) << c.from << " " << c.to;
        const std::int64_t count = range_count(range);
        EXPECT_EQ(count, c.count) << c.from << " .. " << c.to << " / " << c.step;
        // The last index is count - 1, as k starts at 0.
        EXPECT_EQ(written(range_instant(range, count - 1)), c.last) << c.from << " / " << c.step;
    }
}

// Julian-date ranges whose steps are not binary fractions of a day: the end
// the user wrote is a whole number of steps from the start in decimal, and
// must be reached although the doubles of the ends and of the step are not.
struct JulianRangeCase {
    const char* from;
    const char* to;
    const char* step;
    std::int64_t count;
    double last; // the last instant, as the decimal the user would expect
};

// 864s is 0.01 day, so 2451545 to 2451545.07 is 7 steps and 8 instants; 137 steps of 7.3d are
// 1000.1 days, which take 2451545.7 to 2452545.8 as the 138th instant. The cases that fall short
// guard the other side: 0.86 ms is more than the allowance of about 240 microseconds, so that end
// must not be counted as reached.
const JulianRangeCase julian_range_cases[] = {
    {"JD2461397", "JD2461397.3", "0.1d", 4, 2461397.3},
    {"JD2461397.1", "JD2461397.7", "0.1d", 7, 2461397.7},
    {"JD2461397", "JD2461397.29999", "0.1d", 3, 2461397.2}, // 0.86 s short of a step
    {"JD2451545", "JD2451545.01", "864s", 2, 2451545.01},
    {"JD2451545", "JD2451545.07", "864s", 8, 2451545.07},
    {"JD2451545", "JD2451555.01", "864s", 1002, 2451555.01},
    {"JD2305447.1", "JD2305447.13", "864s", 4, 2305447.13},
    {"JD2451545", "JD2451545.00999999", "864s", 1, 2451545.0}, // 0.86 ms short
    {"JD2378496.5", "JD2378503.8", "7.3d", 2, 2378503.8},
    {"JD2378496.5", "JD2378591.4", "7.3d", 14, 2378591.4},
    {"JD2378496.5", "JD2385803.8", "7.3d", 1002, 2385803.8},
    {"JD2451545.7", "JD2451553", "7.3d", 2, 2451553.0},
    {"JD2451545.7", "JD2452545.8", "7.3d", 138, 2452545.8},
    {"JD2451545.7", "JD2452545.79", "7.3d", 137, 2452538.5}, // 14 minutes short
    {"JD-1000.7", "JD-999.9", "0.1d", 9, -999.9},
    {"JD0", "JD1", "0.1d", 11, 1.0},
};

TEST(TabelRange, JulianDateEndsAreReachedDespiteTheirRounding) {
    for (const JulianRangeCase& c : julian_range_cases) {
        const InstantRange range = range_of(c.from, c.to, c.step);
        ASSERT_TRUE(check_range(range).ok) << c.from << " " << c.to;
        const std::int64_t count = range_count(range);
        EXPECT_EQ(count, c.count) << c.from << " .. " << c.to << " / " << c.step;
        // A few ulp of JD 2.4e6 (40 microseconds each).
        EXPECT_NEAR(range_instant(range, count - 1).julian, c.last, 2e-9)
            << c.from << " .. " << c.to << " / " << c.step;
    }
}

TEST(TabelRange, AStepFinerThanTheDoublesAddsAtMostOneInstant) {
    // Near JD 1e15 a double holds eighths of a day; an hour's step cannot be
    // told apart, and the allowance past the end is half a step at most.
    const InstantRange range = range_of("JD1000000000000000", "JD1000000000000000.125", "1h");
    const std::int64_t count = range_count(range);
    // An eighth of a day is three hours, so 4 instants are due; the half-step allowance may let in
    // a fifth.
    EXPECT_GE(count, 4);
    EXPECT_LE(count, 5);
    // 1/48 day is half of the one-hour step. At this size a double sum rounds it away, so the last
    // instant may not lie past the end at all.
    EXPECT_LE(range_instant(range, count - 1).julian, range.to.julian + 1.0 / 48.0);
}

// October 4 is followed by October 15. Noon Julian dates are whole numbers, so the difference can
// be compared exactly.
TEST(TabelRange, TheCalendarChangeIsOneDayLong) {
    const InstantRange range = range_of("1582-10-04T12:00", "1582-10-15T12:00", "1d");
    EXPECT_EQ(range_count(range), 2);
    EXPECT_EQ(instant_julian_date(range_instant(range, 1)).days -
                  instant_julian_date(range_instant(range, 0)).days,
              1.0);
}

TEST(TabelRange, InstantsComeFromTheirIndexWithoutDrift) {
    // 20 000 steps of 7.3 days are exactly 146 000 days.
    const InstantRange range = range_of("1800-01-01", "2200-01-01", "7.3d");
    // The 400 years hold 146097 days, and 146097 / 7.3 is about 20013.3: 20013 whole steps and the
    // start make 20014. Step 20000 falls 97 days before the end, on September 26.
    EXPECT_EQ(range_count(range), 20'014);
    EXPECT_EQ(written(range_instant(range, 20'000)), "2199-09-26T00:00:00");
    EXPECT_EQ(instant_julian_date(range_instant(range, 20'000)).days -
                  instant_julian_date(range_instant(range, 0)).days,
              146'000.0);
    // 7.3 days are 7 days and 7 h 12 min.
    EXPECT_EQ(written(range_instant(range, 1)), "1800-01-08T07:12:00");
}

TEST(TabelRange, EndsOfDifferentKindsOrInTheWrongOrderAreRefused) {
    EXPECT_FALSE(check_range(range_of("2000-01-01", "JD2451546", "1d")).ok);
    EXPECT_FALSE(check_range(range_of("JD2451545", "2000-01-02", "1d")).ok);
    EXPECT_FALSE(check_range(range_of("2000-01-02", "2000-01-01", "1d")).ok);
    // One microsecond in the wrong order is enough for a refusal.
    EXPECT_FALSE(check_range(range_of("2000-01-01T00:00:00.000001", "2000-01-01", "1s")).ok);
    EXPECT_FALSE(check_range(range_of("JD2451546", "JD2451545", "1d")).ok);
    // Both ends are Julian dates in the right order, yet the range is refused: about 1e300 daily
    // instants are far more than the 64-bit result of range_count can hold.
    EXPECT_FALSE(check_range(range_of("JD0", "JD1" + std::string(300, '0'), "1d")).ok);
}

} // namespace
