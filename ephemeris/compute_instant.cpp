#include <planete/ephemeris.hpp>

#include "common/fp_fault.hpp"
#include "common/types.hpp"
#include "moon/moon_equatorial.hpp"
#include "planets/planet_position.hpp"

#include "moon/moon_ecliptic.hpp"
#include "planets/planet_elements.hpp"
#include "sun/sun_position.hpp"

namespace planete {

Status compute_instant(JulianDate jd, const WarningSink& warnings, InstantRecord& record) noexcept {
    try {
        fp_clear_flags();
        // 2. The Sun.
        SunVector sun_vector{};
        sun_position(jd, sun_vector, record.sun);
        // 3. The mean elements.
        PlanetTable<PlanetElements> elements{};
        planet_elements(jd, elements);
        // 4. The seven planets.
        for (const PlanetIndex p : all_planets) {
            planet_position(elements[p], jd, sun_vector, p, record.planets[p], record.magnitudes,
                            record.geometry[p]);
        }
        // 5. The Moon in ecliptic coordinates.
        double longitude = 0.0;
        double latitude = 0.0;
        moon_ecliptic(jd, longitude, latitude);
        // 6. The Moon in equatorial coordinates.
        moon_equatorial(jd, longitude, latitude, record.moon, warnings);
        // 7. The Moon's right ascension in hours.
        record.moon.right_ascension = record.moon.right_ascension / 15.0;
    } catch (const FloatingFault& fault) {
        return Status{fault.number, fault.location};
    }
    return Status{FaultNumber::none, {}};
}

} // namespace planete
