#include "apps/planete-tabel/modes/almanac_output.hpp"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

using planete::AlmanacEvent;
using planete::AlmanacKind;
using planete::Body;
using planete::JulianDate;

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr planete::LunarEclipse no_eclipse{nan, nan, nan, {nan}, {nan}, {nan}, {nan}, {nan}, {nan}};

// The Julian date of a UT date and time (the proleptic Gregorian count, for
// dates after 1582).
JulianDate jd_of(int year, int month, int day, int hour, int minute, double second) {
    const int a = (14 - month) / 12;
    const int y = year + 4800 - a;
    const int m = month + 12 * a - 3;
    const long n = day + (153 * m + 2) / 5 + 365L * y + y / 4 - y / 100 + y / 400 - 32045;
    return JulianDate{static_cast<double>(n) - 0.5 +
                      (hour + (minute + second / 60.0) / 60.0) / 24.0};
}

std::string row(OutputFormat format, const AlmanacEvent& event, int offset_minutes) {
    std::array<char, almanac_row_room> out{};
    char* end = put_almanac_row(out.data(), format, event, AlmanacDays{0, 0, offset_minutes});
    EXPECT_LE(static_cast<std::size_t>(end - out.data()), almanac_row_room);
    return std::string(out.data(), static_cast<std::size_t>(end - out.data()));
}

TEST(AlmanacKindNames, AreDistinctLowercaseAsciiAndFitTheTextColumn) {
    std::set<std::string> csv;
    std::set<std::string> text;
    for (int k = 0; k < planete::almanac_kind_count; ++k) {
        const AlmanacKindName& name = almanac_kind_name(static_cast<AlmanacKind>(k));
        const std::string_view c = name.csv;
        SCOPED_TRACE(c);
        EXPECT_FALSE(c.empty());
        EXPECT_EQ(c.find_first_not_of("abcdefghijklmnopqrstuvwxyz_"), std::string_view::npos);
        EXPECT_LE(std::strlen(name.text), static_cast<std::size_t>(almanac_text_kind_width));
        csv.insert(name.csv);
        text.insert(name.text);
    }
    EXPECT_EQ(csv.size(), static_cast<std::size_t>(planete::almanac_kind_count));
    EXPECT_EQ(text.size(), static_cast<std::size_t>(planete::almanac_kind_count));
    EXPECT_STREQ(almanac_kind_name(AlmanacKind::full_moon).csv, "luna_plina");
    EXPECT_STREQ(almanac_kind_name(AlmanacKind::march_equinox).csv, "echinoctiu_primavara");
    EXPECT_STREQ(almanac_kind_name(AlmanacKind::total_eclipse).csv, "eclipsa_totala_luna");
    EXPECT_STREQ(almanac_kind_name(AlmanacKind::station_retrograde).csv, "statie_retrograda");
}

// An instant, an offset, and the local date, local time and UT it gives.
struct TimeCase {
    JulianDate jd;
    int offset_minutes;
    planete::CivilDate local_date;
    int local_second;
    planete::CivilDateTime ut;
};

TEST(AlmanacTime, TheOffsetMovesTheLocalDayAndTheSecondIsRounded) {
    const TimeCase cases[] = {
        {jd_of(2000, 1, 1, 12, 0, 0), 0, {2000, 1, 1}, 12 * 3600, {{2000, 1, 1}, 12, 0, 0}},
        {jd_of(2000, 1, 1, 12, 0, 0), 120, {2000, 1, 1}, 14 * 3600, {{2000, 1, 1}, 12, 0, 0}},
        // West of Greenwich the local day is still the day before.
        {jd_of(2000, 1, 1, 5, 0, 0), -14 * 60, {1999, 12, 31}, 15 * 3600, {{2000, 1, 1}, 5, 0, 0}},
        // East, the local day is the next one, across a year.
        {jd_of(1999, 12, 31, 23, 30, 0),
         14 * 60,
         {2000, 1, 1},
         13 * 3600 + 1800,
         {{1999, 12, 31}, 23, 30, 0}},
        // The last half second of a day rounds into the next.
        {jd_of(2024, 2, 28, 23, 59, 59.6), 0, {2024, 2, 29}, 0, {{2024, 2, 29}, 0, 0, 0}},
        {jd_of(2024, 2, 28, 23, 59, 59.4),
         0,
         {2024, 2, 28},
         86399,
         {{2024, 2, 28}, 23, 59, 59'000'000}},
        {jd_of(2022, 11, 8, 11, 0, 49),
         -150,
         {2022, 11, 8},
         8 * 3600 + 30 * 60 + 49,
         {{2022, 11, 8}, 11, 0, 49'000'000}},
    };
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "JD " << c.jd.days << " offset " << c.offset_minutes);
        const AlmanacTime got = almanac_time(c.jd, AlmanacDays{0, 0, c.offset_minutes});
        EXPECT_EQ(got.local_date.year, c.local_date.year);
        EXPECT_EQ(got.local_date.month, c.local_date.month);
        EXPECT_EQ(got.local_date.day, c.local_date.day);
        EXPECT_EQ(got.local_second, c.local_second);
        EXPECT_EQ(got.ut.date.year, c.ut.date.year);
        EXPECT_EQ(got.ut.date.month, c.ut.date.month);
        EXPECT_EQ(got.ut.date.day, c.ut.date.day);
        EXPECT_EQ(got.ut.hour, c.ut.hour);
        EXPECT_EQ(got.ut.minute, c.ut.minute);
        EXPECT_EQ(got.ut.microsecond, c.ut.microsecond);
    }
}

TEST(AlmanacRow, CsvAndTextOfAnEventOfOneBodyAndOfTwo) {
    const AlmanacEvent full{AlmanacKind::full_moon,         Body::moon, Body::moon,
                            jd_of(2027, 1, 22, 12, 18, 20), 121.5,      no_eclipse};
    EXPECT_EQ(row(OutputFormat::csv, full, 120),
              "2027-01-22,2027-01-22T12:18:20,14:18:20,luna,,luna_plina,121.5,grd,,,,,,,,\n");
    EXPECT_EQ(row(OutputFormat::text, full, 120),
              "2027-01-22 12:18:20 14:18:20  LUNA            luna plina             121.50 grd\n");
    // The widest pair, kind and value of a line.
    const AlmanacEvent pair{AlmanacKind::planet_conjunction, Body::jupiter, Body::saturn,
                            jd_of(2020, 12, 21, 18, 0, 0),   0.1,           no_eclipse};
    EXPECT_EQ(row(OutputFormat::csv, pair, 0),
              "2020-12-21,2020-12-21T18:00:00,18:00:00,jupiter,saturn,conjunctie_planete,0.1,grd,"
              ",,,,,,,\n");
    const AlmanacEvent west{AlmanacKind::greatest_elongation_west,
                            Body::mercury,
                            Body::mercury,
                            jd_of(2027, 1, 1, 0, 0, 0),
                            359.994,
                            no_eclipse};
    const AlmanacEvent far{AlmanacKind::aphelion,      Body::neptune, Body::neptune,
                           jd_of(2027, 1, 1, 0, 0, 0), 30.33128,      no_eclipse};
    const AlmanacEvent apogee{AlmanacKind::apogee,        Body::moon, Body::moon,
                              jd_of(2027, 1, 1, 0, 0, 0), 406512.4,   no_eclipse};
    EXPECT_EQ(row(OutputFormat::text, far, 0).substr(46), "afeliu mediu           30.3313 ua\n");
    EXPECT_EQ(row(OutputFormat::text, apogee, 0).substr(46), "apogeu                  406512 km\n");
    for (const AlmanacEvent& event : {full, pair, west, far, apogee}) {
        const std::string text = row(OutputFormat::text, event, -14 * 60);
        SCOPED_TRACE(text);
        EXPECT_EQ(text.size(), 80u); // 79 columns and the line end
        std::string heading;
        write_almanac_heading(heading, OutputFormat::text, AlmanacDays{0, 0, 0});
        EXPECT_EQ(heading.size(), text.size());
    }
}

TEST(AlmanacRow, AnEclipseCarriesItsMagnitudesAndTheContactsItHas) {
    planete::LunarEclipse partial = no_eclipse;
    partial.umbral_magnitude = 0.1204;
    partial.penumbral_magnitude = 1.1162;
    partial.gamma = 0.5;
    partial.penumbral_begin = jd_of(2023, 10, 28, 18, 2, 0);
    partial.partial_begin = jd_of(2023, 10, 28, 19, 36, 0);
    partial.partial_end = jd_of(2023, 10, 28, 20, 54, 0);
    partial.penumbral_end = jd_of(2023, 10, 28, 22, 27, 0);
    const AlmanacEvent event{AlmanacKind::partial_eclipse,    Body::moon, Body::moon,
                             jd_of(2023, 10, 28, 20, 15, 53), 0.1204,     partial};
    EXPECT_EQ(row(OutputFormat::csv, event, 0),
              "2023-10-28,2023-10-28T20:15:53,20:15:53,luna,,eclipsa_partiala_luna,0.1204,mag,"
              "0.1204,1.1162,2023-10-28T18:02:00,2023-10-28T19:36:00,,,2023-10-28T20:54:00,"
              "2023-10-28T22:27:00\n");
    EXPECT_EQ(row(OutputFormat::text, event, 180),
              "2023-10-28 20:15:53 23:15:53  LUNA            eclipsa partiala       0.1204 mag\n"
              "  magnitudine umbrala 0.1204, penumbrala 1.1162; contacte (UT):\n"
              "  P1 18:02:00  U1 19:36:00  U4 20:54:00  P4 22:27:00\n");
    // A total one has all six, on a line within 80 columns.
    planete::LunarEclipse total = partial;
    total.total_begin = jd_of(2023, 10, 28, 20, 0, 0);
    total.total_end = jd_of(2023, 10, 28, 20, 30, 0);
    const AlmanacEvent whole{
        AlmanacKind::total_eclipse, Body::moon, Body::moon, event.time, 1.2, total};
    const std::string text = row(OutputFormat::text, whole, 0);
    EXPECT_EQ(text.substr(text.rfind('\n', text.size() - 2) + 1),
              "  P1 18:02:00  U1 19:36:00  U2 20:00:00  U3 20:30:00  U4 20:54:00  P4 22:27:00\n");
}

TEST(AlmanacSpan, AdjacentTasksShareTheirBorderAndTheDaysAreLocal) {
    const AlmanacDays days{2461407, 2461771, 120}; // 2027-01-01 to 2027-12-31, UT+2
    const AlmanacSpan whole = almanac_span(days, 0, 365);
    EXPECT_DOUBLE_EQ(whole.start.days, 2461406.5 - 2.0 / 24.0);
    EXPECT_DOUBLE_EQ(whole.end.days, 2461771.5 - 2.0 / 24.0);
    for (const std::int64_t cut : {1, 64, 200, 364}) {
        EXPECT_EQ(almanac_span(days, 0, cut).end.days,
                  almanac_span(days, cut, 365 - cut).start.days);
        EXPECT_EQ(almanac_span(days, cut, 365 - cut).end.days, whole.end.days);
    }
}

} // namespace
