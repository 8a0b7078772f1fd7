// The Moon's ecliptic place and the reduction of its mean elements.
#include <gtest/gtest.h>

#include <cmath>

#include "moon/moon_ecliptic.hpp"
#include "tests/data/j2000_reference.hpp"

using namespace planete;

namespace {

struct MoonCase {
    double jd;
    double longitude;
    double latitude;
    const char* note;
};

const test_data::J2000Reference& j2000 = test_data::j2000_reference_of("moon");

// Reference results to five decimals (J2000's from tests/data/j2000_reference.csv).
const MoonCase moon_cases[] = {
    {2415020.0, 265.29342, 0.46093, "T = 0, E = 1"},
    {2451545.0, j2000.longitude_deg, j2000.latitude_deg, "J2000"},
    {2453003.75, 366.17900, -3.52755, "longitude above 360, unreduced"},
    {2451719.75, -6.30926, -4.51313, "longitude below 0, unreduced"},
};

TEST(MoonEcliptic, ReferenceInstants) {
    for (const MoonCase& c : moon_cases) {
        double longitude = 0.0;
        double latitude = 0.0;
        moon_ecliptic(JulianDate{c.jd}, longitude, latitude);
        EXPECT_NEAR(longitude, c.longitude, 5e-6) << c.note;
        EXPECT_NEAR(latitude, c.latitude, 5e-6) << c.note;
    }
}

TEST(MoonEcliptic, DatesBeforeNineteenHundred) {
    // Negative T: negative elements are brought up by whole turns. The Moon
    // moves about 13.2° a day, so one day earlier it stands that much back
    // (with the series' variation of a degree or two).
    double l0 = 0.0;
    double b0 = 0.0;
    double l1 = 0.0;
    double b1 = 0.0;
    moon_ecliptic(JulianDate{2415020.0}, l0, b0);
    moon_ecliptic(JulianDate{2415019.0}, l1, b1);
    double step = l0 - l1;
    step -= 360.0 * std::floor(step / 360.0);
    EXPECT_GT(step, 11.0);
    EXPECT_LT(step, 15.5);
    EXPECT_LE(std::fabs(b1), 5.4);
    double l2 = 0.0;
    double b2 = 0.0;
    moon_ecliptic(JulianDate{0.0}, l2, b2);
    EXPECT_TRUE(std::isfinite(l2));
    EXPECT_GT(l2, -10.0);
    EXPECT_LT(l2, 370.0);
    EXPECT_LE(std::fabs(b2), 5.4);
}

struct ReduceCase {
    double in;
    double out;
    bool touched;
};

const ReduceCase reduce_cases[] = {
    {0.0, 0.0, false},   {359.5, 359.5, false}, {360.0, 0.0, true},    {720.0, 0.0, true},
    {-360.0, 0.0, true}, {-0.5, 359.5, true},   {-725.0, 355.0, true}, {1000.25, 280.25, true},
};

TEST(ReduceDegrees, WholeTurns) {
    for (const ReduceCase& c : reduce_cases) {
        double x = c.in;
        const double result = reduce_degrees(x);
        EXPECT_EQ(result, c.out) << c.in;
        EXPECT_FALSE(std::signbit(result)) << c.in;
        EXPECT_EQ(x, c.touched ? c.out : c.in) << c.in;
    }
}

TEST(ReduceDegrees, AgreesWithRepeatedTurnsAndEndsForHugeAngles) {
    // The stated rule is repeated subtraction or addition of 360; compare
    // with it where that is affordable.
    for (double x : {123456.789, -98765.4321, 481267.8831 * 3.7, -1934.142 * 51.3, 1e6 + 0.125}) {
        double loop = x;
        while (loop >= 360.0) {
            loop = loop - 360.0;
        }
        while (loop < 0.0) {
            loop = loop + 360.0;
        }
        double reduced = x;
        EXPECT_EQ(reduce_degrees(reduced), loop) << x;
    }
    // Far beyond 2^56, x − 360 == x and a loop would never end.
    for (double x : {1e20, -1e20, 1e300, -1e300}) {
        double reduced = x;
        const double r = reduce_degrees(reduced);
        EXPECT_GE(r, 0.0) << x;
        EXPECT_LT(r, 360.0) << x;
        EXPECT_EQ(r, std::fmod(std::fmod(x, 360.0) + 360.0, 360.0)) << x;
    }
}

} // namespace
