#include "apps/planete-tabel/text/sexagesimal.hpp"

#include <cmath>
#include <cstdint>

#include "apps/planete-tabel/text/number_text.hpp"

namespace {

char* put_two(char* out, std::int64_t value) {
    *out++ = static_cast<char>('0' + value / 10);
    *out++ = static_cast<char>('0' + value % 10);
    return out;
}

// A count folded into [0, period).
std::int64_t folded(std::int64_t count, std::int64_t period) {
    const std::int64_t rest = count % period;
    return rest < 0 ? rest + period : rest;
}

} // namespace

char* put_sexagesimal(char* out, double value, Sexagesimal form, int width, int decimals) {
    // Two figures of degrees; hours of any size fold into the day.
    const double largest = form == Sexagesimal::degrees ? 99.0 : 1e6;
    if (form == Sexagesimal::none || !std::isfinite(value) || std::fabs(value) > largest) {
        return put_fixed(out, value, width, decimals);
    }
    char field[sexagesimal_size];
    char* p = field;
    if (form == Sexagesimal::hours) {
        // Tenths of a second of time in a day.
        const std::int64_t tenths = folded(std::llround(value * 36000.0), 24 * 36000);
        p = put_two(p, tenths / 36000);
        *p++ = ' ';
        p = put_two(p, tenths / 600 % 60);
        *p++ = ' ';
        p = put_two(p, tenths / 10 % 60);
        *p++ = '.';
        *p++ = static_cast<char>('0' + tenths % 10);
    } else if (form == Sexagesimal::circle) {
        // Seconds of arc in the circle.
        const std::int64_t seconds = folded(std::llround(value * 3600.0), 360 * 3600);
        *p++ = static_cast<char>('0' + seconds / 360000);
        p = put_two(p, seconds / 3600 % 100);
        *p++ = ' ';
        p = put_two(p, seconds / 60 % 60);
        *p++ = ' ';
        p = put_two(p, seconds % 60);
    } else {
        const std::int64_t seconds = std::llround(std::fabs(value) * 3600.0);
        *p++ = value < 0.0 && seconds != 0 ? '-' : '+';
        p = put_two(p, seconds / 3600);
        *p++ = ' ';
        p = put_two(p, seconds / 60 % 60);
        *p++ = ' ';
        p = put_two(p, seconds % 60);
    }
    const int length = static_cast<int>(p - field);
    for (int blank = length; blank < width; ++blank) {
        *out++ = ' ';
    }
    for (const char* c = field; c != p; ++c) {
        *out++ = *c;
    }
    return out;
}
