// Geocentric position and apparent magnitude of a planet.
#pragma once

#include "common/types.hpp"

namespace planete {

// Right ascension, declination and magnitude of planet p.
//   elements: the planet's mean elements (planet_elements).
//   jd: the instant, used only for the mean obliquity (centuries from JD
//   2415020.0, 23.452294 − 0.013012·T − 0.000001·T² degrees).
//   sun: the Sun's geocentric vector (sun_position), AU.
//   p: which planet; selects the magnitude terms and the slot written.
//   position: right ascension in hours [0, 24), declination in degrees.
//   magnitude: slot p receives the apparent visual magnitude; the other
//   slots are not touched.
// Method: Kepler's equation, the Gaussian vectors P and Q of the orbit in
// equatorial coordinates, the Sun's vector added for the geocentric place,
// the phase angle from the law of cosines and 5·log10(r·Δ) plus a quadratic
// in the phase angle.
// Limits: no light time, aberration or nutation; the geometric place is
// shifted by up to about 20" (aberration) and by the planet's motion during
// the light time. The cosine of the phase angle is clamped into [−1, 1], so
// an alignment within rounding gives 0° or 180°.
// Measured against an independent ephemeris (docs/ACCURACY.md), largest
// angular error 1800-2200: Mercury 1.3', Venus 2.9', Mars 6', Jupiter 32',
// Saturn 76', Uranus 65', Neptune 41'; magnitudes within 0.1 to 1 of the
// 2018 almanac formulas where those hold (Mercury up to 2.7 at large phase
// angles).
// Faults: |e| > 1 (only for instants a hundred millennia away or more) stops with
// FloatingFault invalid_operation at √(1 − e²).
void planet_position(const PlanetElements& elements, JulianDate jd, const SunVector& sun,
                     PlanetIndex p, EquatorialPosition& position, PlanetTable<double>& magnitude);

// The same computation, also delivering r, Δ and the phase angle.
void planet_position_geometry(const PlanetElements& elements, JulianDate jd, const SunVector& sun,
                              PlanetIndex p, EquatorialPosition& position,
                              PlanetTable<double>& magnitude, PlanetGeometry& geometry);

} // namespace planete
