// The circumstances of one transit of Mercury or Venus, for the almanac and
// for transits (<planete/transits.hpp>).
#pragma once

#include <planete/transits.hpp>

#include "common/types.hpp"

namespace planete {

// The precise theory with the ΔT of a choice: the theory of every transit
// and occultation.
TheoryChoice transit_theory(const TheoryChoice& choice);

// A body's apparent place at jd by the precise theory, seen from the Earth's
// centre or from a place (sky_place's topocentric place, with the apparent
// sidereal time).
struct SeenPlace {
    EquatorialPosition position; // right ascension hours, declination degrees
    double distance;             // AU
    double altitude;             // geometric, degrees; NaN from the Earth's centre
    double apparent_altitude;    // with the standard atmosphere's refraction; NaN likewise
};
SeenPlace seen_place(Body body, double jd, const TheoryChoice& precise, const ObserverPlace* place,
                     FaultLocation refusal);

// The angle between two places, arcseconds, from the cross and dot products
// of their unit vectors (exact at small angles).
double angle_arcseconds(const EquatorialPosition& a, const EquatorialPosition& b);

// The position angle of b seen from a, from the north through the east,
// degrees [0, 360).
double position_angle(const EquatorialPosition& a, const EquatorialPosition& b);

// A body's semidiameter at a distance (AU), arcseconds.
double semidiameter_arcseconds(Body body, double distance);

// The inferior conjunctions farther from the Sun's centre than this have
// no transit (degrees; the Sun's radius is 0.27°).
inline constexpr double transit_conjunction_margin = 1.0;

// The transit near an inferior conjunction, if there is one.
//   planet: Mercury or Venus.
//   conjunction: the conjunction's instant, within `window` days of the
//   least distance of the centres.
//   precise: transit_theory's choice; the caller has checked that it
//   computes conjunction ± (window + 1) days.
//   place: nullptr from the Earth's centre.
// Steps (the discs of <planete/transits.hpp>):
//   1. greatest transit: the least distance of the centres within
//      conjunction ± window, by golden section to almanac_precision;
//   2. no transit unless it is less than the sum of the radii there;
//   3. each contact that happens bisected on the half-day before or after
//      greatest transit; II and III only when the least distance is less
//      than the difference of the radii.
// Returns false when there is none; else transit is written in full.
// Faults: FloatingFault (only a refusal of the theory, which the caller's
// check excludes).
bool transit_near(PlanetIndex planet, double conjunction, double window,
                  const TheoryChoice& precise, const ObserverPlace* place, Transit& transit);

} // namespace planete
