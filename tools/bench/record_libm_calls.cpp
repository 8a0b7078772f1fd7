// Records every libm call of the full computations the floor benchmark
// replays (bench_instants), with its arguments, by wrapping the library's
// calls at link time (-Wl,--wrap), and prints how many of each one
// computation makes.
//
//   record_libm_calls [TAPE]     writes the calls to TAPE when given
#include <cfenv>
#include <cmath>
#include <cstdio>

#include "tools/bench/bench_instants.hpp"
#include "tools/bench/libm_tape.hpp"

using planete_bench::LibmFunction;

namespace {
planete_bench::LibmTape tape;
bool recording = false;

void note(LibmFunction function, double first, double second = 0.0) {
    if (recording) {
        tape.calls.push_back({function, first, second});
    }
}
} // namespace

extern "C" {
double __real_sin(double);
double __real_cos(double);
void __real_sincos(double, double*, double*);
double __real_tan(double);
double __real_asin(double);
double __real_atan(double);
double __real_atan2(double, double);
double __real_sqrt(double);
double __real_hypot(double, double);
double __real_fmod(double, double);
double __real_exp(double);
double __real_log(double);
double __real_log10(double);
double __real_round(double);
long long __real_llround(double);
double __real_nextafter(double, double);
int __real_fetestexcept(int);
int __real_feclearexcept(int);

double __wrap_sin(double x) {
    note(LibmFunction::sin, x);
    return __real_sin(x);
}
double __wrap_cos(double x) {
    note(LibmFunction::cos, x);
    return __real_cos(x);
}
void __wrap_sincos(double x, double* s, double* c) {
    note(LibmFunction::sincos, x);
    __real_sincos(x, s, c);
}
double __wrap_tan(double x) {
    note(LibmFunction::tan, x);
    return __real_tan(x);
}
double __wrap_asin(double x) {
    note(LibmFunction::asin, x);
    return __real_asin(x);
}
double __wrap_atan(double x) {
    note(LibmFunction::atan, x);
    return __real_atan(x);
}
double __wrap_atan2(double y, double x) {
    note(LibmFunction::atan2, y, x);
    return __real_atan2(y, x);
}
double __wrap_sqrt(double x) {
    note(LibmFunction::sqrt, x);
    return __real_sqrt(x);
}
double __wrap_hypot(double x, double y) {
    note(LibmFunction::hypot, x, y);
    return __real_hypot(x, y);
}
double __wrap_fmod(double x, double y) {
    note(LibmFunction::fmod, x, y);
    return __real_fmod(x, y);
}
double __wrap_exp(double x) {
    note(LibmFunction::exp, x);
    return __real_exp(x);
}
double __wrap_log(double x) {
    note(LibmFunction::log, x);
    return __real_log(x);
}
double __wrap_log10(double x) {
    note(LibmFunction::log10, x);
    return __real_log10(x);
}
double __wrap_round(double x) {
    note(LibmFunction::round, x);
    return __real_round(x);
}
long long __wrap_llround(double x) {
    note(LibmFunction::llround, x);
    return __real_llround(x);
}
double __wrap_nextafter(double x, double y) {
    note(LibmFunction::nextafter, x, y);
    return __real_nextafter(x, y);
}
int __wrap_fetestexcept(int flags) {
    note(LibmFunction::fetestexcept, flags);
    return __real_fetestexcept(flags);
}
int __wrap_feclearexcept(int flags) {
    note(LibmFunction::feclearexcept, flags);
    return __real_feclearexcept(flags);
}
}

int main(int argc, char** argv) {
    const std::vector<double> jd = planete::bench::instants();
    planete::InstantRecord record{};
    tape.calls.reserve(jd.size() * 512);
    for (const double instant : jd) {
        tape.instant_first_call.push_back(tape.calls.size());
        recording = true;
        const planete::Status status = planete::bench::compute_bench_instant(instant, record);
        recording = false;
        if (!status.ok()) {
            std::fprintf(stderr, "record_libm_calls: the computation failed at JD %.6f\n", instant);
            return 1;
        }
    }
    tape.instant_first_call.push_back(tape.calls.size());

    long counts[planete_bench::libm_function_count] = {};
    for (const planete_bench::LibmCall& call : tape.calls) {
        ++counts[static_cast<int>(call.function)];
    }
    const double instants = static_cast<double>(jd.size());
    std::printf("libm calls of one computation (mean of %zu instants): %.1f\n", jd.size(),
                static_cast<double>(tape.calls.size()) / instants);
    for (int f = 0; f < planete_bench::libm_function_count; ++f) {
        if (counts[f] != 0) {
            std::printf("  %-14s %7.1f\n", planete_bench::libm_function_names[f],
                        static_cast<double>(counts[f]) / instants);
        }
    }
    if (argc > 1 && !planete_bench::write_libm_tape(argv[1], tape)) {
        std::fprintf(stderr, "record_libm_calls: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
