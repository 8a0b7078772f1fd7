// Floating-point faults of the computing routines.
//
// A computation that divides by zero, overflows the double range, or takes
// the square root of a negative number or the logarithm of a number that is
// not positive stops with a FloatingFault. The routines test the divisor or
// the argument before each such operation; an overflow leaves the standard
// <cfenv> overflow flag raised, which is read when a bad operand is found
// (an overflow before it was the first fault) and at a checkpoint at the end
// of each routine. So the first fault of a computation is the one reported,
// with no hardware traps: the same code serves every processor. A result too
// small for double becomes 0 (or a subnormal) silently.
//
// A fault's location is two 16-bit numbers printed as XXXX:YYYY: the routine
// that detected it (FaultRoutine below) and the step of that routine's
// algorithm, as its header comment numbers the steps. FloatingFault stays
// inside the library: compute_instant turns it into its Status.
#pragma once

#include <cstdint>

#include <planete/ephemeris.hpp>

#if defined(__FAST_MATH__)
#error "the computing routines must be compiled without -ffast-math"
#endif

namespace planete {

// The high half of a fault location: which routine detected the fault.
enum class FaultRoutine : std::uint16_t {
    sun_position = 0x0301,
    planet_elements = 0x0401,
    planet_position = 0x0403,
    moon_ecliptic = 0x0501,
    moon_equatorial = 0x0502,
    day_events = 0x0601,
    body_day_events = 0x0602,
    altitude_crossings = 0x0603,
    next_day_event = 0x0604,
    almanac_events = 0x0701,
    // The transits and the occultations.
    transits = 0x0704,
    occultations = 0x0705,
    precise_instant = 0x0801,
    // The eclipses of the Sun.
    solar_eclipses = 0x0711,
    local_solar_eclipse = 0x0712,
};

constexpr FaultLocation fault_location(FaultRoutine routine, std::uint16_t step) {
    return FaultLocation{static_cast<std::uint16_t>(routine), step};
}

// Thrown by the computing routines and caught by compute_instant.
struct FloatingFault {
    FaultNumber number;
    FaultLocation location;
};

// Clears the floating-point flags that the checkpoints read. Called before
// a computation starts.
void fp_clear_flags();

// Checkpoint: throws FloatingFault{overflow} when a result since the last
// clear has been too large for double.
void fp_checkpoint(FaultRoutine routine, std::uint16_t step);

// n / d, stopping with division_by_zero when d is zero (overflow when a
// result overflowed before).
double fp_divide(double n, double d, FaultRoutine routine, std::uint16_t step);

// √x, stopping with invalid_operation when x is negative (or not a number,
// which only an earlier overflow produces).
double fp_sqrt(double x, FaultRoutine routine, std::uint16_t step);

// ln x, stopping with invalid_operation when x is not positive.
double fp_log(double x, FaultRoutine routine, std::uint16_t step);

} // namespace planete
