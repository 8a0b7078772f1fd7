// Cost of the observer's work beside one computation of an instant, measured
// in the same run: a year of events of the nine bodies at one place
// (day_events on 365 days, by either theory), and one table row with the place added
// (compute_instant, observe_instant and phase_and_elongation). After the
// benchmarks the ratios of their medians (or of their means with a single
// repetition) to the one-instant computation are printed.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <vector>

#include <planete/ephemeris.hpp>
#include <planete/observer.hpp>

#include "tools/bench/ratio_reporter.hpp"

namespace {

using namespace planete;

constexpr ObserverPlace cluj{46.77, 23.59, 360.0};

BENCHMARK(bench::one_instant)->Name("OneInstant");

void RowWithPlace(benchmark::State& state) {
    const std::vector<double> jd = bench::instants();
    InstantRecord record{};
    ObservedInstant observed{};
    PhaseRecord phases{};
    std::size_t k = 0;
    for (auto _ : state) {
        const JulianDate t{jd[k]};
        Status status = compute_instant(t, WarningSink{}, record);
        observe_instant(t, record, cluj, standard_atmosphere, observed);
        phase_and_elongation(t, record, phases);
        benchmark::DoNotOptimize(status);
        benchmark::DoNotOptimize(observed);
        benchmark::DoNotOptimize(phases);
        k = (k + 1) % jd.size();
    }
}
BENCHMARK(RowWithPlace);

// One iteration is a whole year: the 365 local days of 2001 at Cluj (UT+2).
void YearOfEvents(benchmark::State& state) {
    DayEvents events{};
    for (auto _ : state) {
        for (int day = 0; day < 365; ++day) {
            Status status = day_events(JulianDate{2451910.5 - 2.0 / 24.0 + day}, cluj, events);
            benchmark::DoNotOptimize(status);
            benchmark::DoNotOptimize(events);
        }
    }
}
BENCHMARK(YearOfEvents)->Unit(benchmark::kMillisecond);

// The same year by the precise theory (its own ΔT), on one thread.
void PreciseYearOfEvents(benchmark::State& state) {
    DayEvents events{};
    const TheoryChoice precise{Theory::precise};
    for (auto _ : state) {
        for (int day = 0; day < 365; ++day) {
            Status status =
                day_events(JulianDate{2451910.5 - 2.0 / 24.0 + day}, precise, cluj, events);
            benchmark::DoNotOptimize(status);
            benchmark::DoNotOptimize(events);
        }
    }
}
BENCHMARK(PreciseYearOfEvents)->Unit(benchmark::kMillisecond);

// The crossings of two levels (−8° and 6°, apparent) by the nine bodies over
// the same year: what --altitude -8,6 adds to a year of events.
void YearOfTwoLevels(benchmark::State& state) {
    const std::array<double, 2> levels = {-8.0, 6.0};
    std::array<LevelCrossings, 2> crossings{};
    for (auto _ : state) {
        for (int day = 0; day < 365; ++day) {
            for (const Body body : all_bodies) {
                Status status = altitude_crossings(body, JulianDate{2451910.5 - 2.0 / 24.0 + day},
                                                   cluj, standard_atmosphere, levels, crossings);
                benchmark::DoNotOptimize(status);
                benchmark::DoNotOptimize(crossings);
            }
        }
    }
}
BENCHMARK(YearOfTwoLevels)->Unit(benchmark::kMillisecond);

// The next rising, transit and setting of the Sun and of the Moon after 365
// instants of the year (one each day at 08:53 UT): what --next asks of them.
void YearOfNextEvents(benchmark::State& state) {
    NextEvent next{};
    for (auto _ : state) {
        for (int day = 0; day < 365; ++day) {
            for (const Body body : {Body::sun, Body::moon}) {
                for (const EventKind kind : {EventKind::rise, EventKind::transit, EventKind::set}) {
                    Status status =
                        next_day_event(body, kind, JulianDate{2451910.87 + day}, cluj, next);
                    benchmark::DoNotOptimize(status);
                    benchmark::DoNotOptimize(next);
                }
            }
        }
    }
}
BENCHMARK(YearOfNextEvents)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    planete::bench::RatioReporter reporter;
    const double instant = planete::bench::run_benchmarks(argc, argv, reporter);
    std::printf("row with the place: %.2f one-instant computations\n",
                reporter.time_of("RowWithPlace") / instant);
    std::printf("a year of events, nine bodies: %.0f one-instant computations\n",
                reporter.time_of("YearOfEvents") / instant);
    std::printf("a year of events by the precise theory: %.0f one-instant computations\n",
                reporter.time_of("PreciseYearOfEvents") / instant);
    benchmark::Shutdown();
    return 0;
}
