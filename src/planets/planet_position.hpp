// Geocentric position and apparent magnitude of a planet.
#pragma once

#include "common/types.hpp"

namespace planete {

// Right ascension, declination, magnitude and geometry of planet p.
//   elements: the planet's mean elements (planet_elements).
//   jd: the instant, used only for the mean obliquity (mean_obliquity).
//   sun: the Sun's geocentric vector (sun_position), AU.
//   p: which planet; selects the magnitude terms and the slot written.
//   position: right ascension in hours [0, 24), declination in degrees.
//   magnitude: slot p receives the apparent visual magnitude; the other
//   slots are not touched.
//   geometry: r and Δ (AU) of step 7 and the phase angle φ (degrees) of step 9.
// Method: Kepler's equation, the Gaussian vectors P and Q of the orbit in
// equatorial coordinates, the Sun's vector added for the geocentric place,
// the phase angle from the law of cosines and 5·log10(r·Δ) plus a quadratic
// in the phase angle.
// Steps (the step of a fault location):
//   1. eccentric anomaly E = solve_kepler(M, e);
//   2. mean obliquity ε; ε, Ω, ω and i in radians;
//   3. the six products A1, A2, B1, B2, C1, C2 of the node, inclination and obliquity;
//   4. the Gaussian vectors P and Q;
//   5. heliocentric position x, y, z, with √(1 − e²);
//   6. geocentric position ξ, η, ζ: the Sun's vector added;
//   7. distances Δ (Earth), r (Sun) and R (Earth–Sun);
//   8. cosine g of the phase angle by the law of cosines, clamped into [−1, 1];
//   9. phase angle φ from g, in degrees;
//   10. magnitude 5·ln(r·Δ)/ln 10 + k0 + k1·φ + k2·φ²;
//   11. right ascension from arctan(η/ξ) and resolve_quadrant, in hours;
//   12. declination arctan(ζ / √(ξ² + η²)) (checkpoint).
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
// 207 at step 5, √(1 − e²). No instant is known to reach the other checks.
void planet_position(const PlanetElements& elements, JulianDate jd, const SunVector& sun,
                     PlanetIndex p, EquatorialPosition& position, PlanetTable<double>& magnitude,
                     PlanetGeometry& geometry);

} // namespace planete
