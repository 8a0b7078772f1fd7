// The Moon's ecliptic coordinates to equatorial ones.
#pragma once

#include <string_view>

#include "common/types.hpp"

// Where moon_equatorial writes its warning line: the console in the
// program, a recorder in the tests.
struct LineSink {
    void (*write_line)(void* context, std::string_view text);
    void* context;
};

// Mean obliquity of the ecliptic, without nutation.
//   jd: the instant (days); T counts Julian centuries from JD 2415020.0.
//   Returns: 23.452294 − 0.013012·T − 1e-6·T², degrees.
double mean_obliquity(JulianDate jd);

// Right ascension and declination of an ecliptic place.
//   jd: the instant, for the mean obliquity.
//   longitude, latitude: λ and β in degrees, any value.
//   position: right ascension in degrees [0, 360) (not hours), declination in
//   degrees [−90, 90].
//   warnings: receives the line "  alfa nedefinit ! " when the sine of the
//   declination is exactly ±1; the values are computed all the same.
// Where sin α is exactly zero the cosine of the declination is taken as
// √(x² + y²); at a pole (x = y = 0) the right ascension is 0 and the
// declination ±90° with the sign of its sine. No division by zero happens.
void moon_equatorial(JulianDate jd, double longitude, double latitude, EquatorialPosition& position,
                     const LineSink& warnings);
