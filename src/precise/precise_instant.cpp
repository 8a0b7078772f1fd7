#include "precise/precise_instant.hpp"

#include <cmath>

#include "common/angles.hpp"
#include "common/distances.hpp"
#include "common/fp_fault.hpp"
#include "precise/delta_t.hpp"
#include "precise/light.hpp"
#include "precise/magnitude.hpp"
#include "precise/moon_elp.hpp"

namespace planete::precise {

namespace {

constexpr double seconds_per_day = 86400.0;
constexpr double days_per_millennium = 365250.0;
constexpr double days_per_century = 36525.0;
constexpr double jd_j2000 = 2451545.0;

// The planets' tables in the order of the bodies.
constexpr const vsop87::Tables* planet_tables[planet_count] = {
    &vsop87::mercury, &vsop87::venus,  &vsop87::mars,   &vsop87::jupiter,
    &vsop87::saturn,  &vsop87::uranus, &vsop87::neptune};

// The reciprocal masses of the planets (solar masses), in the order of the
// bodies, and the Earth's with the Moon's.
constexpr double reciprocal_masses[planet_count] = {6023600.0, 408523.71, 3098708.0, 1047.3486,
                                                    3497.898,  22902.98,  19412.24};
constexpr double earth_moon_reciprocal_mass = 328900.56;

// The north poles of Saturn and Uranus, ICRS, degrees (the IAU WGCCRE report
// of 2009, Archinal et al. 2011); T in Julian centuries of TDB from J2000.
Vector pole(double right_ascension, double declination) {
    const double a = radians(right_ascension);
    const double d = radians(declination);
    return {std::cos(d) * std::cos(a), std::cos(d) * std::sin(a), std::sin(d)};
}
Vector saturn_pole(double t) { return pole(40.589 - 0.036 * t, 83.537 - 0.004 * t); }
Vector uranus_pole() { return pole(257.311, -15.175); }

// The latitude (degrees) of the point of a planet under the source whose
// light comes along `towards_planet`, for a pole.
double sub_latitude(const Vector& axis, const Vector& towards_planet) {
    return degrees(angle_between(axis, towards_planet)) - 90.0;
}

Vector rectangular(const vsop87::Spherical& s) {
    const double cb = std::cos(s.latitude);
    return {s.radius * cb * std::cos(s.longitude), s.radius * cb * std::sin(s.longitude),
            s.radius * std::sin(s.latitude)};
}

// The velocity of a body from its spherical motion (per day).
Vector rectangular_velocity(const vsop87::Motion& m) {
    const double l = m.place.longitude;
    const double b = m.place.latitude;
    const double r = m.place.radius;
    const double cl = std::cos(l);
    const double sl = std::sin(l);
    const double cb = std::cos(b);
    const double sb = std::sin(b);
    const double dl = m.rate.longitude;
    const double db = m.rate.latitude;
    const double dr = m.rate.radius;
    return {dr * cb * cl - r * sb * db * cl - r * cb * sl * dl,
            dr * cb * sl - r * sb * db * sl + r * cb * cl * dl, dr * sb + r * cb * db};
}

CoarseMotion coarse_motion(const vsop87::Tables& tables, double t) {
    const vsop87::Motion m = vsop87::motion(tables.coarse, t);
    return {rectangular(m.place), rectangular_velocity(m)};
}

LightTimePlace light_time_place(const vsop87::Tables& tables, const CoarseMotion& coarse,
                                const EarthState& earth, double t) {
    const Vector& e = earth.position;
    const Vector& vs = earth.sun_velocity;
    // 2.
    double tau = 0.0;
    for (int k = 0; k < 2; ++k) {
        tau = length(coarse.position - tau * coarse.velocity - e - tau * vs) / light_au_per_day;
    }
    // 3.
    const Vector p = rectangular(vsop87::place(tables.series, t - tau / days_per_millennium));
    const double tau_final = length(p - e - tau * vs) / light_au_per_day;
    const Vector emitted = p - (tau_final - tau) * coarse.velocity;
    // 4.
    return {emitted, emitted - e - tau_final * vs, tau_final};
}

EquatorialPosition to_hours_degrees(const Vector& v) {
    double alpha = std::atan2(v.y, v.x);
    if (alpha < 0.0) {
        alpha += 2.0 * pi;
    }
    double hours = degrees(alpha) / 15.0;
    if (hours >= 24.0) {
        hours = 0.0;
    }
    return {hours, degrees(std::atan2(v.z, std::hypot(v.x, v.y)))};
}

constexpr Status refused{FaultNumber::argument_refused,
                         fault_location(FaultRoutine::precise_instant, 1)};

} // namespace

EarthState earth_state(double t) noexcept {
    EarthState s{};
    // 1.
    s.position = rectangular(vsop87::place(vsop87::earth.series, t));
    s.velocity = coarse_motion(vsop87::earth, t).velocity;
    // 2.
    Vector momentum = (1.0 / earth_moon_reciprocal_mass) * s.velocity;
    double mass = 1.0 + 1.0 / earth_moon_reciprocal_mass;
    for (const PlanetIndex p : all_planets) {
        const std::size_t k = body_slot(p);
        s.planets[p] = coarse_motion(*planet_tables[k], t);
        momentum = momentum + (1.0 / reciprocal_masses[k]) * s.planets[p].velocity;
        mass += 1.0 / reciprocal_masses[k];
    }
    s.sun_velocity = (-1.0 / mass) * momentum;
    return s;
}

LightTimePlace planet_place(PlanetIndex planet, const EarthState& earth, double t) noexcept {
    // 1.
    return light_time_place(*planet_tables[body_slot(planet)], earth.planets[planet], earth, t);
}

LightTimePlace sun_place(const EarthState& earth) noexcept {
    const double tau = length(earth.position) / light_au_per_day;
    return {Vector{0.0, 0.0, 0.0}, (-1.0) * earth.position - tau * earth.sun_velocity, tau};
}

EquatorialPosition equatorial(const Vector& direction) noexcept {
    return to_hours_degrees(direction);
}

Vector observed_direction(const Vector& geocentric, const Vector& heliocentric,
                          const Vector& earth_position, const Vector& earth_velocity, bool deflect,
                          Frame frame, const InstantFrames& frames) noexcept {
    // 1.
    Vector p = unit(geocentric);
    const double em = length(earth_position);
    if (deflect) {
        p = solar_deflection(p, unit(heliocentric), (1.0 / em) * earth_position, em);
    }
    if (frame == Frame::icrs) {
        return p;
    }
    // 2.
    const Vector apparent = aberration(p, (1.0 / light_au_per_day) * earth_velocity, em);
    return frames.bias_precession_nutation * apparent;
}

namespace {

// What every body of one instant shares: TT, the frames and the Earth.
struct InstantContext {
    double jd_tt;
    double centuries; // Julian centuries of TT from J2000
    InstantFrames frames;
    EarthState earth;
    Vector earth_icrs;          // heliocentric, AU
    Vector earth_velocity_icrs; // barycentric, AU per day
};

// The TT of jd (UT) by the choice's ΔT; false when the range or the frame
// refuses it.
bool instant_tt(JulianDate jd, const TheoryChoice& choice, double& jd_tt) {
    const double delta_t = std::isnan(choice.delta_t) ? delta_t_seconds(jd.days) : choice.delta_t;
    jd_tt = jd.days + delta_t / seconds_per_day;
    return jd_tt >= precise_first_jd && jd_tt <= precise_last_jd &&
           (choice.frame == Frame::apparent || choice.frame == Frame::icrs);
}

// The range, ΔT and the frame of the choice, then the frames and, with
// `earth`, the Earth's state. False: the instant is refused.
bool instant_context(JulianDate jd, const TheoryChoice& choice, bool earth, InstantContext& c) {
    if (!instant_tt(jd, choice, c.jd_tt)) {
        return false;
    }
    c.centuries = (c.jd_tt - jd_j2000) / days_per_century;
    c.frames = instant_frames(c.centuries);
    if (earth) {
        const Matrix& to_icrs = c.frames.vsop87_to_icrs;
        c.earth = earth_state(vsop87::julian_millennia(c.jd_tt));
        c.earth_icrs = to_icrs * c.earth.position;
        c.earth_velocity_icrs = to_icrs * (c.earth.velocity + c.earth.sun_velocity);
    }
    return true;
}

EquatorialPosition sun_direction(const InstantContext& c, Frame frame) {
    const LightTimePlace sun = sun_place(c.earth);
    return to_hours_degrees(observed_direction(c.frames.vsop87_to_icrs * sun.geocentric, Vector{},
                                               c.earth_icrs, c.earth_velocity_icrs, false, frame,
                                               c.frames));
}

// A planet's direction, and its heliocentric and geocentric vectors (ICRS).
EquatorialPosition planet_direction(const InstantContext& c, PlanetIndex p, Frame frame,
                                    Vector& heliocentric, Vector& geocentric) {
    const LightTimePlace place = planet_place(p, c.earth, vsop87::julian_millennia(c.jd_tt));
    geocentric = c.frames.vsop87_to_icrs * place.geocentric;
    heliocentric = c.frames.vsop87_to_icrs * place.heliocentric;
    return to_hours_degrees(observed_direction(geocentric, heliocentric, c.earth_icrs,
                                               c.earth_velocity_icrs, true, frame, c.frames));
}

// The Moon's direction: ecliptic and mean equinox of the date, light time
// and aberration in.
EquatorialPosition moon_direction(const InstantContext& c, const MoonElpPosition& moon,
                                  Frame frame) {
    const InstantFrames& frames = c.frames;
    const double beta = radians(moon.latitude);
    if (frame == Frame::apparent) {
        const double lambda = radians(moon.longitude) + frames.nutation.longitude;
        const double epsilon = frames.mean_obliquity + frames.nutation.obliquity;
        const Vector ecliptic{std::cos(beta) * std::cos(lambda), std::cos(beta) * std::sin(lambda),
                              std::sin(beta)};
        return to_hours_degrees(
            Vector{ecliptic.x, ecliptic.y * std::cos(epsilon) - ecliptic.z * std::sin(epsilon),
                   ecliptic.y * std::sin(epsilon) + ecliptic.z * std::cos(epsilon)});
    }
    // The mean equator of the date, then the ICRS; the astrometric place is
    // seen from the Earth as it moves meanwhile: less the Earth's barycentric
    // velocity times the light time (the aberration that the apparent place
    // has in).
    const double lambda = radians(moon.longitude);
    const double epsilon = frames.mean_obliquity;
    const double distance = moon.distance / astronomical_unit_km;
    const Vector ecliptic{distance * std::cos(beta) * std::cos(lambda),
                          distance * std::cos(beta) * std::sin(lambda), distance * std::sin(beta)};
    const Vector mean_of_date{ecliptic.x,
                              ecliptic.y * std::cos(epsilon) - ecliptic.z * std::sin(epsilon),
                              ecliptic.y * std::sin(epsilon) + ecliptic.z * std::cos(epsilon)};
    const Vector icrs = transposed_times(frames.bias_precession, mean_of_date);
    const double tau = distance / light_au_per_day;
    return to_hours_degrees(icrs - tau * c.earth_velocity_icrs);
}

} // namespace

Status precise_instant(JulianDate jd, const TheoryChoice& choice, InstantRecord& record) noexcept {
    record.moon_right_ascension_undefined = false;
    InstantContext c{};
    if (!instant_context(jd, choice, true, c)) {
        return refused;
    }

    // The Sun.
    record.sun = sun_direction(c, choice.frame);
    record.sun_distance = length(c.earth.position);

    // The planets.
    const double year = 2000.0 + (c.jd_tt - jd_j2000) / 365.25;
    for (const PlanetIndex p : all_planets) {
        Vector heliocentric{};
        Vector geocentric{};
        record.planets[p] = planet_direction(c, p, choice.frame, heliocentric, geocentric);
        const double r = length(heliocentric);
        const double delta = length(geocentric);
        const double phase = degrees(angle_between(heliocentric, geocentric));
        record.geometry[p] = PlanetGeometry{r, delta, phase};
        MagnitudeGeometry g{r, delta, phase, 0.0, 0.0, year};
        if (p == Body::saturn || p == Body::uranus) {
            const Vector axis = p == Body::saturn ? saturn_pole(c.centuries) : uranus_pole();
            g.sun_sub_latitude = sub_latitude(axis, heliocentric);
            g.earth_sub_latitude = sub_latitude(axis, geocentric);
        }
        record.magnitudes[p] = planet_magnitude(p, g);
    }

    // The Moon.
    const MoonElpPosition moon = moon_elp(c.jd_tt);
    record.moon = moon_direction(c, moon, choice.frame);
    record.moon_distance = moon.distance / astronomical_unit_km;
    return Status{FaultNumber::none, {}};
}

namespace {

// One body's place of the instant c.
void body_place_of(const InstantContext& c, Body body, Frame frame, BodyPlace& place) {
    place.equation_of_equinoxes = equation_of_equinoxes(c.frames.nutation, c.frames.mean_obliquity);
    if (body == Body::moon) {
        const MoonElpPosition moon = moon_elp(c.jd_tt);
        place.position = moon_direction(c, moon, frame);
        place.distance = moon.distance / astronomical_unit_km;
    } else if (body == Body::sun) {
        place.position = sun_direction(c, frame);
        place.distance = length(c.earth.position);
    } else {
        Vector heliocentric{};
        Vector geocentric{};
        place.position = planet_direction(c, planet_of(body), frame, heliocentric, geocentric);
        place.distance = length(geocentric);
    }
}

} // namespace

Status precise_body_place(Body body, JulianDate jd, const TheoryChoice& choice,
                          BodyPlace& place) noexcept {
    InstantContext c{};
    const bool earth = body != Body::moon || choice.frame == Frame::icrs;
    if (!instant_context(jd, choice, earth, c)) {
        return refused;
    }
    body_place_of(c, body, choice.frame, place);
    return Status{FaultNumber::none, {}};
}

Status precise_body_places(JulianDate jd, const TheoryChoice& choice, const BodyTable<bool>& wanted,
                           BodyTable<BodyPlace>& places, double& obliquity) noexcept {
    InstantContext c{};
    bool earth = choice.frame == Frame::icrs;
    for (const Body body : all_bodies) {
        earth = earth || (wanted[body] && body != Body::moon);
    }
    if (!instant_context(jd, choice, earth, c)) {
        return refused;
    }
    obliquity = frame_obliquity(c.frames.mean_obliquity, c.frames.nutation, choice.frame);
    for (const Body body : all_bodies) {
        if (wanted[body]) {
            body_place_of(c, body, choice.frame, places[body]);
        }
    }
    return Status{FaultNumber::none, {}};
}

Status precise_sun_distance(PlanetIndex planet, JulianDate jd, const TheoryChoice& choice,
                            double& distance) noexcept {
    double jd_tt = 0.0;
    if (!instant_tt(jd, choice, jd_tt)) {
        return refused;
    }
    distance =
        vsop87::place(planet_tables[body_slot(planet)]->series, vsop87::julian_millennia(jd_tt))
            .radius;
    return Status{FaultNumber::none, {}};
}

double frame_obliquity(double mean_obliquity, const Nutation& nutation, Frame frame) noexcept {
    const double obliquity =
        frame == Frame::icrs ? precession_angles(0.0).epsilon : mean_obliquity + nutation.obliquity;
    return degrees(obliquity);
}

double equation_of_equinoxes(const Nutation& nutation, double mean_obliquity) noexcept {
    return degrees(nutation.longitude * std::cos(mean_obliquity));
}

bool precise_computes(JulianDate first, JulianDate last, const TheoryChoice& choice) noexcept {
    InstantContext c{};
    return instant_context(first, choice, false, c) && instant_context(last, choice, false, c);
}

PreciseFrame precise_frame(JulianDate jd, const TheoryChoice& choice) noexcept {
    const double delta_t = std::isnan(choice.delta_t) ? delta_t_seconds(jd.days) : choice.delta_t;
    const double centuries = (jd.days + delta_t / seconds_per_day - jd_j2000) / days_per_century;
    const double mean_obliquity = precession_angles(centuries).epsilon;
    const Nutation nutation = nutation_2000b(centuries);
    return {equation_of_equinoxes(nutation, mean_obliquity),
            frame_obliquity(mean_obliquity, nutation, choice.frame)};
}

} // namespace planete::precise
