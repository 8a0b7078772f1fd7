// Ecliptic to equatorial coordinates, the mean obliquity and the pole case.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <numbers>

#include "common/fp_fault.hpp"
#include "common/mean_obliquity.hpp"
#include "moon/moon_equatorial.hpp"

using namespace planete;

namespace {

TEST(MeanObliquity, ReferenceValues) {
    EXPECT_NEAR(mean_obliquity(JulianDate{2415020.0}), 23.452294, 1e-12);
    EXPECT_NEAR(mean_obliquity(JulianDate{2451545.0}), 23.439281, 1e-12);
}

struct EquatorialCase {
    const char* what;
    double longitude, latitude;
    double right_ascension, declination; // degrees
    double tolerance;
};

const EquatorialCase equatorial_cases[] = {
    {"lambda 100, beta 5", 100.0, 5.0, 101.303570, 28.047737, 1e-6},
    {"lambda 250, beta -4", 250.0, -4.0, 247.709756, -25.904848, 1e-6},
    {"small negative arctangent gets a full turn", 0.0, 0.0001, 359.999960, 0.0000917, 1e-6},
};

TEST(MoonEquatorial, ReferenceCases) {
    for (const EquatorialCase& c : equatorial_cases) {
        bool undefined = true; // the routine writes it either way
        EquatorialPosition p{};
        moon_equatorial(JulianDate{2451545.0}, c.longitude, c.latitude, p, undefined);
        EXPECT_NEAR(p.right_ascension, c.right_ascension, c.tolerance) << c.what;
        EXPECT_NEAR(p.declination, c.declination, c.tolerance) << c.what;
        EXPECT_LT(p.right_ascension, 360.0) << c.what;
        EXPECT_FALSE(undefined) << c.what;
    }
}

TEST(MoonEquatorial, UndefinedExactlyAtPlusOrMinusOne) {
    // With the obliquity of T = 0 and λ = 90°, β = 90° − ε makes the sine of
    // the declination round to exactly 1; search a few neighbours of that β
    // so that the test does not depend on one rounding.
    const JulianDate jd{2415020.0};
    int warned_north = 0;
    int warned_south = 0;
    const double epsilon = 23.452294;
    for (int k = -40; k <= 40; ++k) {
        const double beta = (90.0 - epsilon) + k * 1e-9;
        for (int sign : {+1, -1}) {
            bool undefined = false;
            EquatorialPosition p{};
            const double lambda = sign > 0 ? 90.0 : 270.0;
            const double b = sign * beta;
            moon_equatorial(jd, lambda, b, p, undefined);
            const double e = epsilon * std::numbers::pi / 180.0;
            const double s = std::cos(e) * std::sin(b * std::numbers::pi / 180.0) +
                             std::sin(e) * std::cos(b * std::numbers::pi / 180.0) *
                                 std::sin(lambda * std::numbers::pi / 180.0);
            if (s == 1.0 || s == -1.0) {
                EXPECT_TRUE(undefined) << b;
                (sign > 0 ? warned_north : warned_south)++;
                // Both values are still delivered, at the pole.
                EXPECT_TRUE(std::isfinite(p.right_ascension)) << b;
                EXPECT_NEAR(std::fabs(p.declination), 90.0, 1e-3) << b;
            } else {
                EXPECT_FALSE(undefined) << b << " s - 1 = " << s - 1.0;
            }
        }
    }
    EXPECT_GT(warned_north, 0);
    EXPECT_GT(warned_south, 0);
}

// A pole case whose last step faults: the flag of step 3 stands when the
// checkpoint of step 7 throws (an overflow left by an earlier step, as the
// checkpoint reports it).
TEST(MoonEquatorial, UndefinedStandsWhenTheLastStepFaults) {
    const double epsilon = 23.452294;
    for (int k = -40; k <= 40; ++k) {
        const double beta = (90.0 - epsilon) + k * 1e-9;
        bool undefined = false;
        EquatorialPosition p{};
        moon_equatorial(JulianDate{2415020.0}, 90.0, beta, p, undefined);
        if (!undefined) {
            continue;
        }
        fp_clear_flags();
        std::feraiseexcept(FE_OVERFLOW);
        undefined = false;
        try {
            moon_equatorial(JulianDate{2415020.0}, 90.0, beta, p, undefined);
            ADD_FAILURE() << "no fault at beta " << beta;
        } catch (const FloatingFault& fault) {
            EXPECT_EQ(fault.number, FaultNumber::overflow);
            EXPECT_EQ(fault.location, fault_location(FaultRoutine::moon_equatorial, 7));
        }
        fp_clear_flags();
        EXPECT_TRUE(undefined) << beta;
        return;
    }
    FAIL() << "no pole case among the latitudes tried";
}

TEST(MoonEquatorial, DefinedJustOffThePole) {
    bool undefined = true;
    EquatorialPosition p{};
    moon_equatorial(JulianDate{2451545.0}, 90.0, 66.5, p, undefined);
    EXPECT_FALSE(undefined);
    EXPECT_GT(p.declination, 89.9);
}

TEST(MoonEquatorial, ZeroDivisorsAreHandled) {
    // λ = 0, β = 0: y and sin α are both zero; the declination is 0, not NaN.
    bool undefined = true;
    EquatorialPosition p{};
    moon_equatorial(JulianDate{2451545.0}, 0.0, 0.0, p, undefined);
    EXPECT_EQ(p.right_ascension, 0.0);
    EXPECT_EQ(p.declination, 0.0);
    // λ = 180, β = 0: sin α is not exactly zero at α = π, the quotient is used.
    EXPECT_FALSE(undefined);
    moon_equatorial(JulianDate{2451545.0}, 180.0, 0.0, p, undefined);
    EXPECT_NEAR(p.right_ascension, 180.0, 1e-9);
    EXPECT_NEAR(p.declination, 0.0, 1e-9);
    EXPECT_FALSE(undefined);
}

} // namespace
