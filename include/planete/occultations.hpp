// The occultations of the planets by the Moon seen from a place, always on
// the precise theory.
//
// Errors: the one model of <planete/ephemeris.hpp>. occultations never
// throws, allocates nothing and keeps no state; within the precise years
// the theory has no floating fault, so the only status besides success is a
// refusal of the arguments (201 at 0705:0001, docs/FAULTS.md).
//
// The theory: as the transits' (<planete/transits.hpp>): the precise
// theory's apparent places whatever the choice's theory and frame (only its
// delta_t is read), the Moon's of ELP with its distance, each seen from the
// place (sky_place's topocentric place, with the apparent sidereal time).
// Instants are UT, each rounded to the whole second.
//
// The discs: the Moon's radius 1737.4 km (<planete/bodies.hpp>, a smooth
// limb, no mountains or valleys), the planets' equatorial radii of the same
// table (Saturn's rings not counted), each at its distance from the place.
//
// The search: the conjunctions in longitude of the Moon with each planet
// found by the almanac's search on the precise theory (samples a day apart
// on a fixed grid, <planete/almanac.hpp>) from a day before the span to a
// day after it; at each within 1.5° of the planet (the Moon's parallax is
// at most 1.02°, its semidiameter 0.28°), the least topocentric distance of
// the centres within 0.3 day of it, by golden section to half a second, and
// when it is less than the sum of the semidiameters, each contact that
// happens bisected on the 0.2 day before or after it. An occultation is
// listed when the Moon's upper limb is above the horizon (its apparent
// altitude, the standard atmosphere's refraction, plus its semidiameter,
// above 0) at the first contact, at greatest or at the last contact, so
// also one that the Moon's rise or set cuts; in daylight too (the Sun's
// altitude tells). An occultation belongs to the span of its greatest
// instant rounded to the second, so that split spans give each once.
//
// Accuracy: against swe_lun_occult_when_loc of the Swiss Ephemeris on
// DE431 (tools/accuracy/occultation_reference, its ΔT given as delta_t),
// at Bucharest, Washington and Sydney over 1990-2029, the same 162
// occultations were found, none more; the contacts of the discs and
// greatest within 27 s at worst and 8 s rms, but for the one within 10" of
// the limb, whose contacts slide along a short chord (88 s at worst); the
// Moon's series (19" at worst from DE431) sets the limit (docs/ACCURACY.md,
// "Occultations of the planets"). Speed: about 0.12 s a year at a place on
// one core (the report's measure).
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include <planete/almanac.hpp>
#include <planete/ephemeris.hpp>
#include <planete/julian_date.hpp>
#include <planete/observer.hpp>
#include <planete/theory.hpp>

namespace planete {

// One occultation of a planet, seen from the place of the call.
struct Occultation {
    Body planet; // Mercury to Neptune
    // The instants, UT rounded to the second; NaN (days) for those that do
    // not happen (a graze has no inner contacts, and none of the centre when
    // the centre stays out).
    JulianDate first_contact;   // the planet's disc touches the Moon's limb from outside
    JulianDate disappearance;   // the planet's centre at the limb, going behind
    JulianDate hidden;          // the disc wholly behind the Moon
    JulianDate greatest;        // the least distance of the centres
    JulianDate uncovered;       // the disc begins to come out
    JulianDate reappearance;    // the centre at the limb, coming out
    JulianDate last_contact;    // the disc leaves the limb
    double least_separation;    // the distance of the centres at greatest, arcseconds
    double moon_semidiameter;   // topocentric, at greatest, arcseconds
    double planet_semidiameter; // at greatest, arcseconds
    // A graze: the planet's disc never wholly behind the Moon (the least
    // distance more than the difference of the semidiameters).
    bool graze;
    // At the disappearance [0] and the reappearance [1] (the centre's
    // instants; for a graze whose centre stays out, greatest transit for
    // both): the point of the limb, the position angle of the planet's
    // centre from the Moon's, from the north through the east, degrees
    // [0, 360); whether that limb is the bright one (less than 90° from the
    // position angle of the Sun seen from the Moon's centre); the planet's
    // and the Sun's geometric altitude (no refraction), degrees.
    std::array<double, 2> position_angle;
    std::array<bool, 2> bright_limb;
    std::array<double, 2> planet_altitude;
    std::array<double, 2> sun_altitude;
    // The Moon's phase at greatest: its illuminated fraction (0 new to 1
    // full), and whether it is waxing (east of the Sun).
    double moon_illuminated_fraction;
    bool moon_waxing;
};

// The least buffer of occultations: one.
inline constexpr std::size_t occultations_least_buffer = 1;

// The occultations of the planets by the Moon whose greatest instant lies
// in [start, end), in time order, seen from a place.
//   start, end: UT Julian dates; nothing when end ≤ start. Refused with 201
//   (argument_refused) at 0705:0001, before any search, when either is not
//   a number, the TT of the search's samples (four days before start to
//   four after end) leaves the precise years, the choice's ΔT is infinite,
//   the buffer is empty, the latitude is outside [−90, 90], the longitude
//   outside [−180, 180] or the height not finite.
//   choice: its delta_t only.
//   buffer, chunk: as transits writes them (<planete/transits.hpp>).
[[nodiscard]] Status occultations(JulianDate start, JulianDate end, const TheoryChoice& choice,
                                  const ObserverPlace& place, std::span<Occultation> buffer,
                                  AlmanacChunk& chunk) noexcept;

} // namespace planete
