// The C++ side of the Python benchmark: compute_instant over the instants
// first + k·step (k < count) into an array of records, as the package's loop
// fills its result, repeated; prints the median time of one pass in seconds.
//   compute_instant_loop COUNT FIRST STEP REPETITIONS
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <planete/planete.hpp>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fputs("usage: compute_instant_loop COUNT FIRST STEP REPETITIONS\n", stderr);
        return 2;
    }
    const auto count = static_cast<std::size_t>(std::strtoull(argv[1], nullptr, 10));
    const double first = std::strtod(argv[2], nullptr);
    const double step = std::strtod(argv[3], nullptr);
    const int repetitions = std::atoi(argv[4]);
    std::vector<double> jd(count);
    for (std::size_t k = 0; k < count; ++k) {
        jd[k] = first + static_cast<double>(k) * step;
    }
    std::vector<planete::InstantRecord> records(count);
    std::vector<planete::Status> statuses(count);
    std::vector<double> seconds;
    for (int r = 0; r < repetitions; ++r) {
        const auto start = std::chrono::steady_clock::now();
        for (std::size_t k = 0; k < count; ++k) {
            statuses[k] = planete::compute_instant({jd[k]}, {}, records[k]);
        }
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        seconds.push_back(spent.count());
    }
    std::sort(seconds.begin(), seconds.end());
    std::size_t faults = 0;
    for (const planete::Status& s : statuses) {
        faults += s.ok() ? 0U : 1U;
    }
    std::printf("%.9f %zu\n", seconds[seconds.size() / 2], faults);
    return 0;
}
