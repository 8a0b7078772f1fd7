// The observer's sky: sidereal time, altitude and azimuth, parallax,
// refraction, the events of a local day, phase and elongation.
//
// Errors: the routines here that compute only from their arguments have no
// fault path and return their value. day_events, body_day_events,
// altitude_crossings and next_day_event follow the bodies through the day
// with the routines of compute_instant and report a floating fault the same
// way, as a Status (see <planete/ephemeris.hpp>); they never throw. They
// check their arguments first: a day_start that is not finite, a latitude
// outside [−90, 90], a longitude outside [−180, 180] or a height that is not
// finite (NaN and infinities included) is refused with 201
// (argument_refused) at 0601:0001 (day_events), 0602:0001
// (body_day_events), 0603:0001 (altitude_crossings) or 0604:0001
// (next_day_event), before any event is searched.
//
// Conventions: angles in degrees, right ascensions in hours, distances in
// astronomical units, instants as Julian dates of universal time (UT1 taken
// as the UT given, as everywhere in the program).
//
// The theory: every routine that follows the bodies or reads a record has a
// form with a TheoryChoice (<planete/theory.hpp>) after the instant, and the
// form without it is that of TheoryChoice{}, the program's theory, to the
// bit. The choice is passed down to the places and never looked at here:
// the program's places are of the mean equinox of the date and go with the
// mean sidereal time; the precise theory's apparent places are of the true
// equinox and go with the apparent sidereal time (the mean one plus the
// equation of the equinoxes, Δψ·cos ε_A of the same IAU 2000B nutation).
// With Frame::icrs the observer's routines still use the apparent places
// (and their sidereal time): an altitude or a rise of an astrometric place
// in the ICRS would mean nothing. The routines that return
// their value do not check the place: there a latitude outside [−90, 90] or a
// longitude outside [−180, 180] gives figures without meaning, never a fault.
#pragma once

#include <array>
#include <span>

#include <planete/bodies.hpp>
#include <planete/ephemeris.hpp>
#include <planete/julian_date.hpp>
#include <planete/theory.hpp>

namespace planete {

// Where the observer stands.
struct ObserverPlace {
    double latitude;  // geodetic, degrees, north positive [−90, 90]
    double longitude; // degrees, east positive [−180, 180]
    double height;    // above sea level, metres
};

// The air that bends the light: pressure 0 is no refraction.
struct Atmosphere {
    double pressure;    // hPa, 0 or more
    double temperature; // °C, above −273
};

inline constexpr Atmosphere standard_atmosphere{1010.0, 10.0};
inline constexpr Atmosphere no_atmosphere{0.0, 10.0};

// The places and the air that the programs and the Python package take
// (the routines themselves check only what day_events says): a closed range
// each, in the units of ObserverPlace and Atmosphere.
struct ValueRange {
    double lowest;
    double highest;
};
struct ObserverLimits {
    ValueRange latitude;    // degrees
    ValueRange longitude;   // degrees
    ValueRange height;      // metres: the Dead Sea's shore to above the highest peaks
    ValueRange pressure;    // hPa: 0 (no refraction) to above any weather
    ValueRange temperature; // °C
};
inline constexpr ObserverLimits observer_limits{
    {-90.0, 90.0}, {-180.0, 180.0}, {-500.0, 10000.0}, {0.0, 1200.0}, {-100.0, 60.0}};

// Greenwich mean sidereal time.
//   jd: the instant (days of UT, taken as UT1).
//   Returns: degrees [0, 360).
// Steps:
//   1. jd0 = the preceding 0h UT, Tu = (jd0 − 2451545) / 36525 and the
//      seconds of the day s = (jd − jd0)·86400;
//   2. GMST at 0h: 24110.54841 + 8640184.812866·Tu + 0.093104·Tu² −
//      6.2e-6·Tu³ seconds;
//   3. plus s times the ratio of sidereal to universal time,
//      1.002737909350795 + 5.9006e-11·Tu − 5.9e-15·Tu²;
//   4. reduced to one day of 86400 s and turned into degrees (240 s a degree).
// Source: the IAU 1982 expression (Aoki et al. 1982), as the Explanatory
// Supplement to the Astronomical Almanac gives it.
// Limits: mean time (no equation of the equinoxes, at most 1.2 s); the
// split at 0h keeps about 1e-5 s of the day at the Julian dates of today.
double greenwich_mean_sidereal_time(JulianDate jd) noexcept;

// Local mean sidereal time: GMST plus the east longitude, degrees [0, 360).
double local_sidereal_time(JulianDate jd, double longitude) noexcept;

// The equation of the equinoxes of the chosen theory's places at jd (UT),
// degrees: 0 for the program's theory (mean places, mean sidereal time);
// Δψ·cos ε_A (IAU 2000B nutation and IAU 2006 ε_A at TT = UT + ΔT) for the
// precise one, about ±0.005° (±1.2 s of time).
double equation_of_equinoxes(JulianDate jd, const TheoryChoice& choice) noexcept;

// The local sidereal time that the chosen theory's places go with, degrees
// [0, 360): local_sidereal_time(jd, longitude + equation_of_equinoxes(jd,
// choice)), the mean one for the program's theory, the apparent one for the
// precise theory.
double local_sidereal_time(JulianDate jd, double longitude, const TheoryChoice& choice) noexcept;

// The obliquity of the ecliptic in the frame of the chosen theory's places,
// degrees: mean_obliquity of jd for the program's theory; for the precise
// one the true obliquity of the date (ε_A + Δε at TT), or ε_A of J2000 with
// Frame::icrs.
double ecliptic_obliquity(JulianDate jd, const TheoryChoice& choice) noexcept;

// Hour angle of a right ascension (hours) at a local sidereal time
// (degrees): LST − 15·α, degrees [−180, 180), positive west of the meridian.
double hour_angle(double local_sidereal_time, double right_ascension) noexcept;

// The observer's place seen from the Earth's centre, in equatorial radii.
struct ObserverGeocentre {
    double rho_sin_phi; // ρ·sin φ′, towards the north pole
    double rho_cos_phi; // ρ·cos φ′, in the plane of the equator
};

// Geocentric position of the observer.
//   place: latitude φ and height h (the longitude is not used).
// Steps:
//   1. u = arctan((b/a)·tan φ), the reduced latitude on the ellipsoid;
//   2. ρ·sin φ′ = (b/a)·sin u + (h / a)·sin φ;
//   3. ρ·cos φ′ = cos u + (h / a)·cos φ.
// Source: Meeus, Astronomical Algorithms (1998), ch. 11, with the IAU 1976
// ellipsoid (a = 6378.14 km, flattening 1/298.257).
ObserverGeocentre observer_geocentre(const ObserverPlace& place) noexcept;

// A body seen from the observer, on the celestial sphere and in the sky.
struct SkyPlace {
    double right_ascension;    // topocentric, hours [0, 24)
    double declination;        // topocentric, degrees
    double hour_angle;         // topocentric, degrees [−180, 180), positive west
    double distance;           // observer to body, AU
    double geometric_altitude; // above the horizon, no refraction, degrees
    double altitude;           // geometric_altitude + refraction, degrees
    double azimuth;            // from north through east, degrees [0, 360)
};

// The topocentric place and the altitude and azimuth of one body.
//   position: geocentric right ascension (hours) and declination (degrees)
//   of the date; distance: Earth centre to body, AU.
//   local_sidereal_time: degrees; place, geocentre: the observer
//   (observer_geocentre of the same place); atmosphere: for the refraction.
// Steps:
//   1. geocentric hour angle H = LST − 15·α;
//   2. parallax: the body's vector (d cos δ cos H, d cos δ sin H, d sin δ),
//      d in Earth radii, less the observer's (ρ cos φ′, 0, ρ sin φ′); its
//      direction gives H′, δ′ and its length the distance;
//   3. to the horizon with the geodetic latitude φ: east = −cos δ′ sin H′,
//      north = sin δ′ cos φ − cos δ′ cos H′ sin φ, up = sin δ′ sin φ +
//      cos δ′ cos H′ cos φ; altitude = atan2(up, √(east² + north²)),
//      azimuth = atan2(east, north) in [0, 360);
//   4. altitude = geometric altitude + refraction(geometric altitude).
// The parallax is exact for a spherical body at the given distance (up to
// about 1° for the Moon, 8.8" for the Sun). No aberration, nutation or
// polar motion: the place is the geocentric one of the date moved by the
// parallax alone.
SkyPlace sky_place(const EquatorialPosition& position, double distance, double local_sidereal_time,
                   const ObserverPlace& place, const ObserverGeocentre& geocentre,
                   const Atmosphere& atmosphere) noexcept;

// Where the refraction below the horizon fades (geometric altitudes,
// degrees): the formula's value at the top, nothing at the bottom and below.
inline constexpr double refraction_fade_top = -1.0;
inline constexpr double refraction_fade_bottom = -6.0;

// Atmospheric refraction, the apparent minus the geometric altitude.
//   altitude: geometric altitude, degrees [−90, 90].
//   atmosphere: pressure P (hPa) and temperature T (°C).
//   Returns: degrees, 0 or more (about 0.48° at the horizon for 1010 hPa
//   and 10 °C, 0 at the zenith and from −6° down).
// Steps:
//   1. h = max(altitude, −1);
//   2. R = 1.02 / tan(h + 10.3 / (h + 5.11)) + 0.0019279 arcminutes;
//   3. below −1°, R falls in a straight line to 0 at −6° and stays 0
//      below: R·max(altitude + 6, 0) / 5;
//   4. R·(P / 1010)·(283 / (273 + T)), in degrees.
// Source: Saemundsson (1986), from the geometric altitude, as Meeus gives it
// (formula 16.4, with his constant that makes R vanish at the zenith); the
// scaling for pressure and temperature is the one that comes with it.
// Limits: within about 0.1' of Bennett's and of the almanac's table above
// the horizon, for ordinary weather; at the horizon the real refraction
// varies by several arcminutes with the air. Below the horizon the formula
// has a pole at −5.11° and no meaning: the line of sight of a body more
// than a few degrees down meets the ground from any place on land (the dip
// of the horizon is under 3° even from the highest summits), so there is
// no air along it to bend anything an observer sees. Step 3 is a stated
// convention, not a model of the air: it keeps the apparent altitude
// continuous and increasing (below −1° its slope is 1 − R(−1)/5, above
// 0.74 for any air of the programs' options, 1200 hPa and −100 °C), leaves
// every altitude above −1° as the formula gives it, and makes the apparent
// altitude the geometric one at the Sun's twilight levels (−6°, −12°,
// −18°). python3-ephem, for 1010 hPa and 10 °C, gives 0.62° at −0.83°,
// 1.5° at −4° (its formula outside its range) and 0 from −9° down: see
// docs/ACCURACY.md. Pressure 0 gives 0 everywhere.
double refraction(double altitude, const Atmosphere& atmosphere) noexcept;

// Every body of an instant seen from one place.
struct ObservedInstant {
    double local_sidereal_time; // degrees [0, 360)
    BodyTable<SkyPlace> bodies;
};

// The sky of one instant: sky_place for the nine bodies of a record.
//   jd: the instant of the record; choice: the theory that computed it
//   (compute_instant(jd, choice, record) of <planete/theory.hpp>).
//   place, atmosphere: the observer and the air.
//   observed: written in full.
// Steps:
//   1. local sidereal time of the choice and the observer's geocentre;
//   2. the planets at Δ, the Sun at R (record.sun_distance);
//   3. the Moon at record.moon_distance (the program's theory: R⊕ / sin π of
//      its parallax series; the precise one: ELP's).
// With Frame::icrs the places are astrometric: pass the apparent record
// (see the conventions above).
// Measured against python3-ephem: see docs/ACCURACY.md.
void observe_instant(JulianDate jd, const TheoryChoice& choice, const InstantRecord& record,
                     const ObserverPlace& place, const Atmosphere& atmosphere,
                     ObservedInstant& observed) noexcept;

// The same for a record of the program's theory: the mean sidereal time
// and the Moon at R⊕ / sin π of moon_horizontal_parallax of jd, whatever
// the record holds (a record of compute_instant(jd, record) holds that
// distance: then the form above with TheoryChoice{} gives the same bits).
void observe_instant(JulianDate jd, const InstantRecord& record, const ObserverPlace& place,
                     const Atmosphere& atmosphere, ObservedInstant& observed) noexcept;

// The Moon's phase.
struct MoonPhase {
    double elongation;           // geocentric angle Sun–Earth–Moon, degrees [0, 180]
    double phase_angle;          // angle Sun–Moon–Earth, degrees [0, 180]
    double illuminated_fraction; // (1 + cos i) / 2, 0 new to 1 full
    bool waxing;                 // east of the Sun (the evening sky)
};

// A planet's place beside the Sun.
struct PlanetAspect {
    double elongation;           // geocentric angle Sun–Earth–planet, degrees [0, 180]
    bool east;                   // east of the Sun: the evening sky; else the morning sky
    double illuminated_fraction; // (1 + cos φ) / 2 of the phase angle φ
};

// Phase, elongation and apparent size of every body.
struct PhaseRecord {
    MoonPhase moon;
    PlanetTable<PlanetAspect> planets;
    BodyTable<double> apparent_diameter; // geocentric, degrees
};

// Phase and elongation of an instant's record.
//   jd: the instant of the record; choice: the theory that computed it.
//   phases: written in full.
// Steps:
//   1. unit vectors of the Sun and of each body from their right ascension
//      and declination; elongation ψ = the angle between the Sun's and the
//      body's; east when (Sun × body) points to the north ecliptic pole
//      (ecliptic_obliquity of the choice), i.e. the body is ahead of the Sun
//      in ecliptic longitude;
//   2. the Moon's phase angle i = atan2(R sin ψ, Δ − R cos ψ), with R the
//      Sun's and Δ the Moon's distance (record.moon_distance);
//   3. a planet's illuminated fraction from its phase angle of the record;
//   4. apparent diameters 2·arcsin(radius / distance) from the equatorial
//      radii of body_table (<planete/bodies.hpp>).
// Sources: Meeus, Astronomical Algorithms, ch. 41 and 48.
// Limits: geocentric (the Moon's elongation from a place differs by up to
// 1°); Saturn's rings are not part of its diameter nor of its fraction.
void phase_and_elongation(JulianDate jd, const TheoryChoice& choice, const InstantRecord& record,
                          PhaseRecord& phases) noexcept;

// The same for a record of the program's theory: the mean obliquity of jd
// and the Moon's distance of its parallax series, whatever the record holds
// (for compute_instant's record, the form above with TheoryChoice{}).
void phase_and_elongation(JulianDate jd, const InstantRecord& record, PhaseRecord& phases) noexcept;

// What happens in the sky of one body on one day.
enum class EventKind : int {
    rise,
    transit, // upper culmination: the topocentric hour angle passes 0
    set,
    astronomical_dawn, // the Sun's centre rises through −18°
    nautical_dawn,     // −12°
    civil_dawn,        // −6°
    civil_dusk,        // the Sun's centre sets through −6°
    nautical_dusk,     // −12°
    astronomical_dusk, // −18°
};

inline constexpr int event_kind_count = static_cast<int>(EventKind::astronomical_dusk) + 1;

// The kinds by an English identifier, in EventKind order (the Python
// package's names).
inline constexpr std::array<const char*, event_kind_count> event_kind_identifiers = {
    "rise",       "transit",    "set",           "astronomical_dawn", "nautical_dawn",
    "civil_dawn", "civil_dusk", "nautical_dusk", "astronomical_dusk"};
static_assert(every_name_given(event_kind_identifiers), "a name for every EventKind");

// A level the body did not cross on the day: above it or below it all day.
enum class DayState : int { crosses, always_above, always_below };

// The Sun's twilight levels, in the order of DayEvents::twilight.
enum class Twilight : int { civil = 0, nautical = 1, astronomical = 2 };

// Geometric topocentric altitudes of the events, degrees: the upper limb
// at −0°34′ (refraction at the horizon folded in), the parallax applied
// once; for the planets the centre at −0°34′, for the Sun the centre at
// −0°50′, for the Moon the centre at −0°34′ less its topocentric
// semidiameter. Refraction options never move these.
inline constexpr double horizon_altitude = -34.0 / 60.0;
inline constexpr double sun_horizon_altitude = -50.0 / 60.0;
inline constexpr std::array<double, 3> twilight_altitudes = {-6.0, -12.0, -18.0};

// The scan of a day: the altitude is sampled every hour, and each crossing is
// bisected to within a second (see body_day_events for how few exact places
// that takes). Between two samples the altitude of these
// bodies has at most one extreme; a sampled extreme that stays within
// `extreme_margin` of a level is searched to the second, so that a body
// that only touches a level (two crossings minutes apart) is found too.
inline constexpr double event_scan_step = 1.0 / 24.0;    // days
inline constexpr double event_precision = 1.0 / 86400.0; // days
inline constexpr double extreme_margin = 1.0;            // degrees

// One event of a day.
struct SkyEvent {
    Body body;
    EventKind kind;
    JulianDate time; // UT
    double azimuth;  // degrees [0, 360), from north through east
    double altitude; // geometric topocentric altitude of the centre, degrees
};

inline constexpr int max_day_events = 96;

// The events of one local day, in time order, and the levels not crossed.
struct DayEvents {
    std::array<SkyEvent, max_day_events> events;
    int count;
    bool complete;                    // false only if more events came than fit
    BodyTable<DayState> horizon;      // rise and set
    std::array<DayState, 3> twilight; // the Sun, by Twilight
};

// The events of the nine bodies over one local day.
//   day_start: the instant at which the local day begins (its 0h local time
//   expressed in UT); the day is [day_start, day_start + 1).
//   place: the observer. events: written in full when the result is ok;
//   after a refused argument or a fault its contents mean nothing.
// Steps:
//   1. the arguments: a finite day_start, a latitude in [−90, 90], a
//      longitude in [−180, 180] and a finite height, and under the precise
//      theory a day whose samples (two hours before it to two after it)
//      have their TT within precise_first_jd … precise_last_jd (ΔT and the
//      frame accepted), else 201 at 0601:0001;
//   2. for each body in table order, steps 2 to 6 of body_day_events;
//   3. the events merged in time order (a stable order: ties keep the body
//      order).
// Returns the refused arguments or the first floating fault met, or none;
// docs/FAULTS.md lists the locations that day_start and place reach.
//   choice: the theory of the places (the form without it: TheoryChoice{},
//   the program's theory). Under the precise theory the places are the
//   apparent ones of the true equinox with the apparent sidereal time, the
//   Moon at ELP's distance, whatever choice.frame (see the conventions).
Status day_events(JulianDate day_start, const TheoryChoice& choice, const ObserverPlace& place,
                  DayEvents& events) noexcept;
Status day_events(JulianDate day_start, const ObserverPlace& place, DayEvents& events) noexcept;

// The events of one body over one local day.
//   body, day_start, choice, place: as for day_events.
//   events: cleared, then receives this body's events in time order and its
//   states (the other bodies' states are set to always_below and mean
//   nothing).
// Steps:
//   1. the arguments, as day_events checks them, else 201 at 0602:0001;
//   2. sample the body's geometric topocentric altitude (less the level's
//      own part, the Moon's semidiameter) and hour angle every
//      event_scan_step from two steps before the day to two after it; the
//      samples are those of the body's geocentric place interpolated
//      (degree 4) through its exact place at five of them, seven hours
//      apart, the first and the last included, and a sample the
//      interpolation could put on the wrong side of a comparison below
//      (within 0.01° of a level, of extreme_margin from it, or of its
//      neighbour) is computed exactly;
//   3. for each level (the horizon; the Sun's three twilights): a change of
//      side between two samples inside the day is bisected to
//      event_precision; a sampled maximum below the level or minimum above
//      it, within extreme_margin, is searched by golden section, and when
//      the extreme passes the level both crossings are bisected. Each
//      bisection is decided by the interpolated track's crossing once the
//      exact places 0.05 s on either side of it confirm it (otherwise it
//      halves on exact places), so its instant is the plain bisection's
//      with two exact places instead of twelve;
//   4. no crossing: the level's state is always_above or always_below, from
//      the first sample;
//   5. transit: a change of the hour angle from negative to positive,
//      bisected the same way;
//   6. each event's azimuth and altitude at its instant, from its exact
//      place; time order.
// A day of the nine bodies at 46.77° N takes about 148 exact places (five a
// body for the interpolation, three an event).
// Limits: measured against python3-ephem in docs/ACCURACY.md. The
// thresholds are geometric; refraction varies by several arcminutes at the
// horizon, so a real rise can differ by a minute or more from any
// prediction.
Status body_day_events(Body body, JulianDate day_start, const TheoryChoice& choice,
                       const ObserverPlace& place, DayEvents& events) noexcept;
Status body_day_events(Body body, JulianDate day_start, const ObserverPlace& place,
                       DayEvents& events) noexcept;

// One crossing of an altitude level.
struct LevelCrossing {
    JulianDate time; // UT
    bool upward;     // the body rises through the level; false: it sinks through it
    double azimuth;  // degrees [0, 360), from north through east
    double altitude; // geometric topocentric altitude of the centre, degrees
};

inline constexpr int max_level_crossings = 16;

// The crossings of one level in one local day, in time order.
struct LevelCrossings {
    std::array<LevelCrossing, max_level_crossings> crossing;
    int count;
    bool complete;  // false only if more crossings came than fit
    DayState state; // crosses, or the side of the level the body keeps all day
};

// The crossings of altitude levels by one body over one local day.
//   body, day_start, choice, place: as for body_day_events.
//   atmosphere: the air of the levels' refraction; no_atmosphere (pressure
//   0) makes every level a geometric altitude.
//   altitudes: the levels, degrees [−90, 90], each the apparent altitude
//   of the body's centre, topocentric (the parallax applied), with the
//   refraction of `atmosphere` (refraction above, which leaves every
//   altitude from −6° down geometric). The centre, for the Moon too: no
//   semidiameter, unlike the Moon's rise.
//   crossings: one per level, in the order of altitudes, written in full
//   when the result is ok; after a refused argument or a fault their
//   contents mean nothing.
// Steps:
//   1. the arguments, as day_events checks them, and as many crossings as
//      altitudes, each altitude in [−90, 90] (not NaN), a pressure from 0
//      and a temperature above −273 °C, both finite, else 201 at 0603:0001;
//   2. each level turned into the geometric altitude whose apparent
//      altitude it is (the apparent altitude increases with the geometric
//      one, so there is one), by bisection to 1e-9°;
//   3. the body's geometric topocentric altitude of the centre and its hour
//      angle sampled as in step 2 of body_day_events, once for all levels;
//   4. each level searched as the horizon in step 3 of body_day_events
//      (bisection to event_precision, a sampled extreme within
//      extreme_margin searched by golden section), its state from the
//      first sample when it is not crossed;
//   5. each crossing's azimuth and altitude at its instant.
// Limits: the accuracy of the body's places; the time of a crossing is
// uncertain by the place's error divided by the rate of the altitude, which
// falls to 0 at the culmination: a level a few arcminutes below the day's
// highest altitude has crossings minutes or more from another program's,
// or none. Measured against python3-ephem with its horizon at the same
// levels (docs/ACCURACY.md, 2000-2030 at four places up to 70° N), minutes:
// rms 0.02 (the Sun) to 0.6 (Saturn); at most 0.6 for the Sun, 3.4 for the
// Moon, 2.8 for Mars and Jupiter, 6.5 for Saturn, the largest where a level
// is grazed far north.
Status altitude_crossings(Body body, JulianDate day_start, const TheoryChoice& choice,
                          const ObserverPlace& place, const Atmosphere& atmosphere,
                          std::span<const double> altitudes,
                          std::span<LevelCrossings> crossings) noexcept;
Status altitude_crossings(Body body, JulianDate day_start, const ObserverPlace& place,
                          const Atmosphere& atmosphere, std::span<const double> altitudes,
                          std::span<LevelCrossings> crossings) noexcept;

// How far next_day_event looks: this many days after the instant.
inline constexpr int next_event_search_days = 366;

// The first event of a kind after an instant.
struct NextEvent {
    bool found;
    SkyEvent event; // when found
    // Found: crosses. Not found: the state of the kind's level on the last
    // day searched (always_above or always_below but for a day that had
    // only the other crossing of the level).
    DayState state;
};

// The first event of one kind of one body after an instant: its next
// rising, transit or setting (or, for the Sun, a twilight).
//   body, kind: rise, transit or set of any body, a dawn or a dusk of the
//   Sun. after: the instant, UT; the event comes more than event_precision
//   (the search's second) after it, so that an event's own instant gives
//   the next one, not the event again.
//   choice, place: as for body_day_events.
//   next: found and the event as body_day_events gives it (the same levels
//   and the same search), or not found within next_event_search_days.
// Steps:
//   1. the arguments: a finite after, the place as day_events checks it, a
//      kind of the body, else 201 at 0604:0001;
//   2. the days [after + k, after + k + 1), k = 0, 1, ..., each searched
//      as body_day_events searches a local day (its argument check
//      included: under the precise theory a day whose samples leave the
//      theory's years is refused with 201 at 0604:0001), until one holds
//      an event of the kind after `after`, or next_event_search_days days
//      have none.
// Limits: those of body_day_events. Costs about as much as one
// body_day_events per day searched: a day for a transit, a day or two for
// a rising or setting except near the poles.
Status next_day_event(Body body, EventKind kind, JulianDate after, const TheoryChoice& choice,
                      const ObserverPlace& place, NextEvent& next) noexcept;
Status next_day_event(Body body, EventKind kind, JulianDate after, const ObserverPlace& place,
                      NextEvent& next) noexcept;

} // namespace planete
