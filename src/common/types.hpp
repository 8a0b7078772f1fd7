// Records and constants shared by the computing routines.
#pragma once

#include <planete/ephemeris.hpp>
#include <planete/julian_date.hpp>

namespace planete {

// The epochs of the time arguments and the length of a Julian century.
inline constexpr double jd_1900 = 2415020.0; // 1899 December 31, 12h: Sun, Moon, mean obliquity
inline constexpr double jd_2000 = 2451545.0; // 2000 January 1, 12h: the planets' elements
inline constexpr double days_per_julian_century = 36525.0;

// T, Julian centuries from an epoch: (jd − epoch) / 36525.
constexpr double julian_centuries(JulianDate jd, double epoch) {
    return (jd.days - epoch) / days_per_julian_century;
}

// The Sun's geocentric equatorial rectangular coordinates, astronomical units.
// x points to the equinox, y to right ascension 6 h on the equator, z to the
// north celestial pole.
struct SunVector {
    double x;
    double y;
    double z;
};

// One planet's mean orbital elements at an instant. Angles in degrees and never
// reduced into [0, 360); semi-major axis in astronomical units.
struct PlanetElements {
    double ascending_node;      // longitude of the ascending node, degrees
    double inclination;         // inclination to the ecliptic, degrees
    double eccentricity;        // no unit
    double semi_major_axis;     // astronomical units
    double perihelion_argument; // argument of perihelion, degrees
    double mean_anomaly;        // degrees
};

// The slot of planet p in a table of planet_count entries: 0 for Mercury.
constexpr std::size_t slot_of(PlanetIndex p) { return body_slot(p); }

} // namespace planete
