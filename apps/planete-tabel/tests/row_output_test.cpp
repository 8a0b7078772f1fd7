// Numbers and rows as text: fixed decimals as printf writes them, CSV numbers
// that read back to the computed doubles bit for bit, in their shortest form.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "apps/planete-tabel/rows/observer_columns.hpp"
#include "apps/planete-tabel/rows/row_output.hpp"

namespace {

// printf's "%*.*f" of value; a NaN as glibc writes it ("nan", "-nan" with
// the sign bit, right-aligned), the form of every platform's table, where
// other C runtimes drop the sign.
std::string fixed_by_printf(double value, int width, int decimals) {
    char text[fixed_size(9) + 8];
    const int n =
        std::isnan(value)
            ? std::snprintf(text, sizeof text, "%*s", width, std::signbit(value) ? "-nan" : "nan")
            : std::snprintf(text, sizeof text, "%*.*f", width, decimals, value);
    return std::string(text, static_cast<std::size_t>(n));
}

std::string fixed_by_us(double value, int width, int decimals) {
    char text[fixed_size(9) + 8];
    return std::string(text, put_fixed(text, value, width, decimals));
}

// The widths and decimals of the text format.
struct Field {
    int width;
    int decimals;
};
constexpr Field fields[] = {{10, 6}, {12, 6}, {7, 3}, {11, 6}, {0, 9}};

TEST(TabelNumberText, FixedDecimalsAreThoseOfPrintfTiesIncluded) {
    // Exact binary ties at the last decimal (k / 2^n with n decimals beyond),
    // their neighbours, zeros and values too wide for the field.
    std::vector<double> values = {0.0,       -0.0,      1e-12,         -1e-12,
                                  0.5,       1.5,       2.5,           -2.5,
                                  1e300,     -1e300,    123456789.125, 4503599627370496.5,
                                  0.0078125, -0.0078125};
    for (int n = 1; n <= 40; ++n) {
        for (int k = -64; k <= 64; ++k) {
            const double tie = std::ldexp(static_cast<double>(2 * k + 1), -n);
            values.insert(values.end(), {tie, std::nextafter(tie, 1e9), std::nextafter(tie, -1e9),
                                         tie * 1e6 + 0.0000005, 360.0 - tie});
        }
    }
    std::mt19937_64 random(12);
    std::uniform_real_distribution<double> uniform(-400.0, 400.0);
    for (int k = 0; k < 200000; ++k) {
        values.push_back(uniform(random));
    }
    long checked = 0;
    for (const double v : values) {
        for (const Field& f : fields) {
            ASSERT_EQ(fixed_by_us(v, f.width, f.decimals), fixed_by_printf(v, f.width, f.decimals))
                << "value " << v << " width " << f.width << " decimals " << f.decimals;
            ++checked;
        }
    }
    std::printf("fixed decimals equal to printf's for %ld values and fields\n", checked);
}

// put_fixed rounds a value below 2^30 in whole numbers and hands the rest to
// std::to_chars: on both sides of that border, for every count of decimals,
// at the smallest values and subnormals, at ties of every count of decimals
// and on any bit pattern, the bytes are printf's.
TEST(TabelNumberText, FixedDecimalsOfEveryCountAreThoseOfPrintfOnBothWays) {
    const double border = std::ldexp(1.0, 30);
    std::vector<double> values = {border,
                                  -border,
                                  std::nextafter(border, 0.0),
                                  -std::nextafter(border, 0.0),
                                  border - 0.5,
                                  border - 0.0000000005,
                                  999999999.9999999995,
                                  std::ldexp(1.0, -54),
                                  std::ldexp(1.0, -53),
                                  std::ldexp(3.0, -55),
                                  std::ldexp(1.0, -30),
                                  std::numeric_limits<double>::denorm_min(),
                                  -std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::min(),
                                  -std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN()};
    std::mt19937_64 random(29);
    for (int decimals = 0; decimals <= 9; ++decimals) {
        // Exact ties at the decimal after the last written: (2k + 1) / (2 * 10^d)
        // where it is a double, that is with a power of two in the denominator.
        const double unit = std::pow(10.0, -decimals);
        for (int k = 0; k < 2000; ++k) {
            const double tie = (static_cast<double>(random() % 100000000) + 0.5) * unit;
            values.insert(values.end(), {tie, -tie, std::nextafter(tie, 0.0)});
        }
    }
    for (int k = 0; k < 200000; ++k) {
        const auto bits = random();
        double value = 0.0;
        std::memcpy(&value, &bits, sizeof value);
        values.push_back(value);
        values.push_back(std::ldexp(static_cast<double>(bits >> 11), -static_cast<int>(k % 90)));
    }
    long checked = 0;
    for (const double v : values) {
        for (int decimals = 0; decimals <= 9; ++decimals) {
            const int width = static_cast<int>(checked % 14);
            ASSERT_EQ(fixed_by_us(v, width, decimals), fixed_by_printf(v, width, decimals))
                << "value " << v << " width " << width << " decimals " << decimals;
            ++checked;
        }
    }
    std::printf("fixed decimals equal to printf's for %ld values and counts of decimals\n",
                checked);
}

// Fewer significant digits than the text has never read back to the value.
void expect_shortest(const std::string& text, double value) {
    const std::size_t exponent = text.find('e');
    const std::string mantissa = text.substr(0, exponent);
    const std::size_t leading = mantissa.find_first_of("123456789");
    const std::size_t trailing = mantissa.find_last_of("123456789");
    int significant = 0;
    for (std::size_t i = leading; i != std::string::npos && i <= trailing; ++i) {
        significant += (mantissa[i] >= '0' && mantissa[i] <= '9') ? 1 : 0;
    }
    if (significant <= 1) {
        return;
    }
    char shorter[40];
    std::snprintf(shorter, sizeof shorter, "%.*e", significant - 2, value);
    EXPECT_NE(std::strtod(shorter, nullptr), value) << text << " is not the shortest: " << shorter;
}

double read_back(const char* first, const char* last) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(first, last, value);
    EXPECT_EQ(error, std::errc{});
    EXPECT_EQ(end, last);
    return value;
}

// The record's numbers in the order of a CSV row.
std::vector<double> csv_values(planete::JulianDate jd, const planete::InstantRecord& r) {
    std::vector<double> values = {jd.days};
    for (const planete::PlanetIndex p : planete::all_planets) {
        values.insert(values.end(),
                      {r.planets[p].right_ascension, r.planets[p].declination, r.magnitudes[p],
                       r.geometry[p].r, r.geometry[p].delta, r.geometry[p].phase_angle});
    }
    values.insert(values.end(), {r.sun.right_ascension, r.sun.declination, r.moon.right_ascension,
                                 r.moon.declination});
    return values;
}

TEST(TabelRowOutput, EveryCsvNumberReadsBackBitForBitInItsShortestForm) {
    std::vector<char> row(csv_row_size);
    long numbers = 0;
    for (int k = 0; k < 20000; ++k) {
        // Dense and scattered instants, ±3 millennia around 2000.
        const planete::JulianDate jd{2451545.0 + (k % 2 == 0 ? k / 1440.0 : (k - 10000) * 109.37)};
        planete::InstantRecord record{};
        ASSERT_TRUE(planete::compute_instant(jd, planete::WarningSink{}, record).ok());
        const char* end = put_csv_row(row.data(), "X", jd, record);
        ASSERT_LE(static_cast<std::size_t>(end - row.data()), csv_row_size);
        ASSERT_EQ(end[-1], '\n');
        const std::vector<double> want = csv_values(jd, record);
        const char* at = row.data() + 1;
        for (const double w : want) {
            ASSERT_EQ(*at, ',');
            const char* next =
                std::find_if(at + 1, end, [](char c) { return c == ',' || c == '\n'; });
            const double got = read_back(at + 1, next);
            ASSERT_EQ(std::memcmp(&got, &w, sizeof got), 0)
                << std::string(at + 1, next) << " for " << w << " at JD " << jd.days;
            expect_shortest(std::string(at + 1, next), w);
            at = next;
            ++numbers;
        }
        ASSERT_EQ(at, end - 1);
    }
    std::printf("%ld CSV numbers read back bit for bit\n", numbers);
}

TEST(TabelRowOutput, ShortestFormsOfEdgeValues) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{100.0, "100"},
                 {1e-4, "1e-04"},
                 {0.001, "0.001"},
                 {1e-5, "1e-05"},
                 {0.1, "0.1"},
                 {-0.0, "-0"},
                 {2451545.25, "2451545.25"},
                 {1e22, "1e+22"},
                 {-2.2250738585072014e-308, "-2.2250738585072014e-308"}};
    for (const auto& c : cases) {
        char text[shortest_size];
        EXPECT_EQ(std::string(text, put_shortest(text, c.value)), c.text);
    }
}

} // namespace

namespace {

// Every number of a record and of the observer's columns set to value.
void fill(double value, planete::InstantRecord& record, ObserverColumns& columns) {
    record.sun = {value, value};
    record.moon = {value, value};
    record.sun_distance = value;
    for (const planete::PlanetIndex p : planete::all_planets) {
        record.planets[p] = {value, value};
        record.magnitudes[p] = value;
        record.geometry[p].r = value;
        record.geometry[p].delta = value;
        record.geometry[p].phase_angle = value;
    }
    columns.has_place = true;
    columns.has_phases = true;
    columns.moon_phase_angle = value;
    for (const planete::Body body : planete::all_bodies) {
        columns.altitude[body] = value;
        columns.azimuth[body] = value;
        columns.elongation[body] = value;
        columns.east[body] = value > 0.0;
        columns.illuminated[body] = value;
        columns.diameter[body] = value;
    }
}

} // namespace

// The rows of the longest instant text with the widest numbers a double has
// (the largest magnitudes with every decimal, the longest shortest forms),
// in CSV and in text, with and without the UT beside the instant, the
// theory's ΔT (in both frames) and the observer's columns: none writes past
// its bound, and the longest CSV row and the longest observer's columns are
// their bounds themselves.
TEST(TabelRowOutput, NoRowWritesPastItsBound) {
    const double extremes[] = {std::numeric_limits<double>::max(),
                               -std::numeric_limits<double>::max(),
                               -2.2250738585072014e-308,
                               -std::numeric_limits<double>::denorm_min(),
                               -1.2345678901234567e+300,
                               -0.0,
                               -999999999.9999999,
                               1e22};
    const std::string instant(instant_text_size, '9');
    const planete::JulianDate jd{-std::numeric_limits<double>::max()};
    std::vector<char> row(row_size + observer_row_size);
    std::size_t longest_csv = 0;
    std::size_t longest_observer[2] = {0, 0}; // CSV, text
    for (const double value : extremes) {
        planete::InstantRecord record{};
        ObserverColumns columns{};
        fill(value, record, columns);
        const TheoryShown theories[] = {
            {}, {true, planete::Frame::apparent, value}, {true, planete::Frame::icrs, value}};
        for (const auto& [csv, ut, theory] :
             {std::tuple{true, false, theories[0]}, std::tuple{true, true, theories[0]},
              std::tuple{false, false, theories[0]}, std::tuple{false, true, theories[0]},
              std::tuple{true, true, theories[1]}, std::tuple{false, true, theories[1]},
              std::tuple{true, true, theories[2]}, std::tuple{false, true, theories[2]}}) {
            const std::string_view ut_text = ut ? std::string_view(instant) : std::string_view{};
            char* end = csv ? put_csv_row(row.data(), instant, jd, record, ut_text,
                                          every_body_filter, theory)
                            : put_text_block(row.data(), instant, jd, record, ut_text,
                                             every_body_filter, theory);
            const auto size = static_cast<std::size_t>(end - row.data());
            EXPECT_LE(size, csv ? csv_row_size : text_block_size)
                << value << (csv ? " csv" : " text");
            EXPECT_LE(size, row_size);
            if (csv) {
                longest_csv = std::max(longest_csv, size);
            }
            char* observer_end =
                csv ? put_observer_csv(end, columns) : put_observer_text(end, columns);
            const auto observer = static_cast<std::size_t>(observer_end - end);
            EXPECT_LE(observer, csv ? observer_csv_size : observer_text_size)
                << value << (csv ? " csv" : " text");
            EXPECT_LE(observer, observer_row_size);
            longest_observer[csv ? 0 : 1] = std::max(longest_observer[csv ? 0 : 1], observer);
        }
    }
    EXPECT_EQ(longest_csv, csv_row_size);
    EXPECT_EQ(longest_observer[0], observer_csv_size);
    EXPECT_EQ(longest_observer[1], observer_text_size);
}
