// The integer reader against a second statement of its grammar, written here as a
// regular expression and a wrap of an unbounded value: the token's first 32
// characters are [+|-] then decimal digits (magnitude at most 2147483647) or $ and
// hexadecimal digits (at most 8 significant ones, read as a 32-bit two's-complement
// value); "-" negates; the answer is the value modulo 65536 as a signed 16-bit number.
// Checked twice: parse_integer_token on the input as one token, and
// console_read_integer on the input typed as keys.
#include <cstdint>
#include <optional>
#include <regex>
#include <string>
#include <string_view>

#include "console/console.hpp"
#include "console/number_grammar.hpp"
#include "tools/fuzz/reader_check.hpp"

namespace {

std::optional<std::int16_t> integer_meaning(std::string_view token) {
    static const std::regex form(R"(([+-]?)(?:\$([0-9A-Fa-f]+)|([0-9]+)))");
    const std::string counted(token.substr(0, 32));
    std::smatch m;
    if (!std::regex_match(counted, m, form)) {
        return std::nullopt;
    }
    const bool hexadecimal = m[2].matched;
    std::string digits = hexadecimal ? m[2].str() : m[3].str();
    digits.erase(0, digits.find_first_not_of('0'));
    if (digits.size() > (hexadecimal ? 8U : 10U)) {
        return std::nullopt;
    }
    long long value = digits.empty() ? 0 : std::stoll(digits, nullptr, hexadecimal ? 16 : 10);
    if (!hexadecimal && value > 2147483647LL) {
        return std::nullopt;
    }
    if (hexadecimal && value >= 0x80000000LL) {
        value -= 0x100000000LL; // the 32 bits as two's complement
    }
    if (m[1].str() == "-") {
        value = -value;
    }
    long long low = value % 65536;
    if (low < 0) {
        low += 65536;
    }
    return static_cast<std::int16_t>(low >= 32768 ? low - 65536 : low);
}

bool same_integer(std::int16_t a, std::int16_t b) { return a == b; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view token(reinterpret_cast<const char*>(data), size);
    const IntegerAnswer answer = parse_integer_token(token);
    const std::optional<std::int16_t> meaning = integer_meaning(token);
    if ((answer.failed == GrammarStep::none) != meaning.has_value()) {
        finding("parse_integer_token accepts where the grammar rejects, or back", token);
    }
    if (meaning && answer.value != *meaning) {
        finding("parse_integer_token gives another value", token);
    }
    check_answers(data, size,
                  ReaderUnderTest<std::int16_t>{console_read_integer, integer_token_length,
                                                integer_meaning, same_integer,
                                                "Runtime error 106 at 0102:0003.\r\n"});
    return 0;
}
