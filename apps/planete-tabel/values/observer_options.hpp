// The observer of the sky: a place and the air of its refraction, and the
// readers of their values, with the offset of the local time, from the
// command line's text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "apps/planete-tabel/values/parse_result.hpp"
#include <planete/observer.hpp>

// The library's ranges of a place and its air (planete::observer_limits).
inline constexpr double largest_latitude = planete::observer_limits.latitude.highest;   // degrees
inline constexpr double largest_longitude = planete::observer_limits.longitude.highest; // degrees
inline constexpr double lowest_height = planete::observer_limits.height.lowest;         // metres
inline constexpr double highest_height = planete::observer_limits.height.highest;       // metres
inline constexpr int largest_offset_minutes = 14 * 60;
inline constexpr double largest_pressure = planete::observer_limits.pressure.highest;       // hPa
inline constexpr double lowest_temperature = planete::observer_limits.temperature.lowest;   // °C
inline constexpr double highest_temperature = planete::observer_limits.temperature.highest; // °C
static_assert(planete::observer_limits.latitude.lowest == -largest_latitude &&
                  planete::observer_limits.longitude.lowest == -largest_longitude &&
                  planete::observer_limits.pressure.lowest == 0.0,
              "the options read the ranges as symmetric, and the pressure from 0");

// The observer: the place (--location) and its air (--pressure,
// --temperature), for the refraction of the apparent altitudes.
struct ObserverOptions {
    planete::ObserverPlace place{0.0, 0.0, 0.0};
    planete::Atmosphere atmosphere = planete::standard_atmosphere;
};

// Reads a place: LAT,LON[,HEIGHT] in decimal degrees (north and east
// positive, or a trailing N/S and E/W/V with no sign) and metres, blanks
// allowed after the commas; heights default to 0. Ranges: latitude −90 to 90, longitude −180 to
// 180, height −500 to 10 000 m. On failure the reason, in Romanian, naming the part that is wrong
// (latitude, longitude, height), and place unchanged.
ParseResult parse_place(std::string_view text, planete::ObserverPlace& place);

// Reads an offset from UT: [+|-]HH[:MM] (also H), at most 14:00 either way.
ParseResult parse_offset(std::string_view text, int& minutes);

// Reads the air's pressure, a decimal number from 0 (no refraction) to
// largest_pressure hPa.
ParseResult parse_pressure(std::string_view text, double& hpa);

// Reads the air's temperature, a decimal number from lowest_temperature to
// highest_temperature °C.
ParseResult parse_temperature(std::string_view text, double& celsius);

// The most levels that --altitude takes.
inline constexpr std::size_t most_altitude_levels = 8;

// Reads the levels of --altitude: decimal degrees from −90 to 90 with at most
// one decimal (the precision of their names in the events), apart by
// commas, blanks allowed after a comma, each once (−8 and −8.0 are one),
// at most most_altitude_levels; −0 is 0. On failure the reason, in Romanian,
// naming the level that is wrong, and levels unchanged.
ParseResult parse_altitudes(std::string_view text, std::vector<double>& levels);

// The place as read, the line that heads a text table or the text of the
// events: "Loc: 46.77 grd N 23.59 grd E, 360 m", each number in the shortest
// form that reads back to it, S for a southern latitude and V for a western
// longitude, and the line end.
std::string place_heading(const planete::ObserverPlace& place);
