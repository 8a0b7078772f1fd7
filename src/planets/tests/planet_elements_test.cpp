// Mean orbital elements: their constant terms at T = 0, the unreduced angles at
// T = ±1, and Mercury's elements at T = 0.65 against Meeus's worked example.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "planets/planet_elements.hpp"

using namespace planete;
using enum planete::PlanetIndex;

namespace {

PlanetTable<PlanetElements> elements_at(double jd) {
    PlanetTable<PlanetElements> table{};
    planet_elements(JulianDate{jd}, table);
    return table;
}

TEST(PlanetElements, MercuryAtTheEpochIsTheConstantTerms) {
    const auto table = elements_at(2451545.0);
    const PlanetElements& mercury_t0 = table[mercury];
    EXPECT_NEAR(mercury_t0.ascending_node, 48.3308930555, 1e-10);
    EXPECT_NEAR(mercury_t0.inclination, 7.0049863889, 1e-10);
    EXPECT_NEAR(mercury_t0.eccentricity, 0.205631752, 1e-12);
    EXPECT_NEAR(mercury_t0.semi_major_axis, 0.38709830982, 1e-12);
    EXPECT_NEAR(mercury_t0.perihelion_argument, 29.1252261112, 1e-10);
    EXPECT_NEAR(mercury_t0.mean_anomaly, 174.7947863883, 1e-10);
}

TEST(PlanetElements, AnglesAreNotReduced) {
    struct AngleCase {
        const char* what;
        double jd;
        PlanetIndex p;
        double PlanetElements::*field;
        double expected;
    };
    const AngleCase cases[] = {
        {"Jupiter ω at T = 0", 2451545.0, jupiter, &PlanetElements::perihelion_argument,
         -86.1331313888},
        {"Saturn ω at T = 0", 2451545.0, saturn, &PlanetElements::perihelion_argument,
         -20.608736389},
        {"Neptune ω at T = 0", 2451545.0, neptune, &PlanetElements::perihelion_argument,
         -83.6603663894},
        {"Saturn M at T = 0", 2451545.0, saturn, &PlanetElements::mean_anomaly, -42.979315833},
        {"Mercury M at T = 1", 2488070.0, mercury, &PlanetElements::mean_anomaly, 149647.3105662},
        {"Venus M at T = 1", 2488070.0, venus, &PlanetElements::mean_anomaly, 58568.2282920},
        {"Mercury M at T = -1", 2415020.0, mercury, &PlanetElements::mean_anomaly, -149297.7209773},
    };
    for (const AngleCase& c : cases) {
        const auto table = elements_at(c.jd);
        EXPECT_NEAR(table[c.p].*c.field, c.expected, 1e-7) << c.what;
    }
}

TEST(PlanetElements, ConstantAxesAndUnclampedEccentricity) {
    for (double jd : {2451545.0, 2488070.0, 0.0, 5.0e7}) {
        const auto table = elements_at(jd);
        EXPECT_EQ(table[mercury].semi_major_axis, 0.38709830982) << "JD " << jd;
        EXPECT_EQ(table[venus].semi_major_axis, 0.72332981996) << "JD " << jd;
    }
    // Venus's eccentricity crosses zero near T = 115 and is handed on negative.
    EXPECT_GT(elements_at(2451545.0 + 110.0 * 36525.0)[venus].eccentricity, 0.0);
    EXPECT_LT(elements_at(2451545.0 + 120.0 * 36525.0)[venus].eccentricity, 0.0);
    // Saturn's reaches −1 near T = 1037.88.
    EXPECT_GT(elements_at(2451545.0 + 1037.0 * 36525.0)[saturn].eccentricity, -1.0);
    EXPECT_LT(elements_at(2451545.0 + 1039.0 * 36525.0)[saturn].eccentricity, -1.0);
}

TEST(PlanetElements, EveryPlanetAtTheEpoch) {
    // T = 0: Ω, i, e, a are the c0 of their rows; ω = ϖ0 − Ω0 and M = L0 − ϖ0.
    struct Row {
        PlanetIndex p;
        double node, incl, ecc, axis, varpi, longitude;
    };
    const Row rows[] = {
        {venus, 76.679920278, 3.39466194444, 0.006771882, 0.72332981996, 131.563707222,
         181.979800833},
        {mars, 49.5580933333, 1.84972638889, 0.09340062, 1.52367934191, 336.060233889,
         355.433274722},
        {jupiter, 100.4644405555, 1.30326972222, 0.048494851, 5.20260319132, 14.3313091667,
         34.3514838889},
        {saturn, 113.665523611, 2.48887805556, 0.055508622, 9.55490959574, 93.056787222,
         50.077471389},
        {uranus, 74.005947222, 0.77319611111, 0.046295899, 19.2184460618, 173.005159167,
         314.055005},
        {neptune, 131.784056945, 1.76995222222, 0.008988095, 30.1103868694, 48.1236905556,
         304.348665555},
    };
    const auto table = elements_at(2451545.0);
    for (const Row& r : rows) {
        const PlanetElements& e = table[r.p];
        EXPECT_EQ(e.ascending_node, r.node) << "planet " << int(r.p);
        EXPECT_EQ(e.inclination, r.incl) << "planet " << int(r.p);
        EXPECT_EQ(e.eccentricity, r.ecc) << "planet " << int(r.p);
        EXPECT_EQ(e.semi_major_axis, r.axis) << "planet " << int(r.p);
        EXPECT_EQ(e.perihelion_argument, r.varpi - r.node) << "planet " << int(r.p);
        EXPECT_EQ(e.mean_anomaly, r.longitude - r.varpi) << "planet " << int(r.p);
    }
}

TEST(PlanetElements, MercuryOf2065AgainstMeeus) {
    // Meeus, Astronomical Algorithms (2nd ed., 1998), example 31.a: Mercury's
    // elements on the mean equinox of the date at 2065 June 24, 0h TD (JDE
    // 2475460.5, T = 0.654770704997), L = 203.494701°, a = 0.387098310,
    // e = 0.20564510, i = 7.006171°, Ω = 49.107650°, ϖ = 78.475382°, from his
    // table 31.A, whose coefficients of T² and T³ differ from the ones here by
    // less than 5e-7° in a century. A wrong coefficient of T moves a figure by
    // 0.65 of its error; one of T² by 0.43 of it.
    struct Element {
        const char* what;
        double got, want, tolerance;
    };
    const PlanetElements e = elements_at(2475460.5)[mercury];
    const double mean_longitude =
        std::fmod(e.mean_anomaly + e.perihelion_argument + e.ascending_node, 360.0);
    const Element elements[] = {
        {"L reduced to one turn", mean_longitude, 203.494701, 1e-6},
        {"a", e.semi_major_axis, 0.387098310, 5e-10},
        {"e", e.eccentricity, 0.20564510, 5e-9},
        {"i", e.inclination, 7.006171, 1e-6},
        {"node", e.ascending_node, 49.107650, 1e-6},
        {"perihelion longitude", e.perihelion_argument + e.ascending_node, 78.475382, 1e-6},
        {"perihelion argument", e.perihelion_argument, 78.475382 - 49.107650, 2e-6},
    };
    for (const Element& x : elements) {
        EXPECT_NEAR(x.got, x.want, x.tolerance) << x.what;
        std::printf("%-22s got %.9f want %.9f difference %.2g\n", x.what, x.got, x.want,
                    x.got - x.want);
    }
    // The mean anomaly itself is unreduced: 272 turns and 125.019319°.
    EXPECT_NEAR(e.mean_anomaly, 272 * 360.0 + 203.494701 - 78.475382, 2e-6);
}

} // namespace
