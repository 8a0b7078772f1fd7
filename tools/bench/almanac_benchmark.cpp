// Cost of the almanac beside one computation of an instant, measured in the
// same run: a century of every kind and body (almanac_events over
// 2001-2100), and a year, by the program's theory; a year (2001) by the
// precise theory, with every kind and without its true perihelia and aphelia
// (what their searches cost). After the benchmarks the ratios of their
// medians (or of their means with a single repetition) to the one-instant
// computation are printed, with the number of events, and the precise
// years' times.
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

long events_of(double years, const TheoryChoice& choice = TheoryChoice{},
               const AlmanacSelection& selection = almanac_everything()) {
    long count = 0;
    const Status status = almanac_events(JulianDate{jd_2001}, JulianDate{jd_2001 + years * 365.25},
                                         selection, choice, AlmanacSink{count_event, &count});
    benchmark::DoNotOptimize(status);
    return count;
}

long century_events = 0;
long year_events = 0;
long precise_year_events = 0;
long precise_year_events_without_apsides = 0;

constexpr TheoryChoice precise{Theory::precise};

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

void PreciseYearAlmanac(benchmark::State& state) {
    for (auto _ : state) {
        precise_year_events = events_of(1.0, precise);
    }
}

void PreciseYearAlmanacWithoutTrueApsides(benchmark::State& state) {
    AlmanacSelection selection = almanac_everything();
    selection.kinds[static_cast<std::size_t>(AlmanacKind::true_perihelion)] = false;
    selection.kinds[static_cast<std::size_t>(AlmanacKind::true_aphelion)] = false;
    for (auto _ : state) {
        precise_year_events_without_apsides = events_of(1.0, precise, selection);
    }
}

BENCHMARK(bench::one_instant)->Name("OneInstant");
BENCHMARK(YearAlmanac)->Unit(benchmark::kMillisecond);
BENCHMARK(CenturyAlmanac)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PreciseYearAlmanac)->Unit(benchmark::kMillisecond);
BENCHMARK(PreciseYearAlmanacWithoutTrueApsides)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    planete::bench::RatioReporter reporter;
    const double instant = planete::bench::run_benchmarks(argc, argv, reporter);
    std::printf("a year's almanac (2001, %ld events): %.0f one-instant computations\n", year_events,
                reporter.time_of("YearAlmanac") / instant);
    std::printf("a century's almanac (2001-2100, %ld events): %.0f one-instant computations\n",
                century_events, reporter.time_of("CenturyAlmanac") / instant);
    std::printf("a year's almanac by the precise theory (2001, %ld events): %.3f s\n",
                precise_year_events, reporter.time_of("PreciseYearAlmanac") * 1e-9);
    std::printf("the same without the true perihelia and aphelia (%ld events): %.3f s\n",
                precise_year_events_without_apsides,
                reporter.time_of("PreciseYearAlmanacWithoutTrueApsides") * 1e-9);
    benchmark::Shutdown();
    return 0;
}
