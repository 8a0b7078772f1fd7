// The eclipses of the Sun: the Besselian elements of an instant, every
// eclipse between two instants with its global circumstances, the path of
// its umbra (the central line and the limits), the outline of its penumbra
// (the limits and the curves at sunrise and sunset), and the local
// circumstances of one at a place.
//
// Errors: the one model of <planete/ephemeris.hpp>. Nothing here throws,
// allocates or keeps state; the results are written into the caller's
// records and buffers.
//
// The theory: always the precise one (<planete/theory.hpp>): VSOP87's Sun
// and ELP's Moon (Meeus's 60 + 60 terms, with its distance), apparent
// places of the true equator and equinox of the date, the Sun's distance
// the geometric one, the apparent sidereal time (IAU 2000B's equation of the
// equinoxes); TT = UT + ΔT with the choice's delta_t (NaN: the library's
// table). choice.theory and choice.frame are not looked at. Instants are UT.
//
// The method: the Explanatory Supplement to the Astronomical Almanac's.
// The fundamental plane passes through the Earth's centre perpendicular to
// the shadow's axis, the line from the Moon's centre to the Sun's; its x
// axis lies in the plane of the equator of the date, eastwards, y towards
// the north, z along the axis towards the Sun; lengths in the Earth's
// equatorial radius. From the geocentric vectors S of the Sun and M of the
// Moon (Earth radii): G = S − M, b = |G|; the axis's right ascension a and
// declination d are G's; x, y, z the Moon's coordinates in that frame;
//   sin f1 = (R☉ + k1) / b,   sin f2 = (R☉ − k2) / b,
//   l1 = (z + k1 / sin f1)·tan f1,   l2 = (z − k2 / sin f2)·tan f2,
// the radii of the penumbra and of the umbra on the fundamental plane (l2
// negative where the umbra's cone has its vertex beyond the plane: a total
// eclipse), μ = the apparent Greenwich sidereal time − a.
//
// The constants:
//   the Moon's radius: k1 = 0.2725076 Earth radii for the penumbra, k2 =
//     0.272281 for the umbra (Espenak & Meeus, Five Millennium Canon of
//     Solar Eclipses: the mean radius, and the smaller one of the valleys of
//     the limb that lets the umbra through), a smooth limb (no profile);
//   the Sun's radius: 959.63″ at 1 AU (Auwers), R☉ = 109.1222 Earth radii;
//   the Earth: WGS84, a = 6378.137 km, f = 1/298.257223563 (the surface at
//     height 0; no atmosphere, no refraction in the shadow).
// The kinds: an eclipse is central when the shadow's axis meets the Earth
// (at greatest eclipse). A central eclipse is total where the umbra's
// radius on the observer's plane, L2 = l2 − ζ·tan f2, is negative, annular
// where it is positive; it is hybrid when L2 changes sign along its central
// line (sampled every central_line_check_step and at both ends of the line,
// where the axis leaves the Earth: ζ = 0), else total or annular by the sign
// at greatest eclipse. A non-central eclipse whose umbra or antumbra still
// touches the Earth is total or annular by the sign of l2; otherwise it is
// partial.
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

// The constants above.
inline constexpr double moon_radius_penumbra = 0.2725076; // k1, Earth radii
inline constexpr double moon_radius_umbra = 0.272281;     // k2, Earth radii
inline constexpr double sun_semidiameter_1au = 959.63;    // arcseconds at 1 AU
inline constexpr double wgs84_equatorial_radius_km = 6378.137;
inline constexpr double wgs84_flattening = 1.0 / 298.257223563;
// The step along the central line of the hybrid's test (days): 10 minutes.
inline constexpr double central_line_check_step = 10.0 / 1440.0;

// The Besselian elements of one instant.
struct BesselianElements {
    double x;      // the shadow's axis on the fundamental plane, Earth radii
    double y;      // Earth radii
    double d;      // the declination of the axis, degrees
    double mu;     // its Greenwich hour angle, degrees [0, 360)
    double l1;     // the penumbra's radius on the fundamental plane, Earth radii
    double l2;     // the umbra's, negative for a total eclipse
    double tan_f1; // the half-angle of the penumbra's cone
    double tan_f2; // of the umbra's
};

// The elements at jd (UT).
// Refused with 201 (argument_refused) at 0711:0001 when the precise theory
// does not compute the instant (its TT outside precise_first_jd …
// precise_last_jd, or a ΔT it does not take); elements then untouched.
[[nodiscard]] Status besselian_elements(JulianDate jd, const TheoryChoice& choice,
                                        BesselianElements& elements) noexcept;

// SolarEclipseKind and SolarEclipse, the almanac's records too, are in
// <planete/almanac.hpp>.

// Every eclipse whose greatest eclipse (to the second) lies in [start, end),
// in time order, into a fixed buffer (the almanac's buffer-and-resume form,
// AlmanacChunk of <planete/almanac.hpp>).
// Steps:
//   1. the new moons of the precise theory (almanac_events' search), from a
//      day before start to a day after end;
//   2. at each, the least distance of the axis from the Earth's centre, by
//      golden section on the 6 hours either side to almanac_precision;
//   3. an eclipse when the penumbra reaches the Earth's outline on the
//      fundamental plane (the ellipse of semi-axes 1 and √(1 − e²cos²d)),
//      then its kind, place, magnitude, duration and width.
//   chunk: written in full; when the buffer fills, resume is the greatest
//   eclipse of the first that did not fit.
// Refused with 201 at 0711:0001: a start or an end not finite, a span whose
// searches (four days beyond either end) the precise theory does not compute,
// an empty buffer; chunk then holds none and resumes at start.
[[nodiscard]] Status solar_eclipses(JulianDate start, JulianDate end, const TheoryChoice& choice,
                                    std::span<SolarEclipse> buffer, AlmanacChunk& chunk) noexcept;

// One instant of the path of the umbra (or antumbra) on the Earth.
struct EclipsePathPoint {
    JulianDate time; // UT
    // The axis's point on the Earth (the central line); NaN when the axis
    // misses it.
    double central_latitude;
    double central_longitude;
    // The points of the northern and southern limits at that instant: where
    // the umbra's edge (radius |L2| at the point's own ζ) lies across the
    // shadow's motion relative to the ground; NaN when off the Earth.
    double north_latitude;
    double north_longitude;
    double south_latitude;
    double south_longitude;
};

// The path of a central or umbral eclipse (one of solar_eclipses) as points
// every `step` days on the grid of its multiples, from `from`: the instants
// are the first instant the umbra touches the Earth, the multiples of step
// between, and the last, ending where the umbra leaves the Earth's limb.
//   buffer, chunk: the buffer-and-resume form (AlmanacChunk); resume is the
//   instant of the first point that did not fit; start a path with from =
//   −infinity (or any instant before it).
// A partial eclipse (no umbra on the Earth) has no point: complete at once.
// Refused with 201 at 0711:0001: a step not within [1 s, 1 day], an
// eclipse whose greatest eclipse is not a finite instant of the precise
// years, an empty buffer.
[[nodiscard]] Status solar_eclipse_path(const SolarEclipse& eclipse, double step, JulianDate from,
                                        const TheoryChoice& choice,
                                        std::span<EclipsePathPoint> buffer,
                                        AlmanacChunk& chunk) noexcept;

// One instant of the outline of the partial eclipse on the Earth.
struct PenumbraPoint {
    JulianDate time; // UT
    // The northern and southern limits of the penumbra at that instant (the
    // penumbra's edge, radius L1 at the point's own ζ, across the shadow's
    // motion relative to the ground: there the greatest magnitude is 0);
    // NaN when off the Earth.
    double north_latitude;
    double north_longitude;
    double south_latitude;
    double south_longitude;
    // The two points of the Earth's limb (ζ = 0) on the penumbra's edge: the
    // curves of the eclipse beginning or ending at sunrise and at sunset (the
    // Sun's centre on the geometric horizon of the ellipsoid's surface);
    // NaN when the edge does not cross the limb.
    std::array<double, 2> limb_latitude;
    std::array<double, 2> limb_longitude;
};

// The penumbra's limits and the rising and setting curves of an eclipse (one
// of solar_eclipses), every `step` days on the grid of its multiples from the
// first instant the penumbra touches the Earth to the last (P1 to P4 of the
// whole Earth), in the form of solar_eclipse_path (the same refusals).
[[nodiscard]] Status solar_eclipse_penumbra(const SolarEclipse& eclipse, double step,
                                            JulianDate from, const TheoryChoice& choice,
                                            std::span<PenumbraPoint> buffer,
                                            AlmanacChunk& chunk) noexcept;

// The contacts of a local eclipse, in the order of LocalSolarEclipse::times.
enum class LocalContact : int {
    first,   // C1: the partial phase begins
    second,  // C2: totality or annularity begins
    maximum, // the least distance of the centres
    third,   // C3
    fourth,  // C4
};
inline constexpr int local_contact_count = 5;

enum class LocalEclipseKind : int {
    none, // the penumbra misses the place
    partial,
    annular,
    total,
};

// The circumstances of an eclipse at a place.
struct LocalSolarEclipse {
    LocalEclipseKind kind;
    bool seen;          // some of it (C1 to C4) with the Sun's centre above the horizon
    double magnitude;   // at maximum: the fraction of the Sun's diameter covered
    double obscuration; // at maximum: the fraction of the Sun's disc covered
    // The instants (UT, to the second) by LocalContact; NaN for those that
    // do not happen (C2 and C3 of a partial eclipse, all for none).
    std::array<JulianDate, local_contact_count> times;
    // The Sun's apparent altitude (standard refraction) and azimuth (from
    // north through east) at each of them, degrees; NaN where no instant.
    std::array<double, local_contact_count> sun_altitude;
    std::array<double, local_contact_count> sun_azimuth;
    // The Sun's centre rises or sets between C1 and C4 (the eclipse is in
    // progress at sunrise or sunset): the instant, UT to the second; NaN else.
    JulianDate sunrise;
    JulianDate sunset;
};

// The eclipse near `near` (the greatest eclipse of solar_eclipses, or any
// instant within a few hours of it) seen from `place` (geodetic latitude,
// east longitude, height above the ellipsoid).
// Steps:
//   1. the observer's coordinates ξ, η, ζ on the fundamental plane at each
//      instant (WGS84, the apparent sidereal time); u = x − ξ, v = y − η,
//      m = √(u² + v²), L1 = l1 − ζ·tan f1, L2 = l2 − ζ·tan f2;
//   2. maximum: the least m within 6 hours of `near`, sampled every quarter
//      of an hour and refined by golden section;
//   3. an eclipse when m < L1 there; C1 and C4 where m = L1, C2 and C3
//      where m = |L2| (bisection);
//   4. magnitude (L1 − m) / (L1 + L2), the obscuration from the two discs
//      (radii (L1 ± L2) / 2 at distance m); the Sun's place at each
//      instant (sky_place of <planete/observer.hpp>, standard_atmosphere).
// Refused with 201 at 0712:0001: a place out of range (as day_events), an
// instant whose hours around it the precise theory does not compute; the
// record then untouched.
[[nodiscard]] Status local_solar_eclipse(JulianDate near, const ObserverPlace& place,
                                         const TheoryChoice& choice,
                                         LocalSolarEclipse& eclipse) noexcept;

} // namespace planete
