// The bodies' equatorial radii, for their apparent sizes.
#pragma once

#include <planete/observer.hpp>

namespace planete {

// Equatorial radii, km: the planets from the IAU WGCCRE report of 2015, the
// Sun its IAU 2015 nominal radius, the Moon its mean radius (1737.4 km,
// 0.2724 of the Earth's equatorial radius, the ratio of the almanac's
// semidiameter 0.2724·π).
inline constexpr BodyTable<double> body_radius_km = {{
    2440.53,  // Mercury
    6051.8,   // Venus
    3396.19,  // Mars
    71492.0,  // Jupiter
    60268.0,  // Saturn
    25559.0,  // Uranus
    24764.0,  // Neptune
    695700.0, // Sun
    1737.4,   // Moon
}};

} // namespace planete
