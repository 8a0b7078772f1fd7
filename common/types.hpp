// Records shared by the computing routines and the dialogue.
#pragma once

#include <array>
#include <cstdint>

// The instant of a run as a Julian date: a floating-point count of days.
struct JulianDate {
    double days;
};

// The Sun's geocentric equatorial rectangular coordinates, astronomical units.
// x points to the equinox, y to right ascension 6 h on the equator, z to the
// north celestial pole.
struct SunVector {
    double x;
    double y;
    double z;
};

// The seven planets in the order of every planet table and of the printed rows.
enum PlanetIndex : int {
    mercury = 1,
    venus = 2,
    mars = 3,
    jupiter = 4,
    saturn = 5,
    uranus = 6,
    neptune = 7,
};

inline constexpr int planet_count = 7;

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

// Right ascension in decimal hours (the Moon's routine delivers degrees, see
// moon_equatorial) and declination in decimal degrees.
struct EquatorialPosition {
    double right_ascension;
    double declination;
};

// A fixed table with one slot per planet, indexed by PlanetIndex 1 to 7.
template <class T> struct PlanetTable {
    std::array<T, planet_count> slot{};

    constexpr T& operator[](PlanetIndex p) { return slot[static_cast<std::size_t>(p - 1)]; }
    constexpr const T& operator[](PlanetIndex p) const {
        return slot[static_cast<std::size_t>(p - 1)];
    }
};

// Every planet in PlanetIndex order, for loops over the table.
inline constexpr std::array<PlanetIndex, planet_count> all_planets = {
    mercury, venus, mars, jupiter, saturn, uranus, neptune};
