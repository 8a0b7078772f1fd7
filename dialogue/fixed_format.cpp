#include "dialogue/fixed_format.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

constexpr int kept_digits = 12;

// The first 12 significant digits of m > 0 (truncated, not rounded) and the decimal
// exponent of the first: m = d0.d1...d11... × 10^exponent. glibc and the BSD libc
// print the exact decimal value of a double when asked for enough digits; 767
// significant digits are the most a double has, so the digits read here are exact.
void significant_digits(double m, std::array<char, kept_digits>& digits, int& exponent) {
    char text[800];
    std::snprintf(text, sizeof text, "%.780e", m);
    digits[0] = text[0];
    for (int i = 1; i < kept_digits; ++i) {
        digits[static_cast<std::size_t>(i)] = text[i + 1]; // skip the point
    }
    const char* e = text + 2 + 780; // "d." then 780 digits, then "e±dd"
    exponent = std::atoi(e + 1);
}

FixedText special_text(std::string_view text, int width) {
    FixedText out{};
    for (char c : text) {
        out.text[out.length++] = c;
    }
    const auto w = static_cast<std::size_t>(width < 0 ? 0 : width);
    out.padding = w > out.length ? w - out.length : 0;
    return out;
}

} // namespace

FixedText format_fixed(double x, int width, int decimals) {
    if (std::isnan(x)) {
        return special_text("NAN", width);
    }
    if (std::isinf(x)) {
        return special_text(x < 0 ? "-INF" : "INF", width);
    }
    const int d =
        decimals < 0 ? 0 : (decimals > fixed_max_decimals ? fixed_max_decimals : decimals);
    std::array<char, kept_digits> digits{};
    digits.fill('0');
    int exponent = 0;
    if (x != 0.0) {
        significant_digits(std::fabs(x), digits, exponent);
    }
    // Decimal places from 10^top down to 10^-d, most significant first, plus one
    // leading slot for a carry out of the top place.
    const int top = exponent > 0 ? exponent : 0;
    const int count = top + d + 1;
    auto digit_at = [&](int place) {
        const int index = exponent - place;
        return index >= 0 && index < kept_digits ? digits[static_cast<std::size_t>(index)] - '0'
                                                 : 0;
    };
    std::array<char, 1 + 309 + fixed_max_decimals> places{};
    places[0] = 0;
    for (int i = 0; i < count; ++i) {
        places[static_cast<std::size_t>(i + 1)] = static_cast<char>(digit_at(top - i));
    }
    if (digit_at(-d - 1) >= 5) {
        for (int i = count; i >= 0; --i) {
            auto& p = places[static_cast<std::size_t>(i)];
            if (p < 9) {
                ++p;
                break;
            }
            p = 0;
        }
    }

    FixedText out{};
    auto put = [&](char c) { out.text[out.length++] = c; };
    if (x < 0.0) {
        put('-');
    }
    const int integer_places = top + 2; // the carry slot and places top..0
    int first = 0;
    while (first < integer_places - 1 && places[static_cast<std::size_t>(first)] == 0) {
        ++first;
    }
    for (int i = first; i < integer_places; ++i) {
        put(static_cast<char>('0' + places[static_cast<std::size_t>(i)]));
    }
    if (d > 0) {
        put('.');
        for (int i = integer_places; i <= count; ++i) {
            put(static_cast<char>('0' + places[static_cast<std::size_t>(i)]));
        }
    }
    const auto w = static_cast<std::size_t>(width < 0 ? 0 : width);
    out.padding = w > out.length ? w - out.length : 0;
    return out;
}
