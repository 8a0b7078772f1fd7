#include "apps/planete-tabel/instant.hpp"

#include <charconv>
#include <cmath>

#include <planete/julian_date.hpp>

namespace {

// A cursor over the text being parsed.
struct Reader {
    std::string_view text;
    std::size_t at = 0;

    bool done() const { return at == text.size(); }
    bool take(char c) {
        if (!done() && text[at] == c) {
            ++at;
            return true;
        }
        return false;
    }
    // Exactly `count` decimal digits (count > 0), or from min to max digits.
    bool digits(std::size_t min, std::size_t max, std::int64_t& value, std::size_t& taken) {
        value = 0;
        taken = 0;
        while (!done() && taken < max && text[at] >= '0' && text[at] <= '9') {
            value = value * 10 + (text[at] - '0');
            ++at;
            ++taken;
        }
        return taken >= min;
    }
    bool fixed_digits(std::size_t count, int& value) {
        std::int64_t v = 0;
        std::size_t taken = 0;
        const bool ok = digits(count, count, v, taken);
        value = static_cast<int>(v);
        return ok;
    }
};

constexpr const char* form_reason =
    "forma asteptata: AAAA-LL-ZZ[THH:MM[:SS[.ffffff]]] sau JD<numar>";

ParseResult fail(const char* reason) { return ParseResult{false, reason}; }

// Writes value (not negative) in decimal with at least `width` digits,
// zeros in front. Returns the end.
char* put_digits(char* out, int value, int width) {
    char digits[12];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (; width > count; --width) {
        *out++ = '0';
    }
    while (count > 0) {
        *out++ = digits[--count];
    }
    return out;
}

const char* date_reason(DateCheck check) {
    switch (check) {
    case DateCheck::year_out_of_range:
        return "anul trebuie sa fie intre -32768 si 32767";
    case DateCheck::month_out_of_range:
        return "luna trebuie sa fie intre 01 si 12";
    case DateCheck::day_out_of_range:
        return "ziua nu exista in luna data";
    case DateCheck::dropped_day:
        return "zilele 5-14 octombrie 1582 nu exista (trecerea la calendarul gregorian)";
    case DateCheck::valid:
        break;
    }
    return nullptr;
}

// The year: an optional sign and 4 or 5 digits.
bool read_year(Reader& r, int& year) {
    const bool negative = r.take('-');
    if (!negative) {
        r.take('+');
    }
    std::int64_t v = 0;
    std::size_t taken = 0;
    if (!r.digits(4, 5, v, taken)) {
        return false;
    }
    year = static_cast<int>(negative ? -v : v);
    return true;
}

// The time after 'T': HH:MM[:SS[.ffffff]]. Checks the ranges.
ParseResult read_time(Reader& r, CivilInstant& civil) {
    if (!r.fixed_digits(2, civil.hour) || !r.take(':') || !r.fixed_digits(2, civil.minute)) {
        return fail(form_reason);
    }
    int second = 0;
    std::int64_t fraction = 0;
    if (r.take(':')) {
        if (!r.fixed_digits(2, second)) {
            return fail(form_reason);
        }
        if (r.take('.')) {
            std::size_t taken = 0;
            if (!r.digits(1, 6, fraction, taken)) {
                return fail(form_reason);
            }
            if (!r.done() && r.text[r.at] >= '0' && r.text[r.at] <= '9') {
                return fail("secunda are cel mult 6 zecimale");
            }
            for (; taken < 6; ++taken) {
                fraction *= 10;
            }
        }
    }
    if (civil.hour > 23) {
        return fail("ora trebuie sa fie intre 00 si 23");
    }
    if (civil.minute > 59) {
        return fail("minutul trebuie sa fie intre 00 si 59");
    }
    if (second > 59) {
        return fail("secunda trebuie sa fie intre 00 si 59");
    }
    civil.microsecond = second * 1'000'000 + fraction;
    return ParseResult{true, nullptr};
}

ParseResult parse_civil(std::string_view text, Instant& instant) {
    Reader r{text};
    CivilInstant civil{};
    if (!read_year(r, civil.date.year) || !r.take('-') || !r.fixed_digits(2, civil.date.month) ||
        !r.take('-') || !r.fixed_digits(2, civil.date.day)) {
        return fail(form_reason);
    }
    if (r.take('T')) {
        const ParseResult time = read_time(r, civil);
        if (!time.ok) {
            return time;
        }
    }
    r.take('Z');
    if (!r.done()) {
        return fail(form_reason);
    }
    const DateCheck check = check_civil_date(civil.date.year, civil.date.month, civil.date.day);
    if (check != DateCheck::valid) {
        return fail(date_reason(check));
    }
    instant = Instant{true, civil, 0.0};
    return ParseResult{true, nullptr};
}

// JD followed by [sign] digits [. digits], read with from_chars (no locale).
ParseResult parse_julian(std::string_view text, Instant& instant) {
    std::string_view number = text.substr(2);
    std::size_t i = (!number.empty() && (number[0] == '-' || number[0] == '+')) ? 1 : 0;
    std::size_t digit_count = 0;
    bool point = false;
    for (std::size_t k = i; k < number.size(); ++k) {
        if (number[k] >= '0' && number[k] <= '9') {
            ++digit_count;
        } else if (number[k] == '.' && !point) {
            point = true;
        } else {
            return fail("data iuliana: cifre, cel mult un punct zecimal, fara exponent");
        }
    }
    if (digit_count == 0) {
        return fail("data iuliana: lipseste numarul dupa JD");
    }
    const std::string_view unsigned_part = number.substr(number[0] == '+' ? 1 : 0);
    double value = 0.0;
    const auto [end, error] =
        std::from_chars(unsigned_part.data(), unsigned_part.data() + unsigned_part.size(), value,
                        std::chars_format::fixed);
    if (error != std::errc{} || end != unsigned_part.data() + unsigned_part.size() ||
        !std::isfinite(value)) {
        return fail("data iuliana: numarul nu se poate citi");
    }
    instant = Instant{false, CivilInstant{}, value};
    return ParseResult{true, nullptr};
}

} // namespace

ParseResult parse_instant(std::string_view text, Instant& instant) {
    if (text.starts_with("JD")) {
        return parse_julian(text, instant);
    }
    return parse_civil(text, instant);
}

planete::JulianDate instant_julian_date(const Instant& instant) {
    if (!instant.is_civil) {
        return planete::JulianDate{instant.julian};
    }
    const CivilInstant& c = instant.civil;
    const double second = static_cast<double>(c.microsecond) / 1e6;
    return planete::julian_date(planete::CivilInstant{
        .year = static_cast<std::int16_t>(c.date.year),
        .month = static_cast<std::int16_t>(c.date.month),
        .day = static_cast<std::int16_t>(c.date.day),
        .hour = static_cast<std::int16_t>(c.hour),
        .minute = static_cast<std::int16_t>(c.minute),
        .second = second,
    });
}

char* put_date(char* out, const CivilDate& date) {
    if (date.year < 0) {
        *out++ = '-';
    }
    out = put_digits(out, date.year < 0 ? -date.year : date.year, 4);
    *out++ = '-';
    out = put_digits(out, date.month, 2);
    *out++ = '-';
    return put_digits(out, date.day, 2);
}

char* put_time_of_day(char* out, int hour, int minute, int second) {
    out = put_digits(out, hour, 2);
    *out++ = ':';
    out = put_digits(out, minute, 2);
    *out++ = ':';
    return put_digits(out, second, 2);
}

std::size_t format_instant(const Instant& instant, std::span<char, instant_text_size> out) {
    char* p = out.data();
    if (!instant.is_civil) {
        *p++ = 'J';
        *p++ = 'D';
        p = std::to_chars(p, out.data() + out.size(), instant.julian, std::chars_format::fixed).ptr;
        return static_cast<std::size_t>(p - out.data());
    }
    const CivilInstant& c = instant.civil;
    p = put_date(p, c.date);
    *p++ = 'T';
    p = put_time_of_day(p, c.hour, c.minute, static_cast<int>(c.microsecond / 1'000'000));
    int fraction = static_cast<int>(c.microsecond % 1'000'000);
    if (fraction != 0) {
        int decimals = 6;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --decimals;
        }
        *p++ = '.';
        p = put_digits(p, fraction, decimals);
    }
    return static_cast<std::size_t>(p - out.data());
}
