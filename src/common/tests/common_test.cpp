// The quadrant rule and the angle conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "common/angles.hpp"

using namespace planete;

namespace {

TEST(ResolveQuadrant, EachQuadrantInDegrees) {
    struct Case {
        double y, x;
        double expected;
    };
    const Case cases[] = {
        {1.0, 1.0, 45.0},    // I keeps a
        {1.0, -1.0, 135.0},  // II adds 180
        {-1.0, -1.0, 225.0}, // III adds 180
        {-1.0, 1.0, 315.0},  // IV adds 360
        {0.0, 1.0, 0.0},     // zero y counts as quadrant I
    };
    for (const Case& c : cases) {
        const double a = degrees(std::atan(c.y / c.x));
        EXPECT_NEAR(resolve_quadrant(a, c.y, AngleUnit::degrees), c.expected, 1e-12)
            << c.y << "," << c.x;
    }
}

TEST(ResolveQuadrant, RadiansAndSignedZeros) {
    const double pi_ = std::numbers::pi;
    EXPECT_NEAR(resolve_quadrant(std::atan(-1.0), -1.0, AngleUnit::radians), 1.75 * pi_, 1e-15);
    EXPECT_NEAR(resolve_quadrant(std::atan(-1.0), 1.0, AngleUnit::radians), 0.75 * pi_, 1e-15);
    // A zero y with a zero or negative-zero a is quadrant I: exactly 0.
    EXPECT_EQ(resolve_quadrant(0.0, 0.0, AngleUnit::radians), 0.0);
    EXPECT_EQ(resolve_quadrant(-0.0, 0.0, AngleUnit::radians), 0.0);
    EXPECT_EQ(resolve_quadrant(-0.0, -0.0, AngleUnit::degrees), 0.0);
    // A negative y with a = 0 (y/x underflowed, x < 0) is quadrant II.
    EXPECT_EQ(resolve_quadrant(0.0, -1e-300, AngleUnit::degrees), 180.0);
}

TEST(Angles, Conversions) {
    EXPECT_EQ(radians(180.0), std::numbers::pi);
    EXPECT_EQ(degrees(std::numbers::pi), 180.0);
    EXPECT_NEAR(radians(275.05), 4.8005281076, 1e-10);
    EXPECT_NEAR(radians(2.3), 0.0401425727958, 1e-13);
}

} // namespace
