// Kepler's equation: results and the number of sine evaluations.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "planets/solve_kepler.hpp"

using namespace planete;

namespace {

struct KeplerCase {
    const char* what;
    double mean_anomaly; // degrees
    double eccentricity;
    double expected; // radians
    double tolerance;
    int sines;
};

const KeplerCase kepler_cases[] = {
    {"e = 0 returns m", 123.0, 0.0, 123.0 * std::numbers::pi / 180.0, 1e-15, 1},
    {"M = 0 returns 0", 0.0, 0.7, 0.0, 0.0, 1},
    {"M = 180 returns pi", 180.0, 0.3, std::numbers::pi, 1e-15, 1},
    {"M = 90, e = 0.2", 90.0, 0.2, 1.76696060763, 1e-10, 6},
    {"M = 37, Mercury's e", 37.0, 0.205631752, 0.79215449455, 1e-10, 9},
    {"M = -37, Mercury's e", -37.0, 0.205631752, -0.79215449455, 1e-10, 9},
    {"M = 5000 is not reduced", 5000.0, 0.1, 87.19702369, 1e-8, -1},
    {"M = 1, e = 0.999 stops at the limit", 1.0, 0.999, 0.46893661, 1e-8, 98},
};

TEST(SolveKepler, ReferenceCases) {
    for (const KeplerCase& c : kepler_cases) {
        const KeplerSolution s = solve_kepler_traced(c.mean_anomaly, c.eccentricity);
        EXPECT_NEAR(s.eccentric_anomaly, c.expected, c.tolerance) << c.what;
        if (c.sines > 0) {
            EXPECT_EQ(s.sine_evaluations, c.sines) << c.what;
        }
        EXPECT_EQ(solve_kepler(c.mean_anomaly, c.eccentricity), s.eccentric_anomaly) << c.what;
    }
}

TEST(SolveKepler, TheLimitReturnsAnUnconvergedIterate) {
    const double m = std::numbers::pi / 180.0;
    const double e = solve_kepler(1.0, 0.999);
    // The residual of the equation is still about −2.7e-6 at the 99th iterate.
    EXPECT_NEAR(e - 0.999 * std::sin(e) - m, -2.7e-6, 0.1e-6);
}

TEST(SolveKepler, ConvergedResultsSolveTheEquation) {
    // Below the limit, the residual is within a few tolerances of zero.
    for (double ecc : {0.0, 0.01, 0.1, 0.25}) {
        for (double mean = -720.0; mean <= 720.0; mean += 37.5) {
            const KeplerSolution s = solve_kepler_traced(mean, ecc);
            ASSERT_LT(s.sine_evaluations, 98) << mean << " " << ecc;
            const double m = mean * std::numbers::pi / 180.0;
            EXPECT_NEAR(s.eccentric_anomaly - ecc * std::sin(s.eccentric_anomaly), m, 1e-7)
                << mean << " " << ecc;
        }
    }
}

TEST(SolveKepler, NeverMoreThanNinetyEightSines) {
    // A diverging or oscillating iteration (|e| > 1, or not a number) still
    // ends at the 99th iterate.
    const double eccentricities[] = {1.0, 5.0, -3.0, std::numeric_limits<double>::quiet_NaN()};
    for (double ecc : eccentricities) {
        EXPECT_LE(solve_kepler_traced(10.0, ecc).sine_evaluations, 98) << ecc;
    }
    EXPECT_EQ(solve_kepler_traced(10.0, 5.0).sine_evaluations, 98);
}

} // namespace
