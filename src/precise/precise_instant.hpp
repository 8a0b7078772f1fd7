// The precise theory's computation of one instant, and its steps for the
// tests.
#pragma once

#include <planete/ephemeris.hpp>
#include <planete/theory.hpp>

#include "ephemeris/body_place.hpp"
#include "precise/frames.hpp"
#include "precise/vsop87.hpp"

namespace planete::precise {

// A body's place and velocity from its coarse series, heliocentric in
// VSOP87's frame: AU, AU per day.
struct CoarseMotion {
    Vector position;
    Vector velocity;
};

// The Earth at an instant, in VSOP87's frame (ecliptic and equinox of J2000),
// and the planets' coarse motions that gave the Sun's velocity.
struct EarthState {
    Vector position;     // heliocentric, AU
    Vector velocity;     // heliocentric, AU per day (of the coarse series)
    Vector sun_velocity; // the Sun's barycentric velocity, AU per day
    PlanetTable<CoarseMotion> planets;
};

// The Earth's heliocentric place and velocity and the Sun's barycentric
// velocity at t (Julian millennia of TDB from J2000).
// Steps:
//   1. the Earth's series at t, and its coarse series' motion for the
//      velocity, into rectangular coordinates;
//   2. the coarse motion of the seven planets, and the Sun's velocity about
//      the barycentre, −Σ mᵢ·vᵢ / (1 + Σ mᵢ), with the planets' masses in
//      solar masses (the Earth's with the Moon's; IAU 2009 system of
//      constants, from DE405/DE421: Mercury 1/6023600, Venus 1/408523.71,
//      Earth and Moon 1/328900.56, Mars 1/3098708, Jupiter 1/1047.3486,
//      Saturn 1/3497.898, Uranus 1/22902.98, Neptune 1/19412.24).
// Accuracy: the velocities within 5e-5 of the body's speed (the coarse
// series, tools/vsop87/measure.py): the Earth's gives the aberration to
// 0.001", the Sun's, about 13 m/s, to a few per cent.
EarthState earth_state(double t) noexcept;

// A body seen from the Earth, in VSOP87's frame.
struct LightTimePlace {
    Vector heliocentric; // the body when the light left it, heliocentric, AU
    Vector geocentric;   // from the Earth at the instant, AU (barycentric light path)
    double light_time;   // days
};

// The place of a planet seen from the Earth's centre at t, the light time
// included.
//   earth: earth_state of the same t.
// Steps:
//   1. the coarse place P₀ and velocity V of the planet at t (earth_state's);
//   2. the light time estimated twice from them: τ = |P₀ − τV − E − τ·v☉|/c,
//      v☉ the Sun's barycentric velocity (the light travels in the
//      barycentric frame: the Sun moves by −τ·v☉ meanwhile);
//   3. the planet's series at t − τ, P, and the light time again from it,
//      τ′ = |P − E − τ·v☉|/c; the planet at t − τ′, P − (τ′ − τ)·V;
//   4. the geocentric vector P(t − τ′) − E(t) − τ′·v☉.
// Accuracy: τ′ − τ is a few tenths of a millisecond (the coarse place's
// error over c), so the step of 3 adds no error above 1e-10 AU.
LightTimePlace planet_place(PlanetIndex planet, const EarthState& earth, double t) noexcept;

// The Sun seen from the Earth's centre: −E − τ·v☉, τ = |E|/c.
LightTimePlace sun_place(const EarthState& earth) noexcept;

// A direction's right ascension (hours [0, 24)) and declination (degrees).
EquatorialPosition equatorial(const Vector& direction) noexcept;

// The direction of a body in the chosen frame, from its LightTimePlace and
// the Earth's state turned into the ICRS.
//   geocentric, heliocentric, earth_position, earth_velocity: ICRS (AU,
//   AU per day, the Earth's velocity barycentric); deflect: false for the
//   Sun itself.
// Steps:
//   1. p, the unit geocentric vector, bent by the Sun (solar_deflection);
//   2. Frame::icrs: p; Frame::apparent: p with the aberration of the
//      Earth's velocity, turned by the bias-precession-nutation matrix.
Vector observed_direction(const Vector& geocentric, const Vector& heliocentric,
                          const Vector& earth_position, const Vector& earth_velocity, bool deflect,
                          Frame frame, const InstantFrames& frames) noexcept;

// The computation of one instant by the precise theory (see
// <planete/theory.hpp>): the range and ΔT checked, then the Earth, the
// Sun, the seven planets with their magnitudes and geometry, the Moon.
// Refusal: 201 (argument_refused) at 0801:0001.
Status precise_instant(JulianDate jd, const TheoryChoice& choice, InstantRecord& record) noexcept;

// One body's place by the precise theory, for the searches that follow one
// body: the steps of precise_instant for that body alone, in the same
// arithmetic (its figures there to the bit). The Sun and the planets need
// the Earth's state (the Earth's series and the coarse ones that give the
// Sun's velocity), then the body's own series; the Moon ELP alone (and the
// Earth's velocity for Frame::icrs); the frames, the nutation with them,
// once. equation_of_equinoxes: of that nutation.
// Refusal: as precise_instant (nothing written).
Status precise_body_place(Body body, JulianDate jd, const TheoryChoice& choice,
                          BodyPlace& place) noexcept;

// The places of the bodies of `wanted` at one instant, for the searches
// that sample every body at once: each precise_body_place's figures to the
// bit, the steps the bodies share (TT, the frames and the nutation, the
// Earth's state) done once. obliquity: precise_frame's, degrees. The places
// of the bodies not wanted are left as they were.
// Refusal: as precise_instant (nothing written).
Status precise_body_places(JulianDate jd, const TheoryChoice& choice, const BodyTable<bool>& wanted,
                           BodyTable<BodyPlace>& places, double& obliquity) noexcept;

// A planet's distance from the Sun at jd (UT), AU: the radius of its series
// at TT = UT + ΔT, where the planet is at that instant (no light time).
// Refusal: as precise_instant (nothing written).
Status precise_sun_distance(PlanetIndex planet, JulianDate jd, const TheoryChoice& choice,
                            double& distance) noexcept;

// The obliquity of a frame's ecliptic, degrees: the true one of the date
// (ε_A + Δε) for Frame::apparent, ε_A of J2000 for Frame::icrs.
double frame_obliquity(double mean_obliquity, const Nutation& nutation, Frame frame) noexcept;

// The equation of the equinoxes Δψ·cos ε_A, degrees: what turns the mean
// sidereal time into the apparent one.
double equation_of_equinoxes(const Nutation& nutation, double mean_obliquity) noexcept;

// Whether the precise theory computes the instants first and last (UT) of
// the choice: their TT within the range, ΔT and the frame accepted (the
// instants between them then are, ΔT growing slowly).
bool precise_computes(JulianDate first, JulianDate last, const TheoryChoice& choice) noexcept;

// What the precise places of jd (UT) are referred to.
struct PreciseFrame {
    double equation_of_equinoxes; // degrees
    double obliquity; // degrees: the true obliquity of the date (Frame::apparent) or ε of J2000
};
// Computed alone (the nutation and ε_A of TT = UT + ΔT); no range check.
PreciseFrame precise_frame(JulianDate jd, const TheoryChoice& choice) noexcept;

} // namespace planete::precise
