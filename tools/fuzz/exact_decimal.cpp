/*
 * Checks a conversion from decimal to double without trusting any floating-point rounding. The
 * digits become an unbounded natural number, and the double is split into a whole significand and
 * a power of two. Both are multiplied by the same powers of ten and two, so no fraction is left
 * and nothing is divided. Their exact difference is then compared with the distance from the
 * double to the midpoint on that side.
 */
#include "tools/fuzz/exact_decimal.hpp"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// A natural number in base 2^32, least significant word first.
struct Natural {
    std::vector<std::uint32_t> words;

    // The 64-bit sum cannot overflow: (2^32−1)² + (2^32−1) is below 2^64, and its upper half fits
    // the next carry. Zero is the empty list, so leading zero digits add no words.
    void multiply_add(std::uint32_t factor, std::uint32_t addend) {
        std::uint64_t carry = addend;
        for (std::uint32_t& w : words) {
            const std::uint64_t t = std::uint64_t{w} * factor + carry;
            w = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        if (carry != 0) {
            words.push_back(static_cast<std::uint32_t>(carry));
        }
    }
    void times_power(std::uint32_t base, int count) {
        for (int k = 0; k < count; ++k) {
            multiply_add(base, 0);
        }
    }
    void trim() {
        while (!words.empty() && words.back() == 0) {
            words.pop_back();
        }
    }
};

Natural natural(std::uint64_t v) {
    Natural n;
    n.words = {static_cast<std::uint32_t>(v), static_cast<std::uint32_t>(v >> 32)};
    n.trim();
    return n;
}

// Takes copies because it trims them: word counts decide the order only when neither number has
// zero words at the top.
int compare(Natural a, Natural b) {
    a.trim();
    b.trim();
    if (a.words.size() != b.words.size()) {
        return a.words.size() < b.words.size() ? -1 : 1;
    }
    for (std::size_t k = a.words.size(); k-- > 0;) {
        if (a.words[k] != b.words[k]) {
            return a.words[k] < b.words[k] ? -1 : 1;
        }
    }
    return 0;
}

// a − b for a ≥ b.
Natural minus(Natural a, const Natural& b) {
    std::int64_t borrow = 0;
    for (std::size_t k = 0; k < a.words.size(); ++k) {
        std::int64_t t = std::int64_t{a.words[k]} - borrow - (k < b.words.size() ? b.words[k] : 0);
        // A negative difference borrows 2^32 from the next word: 0 − 1 is stored as 0xFFFFFFFF
        // with borrow 1.
        borrow = t < 0 ? 1 : 0;
        a.words[k] = static_cast<std::uint32_t>(t + (borrow << 32));
    }
    a.trim();
    return a;
}

} // namespace

bool is_correctly_rounded(std::string_view digits, int exponent, double x) {
    Natural n;
    for (const char c : digits) {
        n.multiply_add(10, static_cast<std::uint32_t>(c - '0'));
    }
    n.trim();
    x = std::fabs(x);
    if (n.words.empty() || x == 0.0) {
        return n.words.empty() && x == 0.0;
    }
    // x = m·2^q with 2^52 <= m < 2^53.
    int e = 0;
    const double f = std::frexp(x, &e);
    // Exact, since a double has 53 significant bits: x = 1 gives f = 0.5, e = 1, m = 2^52, q =
    // −52.
    const auto m = static_cast<std::uint64_t>(std::ldexp(f, 53));
    const int q = e - 53;
    // Everything times 10^max(−exponent, 0)·2^max(2 − q, 0), so that the value,
    // x, half a unit of x and a quarter unit are whole numbers.
    const int ten_scale = exponent < 0 ? -exponent : 0;
    Natural value = n;
    value.times_power(10, exponent > 0 ? exponent : 0);
    value.times_power(2, q < 2 ? 2 - q : 0);
    Natural scaled_x = natural(m);
    scaled_x.times_power(10, ten_scale);
    scaled_x.times_power(2, q > 2 ? q : 2);
    Natural half = natural(1);
    half.times_power(10, ten_scale);
    half.times_power(2, q - 1 > 1 ? q - 1 : 1);
    Natural quarter = natural(1);
    quarter.times_power(10, ten_scale);
    quarter.times_power(2, q - 2 > 0 ? q - 2 : 0);
    const bool even = m % 2 == 0;
    if (compare(value, scaled_x) >= 0) {
        // For x = 1 the scale is 2^54 and half is 2, so a value exactly 2 above still passes,
        // because m is even.
        const int c = compare(minus(value, scaled_x), half);
        return c < 0 || (c == 0 && even);
    }
    // Below a power of two the next smaller double is half as far.
    const Natural& gap = m == (std::uint64_t{1} << 52) ? quarter : half;
    const int c = compare(minus(scaled_x, value), gap);
    return c < 0 || (c == 0 && even);
}
