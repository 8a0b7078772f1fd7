// One full computation of a run, as the dialogue makes it, for the benchmark.
#pragma once

#include "common/types.hpp"

struct RunResult {
    EquatorialPosition sun;
    PlanetTable<EquatorialPosition> planets;
    PlanetTable<double> magnitudes;
    EquatorialPosition moon;
};

// julian_date, sun_position, planet_elements, seven planet_position,
// moon_ecliptic and moon_equatorial for 2000 January 1, 0h plus `second`.
void full_run(double second, RunResult& result);
