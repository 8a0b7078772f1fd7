#include "apps/planete-tabel/values/posix_zone_rule.hpp"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

constexpr std::int64_t day_seconds = 86400;

// Days from 1970-01-01 to y-m-d of the proleptic Gregorian calendar (Howard
// Hinnant's days_from_civil).
std::int64_t days_from_civil(std::int64_t y, int m, int d) {
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The year of a count of days from 1970-01-01.
std::int64_t year_of_days(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    return yoe + era * 400 + (mp >= 10 ? 1 : 0);
}

bool is_leap(std::int64_t y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

int month_days(std::int64_t y, int m) {
    constexpr std::array<int, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && is_leap(y) ? 29 : days[static_cast<std::size_t>(m - 1)];
}

// The local instant (seconds from 1970, local clock) of a change in year y.
std::int64_t local_change(const PosixZoneRule::ChangeDate& date, std::int64_t y) {
    std::int64_t day = 0;
    if (date.form == 'M') {
        const std::int64_t first = days_from_civil(y, date.month, 1);
        // 1970-01-01 was a Thursday (4).
        const std::int64_t first_weekday = ((first % 7) + 7 + 4) % 7;
        std::int64_t of_month = 1 + (date.weekday - first_weekday + 7) % 7 + (date.week - 1) * 7;
        while (of_month > month_days(y, date.month)) {
            of_month -= 7;
        }
        day = first + of_month - 1;
    } else if (date.form == 'J') {
        day =
            days_from_civil(y, 1, 1) + date.number - 1 + (is_leap(y) && date.number >= 60 ? 1 : 0);
    } else {
        day = days_from_civil(y, 1, 1) + date.number;
    }
    return day * day_seconds + date.time;
}

struct Cursor {
    std::string_view text;
    std::size_t at = 0;
    bool done() const { return at >= text.size(); }
    char peek() const { return done() ? '\0' : text[at]; }
    bool take(char c) {
        if (peek() == c) {
            ++at;
            return true;
        }
        return false;
    }
    bool number(int& value, int most_digits) {
        int digits = 0;
        value = 0;
        while (digits < most_digits && std::isdigit(static_cast<unsigned char>(peek()))) {
            value = value * 10 + (text[at++] - '0');
            ++digits;
        }
        return digits > 0;
    }
};

bool read_name(Cursor& c, std::string& name) {
    const std::size_t begin = c.at;
    if (c.take('<')) {
        while (!c.done() && c.peek() != '>') {
            ++c.at;
        }
        name = std::string(c.text.substr(begin + 1, c.at - begin - 1));
        return c.take('>') && name.size() >= 3;
    }
    while (std::isalpha(static_cast<unsigned char>(c.peek()))) {
        ++c.at;
    }
    name = std::string(c.text.substr(begin, c.at - begin));
    return name.size() >= 3;
}

// [+|-]hh[:mm[:ss]], seconds.
bool read_time(Cursor& c, std::int64_t& seconds, int most_hours_digits) {
    const bool negative = c.take('-');
    if (!negative) {
        c.take('+');
    }
    int h = 0;
    int m = 0;
    int s = 0;
    if (!c.number(h, most_hours_digits)) {
        return false;
    }
    if (c.take(':') && (!c.number(m, 2) || (c.take(':') && !c.number(s, 2)))) {
        return false;
    }
    seconds = (negative ? -1 : 1) * (std::int64_t{h} * 3600 + m * 60 + s);
    return true;
}

bool read_date(Cursor& c, PosixZoneRule::ChangeDate& date) {
    if (c.take('M')) {
        date.form = 'M';
        if (!c.number(date.month, 2) || !c.take('.') || !c.number(date.week, 1) || !c.take('.') ||
            !c.number(date.weekday, 1) || date.month < 1 || date.month > 12 || date.week < 1 ||
            date.week > 5 || date.weekday > 6) {
            return false;
        }
    } else if (c.take('J')) {
        date.form = 'J';
        if (!c.number(date.number, 3) || date.number < 1 || date.number > 365) {
            return false;
        }
    } else {
        date.form = 'n';
        if (!c.number(date.number, 3) || date.number > 365) {
            return false;
        }
    }
    date.time = 7200;
    return !c.take('/') || read_time(c, date.time, 3);
}

} // namespace

bool parse_posix_zone_rule(std::string_view text, PosixZoneRule& rule) {
    Cursor c{text};
    std::int64_t west = 0;
    if (!read_name(c, rule.standard_name) || !read_time(c, west, 2)) {
        return false;
    }
    rule.standard_offset = -west;
    rule.has_summer = !c.done();
    if (!rule.has_summer) {
        return true;
    }
    if (!read_name(c, rule.summer_name)) {
        return false;
    }
    rule.summer_offset = rule.standard_offset + 3600;
    if (c.peek() != ',' && !c.done()) {
        if (!read_time(c, west, 2)) {
            return false;
        }
        rule.summer_offset = -west;
    }
    return c.take(',') && read_date(c, rule.summer_start) && c.take(',') &&
           read_date(c, rule.summer_end) && c.done();
}

bool posix_summer_at(const PosixZoneRule& rule, std::int64_t ut) {
    if (!rule.has_summer) {
        return false;
    }
    const std::int64_t local = ut + rule.standard_offset;
    const std::int64_t year = year_of_days(local / day_seconds - (local % day_seconds < 0 ? 1 : 0));
    // The changes of the years around it, in time order: the last one at or
    // before the instant says which time is in force.
    struct Change {
        std::int64_t at;
        bool summer;
    };
    std::array<Change, 6> changes{};
    std::size_t count = 0;
    for (std::int64_t y = year - 1; y <= year + 1; ++y) {
        changes[count++] = {local_change(rule.summer_start, y) - rule.standard_offset, true};
        changes[count++] = {local_change(rule.summer_end, y) - rule.summer_offset, false};
    }
    std::sort(changes.begin(), changes.end(),
              [](const Change& a, const Change& b) { return a.at < b.at; });
    bool summer = !changes[0].summer;
    for (const Change& change : changes) {
        if (change.at <= ut) {
            summer = change.summer;
        }
    }
    return summer;
}

std::int64_t posix_offset_at(const PosixZoneRule& rule, std::int64_t ut) {
    return posix_summer_at(rule, ut) ? rule.summer_offset : rule.standard_offset;
}

const std::string& posix_abbreviation_at(const PosixZoneRule& rule, std::int64_t ut) {
    return posix_summer_at(rule, ut) ? rule.summer_name : rule.standard_name;
}

std::int64_t posix_universal(const PosixZoneRule& rule, std::int64_t local) {
    if (!rule.has_summer) {
        return local - rule.standard_offset;
    }
    const std::int64_t high = std::max(rule.standard_offset, rule.summer_offset);
    const std::int64_t low = std::min(rule.standard_offset, rule.summer_offset);
    // Repeated: the earlier of the two; once: the one; skipped: the offset
    // in force before the change, that of the instant local - high.
    for (const std::int64_t offset : {high, low}) {
        if (posix_offset_at(rule, local - offset) == offset) {
            return local - offset;
        }
    }
    return local - posix_offset_at(rule, local - high);
}
