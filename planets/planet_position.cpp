/*
 * Computes where one planet stands in the Earth's sky and how bright it looks, in a single pass
 * from orbital elements to angles. The orbit is solved in its own plane, turned into equatorial
 * axes and shifted by the Sun's vector; the triangle of Sun, Earth and planet then yields the
 * phase angle that the magnitude needs. planet_position runs the same pass and drops the distances
 * and phase angle. No state is kept between calls.
 */
#include "planets/planet_position.hpp"

#include <algorithm>
#include <cmath>

#include "common/angles.hpp"
#include "common/fp_fault.hpp"
#include "moon/mean_obliquity.hpp"
#include "planets/solve_kepler.hpp"

namespace planete {

namespace {

// Goes with the step number into the checked fp_ calls, so the literals there must follow the
// numbered steps below.
constexpr FaultRoutine here = FaultRoutine::planet_position;

// Magnitude terms m = 5·log10(r·Δ) + k0 + k1·φ + k2·φ², φ in degrees.
struct MagnitudeTerms {
    // The magnitude at r·Δ = 1 and zero phase angle.
    double k0;
    double k1;
    double k2;
};

// clang-format off
constexpr MagnitudeTerms magnitude_terms[planet_count] = {
    //  k0       k1          k2
    {+0.02,  +0.019362,  +9.3e-5},    // 1 Mercury
    {-3.99,  +0.007169,  +0.000105},  // 2 Venus
    {-1.26,  +0.013049,  +1.8e-5},    // 3 Mars
    {-8.99,  +0.033125,  -0.002774},  // 4 Jupiter
    {-9.62,  +0.035188,  +0.003086},  // 5 Saturn
    {-6.85,   0.0,        0.0},       // 6 Uranus
    {-7.0,    0.0,        0.0},       // 7 Neptune
};
// clang-format on

} // namespace

void planet_position_geometry(const PlanetElements& elements, JulianDate jd, const SunVector& sun,
                              PlanetIndex p, EquatorialPosition& position,
                              PlanetTable<double>& magnitude, PlanetGeometry& geometry) {
    const double a = elements.semi_major_axis;
    const double e = elements.eccentricity;
    // 1.
    const double ea = solve_kepler(elements.mean_anomaly, e);
    // 2. Mean obliquity of the date.
    const double epsilon = radians(mean_obliquity(jd));
    const double node = radians(elements.ascending_node);
    const double w = radians(elements.perihelion_argument);
    const double incl = radians(elements.inclination);
    const double cos_node = std::cos(node);
    const double sin_node = std::sin(node);
    const double cos_i = std::cos(incl);
    const double sin_i = std::sin(incl);
    const double cos_e = std::cos(epsilon);
    const double sin_e = std::sin(epsilon);
    const double cos_w = std::cos(w);
    const double sin_w = std::sin(w);
    // 3.
    const double a1 = cos_node;
    // (a1, b1, c1) is the unit vector towards the ascending node, (a2, b2, c2) the one 90° ahead
    // of it in the orbit's plane, both on equatorial axes.
    const double a2 = -cos_i * sin_node;
    const double b1 = sin_node * cos_e;
    const double b2 = cos_i * cos_node * cos_e - sin_i * sin_e;
    const double c1 = sin_node * sin_e;
    const double c2 = cos_i * cos_node * sin_e + sin_i * cos_e;
    // 4. Gaussian vectors, components numbered 1 to 3 (slot 0 unused).
    double pv[4];
    double qv[4];
    // Turning that pair by the perihelion argument points pv at the perihelion and qv 90° ahead of
    // it; at w = 0 they equal the pair itself.
    pv[1] = cos_w * a1 + sin_w * a2;
    pv[2] = cos_w * b1 + sin_w * b2;
    pv[3] = cos_w * c1 + sin_w * c2;
    qv[1] = cos_w * a2 - sin_w * a1;
    qv[2] = cos_w * b2 - sin_w * b1;
    qv[3] = cos_w * c2 - sin_w * c1;
    // 5. Heliocentric position.
    const double root = fp_sqrt(1.0 - e * e, here, 5);
    const double cos_ea = std::cos(ea);
    const double sin_ea = std::sin(ea);
    double h[4];
    for (int k = 1; k <= 3; ++k) {
        // ea is in radians here. At ea = 0 the second term vanishes and the first leaves a·(1 −
        // e), the perihelion distance.
        h[k] = a * pv[k] * (cos_ea - e) + a * qv[k] * root * sin_ea;
    }
    const double x = h[1];
    const double y = h[2];
    const double z = h[3];
    // 6.
    const double xi = x + sun.x;
    const double eta = y + sun.y;
    const double zeta = z + sun.z;
    // 7.
    const double delta = fp_sqrt(xi * xi + eta * eta + zeta * zeta, here, 7);
    const double r = fp_sqrt(x * x + y * y + z * z, here, 7);
    // The Sun-Earth distance, the side opposite the phase angle.
    const double rr = fp_sqrt(sun.x * sun.x + sun.y * sun.y + sun.z * sun.z, here, 7);
    // 8. Cosine of the phase angle, kept inside [−1, 1] against rounding.
    double g = fp_divide(r * r + delta * delta - rr * rr, 2.0 * r * delta, here, 8);
    // A g just above 1 would make 1/g² − 1 negative under the root of step 9.
    g = std::clamp(g, -1.0, 1.0);
    // 9. Phase angle.
    double phi;
    // The arc cosine by way of tan φ = √(1/g² − 1): g = 0.5 gives √3 and 60°, g = −0.5 gives −60°
    // + 180° = 120°. Zero has its own branch because 1/g² would divide by it.
    if (g > 0.0) {
        phi = std::atan(fp_sqrt(fp_divide(1.0, g * g, here, 9) - 1.0, here, 9));
    } else if (g < 0.0) {
        phi = std::atan(-fp_sqrt(fp_divide(1.0, g * g, here, 9) - 1.0, here, 9)) + pi;
    } else {
        phi = pi / 2.0;
    }
    phi = degrees(phi);
    // 10. Magnitude.
    const MagnitudeTerms& terms = magnitude_terms[slot_of(p)];
    double m = 5.0 * fp_log(r * delta, here, 10) / std::log(10.0);
    // Jupiter at r = 5, Δ = 4, φ = 10°: 6.505 − 8.99 + 0.331 − 0.277 = −2.43.
    m = m + terms.k0 + terms.k1 * phi + terms.k2 * phi * phi;
    magnitude[p] = m;
    // 11. Right ascension.
    const double alpha0 = degrees(std::atan(fp_divide(eta, xi, here, 11)));
    // The arctangent alone cannot tell opposite directions apart, so the sign of η decides: ξ =
    // −1, η = 1 gives −45°, but the direction is 135°, or 9 h.
    const double alpha = resolve_quadrant(alpha0, eta, AngleUnit::degrees);
    position.right_ascension = alpha / 15.0;
    // 12. Declination.
    position.declination =
        degrees(std::atan(fp_divide(zeta, fp_sqrt(xi * xi + eta * eta, here, 12), here, 12)));
    fp_checkpoint(here, 12);

    // Filled last, so a fault in an earlier step leaves geometry untouched, although magnitude[p]
    // may already be set.
    geometry.r = r;
    geometry.delta = delta;
    geometry.phase_angle = phi;
}

void planet_position(const PlanetElements& elements, JulianDate jd, const SunVector& sun,
                     PlanetIndex p, EquatorialPosition& position, PlanetTable<double>& magnitude) {
    PlanetGeometry unused;
    planet_position_geometry(elements, jd, sun, p, position, magnitude, unused);
}

} // namespace planete
