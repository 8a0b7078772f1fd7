// Numbers as text without printf: the shortest decimal that reads back to
// the same double, and fixed decimals in a field.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// Most characters of a shortest double: "-2.2250738585072014e-308".
inline constexpr std::size_t shortest_size = 24;

// Most characters of a double with `decimals` decimals (at most 9) and no
// exponent: a sign, 309 integer digits, the point and the decimals.
constexpr std::size_t fixed_size(int decimals) {
    return 1 + 309 + 1 + static_cast<std::size_t>(decimals);
}

// Writes value at out in the shortest form that reads back to the same
// double (fixed or with an exponent, whichever is shorter: 100, 1e-04,
// 2451545.25); at most shortest_size characters. Returns the end.
char* put_shortest(char* out, double value);

// put_fixed's way for every double: std::to_chars into a field.
char* put_fixed_chars(char* out, double value, int width, int decimals);

namespace number_detail {

inline constexpr std::array<std::uint64_t, 10> powers_of_ten = {
    1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000, 100'000'000, 1'000'000'000};

// The digits of 0 to 99, two by two.
inline constexpr std::array<char, 200> digit_pairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Writes the `count` last digits of value, leading zeros included, ending at end.
inline void put_digits_before(char* end, std::uint64_t value, int count) {
    for (; count >= 2; count -= 2) {
        end -= 2;
        std::memcpy(end, &digit_pairs[2 * (value % 100)], 2);
        value /= 100;
    }
    if (count == 1) {
        *--end = static_cast<char>('0' + value % 10);
    }
}

inline int digit_count(std::uint64_t value) {
    int count = 1;
    for (; value >= 10; value /= 10) {
        ++count;
    }
    return count;
}

} // namespace number_detail

// Writes value with `decimals` decimals (0 to 9), correctly rounded (a tie
// to even, as printf's %.Nf), right-justified in a field of `width`
// characters and never cut when wider: the bytes of printf("%*.*f", width,
// decimals, value). At most max(width, fixed_size(decimals)) characters.
// Returns the end.
//
// A value below 2^30 in size, the table's every figure, is rounded in whole
// numbers: its exact binary value m / 2^s times 10^decimals, the quotient
// rounded by the remainder against half of 2^s. Any other goes to
// put_fixed_chars.
inline char* put_fixed(char* out, double value, int width, int decimals) {
#if defined(__SIZEOF_INT128__)
    __extension__ using Wide = unsigned __int128;
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const auto biased = static_cast<int>(bits >> 52 & 0x7ff);
    constexpr int bias = 1075; // value = mantissa * 2^(biased - bias)
    if (biased >= bias - 52 + 30) {
        return put_fixed_chars(out, value, width, decimals);
    }
    const std::uint64_t scale = number_detail::powers_of_ten[static_cast<std::size_t>(decimals)];
    std::uint64_t scaled = 0; // value * 10^decimals, rounded
    // Below 2^-54 (and every subnormal) the scaled value, under 2^30 * 2^-54,
    // is below one half: 0.
    const int shift = bias - biased;
    if (biased != 0 && shift < 84) {
        const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | std::uint64_t{1}
                                                                                     << 52;
        const Wide product = static_cast<Wide>(mantissa) * scale;
        scaled = static_cast<std::uint64_t>(product >> shift);
        const Wide rest = product - (static_cast<Wide>(scaled) << shift);
        const Wide half = static_cast<Wide>(1) << (shift - 1);
        scaled += (rest > half || (rest == half && (scaled & 1) != 0)) ? 1 : 0;
    }
    const bool negative = (bits >> 63) != 0;
    const std::uint64_t whole = scaled / scale;
    const int whole_digits = number_detail::digit_count(whole);
    const int length = int{negative} + whole_digits + (decimals > 0 ? decimals + 1 : 0);
    if (length < width) {
        std::memset(out, ' ', static_cast<std::size_t>(width - length));
        out += width - length;
    }
    if (negative) {
        *out++ = '-';
    }
    number_detail::put_digits_before(out + whole_digits, whole, whole_digits);
    out += whole_digits;
    if (decimals > 0) {
        *out++ = '.';
        number_detail::put_digits_before(out + decimals, scaled % scale, decimals);
        out += decimals;
    }
    return out;
#else
    return put_fixed_chars(out, value, width, decimals);
#endif
}

// Writes `count` blanks (none when count is 0 or less). Returns the end.
inline char* put_blanks(char* out, int count) {
    if (count > 0) {
        std::memset(out, ' ', static_cast<std::size_t>(count));
        out += count;
    }
    return out;
}

// Writes the text left-justified in a field of `width` characters, as
// printf's %-*s. Returns the end.
char* put_left(char* out, const char* text, int width);

// Writes the text at out. Returns the end.
inline char* put_text(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

// Writes a comma and value in the shortest form: one CSV field. Returns the end.
char* put_csv_number(char* out, double value);
