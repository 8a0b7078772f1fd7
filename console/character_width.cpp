#include "console/character_width.hpp"

#include <algorithm>

namespace {

bool in_ranges(std::span<const CodeRange> ranges, char32_t c) {
    const auto after = std::upper_bound(ranges.begin(), ranges.end(), c,
                                        [](char32_t x, const CodeRange& r) { return x < r.first; });
    return after != ranges.begin() && c <= (after - 1)->last;
}

} // namespace

int character_columns(char32_t c) {
    if (c < 0x300) {
        return c == 0xAD || c >= 0xA0 || (c >= 0x20 && c < 0x7F) ? 1 : 0;
    }
    if (in_ranges(zero_width_ranges, c)) {
        return 0;
    }
    return in_ranges(double_width_ranges, c) ? 2 : 1;
}
