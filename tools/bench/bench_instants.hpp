// The instants every benchmark of one computation runs over: 4096 distinct
// Julian dates within two centuries of 2000, and the computation of one of
// them.
#pragma once

#include <cstddef>
#include <vector>

#include <planete/ephemeris.hpp>

namespace planete::bench {

inline std::vector<double> instants() {
    std::vector<double> jd(4096);
    for (std::size_t k = 0; k < jd.size(); ++k) {
        jd[k] = 2451545.0 + (static_cast<double>(k) - 2048.0) * 35.87963 + 0.0142882;
    }
    return jd;
}

inline Status compute_bench_instant(double jd, InstantRecord& record) {
    return compute_instant(JulianDate{jd}, WarningSink{}, record);
}

} // namespace planete::bench
