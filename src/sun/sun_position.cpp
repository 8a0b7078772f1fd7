#include "sun/sun_position.hpp"

#include <cmath>

#include "common/angles.hpp"
#include "common/fp_fault.hpp"

namespace planete {

namespace {

constexpr FaultRoutine this_routine = FaultRoutine::sun_position;

// Periodic corrections of step 10: argument c0 + c1·T + c2·T² in degrees, the
// longitude term (degrees) and the radius term (AU), each either the sine or
// the cosine of the argument.
enum class Wave { none, sine, cosine };

struct SolarCorrection {
    double c0;
    double c1;
    double c2;
    Wave longitude_wave;
    double longitude_coefficient;
    Wave radius_wave;
    double radius_coefficient;
};

// clang-format off
constexpr SolarCorrection solar_corrections[] = {
    //   c0      c1            c2        to λ                        to R
    {153.23,  22518.7541,   0.0,      Wave::cosine, 0.00134,  Wave::sine,   5.43e-6},  // A1
    {216.57,  45037.5082,   0.0,      Wave::cosine, 0.00154,  Wave::sine,   1.575e-5}, // A2
    {312.69,  32964.3577,   0.0,      Wave::cosine, 0.002,    Wave::sine,   1.627e-5}, // A3
    {350.74,  445267.1142, -0.00144,  Wave::sine,   0.00179,  Wave::cosine, 3.076e-5}, // A4
    {231.19,  20.2,         0.0,      Wave::sine,   0.00178,  Wave::none,   0.0},      // A5
    {353.4,   65928.7155,   0.0,      Wave::none,   0.0,      Wave::sine,   9.27e-6},  // A6
};
// clang-format on

double wave(Wave w, double argument_radians) {
    return w == Wave::sine ? std::sin(argument_radians) : std::cos(argument_radians);
}

} // namespace

void sun_ecliptic(JulianDate jd, SunEcliptic& ecliptic) {
    // 1. Centuries from 1900.
    const double t = julian_centuries(jd, jd_1900);
    // 2. Mean longitude.
    const double l0 = 279.69668 + 36000.76892 * t + 0.0003025 * t * t;
    // 3. Mean anomaly.
    const double m = 358.47583 + 35999.04975 * t - 0.00015 * t * t - 3.3e-6 * t * t * t;
    // 4. Eccentricity.
    const double e = 0.01675104 - 4.18e-5 * t - 1.26e-7 * t * t;
    fp_checkpoint(this_routine, 4);
    // 5. Equation of centre; the multiples are taken of the radian value.
    const double mr = radians(m);
    const double k = (1.91946 - 0.004789 * t - 1.4e-5 * t * t) * std::sin(mr) +
                     (0.020094 - 0.0001 * t) * std::sin(2.0 * mr) + 0.000293 * std::sin(3.0 * mr);
    // 6. True longitude θ and true anomaly ν.
    const double theta = l0 + k;
    const double nu = m + k;
    // 7. Radius vector.
    const double r_numerator = 1.0000002 * (1.0 - e * e);
    double r = fp_divide(r_numerator, 1.0 + e * std::cos(radians(nu)), this_routine, 7);
    fp_checkpoint(this_routine, 7);
    // 8. Node.
    const double omega = 259.18 - 1934.142 * t;
    // 9. Apparent longitude.
    const double nutation = -0.00479 * std::sin(radians(omega));
    double lambda = theta - sun_aberration + nutation;
    // 10. Periodic corrections, each argument turned into radians by itself.
    for (const SolarCorrection& c : solar_corrections) {
        const double argument = radians(c.c0 + c.c1 * t + c.c2 * t * t);
        if (c.longitude_wave != Wave::none) {
            lambda = lambda + c.longitude_coefficient * wave(c.longitude_wave, argument);
        }
        if (c.radius_wave != Wave::none) {
            r = r + c.radius_coefficient * wave(c.radius_wave, argument);
        }
    }
    ecliptic = SunEcliptic{t, omega, nutation, lambda, r};
}

void sun_position(JulianDate jd, SunVector& vector, EquatorialPosition& position) {
    // 1. to 10.
    SunEcliptic ecliptic{};
    sun_ecliptic(jd, ecliptic);
    const double t = ecliptic.t;
    const double omega = ecliptic.omega;
    const double lambda = ecliptic.longitude;
    const double r = ecliptic.radius;
    // 11. Obliquity with its cubic and nutation terms.
    const double epsilon = 23.452294 - 0.0130125 * t - 1.64e-6 * t * t + 5.03e-7 * t * t * t +
                           0.00256 * std::cos(radians(omega));
    fp_checkpoint(this_routine, 11);
    // 12. The arctangent a, the declination δ and y, with the sign of sin α.
    const double lr = radians(lambda);
    const double er = radians(epsilon);
    const double sin_l = std::sin(lr);
    const double cos_l = std::cos(lr);
    const double sin_e = std::sin(er);
    const double cos_e = std::cos(er);
    const double a = std::atan(fp_divide(cos_e * sin_l, cos_l, this_routine, 12));
    const double root = fp_sqrt(1.0 - sin_e * sin_e * sin_l * sin_l, this_routine, 12);
    const double delta = std::atan(fp_divide(sin_e * sin_l, root, this_routine, 12));
    const double y = fp_divide(cos_e * sin_l, std::cos(delta), this_routine, 12);
    // 13. Right ascension.
    const double alpha = resolve_quadrant(a, y, AngleUnit::radians);
    // 14. Rectangular coordinates.
    vector.x = r * std::cos(alpha) * std::cos(delta);
    vector.y = r * std::sin(alpha) * std::cos(delta);
    vector.z = r * std::sin(delta);
    // 15. Hours and degrees.
    position.right_ascension = alpha * 180.0 / pi / 15.0;
    position.declination = degrees(delta);
    fp_checkpoint(this_routine, 15);
}

} // namespace planete
