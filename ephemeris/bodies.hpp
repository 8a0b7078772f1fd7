// The nine bodies of the tables, for routines that follow one body at a time.
#pragma once

#include <array>
#include <cstddef>

#include "common/distances.hpp"
#include "common/types.hpp"

namespace planete {

// The seven planets in their table order, then the Sun and the Moon: the
// order of the printed rows.
enum class Body : int {
    mercury = 1,
    venus = 2,
    mars = 3,
    jupiter = 4,
    saturn = 5,
    uranus = 6,
    neptune = 7,
    sun = 8,
    moon = 9,
};

inline constexpr int body_count = 9;

inline constexpr std::array<Body, body_count> all_bodies = {
    Body::mercury, Body::venus,   Body::mars, Body::jupiter, Body::saturn,
    Body::uranus,  Body::neptune, Body::sun,  Body::moon};

// True for Mercury to Neptune.
constexpr bool is_planet(Body body) { return static_cast<int>(body) <= 7; }

// The planet table's index of a planet body.
constexpr PlanetIndex planet_of(Body body) { return static_cast<PlanetIndex>(body); }

// A fixed table with one slot per body, indexed by Body.
template <class T> struct BodyTable {
    std::array<T, body_count> slot{};

    constexpr T& operator[](Body b) { return slot[static_cast<std::size_t>(b) - 1]; }
    constexpr const T& operator[](Body b) const { return slot[static_cast<std::size_t>(b) - 1]; }
};

} // namespace planete
