#include "apps/planete-tabel/text/number_text.hpp"

#include <charconv>
#include <cstring>

char* put_shortest(char* out, double value) {
    return std::to_chars(out, out + shortest_size, value).ptr;
}

char* put_fixed_chars(char* out, double value, int width, int decimals) {
    char digits[fixed_size(9)];
    const char* end =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals)
            .ptr;
    const auto length = static_cast<std::size_t>(end - digits);
    const auto field = static_cast<std::size_t>(width);
    if (length < field) {
        std::memset(out, ' ', field - length);
        out += field - length;
    }
    std::memcpy(out, digits, length);
    return out + length;
}

char* put_left(char* out, const char* text, int width) {
    const std::size_t length = std::strlen(text);
    std::memcpy(out, text, length);
    out += length;
    const auto field = static_cast<std::size_t>(width);
    if (length < field) {
        std::memset(out, ' ', field - length);
        out += field - length;
    }
    return out;
}

char* put_csv_number(char* out, double value) {
    *out++ = ',';
    return put_shortest(out, value);
}
