// Cost of one full computation of a run (julian_date and compute_instant),
// beside its floor: the same libm calls, with the same arguments in the same
// order, made again from the tape record_libm_calls wrote at build time.
// What the computation costs beyond the floor is its own arithmetic, the
// series' sums written inline and the branches.
#include <benchmark/benchmark.h>

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "tools/bench/bench_instants.hpp"
#include "tools/bench/libm_tape.hpp"

namespace {

void FullComputation(benchmark::State& state) {
    const std::vector<double> jd = planete::bench::instants();
    planete::InstantRecord record{};
    std::size_t k = 0;
    for (auto _ : state) {
        planete::Status status = planete::bench::compute_bench_instant(jd[k], record);
        benchmark::DoNotOptimize(status);
        benchmark::DoNotOptimize(record);
        k = (k + 1) % jd.size();
    }
}
BENCHMARK(FullComputation);

const planete_bench::LibmTape& tape() {
    static const planete_bench::LibmTape recorded = [] {
        planete_bench::LibmTape read;
        if (!planete_bench::read_libm_tape(PLANETE_LIBM_TAPE, read)) {
            std::fprintf(stderr, "full_run_benchmark: cannot read %s (run record_libm_calls)\n",
                         PLANETE_LIBM_TAPE);
            std::exit(1);
        }
        return read;
    }();
    return recorded;
}

// One call of the tape; the result folded into `sum` so that none is dropped.
inline void replay(const planete_bench::LibmCall& call, double& sum) {
    using planete_bench::LibmFunction;
    const double x = call.first;
    const double y = call.second;
    switch (call.function) {
    case LibmFunction::sin:
        sum += std::sin(x);
        break;
    case LibmFunction::cos:
        sum += std::cos(x);
        break;
    case LibmFunction::sincos: {
        double s = 0.0;
        double c = 0.0;
        ::sincos(x, &s, &c);
        sum += s + c;
        break;
    }
    case LibmFunction::tan:
        sum += std::tan(x);
        break;
    case LibmFunction::asin:
        sum += std::asin(x);
        break;
    case LibmFunction::atan:
        sum += std::atan(x);
        break;
    case LibmFunction::atan2:
        sum += std::atan2(x, y);
        break;
    case LibmFunction::sqrt:
        sum += std::sqrt(x);
        break;
    case LibmFunction::hypot:
        sum += std::hypot(x, y);
        break;
    case LibmFunction::fmod:
        sum += std::fmod(x, y);
        break;
    case LibmFunction::exp:
        sum += std::exp(x);
        break;
    case LibmFunction::log:
        sum += std::log(x);
        break;
    case LibmFunction::log10:
        sum += std::log10(x);
        break;
    case LibmFunction::round:
        sum += std::round(x);
        break;
    case LibmFunction::llround:
        sum += static_cast<double>(std::llround(x));
        break;
    case LibmFunction::nextafter:
        sum += std::nextafter(x, y);
        break;
    case LibmFunction::fetestexcept:
        sum += std::fetestexcept(static_cast<int>(x));
        break;
    case LibmFunction::feclearexcept:
        sum += std::feclearexcept(static_cast<int>(x));
        break;
    }
}

// The floor: the libm calls of one computation, instant after instant as
// FullComputation goes.
void LibmReplayFloor(benchmark::State& state) {
    const planete_bench::LibmTape& calls = tape();
    const std::size_t instants = calls.instant_first_call.size() - 1;
    std::size_t k = 0;
    for (auto _ : state) {
        double sum = 0.0;
        const std::uint64_t end = calls.instant_first_call[k + 1];
        for (std::uint64_t c = calls.instant_first_call[k]; c < end; ++c) {
            replay(calls.calls[c], sum);
        }
        benchmark::DoNotOptimize(sum);
        k = (k + 1) % instants;
    }
}
BENCHMARK(LibmReplayFloor);

} // namespace

BENCHMARK_MAIN();
