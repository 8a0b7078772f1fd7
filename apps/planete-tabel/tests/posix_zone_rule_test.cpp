// The TZ strings that end the zone files, read and applied.
#include <gtest/gtest.h>

#include "apps/planete-tabel/values/posix_zone_rule.hpp"

namespace {

// Seconds from 1970 of a UT date and time (the years 2000-2099 here).
std::int64_t at(int year, int month, int day, int hour, int minute = 0) {
    static constexpr int before_month[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const int leap_days = (year - 1969) / 4 + (year % 4 == 0 && month > 2 ? 1 : 0);
    const std::int64_t days =
        std::int64_t{year - 1970} * 365 + leap_days + before_month[month - 1] + day - 1;
    return days * 86400 + hour * 3600 + minute * 60;
}

TEST(PosixZoneRule, ReadsTheFormsOfTheFiles) {
    struct Case {
        const char* text;
        bool summer;
        std::int64_t standard;
        std::int64_t daylight;
    };
    const Case cases[] = {
        {"EET-2EEST,M3.5.0/3,M10.5.0/4", true, 7200, 10800},
        {"EST5EDT,M3.2.0,M11.1.0", true, -18000, -14400},
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", true, 36000, 39600},
        {"IST-1GMT0,M10.5.0,M3.5.0/1", true, 3600, 0},
        {"<-04>4<-03>,M9.1.6/24,M4.1.6/24", true, -14400, -10800},
        {"<+1245>-12:45<+1345>,M9.5.0/2:45,M4.1.0/3:45", true, 45900, 49500},
        {"<+0330>-3:30", false, 12600, 0},
        {"UTC0", false, 0, 0},
    };
    for (const Case& c : cases) {
        PosixZoneRule rule;
        ASSERT_TRUE(parse_posix_zone_rule(c.text, rule)) << c.text;
        EXPECT_EQ(rule.has_summer, c.summer) << c.text;
        EXPECT_EQ(rule.standard_offset, c.standard) << c.text;
        if (c.summer) {
            EXPECT_EQ(rule.summer_offset, c.daylight) << c.text;
        }
    }
    PosixZoneRule rule;
    for (const char* bad : {"", "EET", "E-2", "EET-2EEST,M13.5.0,M10.5.0", "EET-2EEST,M3.5.0",
                            "EET-2EEST,M3.5.0/3,M10.5.0/4x"}) {
        EXPECT_FALSE(parse_posix_zone_rule(bad, rule)) << bad;
    }
}

TEST(PosixZoneRule, ChangesAtTheRulesInstantsNorthAndSouth) {
    PosixZoneRule bucharest;
    ASSERT_TRUE(parse_posix_zone_rule("EET-2EEST,M3.5.0/3,M10.5.0/4", bucharest));
    // 2045: the last Sundays of March (26) and October (29), 01:00 UT.
    EXPECT_EQ(posix_offset_at(bucharest, at(2045, 3, 26, 0, 59)), 7200);
    EXPECT_EQ(posix_offset_at(bucharest, at(2045, 3, 26, 1, 0)), 10800);
    EXPECT_EQ(posix_offset_at(bucharest, at(2045, 10, 29, 0, 59)), 10800);
    EXPECT_EQ(posix_offset_at(bucharest, at(2045, 10, 29, 1, 0)), 7200);
    EXPECT_EQ(posix_abbreviation_at(bucharest, at(2045, 7, 1, 0)), "EEST");
    // The skipped 03:30 with the offset before (EET), the repeated 03:30 the first.
    EXPECT_EQ(posix_universal(bucharest, at(2045, 3, 26, 3, 30)), at(2045, 3, 26, 1, 30));
    EXPECT_EQ(posix_universal(bucharest, at(2045, 10, 29, 3, 30)), at(2045, 10, 29, 0, 30));
    PosixZoneRule sydney;
    ASSERT_TRUE(parse_posix_zone_rule("AEST-10AEDT,M10.1.0,M4.1.0/3", sydney));
    // Summer over the turn of the year: 2045-01-15 summer, 2045-07-01 not.
    EXPECT_EQ(posix_offset_at(sydney, at(2045, 1, 15, 0)), 39600);
    EXPECT_EQ(posix_offset_at(sydney, at(2045, 7, 1, 0)), 36000);
}

} // namespace
