// What the benchmarks that measure a task in one-instant computations share:
// the instants of compute_instant's benchmark, that benchmark, and a reporter
// that keeps each benchmark's time for the ratios printed after the run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <planete/ephemeris.hpp>

#include "tools/bench/bench_instants.hpp"

namespace planete::bench {

inline void one_instant(benchmark::State& state) {
    const std::vector<double> jd = instants();
    InstantRecord record{};
    std::size_t k = 0;
    for (auto _ : state) {
        Status status = compute_bench_instant(jd[k], record);
        benchmark::DoNotOptimize(status);
        benchmark::DoNotOptimize(record);
        k = (k + 1) % jd.size();
    }
}

// Keeps each benchmark's median (or mean, or its one run) real time, ns.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> median;
    std::map<std::string, double> single;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const double ns =
                run.GetAdjustedRealTime() * (run.time_unit == benchmark::kMillisecond ? 1e6 : 1.0);
            if (run.aggregate_name == "median") {
                median[run.run_name.function_name] = ns;
            } else if (run.aggregate_name.empty()) {
                single[run.run_name.function_name] = ns;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    double time_of(const std::string& name) const {
        const auto m = median.find(name);
        return m != median.end() ? m->second : single.at(name);
    }
};

// Runs the benchmarks of the command line with the reporter and prints the
// one-instant computation's time, which it returns (ns): the start of each
// benchmark program's main.
inline double run_benchmarks(int& argc, char** argv, RatioReporter& reporter) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double instant = reporter.time_of("OneInstant");
    std::printf("\none instant %.1f ns\n", instant);
    return instant;
}

} // namespace planete::bench
