// The Moon's equatorial horizontal parallax.
#pragma once

#include "common/types.hpp"

namespace planete {

// The Moon's horizontal parallax π, the angle under which the Earth's
// equatorial radius is seen from the Moon's centre.
//   jd: the instant (days); T counts Julian centuries from JD 2451545.0.
//   Returns: π in degrees, 0.9508° plus four cosine terms (about 0.90° to
//   1.01°).
// Steps:
//   1. T = (jd − 2451545) / 36525;
//   2. π = 0.9508 + Σ coefficient · cos(phase + rate · T), in table order.
// Source: the low-precision formulae for the Moon of the Astronomical
// Almanac (section D). The distance is R⊕ / sin π Earth radii and the
// semidiameter 0.2724·π.
// Limits: stated there as good to 0.003° in π over 1950-2050, about 0.3%
// in the distance (some 1200 km); universal time is used for T, which
// changes nothing at this precision.
double moon_horizontal_parallax(JulianDate jd);

// The distance of the Moon's centre from the Earth's, R⊕ / sin π with the
// π of moon_horizontal_parallax, AU.
double moon_distance(JulianDate jd);

} // namespace planete
