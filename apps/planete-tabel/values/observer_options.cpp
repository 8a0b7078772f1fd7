#include "apps/planete-tabel/values/observer_options.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "apps/common/terminal_text.hpp"
#include "apps/planete-tabel/values/decimal_number.hpp"

namespace {

// One angle of a place: a signed number, or an unsigned one and a letter of
// its side (positive, negative).
bool read_angle(std::string_view text, std::string_view positive, std::string_view negative,
                double& value) {
    if (!text.empty() && (positive.find(text.back()) != std::string_view::npos ||
                          negative.find(text.back()) != std::string_view::npos)) {
        const bool is_negative = negative.find(text.back()) != std::string_view::npos;
        if (!read_decimal(text.substr(0, text.size() - 1), false, value)) {
            return false;
        }
        value = is_negative ? -value : value;
        return true;
    }
    return read_decimal(text, true, value);
}

// The next field up to a comma, or the rest; the blanks after a comma are
// passed over, as people type "46.77, 23.59".
std::string_view next_field(std::string_view& text, bool& more) {
    const std::size_t comma = text.find(',');
    const std::string_view field = text.substr(0, comma);
    more = comma != std::string_view::npos;
    text = more ? text.substr(comma + 1) : std::string_view{};
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    return field;
}

// A plain number within [lowest, highest]; else the refusal of its form, or
// of its range.
ParseResult read_bounded(std::string_view text, double lowest, double highest, double& value,
                         ParseResult (*out_of_range)()) {
    double read = 0.0;
    if (!read_decimal(text, true, read)) {
        return fail("numar nevalid: semn optional, cifre si cel mult un punct");
    }
    if (!(read >= lowest && read <= highest)) {
        return out_of_range();
    }
    value = read;
    return accepted();
}

// An offset of whole minutes as +HH:MM or -HH:MM.
std::string offset_text(int minutes) {
    const int size = minutes < 0 ? -minutes : minutes;
    const int hours = size / 60;
    const int rest = size % 60;
    const char text[] = {minutes < 0 ? '-' : '+',
                         static_cast<char>('0' + hours / 10),
                         static_cast<char>('0' + hours % 10),
                         ':',
                         static_cast<char>('0' + rest / 10),
                         static_cast<char>('0' + rest % 10)};
    return std::string(text, sizeof text);
}

} // namespace

ParseResult parse_place(std::string_view text, planete::ObserverPlace& place) {
    constexpr const char* form =
        "locul este LAT,LON[,INALTIME]: grade zecimale (46.77,23.59 sau 46.77N,23.59E) si metri";
    bool more = false;
    const std::string_view latitude = next_field(text, more);
    if (!more) {
        return fail(form);
    }
    const std::string_view longitude = next_field(text, more);
    const bool has_height = more;
    const std::string_view height = has_height ? next_field(text, more) : std::string_view{};
    if (more) {
        return fail(form);
    }
    planete::ObserverPlace read{0.0, 0.0, 0.0};
    if (!read_angle(latitude, "N", "S", read.latitude)) {
        return fail("latitudinea: grade zecimale cu semn (46.77, -33.5) sau fara semn, cu N sau S "
                    "dupa (46.77N)");
    }
    if (!read_angle(longitude, "E", "WV", read.longitude)) {
        return fail("longitudinea: grade zecimale cu semn (23.59, -70.25) sau fara semn, cu E, W "
                    "sau V dupa (23.59E)");
    }
    if (has_height && !read_decimal(height, true, read.height)) {
        return fail("inaltimea: metri, un numar zecimal cu semn optional (360, -12.5)");
    }
    if (!(std::fabs(read.latitude) <= largest_latitude)) {
        return fail("latitudinea este intre ", -largest_latitude, " (", largest_latitude, "S) si ",
                    largest_latitude, " (", largest_latitude, "N) de grade");
    }
    if (!(std::fabs(read.longitude) <= largest_longitude)) {
        return fail("longitudinea este intre ", -largest_longitude, " (", largest_longitude,
                    "W) si ", largest_longitude, " (", largest_longitude, "E) de grade");
    }
    if (!(read.height >= lowest_height && read.height <= highest_height)) {
        return fail("inaltimea este intre ", lowest_height, " si ", highest_height, " de metri");
    }
    place = read;
    return accepted();
}

ParseResult parse_offset(std::string_view text, int& minutes) {
    constexpr const char* form =
        "fusul fata de UT este [+|-]HH[:MM], ora de una sau doua cifre (+02:00, +2, -03:30, 5:45)";
    const bool negative = !text.empty() && text[0] == '-';
    const std::string_view rest = text.substr(!text.empty() && (text[0] == '-' || text[0] == '+'));
    const std::size_t colon = rest.find(':');
    const std::string_view hours = rest.substr(0, colon);
    const std::string_view mins =
        colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    const auto all_digits = [](std::string_view s) {
        return s.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (hours.empty() || hours.size() > 2 || !all_digits(hours) ||
        (colon != std::string_view::npos && (mins.size() != 2 || !all_digits(mins)))) {
        return fail(form);
    }
    const int h = std::stoi(std::string(hours));
    const int m = mins.empty() ? 0 : std::stoi(std::string(mins));
    if (m > 59) {
        return fail("minutele fusului sunt intre 00 si 59");
    }
    if (h * 60 + m > largest_offset_minutes) {
        return fail("fusul este intre ", offset_text(-largest_offset_minutes), " si ",
                    offset_text(largest_offset_minutes));
    }
    minutes = negative ? -(h * 60 + m) : h * 60 + m;
    return accepted();
}

ParseResult parse_pressure(std::string_view text, double& hpa) {
    return read_bounded(text, 0.0, largest_pressure, hpa, [] {
        return fail("presiunea este intre 0 (fara refractie) si ", largest_pressure, " hPa");
    });
}

ParseResult parse_temperature(std::string_view text, double& celsius) {
    return read_bounded(text, lowest_temperature, highest_temperature, celsius, [] {
        return fail("temperatura este intre ", lowest_temperature, " si ", highest_temperature,
                    " de grade Celsius");
    });
}

ParseResult parse_altitudes(std::string_view text, std::vector<double>& levels) {
    std::vector<double> read;
    bool more = true;
    while (more) {
        const std::size_t comma = text.find(',');
        const std::string_view level = text.substr(0, comma);
        more = comma != std::string_view::npos;
        text = more ? text.substr(comma + 1) : std::string_view{};
        if (more) {
            text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
        }
        const DecimalText scan = scan_decimal(level, true);
        double value = 0.0;
        if (!scan.well_formed() || scan.decimals > 1 || !decimal_value(scan, value) ||
            !(value >= -90.0 && value <= 90.0)) {
            std::string quoted;
            append_terminal_safe(quoted, level, quoted_characters);
            return fail("altitudinea '", quoted, "' nu este un numar de grade intre ", -90, " si ",
                        90, ", cu cel mult o zecimala");
        }
        value += 0.0; // −0 is 0
        if (std::find(read.begin(), read.end(), value) != read.end()) {
            return fail("altitudinea ", value, " apare de doua ori");
        }
        if (read.size() == most_altitude_levels) {
            return fail("cel mult ", most_altitude_levels, " altitudini");
        }
        read.push_back(value);
    }
    levels = std::move(read);
    return accepted();
}

std::string place_heading(const planete::ObserverPlace& place) {
    std::string line = "Loc: ";
    append_reason(line, std::fabs(place.latitude));
    line.append(place.latitude < 0.0 ? " grd S " : " grd N ");
    append_reason(line, std::fabs(place.longitude));
    line.append(place.longitude < 0.0 ? " grd V, " : " grd E, ");
    append_reason(line, place.height);
    return line.append(" m\n");
}
