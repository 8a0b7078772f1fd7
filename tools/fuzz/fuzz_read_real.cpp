// The real reader against a second statement of its grammar, written here as a
// regular expression: the token's first 64 characters are [+|-] then digits with an
// optional point and digits, or a point and digits, then optionally E or e, a sign and
// digits whose value lies between -63 and 63. The value is the correctly rounded
// double of the decimal number: glibc's strtod of the token text itself (the reader
// rewrites it into another form first), itself checked for correct rounding in exact
// integer arithmetic; a number without any digit is zero. Compared bit for bit, the
// sign of zero included. Checked twice: parse_real_token on the input as one token,
// and console_read_real on the input typed as keys.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <regex>
#include <string>
#include <string_view>

#include "console/console.hpp"
#include "console/number_grammar.hpp"
#include "tools/fuzz/exact_decimal.hpp"
#include "tools/fuzz/reader_check.hpp"

namespace {

std::optional<double> real_meaning(std::string_view token) {
    static const std::regex form(
        R"(([+-]?)([0-9]+(?:\.[0-9]*)?|\.[0-9]*)(?:[Ee]([+-]?)([0-9]+))?)");
    const std::string counted(token.substr(0, 64));
    std::smatch m;
    if (!std::regex_match(counted, m, form)) {
        return std::nullopt;
    }
    int exponent = 0;
    if (m[4].matched) {
        std::string exponent_digits = m[4].str();
        exponent_digits.erase(0, exponent_digits.find_first_not_of('0'));
        if (exponent_digits.size() > 2) {
            return std::nullopt;
        }
        exponent = exponent_digits.empty() ? 0 : std::stoi(exponent_digits);
        if (exponent > 63) {
            return std::nullopt;
        }
        exponent = m[3].str() == "-" ? -exponent : exponent;
    }
    const bool negative = m[1].str() == "-";
    if (m[2].str().find_first_of("0123456789") == std::string::npos) {
        return negative ? -0.0 : 0.0; // "." alone reads as 0
    }
    char* end = nullptr;
    const double value = std::strtod(counted.c_str(), &end);
    if (end != counted.c_str() + counted.size() || !std::isfinite(value)) {
        finding("strtod does not take the whole well-formed token", counted);
    }
    std::string digits = m[2].str();
    const std::size_t point = digits.find('.');
    if (point != std::string::npos) {
        exponent -= static_cast<int>(digits.size() - point - 1);
        digits.erase(point, 1);
    }
    if (!is_correctly_rounded(digits, exponent, value) || std::signbit(value) != negative) {
        finding("strtod's value is not the correctly rounded one", counted);
    }
    return value;
}

bool same_real(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view token(reinterpret_cast<const char*>(data), size);
    const RealAnswer answer = parse_real_token(token);
    const std::optional<double> meaning = real_meaning(token);
    if ((answer.failed == GrammarStep::none) != meaning.has_value()) {
        finding("parse_real_token accepts where the grammar rejects, or back", token);
    }
    if (meaning && !same_real(answer.value, *meaning)) {
        finding("parse_real_token gives another value", token);
    }
    check_answers(data, size,
                  ReaderUnderTest<double>{console_read_real, real_token_length, real_meaning,
                                          same_real, "Runtime error 106 at 0103:0003.\r\n"});
    return 0;
}
