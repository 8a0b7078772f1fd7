// Counts the sine and cosine calls of one full computation, by wrapping the
// library's sin, cos and sincos at link time (-Wl,--wrap).
#include <cstdio>

#include "bench/full_run.hpp"

extern "C" {
double __real_sin(double);
double __real_cos(double);
void __real_sincos(double, double*, double*);

static long sine_calls = 0;
static long cosine_calls = 0;

double __wrap_sin(double x) {
    ++sine_calls;
    return __real_sin(x);
}
double __wrap_cos(double x) {
    ++cosine_calls;
    return __real_cos(x);
}
void __wrap_sincos(double x, double* s, double* c) {
    ++sine_calls;
    ++cosine_calls;
    __real_sincos(x, s, c);
}
}

int main() {
    const int runs = 1000;
    RunResult result{};
    for (int k = 0; k < runs; ++k) {
        full_run(86400.0 * 36.5 * k, result);
    }
    std::printf("per run: %.1f sin + %.1f cos = %.1f calls\n", double(sine_calls) / runs,
                double(cosine_calls) / runs, double(sine_calls + cosine_calls) / runs);
    return 0;
}
