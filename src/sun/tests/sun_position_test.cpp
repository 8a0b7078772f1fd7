// The Sun's apparent place against the reference figures at T = 0 and T = 1.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "sun/sun_position.hpp"
#include "tests/data/j2000_reference.hpp"

using namespace planete;

namespace {

struct SunCase {
    double jd;
    double x, y, z;
    double right_ascension;
    double declination;
};

// Double precision reproduces these within about 1e-6.
constexpr double unknown = std::numeric_limits<double>::quiet_NaN();

const test_data::J2000Reference& j2000 = test_data::j2000_reference_of("sun");

const SunCase sun_cases[] = {
    {2451545.0, j2000.x_au, j2000.y_au, j2000.z_au, j2000.right_ascension_h, j2000.declination_deg},
    {2415020.0, unknown, unknown, unknown, 18.699359, -23.101241},
};

TEST(SunPosition, ReferenceInstants) {
    for (const SunCase& c : sun_cases) {
        SunVector v{};
        EquatorialPosition p{};
        sun_position(JulianDate{c.jd}, v, p);
        EXPECT_NEAR(p.right_ascension, c.right_ascension, 1e-6) << "JD " << c.jd;
        EXPECT_NEAR(p.declination, c.declination, 1e-6) << "JD " << c.jd;
        if (!std::isnan(c.x)) {
            EXPECT_NEAR(v.x, c.x, 1e-6) << "JD " << c.jd;
            EXPECT_NEAR(v.y, c.y, 1e-6) << "JD " << c.jd;
            EXPECT_NEAR(v.z, c.z, 1e-6) << "JD " << c.jd;
        }
    }
}

TEST(SunPosition, VectorAgreesWithTheAngles) {
    // X, Y, Z are R·cos α·cos δ, R·sin α·cos δ, R·sin δ of the same α, δ.
    SunVector v{};
    EquatorialPosition p{};
    sun_position(JulianDate{2451545.0}, v, p);
    const double alpha = p.right_ascension * 15.0 * std::numbers::pi / 180.0;
    const double delta = p.declination * std::numbers::pi / 180.0;
    const double r = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    EXPECT_NEAR(r, 0.98331, 1e-4); // early January: near perihelion
    EXPECT_NEAR(v.x, r * std::cos(alpha) * std::cos(delta), 1e-12);
    EXPECT_NEAR(v.y, r * std::sin(alpha) * std::cos(delta), 1e-12);
    EXPECT_NEAR(v.z, r * std::sin(delta), 1e-12);
}

TEST(SunPosition, ObliquityAtNineteenHundredIncludesNutation) {
    // On the ecliptic tan δ = tan ε · sin α, so the obliquity the routine used
    // can be read back from its outputs: 23.451813° at T = 0, not the mean
    // 23.452294°.
    SunVector v{};
    EquatorialPosition p{};
    sun_position(JulianDate{2415020.0}, v, p);
    const double alpha = p.right_ascension * 15.0 * std::numbers::pi / 180.0;
    const double delta = p.declination * std::numbers::pi / 180.0;
    const double epsilon = std::atan(std::tan(delta) / std::sin(alpha)) * 180.0 / std::numbers::pi;
    EXPECT_NEAR(epsilon, 23.451813, 1e-6);
}

TEST(SunPosition, RightAscensionFollowsTheQuadrantOfTheLongitude) {
    // Through a year the right ascension must run once through 0 h to 24 h,
    // never negative and never 24 or more, and rise by about 2 h a month.
    double previous = -1.0;
    int wraps = 0;
    for (int day = 0; day <= 365; day += 5) {
        SunVector v{};
        EquatorialPosition p{};
        sun_position(JulianDate{2451545.0 + day}, v, p);
        EXPECT_GE(p.right_ascension, 0.0) << "day " << day;
        EXPECT_LT(p.right_ascension, 24.0) << "day " << day;
        EXPECT_LE(std::fabs(p.declination), 23.45) << "day " << day;
        if (previous >= 0.0 && p.right_ascension < previous) {
            ++wraps;
        } else if (previous >= 0.0) {
            EXPECT_LT(p.right_ascension - previous, 0.45) << "day " << day;
        }
        previous = p.right_ascension;
    }
    EXPECT_EQ(wraps, 1);
}

} // namespace
