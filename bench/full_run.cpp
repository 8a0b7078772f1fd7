#include "bench/full_run.hpp"

#include "common/fp_fault.hpp"
#include "moon/moon_ecliptic.hpp"
#include "moon/moon_equatorial.hpp"
#include "planets/planet_elements.hpp"
#include "planets/planet_position.hpp"
#include "sun/sun_position.hpp"
#include "time/julian_date.hpp"

namespace {
void ignore_line(void*, std::string_view) {}
} // namespace

void full_run(double second, RunResult& result) {
    fp_clear_flags();
    const JulianDate jd = julian_date(0, 0, 0, 0, 1, 1, 2000, second);
    SunVector sun{};
    sun_position(jd, sun, result.sun);
    PlanetTable<PlanetElements> elements{};
    planet_elements(jd, elements);
    for (PlanetIndex p : all_planets) {
        planet_position(elements[p], jd, sun, p, result.planets[p], result.magnitudes);
    }
    double longitude = 0.0;
    double latitude = 0.0;
    moon_ecliptic(jd, longitude, latitude);
    moon_equatorial(jd, longitude, latitude, result.moon, LineSink{ignore_line, nullptr});
    result.moon.right_ascension = result.moon.right_ascension / 15.0;
}
