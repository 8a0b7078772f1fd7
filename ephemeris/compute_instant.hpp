// Everything the programs print or write for one instant, in one call.
#pragma once

#include "common/fp_fault.hpp"
#include "common/types.hpp"
#include "moon/moon_equatorial.hpp"
#include "planets/planet_position.hpp"

// The figures of one instant.
struct InstantRecord {
    EquatorialPosition sun;                  // right ascension hours, declination degrees
    PlanetTable<EquatorialPosition> planets; // right ascension hours, declination degrees
    PlanetTable<double> magnitudes;          // apparent visual magnitudes
    PlanetTable<PlanetGeometry> geometry;    // r, Δ (AU), phase angle (degrees)
    EquatorialPosition moon;                 // right ascension hours, declination degrees
};

// How a computation ended: fault is FaultNumber::none, or the first floating
// fault met and where.
struct Status {
    FaultNumber fault;
    FaultLocation location;

    constexpr bool ok() const { return fault == FaultNumber::none; }
};

// The computation of one instant, in the dialogue's order, each call once:
//   2. sun_position: the Sun's place and vector;
//   3. planet_elements: the mean elements of the seven planets;
//   4. planet_position for Mercury to Neptune in turn: each planet's place,
//      magnitude and geometry;
//   5. moon_ecliptic: the Moon's longitude and latitude;
//   6. moon_equatorial: the Moon's place, its right ascension in degrees;
//   7. the Moon's right ascension divided by 15, into hours.
// (Step 1, julian_date, is the caller's: jd is its result.)
//   jd: the instant (days).
//   warnings: receives moon_equatorial's line when the Moon's declination is
//   exactly ±90°; called at most once, during step 6.
//   record: every field written when the result is ok; after a fault the
//   fields of the steps before it hold their values, the others are unspecified.
//   Returns: the first floating fault met (number 200, 205 or 207 and the
//   routine and step that found it), or none.
Status compute_instant(JulianDate jd, const LineSink& warnings, InstantRecord& record) noexcept;
