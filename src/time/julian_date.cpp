#include <planete/julian_date.hpp>

#include <cmath>

namespace planete {

namespace {

// Integer part toward zero, as a floating value.
double integer_part(double x) { return std::trunc(x); }

} // namespace

double julian_day_0h(std::int16_t day, std::int16_t month, std::int16_t year) noexcept {
    // Step 1: January and February are months 13 and 14 of the year before.
    // Held in 32 bits: year − 1 and month + 12 may leave the 16-bit range.
    std::int32_t y = year;
    std::int32_t m = month;
    if (month <= 2) {
        y = year - 1;
        m = month + 12;
    }
    // Step 2. The century.
    const double a = integer_part(static_cast<double>(y) / 100.0);
    // Step 3. The day count, added in this order.
    double j = integer_part(365.25 * static_cast<double>(y)) +
               integer_part(30.6001 * static_cast<double>(m + 1)) + static_cast<double>(day) +
               1720994.5;
    // Step 4. The Gregorian correction; the test is made on the computed count, not on the typed
    // date.
    if (j >= 2299161.0) {
        j = j + 2.0 - a + integer_part(a / 4.0);
    }
    return j;
}

JulianDate julian_date(std::int16_t hour, std::int16_t minute, std::int16_t zone,
                       std::int16_t daylight, std::int16_t day, std::int16_t month,
                       std::int16_t year, double second) noexcept {
    // Step 1. The fraction of a day, left to right.
    const double f = (static_cast<double>(hour) + static_cast<double>(minute) / 60.0 +
                      second / 3600.0 - static_cast<double>(zone) - static_cast<double>(daylight)) /
                     24.0;
    // Step 2. The day count at 0h plus the fraction.
    return JulianDate{julian_day_0h(day, month, year) + f};
}

JulianDate julian_date(const CivilInstant& instant) noexcept {
    return julian_date(instant.hour, instant.minute, 0, 0, instant.day, instant.month, instant.year,
                       instant.second);
}

} // namespace planete
