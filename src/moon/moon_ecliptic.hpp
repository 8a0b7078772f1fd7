// Geocentric ecliptic longitude and latitude of the Moon.
#pragma once

#include "common/types.hpp"

namespace planete {

// Reduces an angle into [0, 360) degrees by whole turns.
//   x: in and out; left untouched when already inside [0, 360), else it
//   receives the reduced value as well.
//   Returns: the reduced angle. Wherever repeated subtraction or addition of
//   360 is exact (|x| below 2^56, every value the dialogue produces) the
//   result is what that repetition gives; beyond, the exact remainder. A
//   tiny negative x can round up to 360 in the final addition, as the
//   repetition does.
// Steps:
//   1. x itself when already in [0, 360);
//   2. else the whole turns taken away (or added), the result written back.
double reduce_degrees(double& x);

// The Moon's geocentric ecliptic longitude and latitude of the date.
//   jd: the instant (days); T counts Julian centuries from JD 2415020.0.
//   longitude: λ in degrees, not reduced (it can lie a few degrees below 0 or
//   above 360).
//   latitude: β in degrees.
// Method: six mean elements reduced to one turn, small additive corrections,
// then 50 longitude terms and 45 latitude terms summed in table order.
// Steps (the step of a fault location):
//   1. T = (jd − 2415020) / 36525;
//   2. the mean elements L′, M, M′, D, F and Ω, degrees (checkpoint);
//   3. each reduced into [0, 360) by reduce_degrees;
//   4. the additive corrections to L′, M, M′, D and F;
//   5. the eccentricity factor E;
//   6. the elements in radians;
//   7. longitude λ: L′ in degrees plus the 50 terms;
//   8. latitude β: the 45 terms times the node factor (checkpoint).
// Faults: the polynomials of step 2 overflow only beyond about 1e80
// centuries, where sun_position, called first, has stopped already.
// Limits: the truncated series leaves errors of up to about 1' in
// longitude; universal time is used where the theory wants dynamical time
// (the Moon moves about 0.5" per second of the difference).
// Measured with moon_equatorial against an independent ephemeris
// (docs/ACCURACY.md): at most 1.1' over 1900-2000, 4.9' by 2200 as the
// difference of dynamical and universal time grows.
void moon_ecliptic(JulianDate jd, double& longitude, double& latitude);

} // namespace planete
