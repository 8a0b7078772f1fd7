// The almanac between two instants: the Moon's phases, the seasons, the
// planets' conjunctions, oppositions, elongations, stations and perihelia
// (of the mean elements, or under the precise theory true), the Moon's
// perigees, apogees and nodes, the conjunctions in longitude of the Moon
// with the planets and of the planets with each other, the eclipses of the
// Moon, and those of the Sun; and the transits of Mercury and Venus
// (<planete/transits.hpp>), on the precise theory whatever the choice: at
// each inferior conjunction of the searched theory within 1° of the Sun,
// the transit near it (within a day and a half) by transits's steps, with
// the choice's ΔT under the precise theory and the library's under the
// program's; none where the precise theory does not compute the instants.
//
// The eclipses of the Sun are searched at the new moons of the almanac's own
// theory and computed by the precise theory whatever the choice (with its
// delta_t, or the library's ΔT under the program's theory, which takes
// none; <planete/solar_eclipse.hpp>): the same events, to the second, under
// either theory (with the library's ΔT). Under the program's theory a new
// moon whose hours around it leave the precise theory's years has none.
//
// Errors: the one model of <planete/ephemeris.hpp>. almanac_events follows
// the bodies with the routines of compute_instant and reports the first
// floating fault as a Status (only for instants a hundred millennia away or
// more); it never throws, allocates nothing and keeps no state.
//
// Conventions: instants are Julian dates of universal time, taken as the
// dynamical time of the theories (ΔT, about a minute today, is not added, as
// everywhere in the program), each rounded to the whole second. Angles in
// degrees. All longitudes are geocentric ecliptic longitudes of the true
// equinox of the date: the Sun's is its apparent one (aberration and the
// nutation term of sun_position); the Moon's and the planets' are their
// geometric ones with the same nutation in longitude, −0.00479°·sin Ω,
// added, so that all of them stand in one frame. The planets' come from
// their right ascension and declination turned back to the ecliptic with
// the mean obliquity that made them.
//
// The search: every quantity is sampled once a day, on a grid of whole
// Julian days that does not depend on the span asked for; a change of side
// between two samples is bisected, a sampled extreme is refined by golden
// section on its two neighbouring days, to within half a second. So the
// events of [a, c) are exactly those of [a, b) followed by those of [b, c),
// for any b, and an event found near a border is found in one part only.
// The shortest interval between two events of one kind and the same bodies
// in the library's figures, found over 2000-2020 by a scan ten times denser
// (the unit test shows it and that both scans find the same events), is 25
// days for the Moon's kinds, 88 days for the planets' own and 176 days for
// the umbral eclipses (29 days for two penumbral ones): more than twice the
// step. Conjunctions of two planets come closer (Mercury and Venus met twice
// in 3.6 days in 2001) near a station, where their difference in longitude
// turns; there a sampled extreme of the difference within 1° of zero is
// searched as well, so that both of such a pair are found.
// Accuracy: measured against python3-ephem over 1900-2100, the largest
// error of an instant for every kind and body is in docs/ACCURACY.md ("The
// almanac"): minutes for the Moon's phases, the seasons and the eclipses,
// hours to days for the planets' events and their conjunctions.
//
// The theory: the forms with a TheoryChoice after the span search the places
// of that theory; the forms without it are the program's theory (the
// conventions above), and TheoryChoice{} gives the same events to the bit.
// Under Theory::precise the instants stay UT (the searches run on UT; each
// place is computed at TT = UT + ΔT of the choice), and the longitudes are
// the precise theory's apparent ones of the true equinox of the date
// (<planete/theory.hpp>), turned to the ecliptic with the true obliquity:
// the Sun's, the Moon's and the planets' alike, whatever choice.frame. The
// distances are the Sun's geometric one, the planets' light paths and the
// Moon's of ELP (its perigees and apogees, and its parallax in the shadow,
// from it); the eclipses take the shadow's axis opposite the Sun's apparent
// place, as the program's theory does. Perihelion and aphelion, the mean
// anomaly of the program theory's mean elements, are not searched under the
// precise theory; true_perihelion and true_aphelion, its own, are searched
// there alone: every local extreme of the planet's distance from the Sun,
// the radius of its VSOP87 series at the instant (TT, no light time),
// sampled daily and refined by golden section as the other extremes. Where
// the distance is nearly flat for years, the small turns that the other
// planets' pulls give it are listed as well, each a true extreme: Neptune's
// (its orbit's eccentricity 0.009) are 13 over 1800-2200 where its orbit
// alone gives 5 (1900-2100: the aphelia of 1959-07 and 1968-11 with a
// perihelion 0.009 AU lower in 1965-10 between them; the perihelion of
// 2042-09, then an aphelion 2049-11 and a perihelion 2050-06 0.00002 AU
// apart); Mercury to Uranus have one of each a revolution. Their instants
// are as well fixed as the distance is curved: over 2000-2040 within 0.3 h
// of python3-ephem's for Mercury, 4.5 h Venus, 3.5 h Mars, 2.1 h Jupiter,
// 14 h Saturn, 4.8 days Uranus. A span whose samples
// (three days before start to three after end) leave the precise years is
// refused with 201 at 0701:0001, before any search.
#pragma once

#include <array>
#include <cstddef>
#include <limits>
#include <span>

#include <planete/ephemeris.hpp>
#include <planete/julian_date.hpp>
#include <planete/observer.hpp>
#include <planete/theory.hpp>

namespace planete {

// What happens. The value of each kind, AlmanacEvent::value:
enum class AlmanacKind : int {
    new_moon,             // the Moon's longitude less the Sun's at 0°; value: the Moon's longitude
    first_quarter,        // at 90°
    full_moon,            // at 180°
    last_quarter,         // at 270°
    march_equinox,        // the Sun's apparent longitude at 0°; value: the Sun's declination
    june_solstice,        // at 90°
    september_equinox,    // at 180°
    december_solstice,    // at 270°
    conjunction,          // Mars to Neptune: the planet's longitude equals the Sun's;
                          // value: the angle between the planet and the Sun
    inferior_conjunction, // Mercury, Venus, nearer than the Sun; value: the angle to the Sun
    superior_conjunction, // Mercury, Venus, beyond the Sun; value: the angle to the Sun
    opposition,           // Mars to Neptune, the longitude 180° from the Sun's;
                          // value: the planet's distance from the Earth, AU
    greatest_elongation_east, // Mercury, Venus: the largest angle from the Sun
                              // in the evening sky; value: the angle
    greatest_elongation_west, // the same in the morning sky
    station_retrograde,       // the geocentric longitude at its largest, the retrograde
                              // motion begins; value: the longitude
    station_direct,           // at its smallest, the retrograde motion ends; value: the longitude
    perihelion,         // of the mean elements, the mean anomaly at 0°; value: a·(1 − e), AU
    aphelion,           // the mean anomaly at 180°; value: a·(1 + e), AU
    perigee,            // the Moon's distance at its smallest; value: the distance, km
    apogee,             // at its largest; value: the distance, km
    ascending_node,     // the Moon's ecliptic latitude through 0 northwards;
                        // value: the Moon's longitude
    descending_node,    // southwards; value: the Moon's longitude
    moon_conjunction,   // the Moon's longitude equals a planet's (body the Moon,
                        // other the planet); value: the angle between them
    planet_conjunction, // two planets' longitudes equal (body before other in
                        // table order); value: the angle between them
    penumbral_eclipse,  // of the Moon, at greatest eclipse; value: the penumbral magnitude
    partial_eclipse,    // value: the umbral magnitude
    total_eclipse,      // value: the umbral magnitude
    true_perihelion,    // the precise theory: a least of the planet's distance from the Sun
                        // (its series' radius at the instant); value: the distance, AU
    true_aphelion,      // a largest; value: the distance, AU
    // The transits, on the precise theory whatever the choice
    // (<planete/transits.hpp>); body and other the planet:
    transit,          // Mercury, Venus across the Sun's disc from the Earth's centre, at
                      // greatest transit; value: the least distance of the centres, arcseconds
    transit_at_place, // the same seen from a place: never from almanac_events (it has no
                      // place), for the lists that add a place's transits to the almanac
    occultation,      // the Moon hides a planet (other) seen from a place
                      // (<planete/occultations.hpp>), at the least distance of the
                      // centres; value: that distance, arcseconds; never from
                      // almanac_events, as transit_at_place
    // The eclipses of the Sun (<planete/solar_eclipse.hpp>), at greatest
    // eclipse, always by the precise theory; body the Sun, other the Moon;
    // value: the magnitude.
    solar_partial_eclipse,
    solar_annular_eclipse,
    solar_total_eclipse,
    solar_hybrid_eclipse,
};

inline constexpr int almanac_kind_count = static_cast<int>(AlmanacKind::solar_hybrid_eclipse) + 1;

// The kinds by an English identifier, in AlmanacKind order (the Python
// package's names).
inline constexpr std::array<const char*, almanac_kind_count> almanac_kind_identifiers = {
    "new_moon",
    "first_quarter",
    "full_moon",
    "last_quarter",
    "march_equinox",
    "june_solstice",
    "september_equinox",
    "december_solstice",
    "conjunction",
    "inferior_conjunction",
    "superior_conjunction",
    "opposition",
    "greatest_elongation_east",
    "greatest_elongation_west",
    "station_retrograde",
    "station_direct",
    "perihelion",
    "aphelion",
    "perigee",
    "apogee",
    "ascending_node",
    "descending_node",
    "moon_conjunction",
    "planet_conjunction",
    "penumbral_eclipse",
    "partial_eclipse",
    "total_eclipse",
    "true_perihelion",
    "true_aphelion",
    "transit",
    "transit_at_place",
    "occultation",
    "solar_partial_eclipse",
    "solar_annular_eclipse",
    "solar_total_eclipse",
    "solar_hybrid_eclipse"};

static_assert(every_name_given(almanac_kind_identifiers), "a name for every AlmanacKind");

// The circumstances of an eclipse of the Moon.
// The Earth's shadow at the Moon's distance, seen from the Earth's centre,
// by Danjon's rule (the Earth's radius enlarged by 1/85 for its atmosphere,
// with the mean radius at latitude 45°: 1.01 times the Moon's parallax):
//   umbra radius     ρu = 1.01·πm + π☉ − s☉,
//   penumbra radius  ρp = 1.01·πm + π☉ + s☉,
// with πm the Moon's horizontal parallax (the almanac's series of
// moon_horizontal_parallax), π☉ the Sun's (the Earth's equatorial radius
// 6378.14 km at the Sun's distance) and s☉ the Sun's semidiameter
// (695700 km). The shadow's axis points away from the Sun's apparent place
// (its apparent longitude, and latitude, of the theory), as the catalogues
// take it, in both theories. With γ the angle
// from the Moon's centre to the axis and sm the Moon's semidiameter
// (1737.4 km at its distance), the magnitudes are (ρ + sm − γ) / (2·sm).
struct LunarEclipse {
    double umbral_magnitude;    // negative for a penumbral eclipse
    double penumbral_magnitude; // above 0 for every eclipse
    double gamma;               // γ at greatest eclipse, degrees
    // The contacts, UT to the second; NaN (days) for those the eclipse has
    // not: penumbral eclipses have only the penumbral ones, partial ones no
    // total ones.
    JulianDate penumbral_begin; // P1: γ = ρp + sm, decreasing
    JulianDate partial_begin;   // U1: γ = ρu + sm
    JulianDate total_begin;     // U2: γ = ρu − sm
    JulianDate total_end;       // U3
    JulianDate partial_end;     // U4
    JulianDate penumbral_end;   // P4
};

// The kind and the global circumstances of an eclipse of the Sun (the
// method and the constants in <planete/solar_eclipse.hpp>).
enum class SolarEclipseKind : int {
    partial,
    annular,
    total,
    hybrid, // annular and total along its central line (see the kinds above)
};

// The global circumstances of an eclipse of the Sun.
struct SolarEclipse {
    SolarEclipseKind kind;
    bool central;             // the axis meets the Earth at greatest eclipse
    JulianDate greatest;      // UT, to the second: the axis nearest the Earth's centre
    double delta_t;           // ΔT used, seconds
    double latitude;          // the place of greatest eclipse, geodetic, degrees:
    double longitude;         //   the axis's point on the Earth for a central eclipse,
                              //   else the point of the Earth's limb nearest the axis;
                              //   east positive [−180, 180)
    double magnitude;         // at that place: the ratio of the Moon's apparent diameter to
                              // the Sun's for a central eclipse, else the fraction of the
                              // Sun's diameter covered
    double gamma;             // the axis's least distance from the Earth's centre, Earth
                              // radii, negative when it passes south (y < 0)
    double sun_altitude;      // the Sun's geometric altitude at the place, degrees
    double duration;          // central eclipses: of totality or annularity at the place,
                              // seconds; NaN else
    double width;             // central eclipses: the path's width there, km; NaN else
    JulianDate central_begin; // central eclipses: the axis meets / leaves the Earth,
    JulianDate central_end;   //   UT to the second; NaN else
};

// A record with every number NaN (kind partial, central false).
inline constexpr SolarEclipse no_solar_eclipse_record = {
    SolarEclipseKind::partial,
    false,
    {std::numeric_limits<double>::quiet_NaN()},
    std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::quiet_NaN(),
    {std::numeric_limits<double>::quiet_NaN()},
    {std::numeric_limits<double>::quiet_NaN()}};

// One event.
struct AlmanacEvent {
    AlmanacKind kind;
    Body body;            // the Moon for the phases, its own events and its eclipses,
                          // the Sun for the seasons and the eclipses of the Sun, else
                          // the planet
    Body other;           // the second body of a conjunction of two bodies; else body
    JulianDate time;      // UT (see the conventions), rounded to the whole second
    double value;         // see AlmanacKind
    LunarEclipse eclipse; // eclipses only; for the other kinds every field NaN
    // Eclipses of the Sun only; for the other kinds (and when left out of a
    // braced list) every number NaN.
    SolarEclipse solar = no_solar_eclipse_record;
};

// What to search: the kinds, and the bodies. An event is found when its kind
// is selected and so are its body and its other body (a conjunction of the
// Moon and Mars needs both); the phases and the eclipses count as the Moon's,
// the seasons as the Sun's, the planets' events with the Sun as the planet's.
struct AlmanacSelection {
    std::array<bool, almanac_kind_count> kinds; // indexed by AlmanacKind
    BodyTable<bool> bodies;
};

// Every kind and every body.
constexpr AlmanacSelection almanac_everything() {
    AlmanacSelection selection{};
    selection.kinds.fill(true);
    selection.bodies.slot.fill(true);
    return selection;
}

// Where the events go, one by one in time order (events at the same instant
// in AlmanacKind order, then body order). event returns true to go on, false
// to stop the search (almanac_events then returns at once, with no fault).
// It must not throw.
struct AlmanacSink {
    bool (*event)(void* context, const AlmanacEvent& event);
    void* context;
};

// The events in [start, end), in time order, to a sink.
//   start, end: UT Julian dates; nothing when end ≤ start. A start or an end
//   that is not a number, or lies outside [first_computable_jd,
//   last_computable_jd] (<planete/ephemeris.hpp>), is refused: 201
//   (argument_refused) at 0701:0001, before any search. Within those
//   bounds a part near them may still fault: the search samples a few days
//   beyond its part.
//   selection: what to search.
// The span is searched in parts of 32 days (on a fixed grid of Julian
// dates); each part's events are sorted and handed over before the next part
// is searched. Returns the first floating fault (see <planete/ephemeris.hpp>);
// the events of the parts before it have been handed over.
[[nodiscard]] Status almanac_events(JulianDate start, JulianDate end,
                                    const AlmanacSelection& selection,
                                    const AlmanacSink& sink) noexcept;
// The same by the theory of `choice` (see the theory above): also refused
// with 201 at 0701:0001 when the precise theory does not compute the span's
// samples (their TT outside precise_first_jd … precise_last_jd, or a ΔT or
// theory it does not accept).
[[nodiscard]] Status almanac_events(JulianDate start, JulianDate end,
                                    const AlmanacSelection& selection, const TheoryChoice& choice,
                                    const AlmanacSink& sink) noexcept;

// What a call with a buffer found.
struct AlmanacChunk {
    std::size_t count; // events written to the front of the buffer, in time order
    JulianDate resume; // where to go on: every event before it is written, none after;
                       // end when complete
    bool complete;     // true when [start, end) is done
};

// The events in [start, end) into a fixed buffer, as many as fit.
//   buffer: receives chunk.count events; the rest is left as it was.
//   chunk: written in full. When the buffer fills, resume is the instant of
//   the first event that did not fit, so a further call from resume goes on
//   with it and repeats nothing. A buffer of 16 events or more always makes
//   progress (no 16 events share one second): a smaller one is refused, as
//   a start or an end out of bounds, with 201 at 0701:0001 (chunk then holds
//   no event and resumes at start).
// Returns the first floating fault; the events before the part where it
// happened are in the buffer and resume is that part's start.
[[nodiscard]] Status almanac_events(JulianDate start, JulianDate end,
                                    const AlmanacSelection& selection,
                                    std::span<AlmanacEvent> buffer, AlmanacChunk& chunk) noexcept;
// The same by the theory of `choice`, refused as the sink form's.
[[nodiscard]] Status almanac_events(JulianDate start, JulianDate end,
                                    const AlmanacSelection& selection, const TheoryChoice& choice,
                                    std::span<AlmanacEvent> buffer, AlmanacChunk& chunk) noexcept;

// The least buffer of the buffer form: no more events than this share one
// second, so a full buffer always hands some over.
inline constexpr std::size_t almanac_least_buffer = 16;

// The step of the search (days) and the precision of its refinements (days).
inline constexpr double almanac_scan_step = 1.0;
inline constexpr double almanac_precision = 0.5 / 86400.0;
// The length of the parts of a search (days).
inline constexpr double almanac_part_days = 32.0;

// The most events that one part of a search can hold: a span of n parts
// gives at most n times as many events (about 23 a part on average, at most
// 35 in any part of 1900-2100). A part that found more would stop its
// search with 205 at 0701:0002 rather than drop one.
inline constexpr std::size_t almanac_most_part_events = 256;

// The end of the part of a search that begins at `from`: the next multiple
// of almanac_part_days after it, or `end` when that comes first. A span cut
// at these instants into parts searched apart gives the events of the whole
// span, each once, in the same order. Always after `from` when `from` is
// finite and before `end`: where the doubles are more than almanac_part_days
// apart (from 2⁵⁸ days, every double there a multiple of it), the next one.
JulianDate almanac_part_end(JulianDate from, JulianDate end) noexcept;

// Whether almanac_events takes the span under the choice: false where its
// step 1 refuses it (201 at 0701:0001) — an end not within the dates
// computed in full, or, for the precise theory, samples of the span (three
// days on either side) whose TT leaves its years. The buffer's room aside.
bool almanac_takes(JulianDate start, JulianDate end, const TheoryChoice& choice) noexcept;

// The number of parts of [start, end) (0 when end ≤ start): the rows that a
// search of the span may need are at most this times
// almanac_most_part_events. For finite instants only.
std::size_t almanac_part_count(JulianDate start, JulianDate end) noexcept;

} // namespace planete
