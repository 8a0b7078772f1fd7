// The sexagesimal fields of the text tables: rounded once, carried, signed.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "apps/planete-tabel/text/sexagesimal.hpp"

namespace {

struct SexagesimalCase {
    double value;
    Sexagesimal form;
    int width;
    const char* text;
};

const SexagesimalCase cases[] = {
    {0.0, Sexagesimal::hours, 10, "00 00 00.0"},
    {12.5, Sexagesimal::hours, 10, "12 30 00.0"},
    {18.268611, Sexagesimal::hours, 10, "18 16 07.0"}, // 18h 16m 06.9996s
    {1.999999, Sexagesimal::hours, 10, "02 00 00.0"},  // 59.9964 s carries to the hour
    {5.9833167, Sexagesimal::hours, 10, "05 58 59.9"}, // 59.94 s stays below the minute
    {5.9833319, Sexagesimal::hours, 10, "05 59 00.0"}, // 59.9948 s is 60.0: the next minute
    {23.99999, Sexagesimal::hours, 10, "00 00 00.0"},  // 24 hours are the day's start
    {-0.5, Sexagesimal::hours, 10, "23 30 00.0"},
    {12.5, Sexagesimal::hours, 12, "  12 30 00.0"},
    {23.4392911, Sexagesimal::degrees, 9, "+23 26 21"}, // 21.448"
    {-0.5, Sexagesimal::degrees, 9, "-00 30 00"},       // the sign of no whole degree
    {-0.00014, Sexagesimal::degrees, 9, "-00 00 01"},   // 0.504"
    {-0.0001, Sexagesimal::degrees, 9, "+00 00 00"},    // 0.36": nothing left to sign
    {-0.0, Sexagesimal::degrees, 9, "+00 00 00"},
    {89.99999, Sexagesimal::degrees, 9, "+90 00 00"}, // 59.964" carries to the degree
    {-29.9999999, Sexagesimal::degrees, 12, "   -30 00 00"},
    {-7.258333, Sexagesimal::degrees, 12, "   -07 15 30"}, // 29.9988"
    {99.0, Sexagesimal::degrees, 9, "+99 00 00"},
    // An azimuth: three figures of degrees, no sign, folded into the circle.
    {0.0, Sexagesimal::circle, 11, "  000 00 00"},
    {7.258333, Sexagesimal::circle, 9, "007 15 30"},
    {180.0002, Sexagesimal::circle, 9, "180 00 01"},  // 0.72"
    {359.99986, Sexagesimal::circle, 9, "359 59 59"}, // 59.496"
    {359.99987, Sexagesimal::circle, 9, "000 00 00"}, // 59.532": the circle closes
    {-0.5, Sexagesimal::circle, 9, "359 30 00"},
    {725.0, Sexagesimal::circle, 9, "005 00 00"},
    {std::numeric_limits<double>::infinity(), Sexagesimal::circle, 11, "        inf"},
    // Past two figures of degrees, or not finite: the decimal form.
    {120.0, Sexagesimal::degrees, 12, "  120.000000"},
    {std::numeric_limits<double>::quiet_NaN(), Sexagesimal::degrees, 12, "         nan"},
    {std::numeric_limits<double>::infinity(), Sexagesimal::hours, 10, "       inf"},
    {12.5, Sexagesimal::none, 10, " 12.500000"},
};

TEST(TabelSexagesimal, RoundedOnceCarriedAndSigned) {
    for (const SexagesimalCase& c : cases) {
        char field[64];
        char* end = put_sexagesimal(field, c.value, c.form, c.width, 6);
        EXPECT_EQ(std::string(static_cast<char*>(field), end), c.text) << c.value;
    }
}

} // namespace
