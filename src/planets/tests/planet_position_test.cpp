// Planet positions and magnitudes: synthetic orbits and the seven planets at J2000.
#include <gtest/gtest.h>

#include <cmath>

#include "planets/planet_elements.hpp"
#include "planets/planet_position.hpp"
#include "sun/sun_position.hpp"
#include <planete/julian_date.hpp>

#include "tests/data/j2000_reference.hpp"

using namespace planete;
using enum planete::PlanetIndex;

namespace {

struct Expected {
    double right_ascension; // hours
    double declination;     // degrees
    double phase_angle;     // degrees
    double magnitude;
};

struct SyntheticCase {
    const char* what;
    PlanetIndex p;
    double a, omega, mean_anomaly;
    SunVector sun;
    Expected expected;
};

// Circular orbits in the ecliptic (e = 0, i = 0, Ω = 0) at JD 2451545.0.
const SyntheticCase synthetic_cases[] = {
    {"opposition, Jupiter", jupiter, 5, 0, 0, {-1, 0, 0}, {0, 0, 0, 5 * std::log10(20.0) - 8.99}},
    {"opposition, Neptune", neptune, 30, 0, 0, {-1, 0, 0}, {0, 0, 0, 5 * std::log10(870.0) - 7}},
    {"quadrature, Mars", mars, 1, 90, 0, {-1, 0, 0}, {9.164278, 16.336065, 45, 0.116230}},
    {"phase above 90 degrees",
     venus,
     0.72,
     0,
     20,
     {-1, 0, 0},
     {9.670854, 13.943792, 122.714185, -4.197123}},
    {"fourth quadrant",
     jupiter,
     5,
     0,
     -60,
     {-1, 0, 0},
     {19.378989, -22.077719, 10.893395, -2.157938}},
    {"third quadrant", saturn, 9.5, 0, 200, {1, 0, 0}, {13.373959, -8.676871, 2.287989, 0.029461}},
};

TEST(PlanetPosition, SyntheticOrbits) {
    for (const SyntheticCase& c : synthetic_cases) {
        const PlanetElements elements{0.0, 0.0, 0.0, c.a, c.omega, c.mean_anomaly};
        EquatorialPosition position{};
        PlanetTable<double> magnitude{};
        PlanetGeometry geometry{};
        planet_position(elements, JulianDate{2451545.0}, c.sun, c.p, position, magnitude, geometry);
        EXPECT_NEAR(position.right_ascension, c.expected.right_ascension, 1e-6) << c.what;
        EXPECT_NEAR(position.declination, c.expected.declination, 1e-6) << c.what;
        EXPECT_NEAR(geometry.phase_angle, c.expected.phase_angle, 1e-6) << c.what;
        EXPECT_NEAR(magnitude[c.p], c.expected.magnitude, 1e-6) << c.what;
    }
}

TEST(PlanetPosition, OppositionIsExactlyZeroHours) {
    // η = 0 and α0 = 0: both quadrant signs are +1, so 0 h and never 24 h.
    const PlanetElements elements{0.0, 0.0, 0.0, 5.0, 0.0, 0.0};
    EquatorialPosition position{};
    PlanetTable<double> magnitude{};
    PlanetGeometry geometry{};
    planet_position(elements, JulianDate{2451545.0}, SunVector{-1, 0, 0}, jupiter, position,
                    magnitude, geometry);
    EXPECT_EQ(position.right_ascension, 0.0);
    EXPECT_EQ(geometry.phase_angle, 0.0);
}

// The Sun's vector at JD 2451545.0 (tests/data/j2000_reference.csv).
SunVector sun_of_2000() {
    const test_data::J2000Reference& sun = test_data::j2000_reference_of("sun");
    return SunVector{sun.x_au, sun.y_au, sun.z_au};
}

TEST(PlanetPosition, SevenPlanetsAtTheEpoch) {
    // The planets' rows of tests/data/j2000_reference.csv, in the order of
    // PlanetIndex.
    const char* const bodies[planet_count] = {"mercury", "venus",  "mars",   "jupiter",
                                              "saturn",  "uranus", "neptune"};
    PlanetTable<PlanetElements> elements{};
    planet_elements(JulianDate{2451545.0}, elements);
    const SunVector sun = sun_of_2000();
    for (PlanetIndex p : all_planets) {
        EquatorialPosition position{};
        PlanetTable<double> magnitude{};
        PlanetGeometry geometry{};
        planet_position(elements[p], JulianDate{2451545.0}, sun, p, position, magnitude, geometry);
        const test_data::J2000Reference& want = test_data::j2000_reference_of(bodies[slot_of(p)]);
        EXPECT_NEAR(position.right_ascension, want.right_ascension_h, 1e-6) << want.body;
        EXPECT_NEAR(position.declination, want.declination_deg, 1e-6) << want.body;
        EXPECT_NEAR(geometry.phase_angle, want.phase_angle_deg, 1e-6) << want.body;
        EXPECT_NEAR(magnitude[p], want.magnitude, 1e-6) << want.body;
    }
}

TEST(PlanetPosition, OnlySlotPOfTheMagnitudeTableChanges) {
    PlanetTable<PlanetElements> elements{};
    planet_elements(JulianDate{2451545.0}, elements);
    const SunVector sun = sun_of_2000();
    for (PlanetIndex p : all_planets) {
        PlanetTable<double> magnitude{};
        for (double& m : magnitude.slot) {
            m = 99.0;
        }
        EquatorialPosition position{};
        PlanetGeometry geometry{};
        planet_position(elements[p], JulianDate{2451545.0}, sun, p, position, magnitude, geometry);
        for (PlanetIndex other : all_planets) {
            if (other == p) {
                EXPECT_NE(magnitude[other], 99.0) << "planet " << int(p);
            } else {
                EXPECT_EQ(magnitude[other], 99.0)
                    << "planet " << int(p) << " touched " << int(other);
            }
        }
    }
}

TEST(PlanetPosition, AlignmentWithinRoundingGivesAZeroPhaseAngle) {
    // Mars on a circle of 1.2 AU at 0h, the Earth 1 AU from the Sun between them: every
    // step is exact or one correctly rounded +, -, *, / or square root (the sines and
    // cosines are of 0), so the figures below hold with any libm. The law of cosines
    // then rounds the cosine of the phase angle to 1 + 2^-52 (checked first, as the
    // routine computes it); the clamp makes the phase angle 0, not undefined.
    const double a = 1.2;
    const double r = std::sqrt(a * a);
    const double delta = std::sqrt((a - 1.0) * (a - 1.0));
    const double unclamped = (r * r + delta * delta - 1.0) / (2.0 * r * delta);
    ASSERT_GT(unclamped, 1.0);
    const PlanetElements elements{0.0, 0.0, 0.0, a, 0.0, 0.0};
    EquatorialPosition position{};
    PlanetTable<double> magnitude{};
    PlanetGeometry geometry{};
    planet_position(elements, JulianDate{2451545.0}, SunVector{-1, 0, 0}, mars, position, magnitude,
                    geometry);
    EXPECT_EQ(geometry.r, r);
    EXPECT_EQ(geometry.delta, delta);
    EXPECT_EQ(geometry.phase_angle, 0.0);
    EXPECT_TRUE(std::isfinite(magnitude[mars]));
    EXPECT_NEAR(magnitude[mars], 5.0 * std::log10(r * delta) - 1.26, 1e-12);
}

} // namespace
