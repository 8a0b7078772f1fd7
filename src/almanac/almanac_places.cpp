#include "almanac/almanac_places.hpp"

#include <algorithm>
#include <cmath>

#include <planete/observer.hpp>

#include "common/angles.hpp"
#include "common/distances.hpp"
#include "common/fp_fault.hpp"
#include "common/mean_obliquity.hpp"
#include "ephemeris/body_place.hpp"
#include "moon/moon_ecliptic.hpp"
#include "moon/moon_parallax.hpp"
#include "planets/planet_elements.hpp"
#include "planets/planet_position.hpp"
#include "precise/precise_instant.hpp"
#include "sun/sun_position.hpp"

namespace planete {

namespace {

double reduce_360(double degrees) {
    const double r = std::fmod(degrees, 360.0);
    return r < 0.0 ? r + 360.0 : r;
}

// Right ascension (hours) and declination (degrees) to ecliptic longitude
// and latitude with the obliquity epsilon (degrees).
void to_ecliptic(const EquatorialPosition& position, double epsilon, EclipticPlace& place) {
    const double alpha = radians(position.right_ascension * 15.0);
    const double delta = radians(position.declination);
    const double e = radians(epsilon);
    const double x = std::cos(delta) * std::cos(alpha);
    const double y = std::cos(delta) * std::sin(alpha);
    const double z = std::sin(delta);
    place.longitude = degrees(std::atan2(y * std::cos(e) + z * std::sin(e), x));
    place.latitude = degrees(std::atan2(z * std::cos(e) - y * std::sin(e),
                                        std::hypot(x, y * std::cos(e) + z * std::sin(e))));
}

// A body's precise place of the date on the ecliptic of the obliquity epsilon.
EclipticPlace ecliptic_place(const BodyPlace& place, double epsilon) {
    EclipticPlace ecliptic{};
    to_ecliptic(place.position, epsilon, ecliptic);
    ecliptic.longitude = reduce_360(ecliptic.longitude);
    ecliptic.distance = place.distance;
    return ecliptic;
}

constexpr FaultLocation refusal = fault_location(FaultRoutine::almanac_events, 1);

void precise_places(double jd, const PlaceNeeds& needs, const TheoryChoice& choice,
                    AlmanacPlaces& places) {
    places.jd = jd;
    places.precise = true;
    places.nutation = 0.0;
    BodyTable<bool> wanted{};
    wanted[Body::sun] = true;
    wanted[Body::moon] = needs.moon;
    for (const PlanetIndex p : all_planets) {
        wanted[p] = needs.planets[p];
    }
    BodyTable<BodyPlace> found{};
    double epsilon = 0.0;
    if (!precise::precise_body_places(JulianDate{jd}, choice, wanted, found, epsilon).ok()) {
        throw FloatingFault{FaultNumber::argument_refused, refusal};
    }
    // 1.
    places.sun = ecliptic_place(found[Body::sun], epsilon);
    // 2.
    for (const PlanetIndex p : all_planets) {
        if (needs.planets[p]) {
            places.planets[p] = ecliptic_place(found[p], epsilon);
        }
    }
    // 3.
    if (needs.moon) {
        places.moon = ecliptic_place(found[Body::moon], epsilon);
        places.moon_parallax =
            degrees(std::asin(earth_radius_km / (places.moon.distance * astronomical_unit_km)));
    }
    // 4.
    if (needs.sun_distances) {
        for (const PlanetIndex p : all_planets) {
            if (needs.planets[p]) {
                places.sun_distances[p] = precise_sun_distance(p, jd, choice);
            }
        }
    }
}

} // namespace

double precise_sun_distance(PlanetIndex planet, double jd, const TheoryChoice& choice) {
    double distance = 0.0;
    if (!precise::precise_sun_distance(planet, JulianDate{jd}, choice, distance).ok()) {
        throw FloatingFault{FaultNumber::argument_refused, refusal};
    }
    return distance;
}

double wrap_180(double degrees) {
    const double r = std::fmod(degrees + 180.0, 360.0);
    return (r < 0.0 ? r + 360.0 : r) - 180.0;
}

double separation(const EclipticPlace& a, const EclipticPlace& b) {
    // The haversine form, exact also for small angles.
    const double dl = radians(a.longitude - b.longitude);
    const double db = radians(a.latitude - b.latitude);
    const double s = std::sin(db / 2.0);
    const double t = std::sin(dl / 2.0);
    const double h = s * s + std::cos(radians(a.latitude)) * std::cos(radians(b.latitude)) * t * t;
    return degrees(2.0 * std::asin(std::sqrt(std::clamp(h, 0.0, 1.0))));
}

void almanac_places(double jd, const PlaceNeeds& needs, AlmanacPlaces& places) {
    const JulianDate date{jd};
    places.jd = jd;
    places.precise = false;
    // 1.
    SunEcliptic sun{};
    sun_ecliptic(date, sun);
    places.nutation = sun.nutation;
    places.sun = EclipticPlace{reduce_360(sun.longitude), 0.0, sun.radius};
    // 2.
    bool any_planet = false;
    for (const PlanetIndex p : all_planets) {
        any_planet = any_planet || needs.planets[p];
    }
    if (any_planet) {
        SunVector vector{};
        EquatorialPosition sun_place{};
        sun_position(date, vector, sun_place);
        planet_elements(date, places.elements);
        const double epsilon = mean_obliquity(date);
        for (const PlanetIndex p : all_planets) {
            if (!needs.planets[p]) {
                continue;
            }
            EquatorialPosition position{};
            PlanetTable<double> magnitudes{};
            PlanetGeometry geometry{};
            planet_position(places.elements[p], date, vector, p, position, magnitudes, geometry);
            EclipticPlace& place = places.planets[p];
            to_ecliptic(position, epsilon, place);
            place.longitude = reduce_360(place.longitude + sun.nutation);
            place.distance = geometry.delta;
        }
    }
    // 3.
    if (needs.moon) {
        double longitude = 0.0;
        double latitude = 0.0;
        moon_ecliptic(date, longitude, latitude);
        places.moon_parallax = moon_horizontal_parallax(date);
        places.moon =
            EclipticPlace{reduce_360(longitude + sun.nutation), latitude, moon_distance(date)};
    }
}

void almanac_places(double jd, const PlaceNeeds& needs, const TheoryChoice& choice,
                    AlmanacPlaces& places) {
    if (choice.theory == Theory::program) {
        almanac_places(jd, needs, places);
        return;
    }
    precise_places(jd, needs, choice, places);
}

} // namespace planete
