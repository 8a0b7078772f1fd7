#include "moon/moon_equatorial.hpp"

#include <cmath>

#include "common/angles.hpp"
#include "common/fp_fault.hpp"
#include "common/mean_obliquity.hpp"

namespace planete {

void moon_equatorial(JulianDate jd, double longitude, double latitude, EquatorialPosition& position,
                     bool& right_ascension_undefined) {
    // 1. Obliquity, latitude and longitude in radians.
    const double epsilon = radians(mean_obliquity(jd));
    const double beta = radians(latitude);
    const double lambda = radians(longitude);
    // 2. Sine of the declination.
    const double s =
        std::cos(epsilon) * std::sin(beta) + std::sin(epsilon) * std::cos(beta) * std::sin(lambda);
    // 3. Guard: the right ascension is undefined at ±90°.
    right_ascension_undefined = s == 1.0 || s == -1.0;
    // 4. The numerator y and the denominator x of tan α.
    const double y =
        -std::sin(epsilon) * std::sin(beta) + std::cos(epsilon) * std::cos(beta) * std::sin(lambda);
    const double x = std::cos(lambda) * std::cos(beta);
    double alpha;
    double delta;
    if (x == 0.0 && y == 0.0) {
        // At a pole: no direction in the equator.
        alpha = 0.0;
        delta = s < 0.0 ? -pi / 2.0 : pi / 2.0;
    } else {
        // 5. With x = 0 the quotient would be ±∞, whose arctangent is ±π/2.
        const double a = x != 0.0 ? std::atan(y / x) : (y > 0.0 ? pi / 2.0 : -pi / 2.0);
        alpha = resolve_quadrant(a, y, AngleUnit::radians);
        // 6. Cosine of the declination; where sin α is zero, y is too and
        // the cosine is the length of (x, y).
        const double sin_alpha = std::sin(alpha);
        const double q = sin_alpha != 0.0 ? y / sin_alpha : std::sqrt(x * x + y * y);
        delta = std::atan(s / q);
    }
    // 7. Degrees.
    position.right_ascension = degrees(alpha);
    position.declination = degrees(delta);
    fp_checkpoint(FaultRoutine::moon_equatorial, 7);
}

} // namespace planete
