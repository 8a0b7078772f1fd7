// Cost of one full computation of a run (julian_date and compute_instant),
// beside the cost of the same number of std::sin/std::cos calls on similar
// arguments (the floor).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include <planete/ephemeris.hpp>
#include <planete/julian_date.hpp>

namespace {

// Distinct instants over ±2 centuries around 2000, in seconds from 2000-01-01 0h.
std::vector<double> instants() {
    std::vector<double> seconds(4096);
    for (std::size_t k = 0; k < seconds.size(); ++k) {
        seconds[k] = (static_cast<double>(k) - 2048.0) * 3.1e6 + 1234.5;
    }
    return seconds;
}

void ignore_line(void*, std::string_view) {}

void FullComputation(benchmark::State& state) {
    const std::vector<double> seconds = instants();
    planete::InstantRecord record{};
    std::size_t k = 0;
    for (auto _ : state) {
        const planete::JulianDate jd = planete::julian_date(0, 0, 0, 0, 1, 1, 2000, seconds[k]);
        planete::Status status =
            planete::compute_instant(jd, planete::WarningSink{ignore_line, nullptr}, record);
        benchmark::DoNotOptimize(status);
        benchmark::DoNotOptimize(record);
        k = (k + 1) % seconds.size();
    }
}
BENCHMARK(FullComputation);

// The floor: `calls` sines and cosines (half each) of arguments of the size
// the computation meets (up to a few thousand radians).
void SineCosineFloor(benchmark::State& state) {
    const auto calls = static_cast<int>(state.range(0));
    const std::vector<double> seconds = instants();
    std::size_t k = 0;
    for (auto _ : state) {
        double x = seconds[k] * 1e-5;
        double sum = 0.0;
        for (int c = 0; c < calls; c += 2) {
            sum += std::sin(x);
            sum += std::cos(x + 0.5);
            x += 1.7;
        }
        benchmark::DoNotOptimize(sum);
        k = (k + 1) % seconds.size();
    }
}
BENCHMARK(SineCosineFloor)->Arg(PLANETE_TRIG_CALLS);

} // namespace

BENCHMARK_MAIN();
