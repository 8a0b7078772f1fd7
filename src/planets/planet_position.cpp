#include "planets/planet_position.hpp"

#include <algorithm>
#include <cmath>

#include "common/angles.hpp"
#include "common/fp_fault.hpp"
#include "common/mean_obliquity.hpp"
#include "planets/solve_kepler.hpp"

namespace planete {

namespace {

constexpr FaultRoutine this_routine = FaultRoutine::planet_position;

// Magnitude terms m = 5·log10(r·Δ) + k0 + k1·φ + k2·φ², φ in degrees.
struct MagnitudeTerms {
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

// A vector of three components, numbered 1 to 3 as in the formulas (x, y, z).
struct Vector3 {
    double x;
    double y;
    double z;
};

// The Gaussian vectors of the orbit in equatorial coordinates.
struct GaussianVectors {
    Vector3 p; // towards the perihelion
    Vector3 q; // a quarter turn ahead of it in the orbit plane
};

// Steps 2 (the angles in radians), 3 and 4. epsilon: the mean obliquity, radians.
GaussianVectors gaussian_vectors(const PlanetElements& elements, double epsilon) {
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
    // 3. Products of the node, inclination and obliquity.
    const double a1 = cos_node;
    const double a2 = -cos_i * sin_node;
    const double b1 = sin_node * cos_e;
    const double b2 = cos_i * cos_node * cos_e - sin_i * sin_e;
    const double c1 = sin_node * sin_e;
    const double c2 = cos_i * cos_node * sin_e + sin_i * cos_e;
    // 4. P and Q.
    return GaussianVectors{
        {cos_w * a1 + sin_w * a2, cos_w * b1 + sin_w * b2, cos_w * c1 + sin_w * c2},
        {cos_w * a2 - sin_w * a1, cos_w * b2 - sin_w * b1, cos_w * c2 - sin_w * c1}};
}

// Step 5: the heliocentric position, each component a·P_k·(cos E − e) +
// a·Q_k·√(1 − e²)·sin E. ea: the eccentric anomaly E, radians.
Vector3 heliocentric_position(const PlanetElements& elements, double ea, const GaussianVectors& g) {
    const double a = elements.semi_major_axis;
    const double e = elements.eccentricity;
    const double root = fp_sqrt(1.0 - e * e, this_routine, 5);
    const double cos_ea = std::cos(ea);
    const double sin_ea = std::sin(ea);
    auto component = [&](double pk, double qk) {
        return a * pk * (cos_ea - e) + a * qk * root * sin_ea;
    };
    return Vector3{component(g.p.x, g.q.x), component(g.p.y, g.q.y), component(g.p.z, g.q.z)};
}

// Steps 8 and 9: the phase angle φ in degrees from r, Δ and R (AU). g, the
// cosine of φ by the law of cosines, is kept inside [−1, 1] against rounding.
double phase_angle(double r, double delta, double rr) {
    // 8. Cosine of the phase angle.
    double g = fp_divide(r * r + delta * delta - rr * rr, 2.0 * r * delta, this_routine, 8);
    g = std::clamp(g, -1.0, 1.0);
    // 9. The phase angle from its cosine.
    double phi;
    if (g > 0.0) {
        phi = std::atan(fp_sqrt(fp_divide(1.0, g * g, this_routine, 9) - 1.0, this_routine, 9));
    } else if (g < 0.0) {
        phi =
            std::atan(-fp_sqrt(fp_divide(1.0, g * g, this_routine, 9) - 1.0, this_routine, 9)) + pi;
    } else {
        phi = pi / 2.0;
    }
    return degrees(phi);
}

// Step 10: the apparent magnitude of planet p at distances r and Δ (AU) and
// phase angle phi (degrees).
double apparent_magnitude(PlanetIndex p, double r, double delta, double phi) {
    const MagnitudeTerms& terms = magnitude_terms[slot_of(p)];
    const double m = 5.0 * fp_log(r * delta, this_routine, 10) / std::log(10.0);
    return m + terms.k0 + terms.k1 * phi + terms.k2 * phi * phi;
}

// Steps 11 and 12: right ascension (hours) and declination (degrees) of the
// geocentric position ξ, η, ζ.
EquatorialPosition equatorial_place(const Vector3& geocentric) {
    const double xi = geocentric.x;
    const double eta = geocentric.y;
    const double zeta = geocentric.z;
    // 11. Right ascension.
    const double alpha0 = degrees(std::atan(fp_divide(eta, xi, this_routine, 11)));
    const double alpha = resolve_quadrant(alpha0, eta, AngleUnit::degrees);
    // 12. Declination.
    const double delta = degrees(std::atan(
        fp_divide(zeta, fp_sqrt(xi * xi + eta * eta, this_routine, 12), this_routine, 12)));
    return EquatorialPosition{alpha / 15.0, delta};
}

double length(const Vector3& v, std::uint16_t step) {
    return fp_sqrt(v.x * v.x + v.y * v.y + v.z * v.z, this_routine, step);
}

} // namespace

void planet_position(const PlanetElements& elements, JulianDate jd, const SunVector& sun,
                     PlanetIndex p, EquatorialPosition& position, PlanetTable<double>& magnitude,
                     PlanetGeometry& geometry) {
    // 1. Eccentric anomaly.
    const double ea = solve_kepler(elements.mean_anomaly, elements.eccentricity);
    // 2. - 4. Mean obliquity and the Gaussian vectors.
    const GaussianVectors vectors = gaussian_vectors(elements, radians(mean_obliquity(jd)));
    // 5. Heliocentric position.
    const Vector3 heliocentric = heliocentric_position(elements, ea, vectors);
    // 6. Geocentric position.
    const Vector3 geocentric{heliocentric.x + sun.x, heliocentric.y + sun.y,
                             heliocentric.z + sun.z};
    // 7. Δ, r and R.
    const double delta = length(geocentric, 7);
    const double r = length(heliocentric, 7);
    const double rr = length(Vector3{sun.x, sun.y, sun.z}, 7);
    // 8. - 9. Phase angle.
    const double phi = phase_angle(r, delta, rr);
    // 10. Magnitude.
    magnitude[p] = apparent_magnitude(p, r, delta, phi);
    // 11. - 12. Right ascension and declination.
    position = equatorial_place(geocentric);
    fp_checkpoint(this_routine, 12);

    geometry = PlanetGeometry{r, delta, phi};
}

} // namespace planete
