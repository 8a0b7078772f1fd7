#include "common/mean_obliquity.hpp"

namespace planete {

double mean_obliquity(JulianDate jd) {
    // 1. Centuries from 1900.
    const double t = julian_centuries(jd, jd_1900);
    // 2. The quadratic.
    return 23.452294 - 0.013012 * t - 1e-6 * t * t;
}

} // namespace planete
