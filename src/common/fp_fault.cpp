#include "common/fp_fault.hpp"

#include <cfenv>
#include <cmath>

namespace planete {

namespace {

// A bad operand found at `routine`/`step`: if a result overflowed before
// it (the flag is still raised), the overflow was the first fault.
[[noreturn]] void stop_at(FaultNumber number, FaultRoutine routine, std::uint16_t step) {
    if (std::fetestexcept(FE_OVERFLOW) != 0) {
        number = FaultNumber::overflow;
    }
    throw FloatingFault{number, fault_location(routine, step)};
}

} // namespace

void fp_clear_flags() { std::feclearexcept(FE_ALL_EXCEPT); }

void fp_checkpoint(FaultRoutine routine, std::uint16_t step) {
    if (std::fetestexcept(FE_OVERFLOW) != 0) {
        throw FloatingFault{FaultNumber::overflow, fault_location(routine, step)};
    }
}

double fp_divide(double n, double d, FaultRoutine routine, std::uint16_t step) {
    if (d == 0.0) {
        stop_at(FaultNumber::division_by_zero, routine, step);
    }
    return n / d;
}

double fp_sqrt(double x, FaultRoutine routine, std::uint16_t step) {
    if (!(x >= 0.0)) {
        stop_at(FaultNumber::invalid_operation, routine, step);
    }
    return std::sqrt(x);
}

double fp_log(double x, FaultRoutine routine, std::uint16_t step) {
    if (!(x > 0.0)) {
        stop_at(FaultNumber::invalid_operation, routine, step);
    }
    return std::log(x);
}

} // namespace planete
