// Mean obliquity of the ecliptic, of the planets' and the Moon's places.
#pragma once

#include "common/types.hpp"

namespace planete {

// Mean obliquity of the ecliptic, without nutation.
//   jd: the instant (days); T counts Julian centuries from JD 2415020.0.
//   Returns: 23.452294 − 0.013012·T − 1e-6·T², degrees.
// Steps:
//   1. T = (jd − 2415020) / 36525;
//   2. the quadratic in T.
double mean_obliquity(JulianDate jd);

} // namespace planete
