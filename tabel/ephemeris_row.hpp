// One row of the table: every body at one instant.
#pragma once

#include "common/types.hpp"
#include "moon/moon_equatorial.hpp"
#include "planets/planet_position.hpp"
#include "tabel/instant.hpp"

struct EphemerisRow {
    JulianDate jd;
    PlanetTable<EquatorialPosition> planet; // right ascension hours, declination degrees
    PlanetTable<double> magnitude;
    PlanetTable<PlanetGeometry> geometry; // r, Δ (AU), phase angle (degrees)
    EquatorialPosition sun;               // hours, degrees
    EquatorialPosition moon;              // hours (divided by 15 as the dialogue does), degrees
};

// Computes the row of an instant with the dialogue's calls in the dialogue's
// order: fp_clear_flags, julian_date (for a date-time), sun_position, planet_elements, the seven
// planet_position_geometry calls, moon_ecliptic, moon_equatorial, then the
// Moon's right ascension divided by 15.
// warnings: receives moon_equatorial's pole warning.
// Faults: a FloatingFault of the core passes through to the caller.
void compute_row(const Instant& instant, const LineSink& warnings, EphemerisRow& row);
