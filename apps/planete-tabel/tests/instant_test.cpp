// Reading and writing instants, and their Julian dates.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "apps/planete-tabel/instant.hpp"

namespace {

struct JulianCase {
    const char* text;
    double jd;
    double tolerance;
};

// Reference Julian dates of julian_date (1957 to the rounding of the quoted value).
const JulianCase julian_cases[] = {
    {"2000-01-01T12:00", 2451545.0, 0.0},
    {"2000-01-01T12:00:00Z", 2451545.0, 0.0},
    {"2000-01-01", 2451544.5, 0.0},
    {"1957-10-04T19:26:24", 2436116.31, 1e-8},
    {"1987-04-10T19:21:00", 2446896.30625, 1e-8},
    {"1988-06-19T12:00", 2447332.0, 0.0},
    {"1582-10-04T00:00", 2299159.5, 0.0},
    {"1582-10-15T00:00", 2299160.5, 0.0},
    {"-4712-01-01T12:00", 1.0, 0.0},
    {"-1000-07-12T12:00", 1356001.0, 0.0},
    {"-1001-08-17T21:36", 1355672.4, 1e-8},
    {"JD2451545", 2451545.0, 0.0},
    {"JD2461397.25", 2461397.25, 0.0},
    {"JD-0.5", -0.5, 0.0},
    {"JD+12.", 12.0, 0.0},
};

TEST(TabelInstant, JulianDatesOfReferenceInstants) {
    for (const JulianCase& c : julian_cases) {
        Instant instant{};
        const ParseResult result = parse_instant(c.text, instant);
        ASSERT_TRUE(result.ok) << c.text << ": " << result.reason;
        const double got = instant_julian_date(instant).days;
        EXPECT_NEAR(got, c.jd, c.tolerance) << c.text;
    }
}

TEST(TabelInstant, SecondsReachJulianDateAsTheDecimalTyped) {
    // 12.345 s: the value of the decimal, as the dialogue reads the answer.
    Instant instant{};
    ASSERT_TRUE(parse_instant("2026-12-22T18:30:12.345", instant).ok);
    EXPECT_EQ(instant.civil.microsecond, 12'345'000);
    const double expected = 2461396.5 + (18.0 + 30.0 / 60.0 + 12.345 / 3600.0) / 24.0;
    EXPECT_EQ(instant_julian_date(instant).days, expected);
}

struct BadCase {
    const char* text;
    const char* why;
};

const BadCase bad_cases[] = {
    {"", "empty"},
    {"2000-1-01T00:00", "one-digit month"},
    {"200-01-01T00:00", "three-digit year"},
    {"123456-01-01T00:00", "six-digit year"},
    {"2000-13-01T00:00", "month 13"},
    {"2000-00-01T00:00", "month 0"},
    {"2000-02-30T00:00", "February 30"},
    {"2023-02-29T00:00", "not a leap year"},
    {"1582-10-10T00:00", "dropped by the calendar change"},
    {"2000-01-01T24:00", "hour 24"},
    {"2000-01-01T12:60", "minute 60"},
    {"2000-01-01T12:00:60", "second 60"},
    {"2000-01-01T12", "no minute"},
    {"2000-01-01T12:00:5", "one-digit second"},
    {"2000-01-01T12:00:00.", "point without decimals"},
    {"2000-01-01T12:00:00.1234567", "seven decimals"},
    {"2000-01-01T12:00:00,5", "decimal comma"},
    {"2000-01-01 12:00", "blank instead of T"},
    {"2000-01-01T12:00Zx", "text after Z"},
    {"40000-01-01T00:00", "year above 32767"},
    {"-32769-01-01T00:00", "year below -32768"},
    {"JD", "no number"},
    {"JD2451545e3", "exponent"},
    {"JD2451.545.0", "two points"},
    {"JD 2451545", "blank"},
    {"jd2451545", "lower case"},
    {"JDnan", "not a number"},
};

TEST(TabelInstant, MalformedTextsAreRefusedWithAReason) {
    for (const BadCase& c : bad_cases) {
        Instant instant{};
        const ParseResult result = parse_instant(c.text, instant);
        EXPECT_FALSE(result.ok) << c.text << " (" << c.why << ")";
        if (!result.ok) {
            EXPECT_FALSE(result.reason.empty()) << c.text;
        }
    }
}

struct FormatCase {
    const char* text;
    const char* written;
};

const FormatCase format_cases[] = {
    {"2026-12-22T18:30", "2026-12-22T18:30:00"},
    {"2026-12-22", "2026-12-22T00:00:00"},
    {"2026-12-22T18:30:05.250", "2026-12-22T18:30:05.25"},
    {"2026-12-22T18:30:05.000001", "2026-12-22T18:30:05.000001"},
    {"+2026-12-22T18:30:00Z", "2026-12-22T18:30:00"},
    {"-0044-03-15T12:00", "-0044-03-15T12:00:00"},
    {"0800-12-25T06:00", "0800-12-25T06:00:00"},
    {"12345-06-01T00:00", "12345-06-01T00:00:00"},
    {"JD2461397.25", "JD2461397.25"},
    {"JD2461397.3", "JD2461397.3"},
    {"JD-1.5", "JD-1.5"},
};

TEST(TabelInstant, WrittenFormReadsBackToTheSameInstant) {
    for (const FormatCase& c : format_cases) {
        Instant instant{};
        ASSERT_TRUE(parse_instant(c.text, instant).ok) << c.text;
        char buffer[instant_text_size];
        const std::string written(buffer, format_instant(instant, buffer));
        EXPECT_EQ(written, c.written) << c.text;
        Instant again{};
        ASSERT_TRUE(parse_instant(written, again).ok) << written;
        EXPECT_EQ(instant_julian_date(again).days, instant_julian_date(instant).days) << written;
    }
}

} // namespace
