// The ecliptic places of the Sun, the Moon and the planets in one frame, for
// the almanac's searches.
#pragma once

#include <planete/ephemeris.hpp>

#include "common/types.hpp"

namespace planete {

// A geocentric ecliptic place of the true equinox of the date.
struct EclipticPlace {
    double longitude; // degrees [0, 360)
    double latitude;  // degrees
    double distance;  // Earth centre to body, AU
};

// Which bodies a computation of places needs.
struct PlaceNeeds {
    bool moon;
    PlanetTable<bool> planets;
};

// The places of one instant.
struct AlmanacPlaces {
    double jd;
    double nutation;                      // −0.00479·sin Ω, degrees
    EclipticPlace sun;                    // apparent longitude, latitude 0, R
    EclipticPlace moon;                   // distance from the horizontal parallax
    double moon_parallax;                 // degrees
    PlanetTable<EclipticPlace> planets;   // geometric, with the nutation added
    PlanetTable<PlanetElements> elements; // the mean elements of planet_elements
};

// The places at jd of the Sun and of the bodies of `needs` (the others are
// left as they were), by the routines of compute_instant:
//   1. sun_ecliptic: the Sun's apparent longitude, R and the nutation term;
//   2. the planets: sun_position, planet_elements, planet_position; the
//      right ascension and declination back to the ecliptic with
//      mean_obliquity (the obliquity they were made with), the nutation
//      added to the longitude;
//   3. the Moon: moon_ecliptic with the nutation added, its distance
//      R⊕ / sin π from moon_horizontal_parallax.
// Faults: those of the routines (FloatingFault).
void almanac_places(double jd, const PlaceNeeds& needs, AlmanacPlaces& places);

// An angle reduced into [−180, 180), degrees.
double wrap_180(double degrees);

// The angle between two ecliptic places, degrees [0, 180].
double separation(const EclipticPlace& a, const EclipticPlace& b);

} // namespace planete
