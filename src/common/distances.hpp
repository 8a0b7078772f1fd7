// Lengths that turn distances from one unit into another.
#pragma once

namespace planete {

// The astronomical unit (IAU 2012) and the Earth's equatorial radius (IAU
// 1976, the radius of the Astronomical Almanac's parallax series), km.
inline constexpr double astronomical_unit_km = 149597870.7;
inline constexpr double earth_radius_km = 6378.14;

} // namespace planete
