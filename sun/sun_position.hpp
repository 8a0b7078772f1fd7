// Apparent geocentric position of the Sun.
#pragma once

#include "common/types.hpp"

namespace planete {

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
// Faults: beyond about 3e80 centuries from 1900 a square of the polynomials
// overflows (FloatingFault overflow).
void sun_position(JulianDate jd, SunVector& vector, EquatorialPosition& position);

} // namespace planete
