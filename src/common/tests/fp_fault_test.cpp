// The floating-point fault checks: which fault number each bad operation
// gives, that the first fault of a computation decides, that a result too
// small for double stays silent.
//
// GCC has no FENV_ACCESS pragma: every operand below is read from a volatile
// and every result stored into one, so that no operation is folded at
// compile time or dropped as unused.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <optional>

#include "common/fp_fault.hpp"

using namespace planete;

namespace {

constexpr FaultRoutine somewhere = FaultRoutine::planet_position;

volatile double zero = 0.0;
volatile double negative_zero = -0.0;
volatile double one = 1.0;
volatile double minus_one = -1.0;
volatile double huge = 1e308;
volatile double tiny = 1e-300;
volatile double sink = 0.0;

// Runs `operation` after clearing the flags and returns the fault it threw.
template <class Operation> std::optional<FloatingFault> fault_of(Operation operation) {
    fp_clear_flags();
    try {
        operation();
    } catch (const FloatingFault& fault) {
        return fault;
    }
    return std::nullopt;
}

void overflow_once() { sink = huge * 10.0; }

struct BadOperation {
    const char* name;
    void (*operation)();
    FaultNumber expected;
};

// clang-format off
const BadOperation bad_operations[] = {
    {"1 / 0",                   [] { sink = fp_divide(one, zero, somewhere, 8); },                   FaultNumber::division_by_zero},
    {"0 / 0",                   [] { sink = fp_divide(zero, zero, somewhere, 8); },                  FaultNumber::division_by_zero},
    {"-1 / -0",                 [] { sink = fp_divide(minus_one, negative_zero, somewhere, 8); },    FaultNumber::division_by_zero},
    {"overflow, checkpoint",    [] { overflow_once(); fp_checkpoint(somewhere, 8); },                FaultNumber::overflow},
    {"sqrt -1",                 [] { sink = fp_sqrt(minus_one, somewhere, 8); },                     FaultNumber::invalid_operation},
    {"sqrt -tiny",              [] { sink = fp_sqrt(-tiny, somewhere, 8); },                         FaultNumber::invalid_operation},
    {"sqrt NaN",                [] { sink = fp_sqrt(zero / zero, somewhere, 8); },                   FaultNumber::invalid_operation},
    {"log 0",                   [] { sink = fp_log(zero, somewhere, 8); },                           FaultNumber::invalid_operation},
    {"log -0",                  [] { sink = fp_log(negative_zero, somewhere, 8); },                  FaultNumber::invalid_operation},
    {"log -1",                  [] { sink = fp_log(minus_one, somewhere, 8); },                      FaultNumber::invalid_operation},
    // The first fault decides: an overflow before a bad operand is reported.
    {"overflow, then 1 / 0",    [] { overflow_once(); sink = fp_divide(one, zero, somewhere, 8); },  FaultNumber::overflow},
    {"overflow, then sqrt -1",  [] { overflow_once(); sink = fp_sqrt(minus_one, somewhere, 8); },    FaultNumber::overflow},
    {"overflow, then log 0",    [] { overflow_once(); sink = fp_log(zero, somewhere, 8); },          FaultNumber::overflow},
};
// clang-format on

TEST(FloatingFault, EachBadOperationHasItsNumber) {
    for (const BadOperation& c : bad_operations) {
        const std::optional<FloatingFault> fault = fault_of(c.operation);
        ASSERT_TRUE(fault.has_value()) << c.name;
        EXPECT_EQ(fault->number, c.expected) << c.name;
        EXPECT_EQ(fault->location, fault_location(somewhere, 8)) << c.name;
    }
}

// The operand is tested before the operation, so a refused division or
// logarithm raises no flag of its own (the logarithm of 0 would raise the
// divide-by-zero flag).
TEST(FloatingFault, RefusedOperationsAreNotPerformed) {
    ASSERT_TRUE(fault_of([] { sink = fp_log(zero, somewhere, 10); }).has_value());
    EXPECT_EQ(std::fetestexcept(FE_DIVBYZERO | FE_INVALID), 0);
    ASSERT_TRUE(fault_of([] { sink = fp_divide(one, zero, somewhere, 8); }).has_value());
    EXPECT_EQ(std::fetestexcept(FE_DIVBYZERO | FE_INVALID), 0);
    ASSERT_TRUE(fault_of([] { sink = fp_sqrt(minus_one, somewhere, 5); }).has_value());
    EXPECT_EQ(std::fetestexcept(FE_DIVBYZERO | FE_INVALID), 0);
}

TEST(FloatingFault, GoodOperandsGiveTheValue) {
    fp_clear_flags();
    EXPECT_EQ(fp_divide(one, 4.0, somewhere, 1), 0.25);
    EXPECT_EQ(fp_divide(zero, minus_one, somewhere, 1), 0.0);
    EXPECT_EQ(fp_sqrt(2.25, somewhere, 1), 1.5);
    EXPECT_EQ(fp_sqrt(zero, somewhere, 1), 0.0);
    EXPECT_TRUE(std::signbit(fp_sqrt(negative_zero, somewhere, 1))); // √−0 = −0, not a fault
    EXPECT_EQ(fp_log(one, somewhere, 1), 0.0);
    EXPECT_NEAR(fp_log(std::exp(1.0), somewhere, 1), 1.0, 1e-15);
    EXPECT_NO_THROW(fp_checkpoint(somewhere, 1));
}

// A result too small for double becomes 0 or a subnormal, with no fault,
// also where the underflow flag is raised.
TEST(FloatingFault, UnderflowIsSilent) {
    const std::optional<FloatingFault> fault = fault_of([] {
        sink = tiny * tiny;
        EXPECT_EQ(sink, 0.0);
        sink = fp_divide(tiny, huge, somewhere, 2);
        EXPECT_EQ(sink, 0.0);
        sink = fp_sqrt(tiny * tiny, somewhere, 2);
        sink = fp_log(std::numeric_limits<double>::denorm_min(), somewhere, 2);
        fp_checkpoint(somewhere, 2);
    });
    EXPECT_FALSE(fault.has_value());
    EXPECT_NE(std::fetestexcept(FE_UNDERFLOW), 0);
}

TEST(FloatingFault, ClearingForgetsAnEarlierOverflow) {
    overflow_once();
    fp_clear_flags();
    EXPECT_NO_THROW(fp_checkpoint(somewhere, 3));
    EXPECT_NO_THROW(sink = fp_sqrt(one, somewhere, 3));
    const std::optional<FloatingFault> fault =
        fault_of([] { sink = fp_sqrt(minus_one, somewhere, 3); });
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->number, FaultNumber::invalid_operation);
}

} // namespace
