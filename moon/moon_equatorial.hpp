// The Moon's ecliptic coordinates to equatorial ones.
#pragma once

#include "common/types.hpp"

namespace planete {

// Right ascension and declination of an ecliptic place.
//   jd: the instant, for the mean obliquity.
//   longitude, latitude: λ and β in degrees, any value.
//   position: right ascension in degrees [0, 360) (not hours), declination in
//   degrees [−90, 90].
//   warnings: receives the line "  alfa nedefinit ! " when the sine of the
//   declination is exactly ±1 (unless its write_line is null); the values
//   are computed all the same.
// Where sin α is exactly zero the cosine of the declination is taken as
// √(x² + y²); at a pole (x = y = 0) the right ascension is 0 and the
// declination ±90° with the sign of its sine. No division by zero happens.
void moon_equatorial(JulianDate jd, double longitude, double latitude, EquatorialPosition& position,
                     const WarningSink& warnings);

} // namespace planete
