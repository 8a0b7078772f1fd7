// The ecliptic places of the Sun, the Moon and the planets in one frame, for
// the almanac's searches.
#pragma once

#include <planete/ephemeris.hpp>
#include <planete/theory.hpp>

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
    bool sun_distances; // the precise theory: also those planets' distances from the Sun
};

// The places of one instant.
struct AlmanacPlaces {
    double jd;
    bool precise;                         // the precise theory's places (see almanac_places)
    double nutation;                      // −0.00479·sin Ω, degrees (0 for the precise theory)
    EclipticPlace sun;                    // apparent longitude, latitude 0, R
    EclipticPlace moon;                   // distance from the horizontal parallax
    double moon_parallax;                 // degrees
    PlanetTable<EclipticPlace> planets;   // geometric, with the nutation added
    PlanetTable<PlanetElements> elements; // the mean elements of planet_elements
    PlanetTable<double> sun_distances;    // the precise theory's r at the instant, AU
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

// The places by the chosen theory: the steps above for the program's theory
// (the same bits); for the precise one, with jd UT:
//   1. the Sun: its apparent right ascension and declination of the true
//      equator and equinox (precise_body_place) turned to the ecliptic with
//      the true obliquity of the date; R its geometric distance;
//   2. the planets: the same, Δ their light path; the mean elements are not
//      computed (the precise theory has none);
//   3. the Moon: ELP's apparent place the same way, its distance ELP's, the
//      parallax asin(R⊕ / distance);
//   4. with needs.sun_distances, the planets' distances from the Sun
//      (precise_sun_distance).
//   The bodies of one instant share its frames, nutation and Earth
//   (precise_body_places), their figures those of precise_body_place.
//   choice: Frame::apparent (the almanac's frame whatever the caller's).
// Faults: FloatingFault; an instant the precise theory refuses throws 201
// at 0701:0001 (the callers check the span first, theory_computes).
void almanac_places(double jd, const PlaceNeeds& needs, const TheoryChoice& choice,
                    AlmanacPlaces& places);

// A planet's distance from the Sun by the precise theory at jd (UT), AU
// (precise_sun_distance). Faults: an instant the precise theory refuses
// throws 201 at 0701:0001.
double precise_sun_distance(PlanetIndex planet, double jd, const TheoryChoice& choice);

// An angle reduced into [−180, 180), degrees.
double wrap_180(double degrees);

// The angle between two ecliptic places, degrees [0, 180].
double separation(const EclipticPlace& a, const EclipticPlace& b);

} // namespace planete
