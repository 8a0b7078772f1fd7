// The transits of Mercury and Venus across the Sun's disc, seen from the
// Earth's centre or from a place, always on the precise theory.
//
// Errors: the one model of <planete/ephemeris.hpp>. transits never throws,
// allocates nothing and keeps no state; within the precise years the
// theory has no floating fault, so the only status besides success is a
// refusal of the arguments (201 at 0704:0001, docs/FAULTS.md).
//
// The theory: the precise theory of <planete/theory.hpp> whatever the
// choice's theory and frame (only its delta_t is read: NaN for the
// library's ΔT): the apparent places of the true equator and equinox of the
// date, the planet's with its light time, the Sun's with the aberration.
// Instants are UT (the places at TT = UT + ΔT), each rounded to the whole
// second.
//
// The discs: the Sun's radius 959.63" at 1 AU (Auwers's, the catalogues'
// for transits: 696,000 km); the planets' equatorial radii of
// <planete/bodies.hpp>, Mercury 2440.53 km and Venus 6051.8 km (IAU 2015),
// each at the body's distance from the Earth's centre, or from the place
// for a transit at a place. A contact is an instant when the distance of
// the centres equals the sum of the two radii (I, IV: the outer contacts)
// or their difference (II, III: the inner ones). No irradiation, no
// refraction, a round Sun and planet.
//
// The search: the inferior conjunctions in longitude of Mercury and Venus
// found by the almanac's search on the precise theory (<planete/almanac.hpp>:
// samples a day apart on a fixed grid, the crossing bisected) from two days
// before the span to two after it; at each within 1° of the Sun's centre,
// greatest transit is the least distance of the centres within a day of
// it, by golden section to half a second, and each contact that happens is
// bisected on the half-day before or after it. A transit belongs to the span
// of its greatest instant rounded to the second, so that the transits of
// [a, c) are those of [a, b) followed by those of [b, c). At a place the
// same with the topocentric places (the parallax of the observer's place,
// sky_place of <planete/observer.hpp>, with the apparent sidereal time).
//
// Accuracy: against the contacts found the same way from DE431's places
// (the Swiss Ephemeris, tools/accuracy/transit_reference, with its ΔT given
// as delta_t), the transits of Mercury of 1999, 2016, 2019 and 2032 and of
// Venus of 2004, 2012 and 2117, from the Earth's centre and from four
// places, the contacts and greatest transit are within 1.7 s and the least
// distance within 0.02" (docs/ACCURACY.md, "Transits").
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

// The Sun's radius of the transits, arcseconds at 1 AU.
inline constexpr double transit_sun_radius_arcsec = 959.63;

// One transit.
struct Transit {
    Body planet;   // Mercury or Venus
    bool at_place; // seen from the place of the call, else from the Earth's centre
    // The contacts and greatest transit, UT rounded to the second; NaN (days)
    // for the inner contacts of a transit whose planet never lies wholly on
    // the disc (a grazing one).
    JulianDate contact_1;       // I: the planet's disc touches the Sun's from outside
    JulianDate contact_2;       // II: wholly on the disc
    JulianDate greatest;        // the least distance of the centres
    JulianDate contact_3;       // III: begins to leave
    JulianDate contact_4;       // IV: has left
    double least_separation;    // the distance of the centres at greatest, arcseconds
    double sun_semidiameter;    // at greatest, arcseconds
    double planet_semidiameter; // at greatest, arcseconds
    // At a place: the Sun's altitude at I, II, greatest, III and IV, degrees
    // (geometric, the centre above the horizon without refraction; below 0
    // the Sun is set). NaN for a contact that does not happen, and for all
    // five from the Earth's centre.
    std::array<double, 5> sun_altitude;
};

// The least buffer of transits: one; a call always hands over the first
// transit it finds.
inline constexpr std::size_t transits_least_buffer = 1;

// The transits of Mercury and Venus whose greatest instant lies in
// [start, end), in time order, seen from the Earth's centre.
//   start, end: UT Julian dates; nothing when end ≤ start. Refused with 201
//   (argument_refused) at 0704:0001, before any search, when either is not
//   a number or the TT of the search's samples (five days before start to
//   five after end) leaves the precise years (precise_first_jd …
//   precise_last_jd), or the choice's ΔT is infinite.
//   choice: its delta_t only (see the theory above).
//   buffer: receives chunk.count transits (the rest left as it was).
//   chunk: as almanac_events writes it: when the buffer fills, resume is the
//   greatest instant of the first transit that did not fit, so a call from
//   resume goes on with it; end and complete when the span is done. On a
//   refusal chunk holds none and resumes at start.
[[nodiscard]] Status transits(JulianDate start, JulianDate end, const TheoryChoice& choice,
                              std::span<Transit> buffer, AlmanacChunk& chunk) noexcept;

// The same seen from a place: topocentric places, the Sun's altitude at
// each contact. A transit whose Sun is below the horizon is listed all the
// same (its altitudes tell). Also refused, with 201 at 0704:0001, for a
// latitude outside [−90, 90], a longitude outside [−180, 180] or a height
// that is not finite.
[[nodiscard]] Status transits(JulianDate start, JulianDate end, const TheoryChoice& choice,
                              const ObserverPlace& place, std::span<Transit> buffer,
                              AlmanacChunk& chunk) noexcept;

} // namespace planete
