// Fixed-point layout: cut to 12 digits, halves away from zero, sign, field width.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "console/fixed_format.hpp"

namespace {

struct FixedCase {
    double x;
    int width;
    int decimals;
    const char* written; // padding and text
};

// clang-format off
const FixedCase fixed_cases[] = {
    {0.0,          6, 3, " 0.000"},
    {5.1234,       6, 3, " 5.123"},
    {-0.0004,      6, 3, "-0.000"},   // negative, rounds to zero: keeps the sign
    {12.3456,      6, 3, "12.346"},
    {-23.4567,     6, 3, "-23.457"},  // wider than the field: not cut
    {123.4567,     6, 3, "123.457"},
    {0.0625,       6, 3, " 0.063"},   // a half goes away from zero
    {-0.0625,      6, 3, "-0.063"},
    {23.9996,      6, 3, "24.000"},
    {-9.9996,      6, 3, "-10.000"},
    {9.9996,       6, 3, "10.000"},
    {0.25,         3, 1, "0.3"},
    {-0.25,        3, 1, "-0.3"},
    {5.0,          3, 1, "5.0"},
    {0.04,         3, 1, "0.0"},
    {-0.04,        3, 1, "-0.0"},
    {9.96,         3, 1, "10.0"},
    {-4.37,        3, 1, "-4.4"},
    {-0.0,         6, 3, " 0.000"},   // zero itself has no sign
    {90.0 / 15.0,  6, 3, " 6.000"},
    {0.0005,       6, 3, " 0.001"},   // 0.0005 is a little above the half in binary
    {0.00049,      6, 3, " 0.000"},
    {2.5,          1, 0, "3"},
    {-2.5,         1, 0, "-3"},
    {7.0,          4, 0, "   7"},
    {999.95,       3, 1, "1000.0"},   // binary 999.950000000000045...
    {1e20,         6, 3, "100000000000000000000.000"},
    // Digits beyond the twelfth count as 0: 1234567890.12|59 cut, then rounded.
    {1234567890.1259, 6, 3, "1234567890.120"},
    {9.99999999999999, 6, 3, "10.000"},
    {0.123456789012345, 6, 14, "0.12345678901200"},
    {-1.5e-10,     6, 3, "-0.000"},
};
// clang-format on

std::string written(const FixedText& f) {
    return std::string(f.padding, ' ') + std::string(f.text.data(), f.length);
}

TEST(FormatFixed, Cases) {
    for (const FixedCase& c : fixed_cases) {
        EXPECT_EQ(written(format_fixed(c.x, c.width, c.decimals)), c.written)
            << c.x << " width " << c.width << " decimals " << c.decimals;
    }
}

TEST(FormatFixed, ExtremesFitTheText) {
    const double largest = std::numeric_limits<double>::max();
    const FixedText big = format_fixed(-largest, 6, fixed_max_decimals);
    EXPECT_EQ(big.length, 1 + 309 + 1 + static_cast<std::size_t>(fixed_max_decimals));
    EXPECT_EQ(std::string(big.text.data(), 13), "-179769313486");
    EXPECT_EQ(std::string(big.text.data() + 13, 297), std::string(297, '0'));
    const FixedText tiny = format_fixed(std::numeric_limits<double>::denorm_min(), 6, 3);
    EXPECT_EQ(written(tiny), " 0.000");
    EXPECT_EQ(written(format_fixed(1.0, 6, 99)), "1." + std::string(fixed_max_decimals, '0'));
    EXPECT_EQ(written(format_fixed(1.0, -5, -2)), "1");
}

TEST(FormatFixed, NotANumberAndInfinities) {
    EXPECT_EQ(written(format_fixed(std::nan(""), 6, 3)), "   NAN");
    EXPECT_EQ(written(format_fixed(HUGE_VAL, 6, 3)), "   INF");
    EXPECT_EQ(written(format_fixed(-HUGE_VAL, 3, 1)), "-INF");
}

} // namespace
