#include "planets/solve_kepler.hpp"

#include <cmath>
#include <cstdint>

#include "common/angles.hpp"

namespace planete {

KeplerSolution solve_kepler_traced(double mean_anomaly, double eccentricity) {
    constexpr double tolerance = 0.0000001;
    constexpr std::int16_t last_slot = 99;
    // Slots 1 to 99 of the iterate table; slot 0 is not used.
    double iterate[100];
    // 1. The mean anomaly in radians.
    const double m = radians(mean_anomaly);
    // 2. The first iterate.
    std::int16_t k = 1;
    iterate[k] = m;
    int sines = 0;
    for (;;) {
        // 3. The next iterate and its difference from the last.
        iterate[k + 1] = m + eccentricity * std::sin(iterate[k]);
        ++sines;
        const double delta = std::fabs(iterate[k + 1] - iterate[k]);
        k = static_cast<std::int16_t>(k + 1);
        // 4. Converged, or the table is full.
        if (delta <= tolerance || k == last_slot) {
            break;
        }
    }
    // 5. The newest iterate.
    return {iterate[k], sines};
}

double solve_kepler(double mean_anomaly, double eccentricity) {
    return solve_kepler_traced(mean_anomaly, eccentricity).eccentric_anomaly;
}

} // namespace planete
