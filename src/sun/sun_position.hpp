// Apparent geocentric position of the Sun.
#pragma once

#include "common/types.hpp"

namespace planete {

// The constant aberration of step 9 of sun_position, degrees (20.5"): the
// apparent longitude is the true one less this.
inline constexpr double sun_aberration = 0.00569;

// The Sun's ecliptic figures of steps 1 to 10 of sun_position.
struct SunEcliptic {
    double t;         // Julian centuries from JD 2415020.0
    double omega;     // longitude of the Moon's node Ω of step 8, degrees
    double nutation;  // the nutation in longitude of step 9, −0.00479·sin Ω, degrees
    double longitude; // apparent longitude λ of the equinox of the date, degrees, not reduced
    double radius;    // radius vector R with its periodic corrections, AU
};

// Steps 1 to 10 of sun_position, in the same arithmetic: the Sun's apparent
// ecliptic longitude (with aberration and the nutation term) and its
// distance. Faults: those of steps 4 and 7.
void sun_ecliptic(JulianDate jd, SunEcliptic& ecliptic);

// The Sun's apparent geocentric place for one instant.
//   jd: the instant (days); T counts Julian centuries from JD 2415020.0.
//   vector: the Sun's equatorial rectangular coordinates X, Y, Z (AU), in the
//   frame of the obliquity of step 11 (with nutation term).
//   position: right ascension in hours [0, 24), declination in degrees.
// Method: mean elements of the solar orbit, the equation of centre, five
// periodic corrections to the longitude and five to the radius vector, the
// node term from true to apparent longitude. No angle is reduced.
// Limits: a short theory of about a hundredth of a degree; it does not
// correct for the difference between universal and dynamical time.
// Measured against an independent ephemeris (docs/ACCURACY.md), 1800-2200:
// at most 0.62' (0.27' over 1900-2000), RMS 0.17'.
// Steps (the step of a fault location):
//   1. T = (jd − 2415020) / 36525;
//   2. mean longitude L0;
//   3. mean anomaly M;
//   4. eccentricity e (checkpoint: overflow of the polynomials);
//   5. equation of centre K;
//   6. true longitude θ = L0 + K and true anomaly ν = M + K;
//   7. radius vector R = 1.0000002·(1 − e²) / (1 + e·cos ν) (checkpoint);
//   8. longitude of the node Ω;
//   9. apparent longitude λ;
//   10. the six periodic corrections to λ and R;
//   11. obliquity ε with its cubic and nutation terms (checkpoint);
//   12. a = arctan(cos ε·sin λ / cos λ), the declination δ and y = cos ε·sin λ / cos δ;
//   13. right ascension α = resolve_quadrant(a, y);
//   14. the rectangular vector X, Y, Z;
//   15. right ascension in hours, declination in degrees (checkpoint).
// Faults: from about 3.3e80 centuries from 1900 the square e² of step 7
// overflows (205 at step 7); from about 3.8e104 centuries the cube of step 3
// does (205 at step 4). No instant is known to reach the other checks.
void sun_position(JulianDate jd, SunVector& vector, EquatorialPosition& position);

} // namespace planete
