#include "apps/planete-tabel/values/instant.hpp"

#include <charconv>
#include <chrono>
#include <cmath>

#include "apps/planete-tabel/values/decimal_number.hpp"
#include <planete/calendar.hpp>
#include <planete/julian_date.hpp>

using planete::CivilDateTime;
using planete::DateCheck;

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
// The same of a mode of local days, which takes no Julian date.
constexpr const char* day_form_reason = "forma asteptata: AAAA-LL-ZZ";

// The most decimals of a second: microseconds.
constexpr std::size_t second_decimals = 6;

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

// The reason of each answer of the calendar's checks.
ParseResult date_refusal(DateCheck check) {
    switch (check) {
    case DateCheck::year_out_of_range:
        return fail("anul trebuie sa fie intre ", planete::calendar_first_year, " si ",
                    planete::calendar_last_year);
    case DateCheck::month_out_of_range:
        return fail("luna trebuie sa fie intre 01 si 12");
    case DateCheck::day_out_of_range:
        return fail("ziua nu exista in luna data");
    case DateCheck::dropped_day:
        return fail("zilele 5-14 octombrie 1582 nu exista (trecerea la calendarul gregorian)");
    case DateCheck::hour_out_of_range:
        return fail("ora trebuie sa fie intre 00 si 23");
    case DateCheck::minute_out_of_range:
        return fail("minutul trebuie sa fie intre 00 si 59");
    case DateCheck::second_out_of_range:
        return fail("secunda trebuie sa fie intre 00 si 59");
    case DateCheck::valid:
        break;
    }
    return accepted();
}

// The year: an optional sign and 4 or 5 digits.
bool read_year(Reader& r, int& year) {
    const bool negative = r.take('-');
    if (!negative) {
        r.take('+');
    }
    std::int64_t v = 0;
    std::size_t taken = 0;
    if (!r.digits(4, 5, v, taken) || (!r.done() && r.text[r.at] >= '0' && r.text[r.at] <= '9')) {
        return false;
    }
    year = static_cast<int>(negative ? -v : v);
    return true;
}

// Two digits of a field, and no third.
bool read_two(Reader& r, int& value) {
    return r.fixed_digits(2, value) && (r.done() || r.text[r.at] < '0' || r.text[r.at] > '9');
}

// The time after 'T' or the blank: HH:MM[:SS[.ffffff]]. Checks the ranges.
ParseResult read_time(Reader& r, CivilDateTime& civil) {
    if (!read_two(r, civil.hour)) {
        return fail("ora: doua cifre, de la 00 la 23");
    }
    if (!r.take(':')) {
        return fail("dupa ora urmeaza ':' si minutul");
    }
    if (!read_two(r, civil.minute)) {
        return fail("minutul: doua cifre, de la 00 la 59");
    }
    int second = 0;
    std::int64_t fraction = 0;
    if (r.take(':')) {
        if (!read_two(r, second)) {
            return fail("secunda: doua cifre, de la 00 la 59");
        }
        if (r.take('.')) {
            std::size_t taken = 0;
            if (!r.digits(1, second_decimals, fraction, taken)) {
                return fail("dupa punctul secundei urmeaza de la 1 la ", second_decimals,
                            " zecimale");
            }
            if (!r.done() && r.text[r.at] >= '0' && r.text[r.at] <= '9') {
                return fail("secunda are cel mult ", second_decimals, " zecimale");
            }
            for (; taken < second_decimals; ++taken) {
                fraction *= 10;
            }
        } else if (!r.done() && r.text[r.at] != 'Z') {
            return fail("dupa secunda urmeaza '.' si zecimalele, 'Z' sau nimic");
        }
    } else if (!r.done() && r.text[r.at] != 'Z') {
        return fail("dupa minut urmeaza ':' si secunda, 'Z' sau nimic");
    }
    const DateCheck check = planete::check_time_of_day(civil.hour, civil.minute, second);
    if (check != DateCheck::valid) {
        return date_refusal(check);
    }
    civil.microsecond = second * 1'000'000 + fraction;
    return accepted();
}

// A date-time; `form` is the reason given to a text that is none.
ParseResult parse_civil(std::string_view text, Instant& instant, const char* form) {
    Reader r{text};
    CivilDateTime civil{};
    // What does not begin as a year is not a date-time at all.
    const std::size_t sign = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (text.size() <= sign || text[sign] < '0' || text[sign] > '9') {
        return fail(form);
    }
    if (!read_year(r, civil.date.year)) {
        return fail("anul: 4 sau 5 cifre, cu semn optional");
    }
    if (!r.take('-')) {
        return fail("dupa an urmeaza '-' si luna");
    }
    if (!read_two(r, civil.date.month)) {
        return fail("luna: doua cifre, de la 01 la 12");
    }
    if (!r.take('-')) {
        return fail("dupa luna urmeaza '-' si ziua");
    }
    if (!read_two(r, civil.date.day)) {
        return fail("ziua: doua cifre, de la 01 la ultima zi a lunii");
    }
    // The date and the time apart by 'T', or by one blank, as people type it.
    if (r.take('T') || r.take(' ')) {
        const ParseResult time = read_time(r, civil);
        if (!time.ok) {
            return time;
        }
    } else if (!r.done() && r.text[r.at] != 'Z') {
        return fail("dupa zi urmeaza 'T' sau un spatiu si ora, 'Z' sau nimic");
    }
    const bool marked_ut = r.take('Z');
    if (marked_ut && !r.done()) {
        return fail("dupa 'Z' nu mai urmeaza nimic");
    }
    if (!r.done()) {
        return fail(form);
    }
    const DateCheck check =
        planete::check_civil_date(civil.date.year, civil.date.month, civil.date.day);
    if (check != DateCheck::valid) {
        return date_refusal(check);
    }
    instant = Instant{true, civil, 0.0, marked_ut};
    return accepted();
}

// The date-time moved by minutes, carried across days and years.
ParseResult shifted(const Instant& instant, int minutes, Instant& out) {
    constexpr std::int64_t first = planete::calendar_first_day * planete::microseconds_per_day;
    constexpr std::int64_t end = (planete::calendar_last_day + 1) * planete::microseconds_per_day;
    const std::int64_t count =
        planete::microsecond_count(instant.civil) + minutes * planete::microseconds_per_minute;
    if (count < first || count >= end) {
        return fail("mutat cu fusul, momentul iese din anii ", planete::calendar_first_year, " la ",
                    planete::calendar_last_year);
    }
    out = instant;
    out.civil = planete::civil_date_time(count);
    return accepted();
}

// JD followed by a decimal number with an optional sign.
ParseResult parse_julian(std::string_view text, Instant& instant) {
    const DecimalText number = scan_decimal(text.substr(2), true);
    if (number.stray) {
        return fail("data iuliana: cifre, cel mult un punct zecimal, fara exponent");
    }
    if (number.digits == 0) {
        return fail("data iuliana: lipseste numarul dupa JD");
    }
    double value = 0.0;
    if (!decimal_value(number, value)) {
        return fail("data iuliana: numarul nu se poate citi");
    }
    instant = Instant{false, CivilDateTime{}, value};
    return accepted();
}

} // namespace

Instant clock_instant() {
    // Day number of 1970 January 1, the system clock's epoch.
    constexpr std::int64_t epoch_day = 2440588;
    const std::int64_t since_epoch = std::chrono::duration_cast<std::chrono::microseconds>(
                                         std::chrono::system_clock::now().time_since_epoch())
                                         .count();
    return Instant{
        true, planete::civil_date_time(epoch_day * planete::microseconds_per_day + since_epoch),
        0.0, true, true};
}

const Instant& run_instant() {
    static const Instant reading = clock_instant();
    return reading;
}

ParseResult parse_instant(std::string_view text, Instant& instant, PresentReading present) {
    if (text == "now" || text == "acum") {
        instant = present == PresentReading::of_run ? run_instant() : clock_instant();
        return accepted();
    }
    if (text == "today" || text == "azi") {
        instant = Instant{true, planete::CivilDateTime{}, 0.0, false, false, true};
        return accepted();
    }
    if (text.starts_with("JD")) {
        return parse_julian(text, instant);
    }
    return parse_civil(text, instant, form_reason);
}

ParseResult parse_day(std::string_view text, Instant& instant) {
    if (text.starts_with("JD")) {
        const ParseResult julian = parse_julian(text, instant);
        return julian.ok ? julian : fail(day_form_reason);
    }
    if (text == "now" || text == "acum" || text == "today" || text == "azi") {
        return parse_instant(text, instant);
    }
    return parse_civil(text, instant, day_form_reason);
}

ParseResult universal_instant(const Instant& instant, int offset_minutes, Instant& ut) {
    if (!instant.is_civil || instant.marked_ut) {
        ut = instant;
        return accepted();
    }
    const ParseResult result = shifted(instant, -offset_minutes, ut);
    ut.marked_ut = true;
    return result;
}

ParseResult local_instant(const Instant& instant, int offset_minutes, Instant& local) {
    if (!instant.is_civil || !instant.marked_ut) {
        local = instant;
        return accepted();
    }
    const ParseResult result = shifted(instant, offset_minutes, local);
    local.marked_ut = false;
    return result;
}

planete::JulianDate instant_julian_date(const Instant& instant) {
    if (!instant.is_civil) {
        return planete::JulianDate{instant.julian};
    }
    return planete::julian_date(instant.civil);
}

char* put_date(char* out, const planete::CivilDate& date) {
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
    const CivilDateTime& c = instant.civil;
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
