// Cost of the almanac beside one computation of an instant, measured in the
// same run: a century of every kind and body (almanac_events over
// 2001-2100), and a year. After the benchmarks the ratios of their medians
// (or of their means with a single repetition) to the one-instant
// computation are printed, with the number of events.
#include <benchmark/benchmark.h>

#include <cstdio>

#include <planete/almanac.hpp>

#include "tools/bench/ratio_reporter.hpp"

namespace {

using namespace planete;

constexpr double jd_2001 = 2451910.5; // 2001 January 1, 0h UT

bool count_event(void* context, const AlmanacEvent& event) {
    benchmark::DoNotOptimize(event);
    ++*static_cast<long*>(context);
    return true;
}

long events_of(double years) {
    long count = 0;
    const Status status = almanac_events(JulianDate{jd_2001}, JulianDate{jd_2001 + years * 365.25},
                                         almanac_everything(), AlmanacSink{count_event, &count});
    benchmark::DoNotOptimize(status);
    return count;
}

long century_events = 0;
long year_events = 0;

void CenturyAlmanac(benchmark::State& state) {
    for (auto _ : state) {
        century_events = events_of(100.0);
    }
}

void YearAlmanac(benchmark::State& state) {
    for (auto _ : state) {
        year_events = events_of(1.0);
    }
}

BENCHMARK(bench::one_instant)->Name("OneInstant");
BENCHMARK(YearAlmanac)->Unit(benchmark::kMillisecond);
BENCHMARK(CenturyAlmanac)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    planete::bench::RatioReporter reporter;
    const double instant = planete::bench::run_benchmarks(argc, argv, reporter);
    std::printf("a year's almanac (2001, %ld events): %.0f one-instant computations\n", year_events,
                reporter.time_of("YearAlmanac") / instant);
    std::printf("a century's almanac (2001-2100, %ld events): %.0f one-instant computations\n",
                century_events, reporter.time_of("CenturyAlmanac") / instant);
    benchmark::Shutdown();
    return 0;
}
