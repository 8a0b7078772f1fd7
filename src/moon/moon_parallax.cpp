#include "moon/moon_parallax.hpp"

#include <cmath>

#include "common/angles.hpp"
#include "common/distances.hpp"

namespace planete {

namespace {

// One term coefficient · cos(phase + rate · T), degrees.
struct ParallaxTerm {
    double coefficient; // degrees
    double phase;       // degrees
    double rate;        // degrees per Julian century
};

// clang-format off
constexpr ParallaxTerm parallax_terms[] = {
    // coefficient  phase     rate
    {0.0518,       134.9,   +477198.85},
    {0.0095,       259.2,   -413335.38},
    {0.0078,       235.7,   +890534.23},
    {0.0028,       269.9,   +954397.70},
};
// clang-format on

constexpr double parallax_constant = 0.9508; // degrees

} // namespace

double moon_horizontal_parallax(JulianDate jd) {
    // 1.
    const double t = julian_centuries(jd, jd_2000);
    // 2.
    double parallax = parallax_constant;
    for (const ParallaxTerm& term : parallax_terms) {
        parallax += term.coefficient * std::cos(radians(term.phase + term.rate * t));
    }
    return parallax;
}

double moon_distance(JulianDate jd) {
    return earth_radius_km / astronomical_unit_km / std::sin(radians(moon_horizontal_parallax(jd)));
}

} // namespace planete
