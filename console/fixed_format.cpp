#include "console/fixed_format.hpp"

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

// The blanks in front of a text right-justified in `width` columns.
void justify(FixedText& out, int width) {
    const auto w = static_cast<std::size_t>(width < 0 ? 0 : width);
    out.padding = w > out.length ? w - out.length : 0;
}

void put(FixedText& out, char c) { out.text[out.length++] = c; }

FixedText special_text(std::string_view text, int width) {
    FixedText out{};
    for (char c : text) {
        put(out, c);
    }
    justify(out, width);
    return out;
}

// The decimal places of a magnitude from 10^top down to 10^-decimals, most
// significant first, after a leading slot for a carry out of the top place;
// each holds a digit value 0 to 9.
struct DecimalPlaces {
    std::array<char, 1 + 309 + fixed_max_decimals> digit;
    int integer_places; // the carry slot and the places top..0
    int count;          // places after the carry slot
};

// The places of m >= 0 cut to 12 significant digits and rounded half away from
// zero at 10^-decimals.
DecimalPlaces rounded_places(double m, int decimals) {
    std::array<char, kept_digits> digits{};
    digits.fill('0');
    int exponent = 0;
    if (m != 0.0) {
        significant_digits(m, digits, exponent);
    }
    const int top = exponent > 0 ? exponent : 0;
    auto digit_at = [&](int place) {
        const int index = exponent - place;
        return index >= 0 && index < kept_digits ? digits[static_cast<std::size_t>(index)] - '0'
                                                 : 0;
    };
    DecimalPlaces places{{}, top + 2, top + decimals + 1};
    for (int i = 0; i < places.count; ++i) {
        places.digit[static_cast<std::size_t>(i + 1)] = static_cast<char>(digit_at(top - i));
    }
    if (digit_at(-decimals - 1) >= 5) {
        for (int i = places.count; i >= 0; --i) {
            char& p = places.digit[static_cast<std::size_t>(i)];
            if (p < 9) {
                ++p;
                break;
            }
            p = 0;
        }
    }
    return places;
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
    const DecimalPlaces places = rounded_places(std::fabs(x), d);
    auto digit = [&](int i) {
        return static_cast<char>('0' + places.digit[static_cast<std::size_t>(i)]);
    };
    FixedText out{};
    if (x < 0.0) {
        put(out, '-');
    }
    // The integer part without leading zeros, but at least its units digit.
    int first = 0;
    while (first < places.integer_places - 1 &&
           places.digit[static_cast<std::size_t>(first)] == 0) {
        ++first;
    }
    for (int i = first; i < places.integer_places; ++i) {
        put(out, digit(i));
    }
    if (d > 0) {
        put(out, '.');
        for (int i = places.integer_places; i <= places.count; ++i) {
            put(out, digit(i));
        }
    }
    justify(out, width);
    return out;
}
