#include "apps/planete-tabel/calendar.hpp"

#include <planete/julian_date.hpp>

namespace {

// julian_day_0h for a year within the 16-bit range and any month from 1 to 13
// (13 is January of the next year, as julian_day_0h counts it).
std::int64_t first_day_number(int year, int month) {
    const double jd = planete::julian_day_0h(1, static_cast<std::int16_t>(month),
                                             static_cast<std::int16_t>(year));
    return static_cast<std::int64_t>(jd + 0.5);
}

bool in_gregorian_gap(int year, int month, int day) {
    return year == 1582 && month == 10 && day >= 5 && day <= 14;
}

} // namespace

int month_length(int year, int month) {
    if (year == 1582 && month == 10) {
        return 31;
    }
    return static_cast<int>(first_day_number(year, month + 1) - first_day_number(year, month));
}

DateCheck check_civil_date(int year, int month, int day) {
    if (year < first_year || year > last_year) {
        return DateCheck::year_out_of_range;
    }
    if (month < 1 || month > 12) {
        return DateCheck::month_out_of_range;
    }
    if (day < 1 || day > month_length(year, month)) {
        return DateCheck::day_out_of_range;
    }
    if (in_gregorian_gap(year, month, day)) {
        return DateCheck::dropped_day;
    }
    return DateCheck::valid;
}

std::int64_t day_number(const CivilDate& date) {
    const double jd = planete::julian_day_0h(static_cast<std::int16_t>(date.day),
                                             static_cast<std::int16_t>(date.month),
                                             static_cast<std::int16_t>(date.year));
    return static_cast<std::int64_t>(jd + 0.5);
}

CivilDate civil_date(std::int64_t n) {
    // A first guess from the mean Gregorian year, then whole years up or down.
    int year = static_cast<int>(static_cast<double>(n - 1721060) / 365.2425);
    year = year < first_year ? first_year : (year > last_year ? last_year : year);
    while (year > first_year && first_day_number(year, 1) > n) {
        --year;
    }
    while (year < last_year && first_day_number(year, 13) <= n) {
        ++year;
    }
    int month = 12;
    while (month > 1 && first_day_number(year, month) > n) {
        --month;
    }
    int day = static_cast<int>(n - first_day_number(year, month)) + 1;
    if (year == 1582 && month == 10 && day > 4) {
        day += 10; // October 5 to 14 do not exist
    }
    return CivilDate{year, month, day};
}
