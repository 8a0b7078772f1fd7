// Finds the smallest seconds answer (2000 January 1, 0h) whose computation
// stops with an overflow (205) rather than with the square root of a
// negative number (207): a bisection over the doubles between 1e89 and 1e91,
// each step one full computation in the dialogue's order. Prints two lines,
// "<fault number> <second>" for that answer and for the double just below
// it, the second with 17 significant digits (enough to give the double back).
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <planete/ephemeris.hpp>
#include <planete/julian_date.hpp>

namespace {

void ignore_line(void*, std::string_view) {}

// The fault number of the computation for `second`, 0 when there is none.
int fault_number(double second) {
    planete::InstantRecord record{};
    const planete::JulianDate jd = planete::julian_date(0, 0, 0, 0, 1, 1, 2000, second);
    return static_cast<int>(
        planete::compute_instant(jd, planete::WarningSink{ignore_line, nullptr}, record).fault);
}

// Positive doubles are ordered as their bit patterns.
std::uint64_t bits_of(double x) {
    std::uint64_t u = 0;
    std::memcpy(&u, &x, sizeof u);
    return u;
}

double double_of(std::uint64_t u) {
    double x = 0.0;
    std::memcpy(&x, &u, sizeof x);
    return x;
}

} // namespace

int main() {
    std::uint64_t below = bits_of(1e89);
    std::uint64_t at = bits_of(1e91);
    if (fault_number(double_of(below)) != 207 || fault_number(double_of(at)) != 205) {
        std::fprintf(stderr, "the bracket 1e89 .. 1e91 does not hold the change from 207 to 205\n");
        return 1;
    }
    while (at - below > 1) {
        const std::uint64_t middle = below + (at - below) / 2;
        if (fault_number(double_of(middle)) == 205) {
            at = middle;
        } else {
            below = middle;
        }
    }
    std::printf("%d %.17g\n", fault_number(double_of(at)), double_of(at));
    std::printf("%d %.17g\n", fault_number(double_of(below)), double_of(below));
    return 0;
}
