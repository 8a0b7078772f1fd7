// The integer and real answer forms, token by token.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "console/number_grammar.hpp"

namespace {

struct IntegerCase {
    std::string token;
    int value;
};

// clang-format off
const IntegerCase accepted_integers[] = {
    {"2000", 2000}, {"+2000", 2000}, {"$7D0", 2000}, {"$7d0", 2000}, {"-0", 0},
    {"0", 0}, {"-44", -44}, {"32767", 32767}, {"32768", -32768}, {"-32768", -32768},
    {"40000", -25536}, {"-40000", 25536}, {"65536", 0}, {"65535", -1}, {"$FFFF", -1},
    {"$FFFFFFFF", -1}, {"$0000000001", 1}, {"-$1", -1}, {"$8000", -32768},
    {"$80000000", 0}, {"-$80000000", 0}, {"2147483647", -1}, {"$12345678", 0x5678},
    {"-2147483647", 1}, {"0000000000000000000000000000000000001", 0}, // only 32 count
    {std::string(31, '0') + "1x", 1},                                 // x is the 33rd
};

const std::string malformed_integers[] = {
    "2147483648", "-2147483648", "99999999999", "12x", "1.5", "1e3", "$", "-", "+",
    "$-1", "$123456789", "--1", "+-1", "1,5", "0x10", "$G", "- 1", "$$1", "1$",
    "\xe9", "00000000000000000000000000000x00", // x is the 30th character
};
// clang-format on

TEST(IntegerGrammar, AcceptedTokens) {
    for (const IntegerCase& c : accepted_integers) {
        const IntegerAnswer answer = parse_integer_token(c.token);
        EXPECT_EQ(answer.failed, GrammarStep::none) << c.token;
        EXPECT_EQ(answer.value, c.value) << c.token;
    }
}

TEST(IntegerGrammar, MalformedTokensFailInTheConversionStep) {
    for (const std::string& token : malformed_integers) {
        EXPECT_EQ(parse_integer_token(token).failed, GrammarStep::convert) << token;
    }
}

struct RealCase {
    std::string token;
    double value;
};

// clang-format off
const RealCase accepted_reals[] = {
    {"30", 30.0}, {"30.5", 30.5}, {".5", 0.5}, {"5.", 5.0}, {"3E1", 30.0}, {"3e-1", 0.3},
    {"-0", -0.0}, {".", 0.0}, {"-.", -0.0}, {"12", 12.0}, {"12.5", 12.5}, {"12.", 12.0},
    {"-0.25", -0.25}, {"1.25E1", 12.5}, {"1.25e+1", 12.5}, {"125E-1", 12.5},
    {"+7", 7.0}, {"1E63", 1e63}, {"1e-63", 1e-63}, {"1E063", 1e63}, {"0.1", 0.1},
    {"1E000000000000000000000000000063", 1e63},
    {".e1", 0.0}, {"-.E-5", -0.0},
    // Correct rounding of a halfway case between two doubles.
    {"9007199254740993", 9007199254740992.0},
    // 64 characters count: the 65th (a 5) is dropped.
    {"1." + std::string(62, '0') + "5", 1.0},
};

const std::string malformed_reals[] = {
    "1,5", "1E64", "1e-64", "E5", "e5", "1E", "1E+", "1e-", "$10", "0x1p3", "1.5.2",
    "--1", "+", "-", "1e5.5", "inf", "nan", "1 ", "1E1000000000000000000000000000000",
    "1d5", "\xe9",
};
// clang-format on

TEST(RealGrammar, AcceptedTokens) {
    for (const RealCase& c : accepted_reals) {
        const RealAnswer answer = parse_real_token(c.token);
        EXPECT_EQ(answer.failed, GrammarStep::none) << c.token;
        EXPECT_EQ(answer.value, c.value) << c.token;
        EXPECT_EQ(std::signbit(answer.value), std::signbit(c.value)) << c.token;
    }
}

TEST(RealGrammar, MalformedTokensFailInTheConversionStep) {
    for (const std::string& token : malformed_reals) {
        EXPECT_EQ(parse_real_token(token).failed, GrammarStep::convert) << token;
    }
}

TEST(RealGrammar, LongestTokensStayInsideTheDoubleRange) {
    const std::string large = std::string(60, '9') + "E63";
    const RealAnswer big = parse_real_token(large);
    EXPECT_EQ(big.failed, GrammarStep::none);
    EXPECT_NEAR(big.value / 1e123, 1.0, 1e-15);
    const std::string small = "." + std::string(58, '0') + "1E-63";
    const RealAnswer tiny = parse_real_token(small);
    EXPECT_EQ(tiny.failed, GrammarStep::none);
    EXPECT_NEAR(tiny.value / 1e-122, 1.0, 1e-15);
}

} // namespace
