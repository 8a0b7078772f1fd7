// Mean orbital elements of the seven major planets.
#pragma once

#include "common/types.hpp"

namespace planete {

// Mean elements of Mercury to Neptune at one instant.
//   jd: the instant (days); T counts Julian centuries from JD 2451545.0.
//   elements: slot p receives planet p's Ω, i, e, a, ω = ϖ − Ω and M = L − ϖ
//   (angles in degrees, never reduced; a in AU).
// Method: polynomials of at most the third degree in T, no periodic terms.
// Steps (the step of a fault location):
//   1. T = (jd − 2451545) / 36525;
//   2. for each planet the polynomials L, ϖ, Ω, i, e and a;
//   3. ω = ϖ − Ω and M = L − ϖ;
//   4. the planet's record (checkpoint after the seventh).
// Limits: mean elements only, so the planets' mutual perturbations are left
// out (up to a degree for Jupiter and Saturn). Far from the epoch the
// polynomials lose meaning: Venus's eccentricity turns negative beyond
// T = 115, Saturn's reaches −1 near T = 1038 and Jupiter's near T = −1328.
// Faults: the checkpoint of step 4 meets an overflow only beyond about 1e80
// centuries, where sun_position, called first, has stopped already.
void planet_elements(JulianDate jd, PlanetTable<PlanetElements>& elements);

} // namespace planete
