// The Moon's ecliptic coordinates to equatorial ones.
#pragma once

#include "common/types.hpp"

namespace planete {

// Right ascension and declination of an ecliptic place.
//   jd: the instant, for the mean obliquity.
//   longitude, latitude: λ and β in degrees, any value.
//   position: right ascension in degrees [0, 360) (not hours), declination in
//   degrees [−90, 90].
//   right_ascension_undefined: set to whether the sine of the declination is
//   exactly ±1, at step 3, so that it holds also when a later step faults;
//   the values are computed all the same.
// Steps (the step of a fault location):
//   1. ε = mean_obliquity; ε, β and λ in radians;
//   2. s, the sine of the declination;
//   3. right_ascension_undefined: s is exactly ±1;
//   4. y, with the sign of sin α, and x, with the sign of cos α;
//   5. a = arctan(y / x), and α = resolve_quadrant(a, y) in radians;
//   6. q = y / sin α, the cosine of the declination, and δ = arctan(s / q);
//   7. α and δ in degrees (checkpoint).
// Faults: none known; the checkpoint of step 7 would report an overflow of
// the steps before it.
// Where sin α is exactly zero the cosine of the declination is taken as
// √(x² + y²); at a pole (x = y = 0) the right ascension is 0 and the
// declination ±90° with the sign of its sine. No division by zero happens.
void moon_equatorial(JulianDate jd, double longitude, double latitude, EquatorialPosition& position,
                     bool& right_ascension_undefined);

} // namespace planete
