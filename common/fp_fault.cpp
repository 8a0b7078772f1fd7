#include "common/fp_fault.hpp"

#include <cfenv>
#include <cmath>

void fp_clear_flags() { std::feclearexcept(FE_ALL_EXCEPT); }

void fp_checkpoint(FaultRoutine routine, std::uint16_t step) {
    if (std::fetestexcept(FE_OVERFLOW) != 0) {
        throw FloatingFault{FaultNumber::overflow, {routine, step}};
    }
}

double fp_divide(double n, double d, FaultRoutine routine, std::uint16_t step) {
    fp_checkpoint(routine, step);
    if (d == 0.0) {
        throw FloatingFault{FaultNumber::division_by_zero, {routine, step}};
    }
    return n / d;
}

double fp_sqrt(double x, FaultRoutine routine, std::uint16_t step) {
    fp_checkpoint(routine, step);
    if (!(x >= 0.0)) {
        throw FloatingFault{FaultNumber::invalid_operation, {routine, step}};
    }
    return std::sqrt(x);
}

double fp_log(double x, FaultRoutine routine, std::uint16_t step) {
    fp_checkpoint(routine, step);
    if (!(x > 0.0)) {
        throw FloatingFault{FaultNumber::invalid_operation, {routine, step}};
    }
    return std::log(x);
}
