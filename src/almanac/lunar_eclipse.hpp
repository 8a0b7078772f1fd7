// The Earth's shadow at the Moon and the circumstances of an eclipse of the Moon.
#pragma once

#include <planete/almanac.hpp>

#include "almanac/almanac_places.hpp"

namespace planete {

// The shadow seen from the Earth's centre at one instant, degrees.
struct ShadowGeometry {
    double gamma;             // the Moon's centre from the shadow's axis
    double umbra;             // ρu = 1.01·πm + π☉ − s☉
    double penumbra;          // ρp = 1.01·πm + π☉ + s☉
    double moon_semidiameter; // sm
};

// The shadow of the places (the Sun's and the Moon's of almanac_places):
// the axis opposite the Sun's apparent place (its longitude + 180°, its
// latitude negated: 0 for the program's theory), as the catalogues take
// it, in both theories; the rule and the radii of <planete/almanac.hpp>.
void shadow_geometry(const AlmanacPlaces& places, ShadowGeometry& shadow);

// The shadow at jd (the Sun's and the Moon's places computed by the theory
// of the choice).
void shadow_at(double jd, const TheoryChoice& choice, ShadowGeometry& shadow);

// The eclipse near a full moon, if there is one.
//   full_moon: the instant of a full moon (days).
//   choice: the theory of the places (Frame::apparent).
//   greatest: receives the instant of greatest eclipse (not rounded).
//   eclipse: written in full when there is an eclipse (contacts rounded to
//   the second, NaN for those it has not).
// Steps:
//   1. greatest eclipse: the least γ within 6 hours of the full moon, by
//      golden section to almanac_precision;
//   2. the magnitudes there; no eclipse unless the penumbral one is above 0;
//   3. each contact that happens, bisected on the 7.2 hours before or after
//      greatest eclipse.
// Returns the kind (penumbral_eclipse, partial_eclipse, total_eclipse), or
// false when the Moon misses the penumbra.
// Faults: those of the routines (FloatingFault).
bool lunar_eclipse(double full_moon, const TheoryChoice& choice, double& greatest,
                   AlmanacKind& kind, LunarEclipse& eclipse);

// An instant rounded to the whole second of UT, days.
double round_to_second(double jd);

} // namespace planete
