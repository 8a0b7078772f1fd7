#include "console/number_grammar.hpp"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_value(char c) {
    if (is_digit(c)) {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// A cursor over a real answer's token.
struct TokenCursor {
    std::string_view text;
    std::size_t at = 0;

    bool at_end() const { return at == text.size(); }
    bool take(char c) {
        if (!at_end() && text[at] == c) {
            ++at;
            return true;
        }
        return false;
    }
    // An optional sign; true when it is '-'.
    bool take_sign() {
        if (take('-')) {
            return true;
        }
        take('+');
        return false;
    }
    // The decimal digits from the cursor on, possibly none.
    std::string_view take_digits() {
        const std::size_t start = at;
        while (!at_end() && is_digit(text[at])) {
            ++at;
        }
        return text.substr(start, at - start);
    }
};

// An optional exponent: E or e, an optional sign and digits worth -63 to 63.
// Returns false when it is malformed; no exponent gives 0.
bool take_exponent(TokenCursor& cursor, int& exponent) {
    exponent = 0;
    if (!cursor.take('E') && !cursor.take('e')) {
        return true;
    }
    const bool negative = cursor.take_sign();
    const std::string_view digits = cursor.take_digits();
    for (const char c : digits) {
        if (exponent <= 63) {
            exponent = exponent * 10 + (c - '0');
        }
    }
    if (digits.empty() || exponent > 63) {
        return false;
    }
    exponent = negative ? -exponent : exponent;
    return true;
}

constexpr IntegerAnswer malformed_integer{GrammarStep::convert, 0};

// Digits of the magnitude in 32 bits: decimal up to 2147483647, or hexadecimal with
// at most 8 significant digits. Returns false for any other character or a value
// out of range.
bool magnitude_bits(std::string_view digits, bool hexadecimal, std::uint32_t& bits) {
    if (digits.empty()) {
        return false;
    }
    std::uint64_t value = 0;
    for (char c : digits) {
        const int d = hexadecimal ? hex_value(c) : (is_digit(c) ? c - '0' : -1);
        if (d < 0) {
            return false;
        }
        value = value * (hexadecimal ? 16U : 10U) + static_cast<std::uint64_t>(d);
        if (value > (hexadecimal ? 0xFFFFFFFFULL : 2147483647ULL)) {
            return false;
        }
    }
    bits = static_cast<std::uint32_t>(value);
    return true;
}

// The value of a validated decimal number, correctly rounded: the parts are written
// again in the one form strtod is given, [-]digits.digits e[-]dd (at most 64 + 6
// characters). Too large for double is malformed; too small reads as 0.
RealAnswer decimal_value(bool negative, std::string_view integer_digits,
                         std::string_view fraction_digits, int exponent) {
    char text[real_token_length + 8];
    std::size_t k = 0;
    if (negative) {
        text[k++] = '-';
    }
    if (integer_digits.empty()) {
        text[k++] = '0';
    }
    for (char c : integer_digits) {
        text[k++] = c;
    }
    text[k++] = '.';
    for (char c : fraction_digits) {
        text[k++] = c;
    }
    text[k++] = 'e';
    if (exponent < 0) {
        text[k++] = '-';
    }
    const int e = std::abs(exponent);
    text[k++] = static_cast<char>('0' + e / 10);
    text[k++] = static_cast<char>('0' + e % 10);
    text[k] = '\0';

    errno = 0;
    char* end = nullptr;
    double value = std::strtod(text, &end);
    if (errno == ERANGE) {
        if (std::isinf(value)) {
            return RealAnswer{GrammarStep::value_range, 0.0};
        }
        if (std::fabs(value) < DBL_MIN) {
            value = std::copysign(0.0, value);
        }
    }
    return RealAnswer{GrammarStep::none, value};
}

} // namespace

IntegerAnswer parse_integer_token(std::string_view token) {
    token = token.substr(0, integer_token_length);
    bool negative = false;
    if (!token.empty() && (token[0] == '+' || token[0] == '-')) {
        negative = token[0] == '-';
        token.remove_prefix(1);
    }
    const bool hexadecimal = !token.empty() && token[0] == '$';
    if (hexadecimal) {
        token.remove_prefix(1);
    }
    std::uint32_t bits = 0;
    if (!magnitude_bits(token, hexadecimal, bits)) {
        return malformed_integer;
    }
    if (negative) {
        bits = 0U - bits; // two's complement negation in 32 bits
    }
    const auto low = static_cast<std::uint16_t>(bits & 0xFFFFU);
    // The low 16 bits as a two's complement value.
    const int value = low >= 0x8000U ? static_cast<int>(low) - 0x10000 : static_cast<int>(low);
    return IntegerAnswer{GrammarStep::none, static_cast<std::int16_t>(value)};
}

RealAnswer parse_real_token(std::string_view token) {
    constexpr RealAnswer malformed{GrammarStep::convert, 0.0};
    TokenCursor cursor{token.substr(0, real_token_length)};
    const bool negative = cursor.take_sign();
    const std::string_view integer_digits = cursor.take_digits();
    const bool point = cursor.take('.');
    const std::string_view fraction_digits = point ? cursor.take_digits() : std::string_view{};
    int exponent = 0;
    if ((integer_digits.empty() && !point) || !take_exponent(cursor, exponent) ||
        !cursor.at_end()) {
        return malformed;
    }
    return decimal_value(negative, integer_digits, fraction_digits, exponent);
}
