#include "ephemeris/compute_instant.hpp"

#include "moon/moon_ecliptic.hpp"
#include "planets/planet_elements.hpp"
#include "sun/sun_position.hpp"

Status compute_instant(JulianDate jd, const LineSink& warnings, InstantRecord& record) noexcept {
    try {
        fp_clear_flags();
        // 2.
        SunVector sun_vector{};
        sun_position(jd, sun_vector, record.sun);
        // 3.
        PlanetTable<PlanetElements> elements{};
        planet_elements(jd, elements);
        // 4.
        for (const PlanetIndex p : all_planets) {
            planet_position_geometry(elements[p], jd, sun_vector, p, record.planets[p],
                                     record.magnitudes, record.geometry[p]);
        }
        // 5.
        double longitude = 0.0;
        double latitude = 0.0;
        moon_ecliptic(jd, longitude, latitude);
        // 6.
        moon_equatorial(jd, longitude, latitude, record.moon, warnings);
        // 7.
        record.moon.right_ascension = record.moon.right_ascension / 15.0;
    } catch (const FloatingFault& fault) {
        return Status{fault.number, fault.location};
    }
    return Status{FaultNumber::none, {}};
}
