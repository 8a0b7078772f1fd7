// The instants every benchmark of a full computation runs over: 4096
// distinct instants within two centuries of 2000, in seconds from
// 2000-01-01 0h UT, and the computation of one of them.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include <planete/ephemeris.hpp>
#include <planete/julian_date.hpp>

namespace planete_bench {

inline std::vector<double> bench_instants() {
    std::vector<double> seconds(4096);
    for (std::size_t k = 0; k < seconds.size(); ++k) {
        seconds[k] = (static_cast<double>(k) - 2048.0) * 3.1e6 + 1234.5;
    }
    return seconds;
}

inline void ignore_line(void*, std::string_view) {}

// julian_date then compute_instant, as a run of the program computes one instant.
inline planete::Status compute_bench_instant(double seconds, planete::InstantRecord& record) {
    const planete::JulianDate jd = planete::julian_date(0, 0, 0, 0, 1, 1, 2000, seconds);
    return planete::compute_instant(jd, planete::WarningSink{ignore_line, nullptr}, record);
}

} // namespace planete_bench
