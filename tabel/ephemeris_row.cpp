/*
 * Fills one table row by chaining the theories: the Sun's vector and the orbital elements, both
 * taken at the same instant, feed each planet's geometry, and the Moon's ecliptic place feeds its
 * equatorial one.
 */
#include "tabel/ephemeris_row.hpp"

#include "common/fp_fault.hpp"
#include "moon/moon_ecliptic.hpp"
#include "planets/planet_elements.hpp"
#include "sun/sun_position.hpp"

void compute_row(const Instant& instant, const LineSink& warnings, EphemerisRow& row) {
    fp_clear_flags();
    const JulianDate jd = instant_julian_date(instant);
    row.jd = jd;
    SunVector sun_vector{};
    sun_position(jd, sun_vector, row.sun);
    PlanetTable<PlanetElements> elements;
    planet_elements(jd, elements);
    for (const PlanetIndex p : all_planets) {
        planet_position_geometry(elements[p], jd, sun_vector, p, row.planet[p], row.magnitude,
                                 row.geometry[p]);
    }
    double longitude = 0.0;
    double latitude = 0.0;
    moon_ecliptic(jd, longitude, latitude);
    moon_equatorial(jd, longitude, latitude, row.moon, warnings);
    // Degrees become hours in place: 180 is stored as 12.
    row.moon.right_ascension = row.moon.right_ascension / 15.0;
}
