// Counts the sine and cosine calls of one full computation, by wrapping the
// library's sin, cos and sincos at link time (-Wl,--wrap).
#include <cstdio>

#include <planete/ephemeris.hpp>
#include <planete/julian_date.hpp>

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

namespace {
void ignore_line(void*, std::string_view) {}
} // namespace

int main() {
    const int runs = 1000;
    planete::InstantRecord record{};
    for (int k = 0; k < runs; ++k) {
        const planete::JulianDate jd =
            planete::julian_date(0, 0, 0, 0, 1, 1, 2000, 86400.0 * 36.5 * k);
        if (!planete::compute_instant(jd, planete::WarningSink{ignore_line, nullptr}, record)
                 .ok()) {
            return 1;
        }
    }
    std::printf("per run: %.1f sin + %.1f cos = %.1f calls\n", double(sine_calls) / runs,
                double(cosine_calls) / runs, double(sine_calls + cosine_calls) / runs);
    return 0;
}
