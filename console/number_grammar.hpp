// The forms of the integer and real answers, on the token that the readers take.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// How many characters of a token count; further ones are dropped.
inline constexpr std::size_t integer_token_length = 32;
inline constexpr std::size_t real_token_length = 64;

// Where a reading stopped, as a step of the reader's algorithm (the low half of the
// run-time error location):
//   1 skip blanks, 2 take the token, 3 check and convert its characters,
//   4 (real answers only) the value is too large for double.
enum class GrammarStep : std::uint16_t {
    none = 0,
    convert = 3,
    value_range = 4,
};

struct IntegerAnswer {
    GrammarStep failed; // none when the token is well formed
    std::int16_t value;
};

// An integer answer: [+|-] (digits | $ hexdigits), worked out in 32 bits (a decimal
// magnitude above 2147483647 is malformed; at most 8 significant hexadecimal digits,
// read as two's complement), "-" negating it, then the low 16 bits as a signed value
// (40000 gives -25536). Only the first integer_token_length characters count.
IntegerAnswer parse_integer_token(std::string_view token);

struct RealAnswer {
    GrammarStep failed;
    double value;
};

// A real answer: [+|-] (digits [. digits*] | . digits*) [(E|e) [+|-] digits], the
// exponent between -63 and 63. The value is the written decimal number correctly
// rounded to double; too large for double is malformed, too small reads as 0. Only the
// first real_token_length characters count.
RealAnswer parse_real_token(std::string_view token);
