#include "apps/planete-tabel/observer_options.hpp"

#include <charconv>
#include <cmath>
#include <string>

namespace {

constexpr ParseResult accepted{true, nullptr};

ParseResult fail(const char* reason) { return ParseResult{false, reason}; }

// A decimal number: an optional sign (when signed), digits with at most one
// point and at least one digit, no exponent.
bool read_decimal(std::string_view text, bool signed_number, double& value) {
    const bool sign = signed_number && !text.empty() && (text[0] == '-' || text[0] == '+');
    const std::string_view digits = text.substr(sign ? 1 : 0);
    bool point = false;
    bool digit = false;
    for (const char c : digits) {
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (!digit) {
        return false;
    }
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                              std::chars_format::fixed);
    if (error != std::errc{} || end != digits.data() + digits.size() || !std::isfinite(value)) {
        return false;
    }
    if (sign && text[0] == '-') {
        value = -value;
    }
    return true;
}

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

// The next field up to a comma, or the rest.
std::string_view next_field(std::string_view& text, bool& more) {
    const std::size_t comma = text.find(',');
    const std::string_view field = text.substr(0, comma);
    more = comma != std::string_view::npos;
    text = more ? text.substr(comma + 1) : std::string_view{};
    return field;
}

// A plain number within [lowest, highest].
ParseResult parse_bounded(std::string_view text, double lowest, double highest, double& value,
                          const char* range_reason) {
    if (!read_decimal(text, true, value)) {
        return fail("numar nevalid: semn optional, cifre si cel mult un punct");
    }
    return value >= lowest && value <= highest ? accepted : fail(range_reason);
}

bool is_midnight(const Instant& instant) {
    return instant.is_civil && instant.civil.hour == 0 && instant.civil.minute == 0 &&
           instant.civil.microsecond == 0;
}

} // namespace

ObserverOption observer_option(std::string_view name) {
    struct Named {
        std::string_view name;
        ObserverOption option;
    };
    constexpr Named options[] = {
        {"--loc", ObserverOption::place},
        {"--evenimente", ObserverOption::events},
        {"--fus", ObserverOption::offset},
        {"--presiune", ObserverOption::pressure},
        {"--temperatura", ObserverOption::temperature},
        {"--faze", ObserverOption::phases},
        {"--almanac", ObserverOption::almanac},
        {"--almanah", ObserverOption::almanac},
    };
    for (const Named& named : options) {
        if (named.name == name) {
            return named.option;
        }
    }
    return ObserverOption::none;
}

bool takes_value(ObserverOption option) {
    return option != ObserverOption::events && option != ObserverOption::phases &&
           option != ObserverOption::almanac;
}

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
    if (!read_angle(latitude, "N", "S", read.latitude) ||
        !read_angle(longitude, "E", "WV", read.longitude) ||
        (has_height && !read_decimal(height, true, read.height))) {
        return fail(form);
    }
    if (!(std::fabs(read.latitude) <= 90.0)) {
        return fail("latitudinea este intre -90 (90S) si 90 (90N) de grade");
    }
    if (!(std::fabs(read.longitude) <= 180.0)) {
        return fail("longitudinea este intre -180 (180W) si 180 (180E) de grade");
    }
    if (!(read.height >= lowest_height && read.height <= highest_height)) {
        return fail("inaltimea este intre -500 si 10000 de metri");
    }
    place = read;
    return accepted;
}

ParseResult parse_offset(std::string_view text, int& minutes) {
    constexpr const char* form = "fusul este +HH:MM sau -HH:MM (de exemplu +02:00), fata de UT";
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
        return fail("fusul este intre -14:00 si +14:00");
    }
    minutes = negative ? -(h * 60 + m) : h * 60 + m;
    return accepted;
}

bool apply_observer_option(ObserverOption option, std::string_view name, std::string_view value,
                           ObserverOptions& options, UsageError& error) {
    bool* seen = option == ObserverOption::place         ? &options.has_place
                 : option == ObserverOption::events      ? &options.events
                 : option == ObserverOption::offset      ? &options.has_offset
                 : option == ObserverOption::pressure    ? &options.has_pressure
                 : option == ObserverOption::temperature ? &options.has_temperature
                 : option == ObserverOption::almanac     ? &options.almanac
                                                         : &options.phases;
    if (!take_once(*seen, name, error)) {
        return false;
    }
    switch (option) {
    case ObserverOption::place:
        return refuse_value(error, value, parse_place(value, options.place));
    case ObserverOption::offset:
        return refuse_value(error, value, parse_offset(value, options.offset_minutes));
    case ObserverOption::pressure:
        return refuse_value(error, value,
                            parse_bounded(value, 0.0, largest_pressure, options.atmosphere.pressure,
                                          "presiunea este intre 0 (fara refractie) si 1200 hPa"));
    case ObserverOption::temperature:
        return refuse_value(error, value,
                            parse_bounded(value, lowest_temperature, highest_temperature,
                                          options.atmosphere.temperature,
                                          "temperatura este intre -100 si 60 de grade Celsius"));
    case ObserverOption::events:
    case ObserverOption::phases:
    case ObserverOption::almanac:
    case ObserverOption::none:
        break;
    }
    return true;
}

namespace {

// The days of a mode that lists local days: --from and --to, whole days in
// order, with a day on either side within the calendar (a local day reaches
// into the UT day before or after it).
bool check_days(std::string_view mode, const CommandLineParts& parts, const InstantRange& range,
                UsageError& error) {
    const std::string name(mode);
    if (parts.step) {
        return refuse(error, "--step", name + " merge din zi in zi, fara pas");
    }
    if (parts.instants) {
        return refuse(error, mode, "zilele se dau cu --from si --to, nu ca momente");
    }
    if (!parts.from || !parts.to) {
        return refuse(error, !parts.from ? "--from" : "--to",
                      "lipseste: " + name + " cere --from si --to");
    }
    for (const Instant* end : {&range.from, &range.to}) {
        if (!is_midnight(*end)) {
            return refuse(error, end == &range.from ? "--from" : "--to",
                          "cu " + name + " se dau zile locale: AAAA-LL-ZZ");
        }
    }
    if (day_number(range.to.civil.date) < day_number(range.from.civil.date)) {
        return refuse(error, "--to", "ziua de sfarsit este inaintea celei de inceput");
    }
    if (range.from.civil.date.year == first_year || range.to.civil.date.year == last_year) {
        return refuse(error, range.from.civil.date.year == first_year ? "--from" : "--to",
                      "cu " + name + " anii sunt intre -32767 si 32766");
    }
    return true;
}

bool check_almanac_options(const ObserverOptions& options, const CommandLineParts& parts,
                           const InstantRange& range, UsageError& error) {
    if (options.events) {
        return refuse(error, "--evenimente", "nu merge cu --almanac: sunt doua liste diferite");
    }
    const char* const table_only = options.has_place         ? "--loc"
                                   : options.phases          ? "--faze"
                                   : options.has_pressure    ? "--presiune"
                                   : options.has_temperature ? "--temperatura"
                                                             : nullptr;
    if (table_only != nullptr) {
        return refuse(error, table_only, "almanahul este geocentric, fara loc si fara aer");
    }
    return check_days("--almanac", parts, range, error);
}

} // namespace

bool check_observer_options(const ObserverOptions& options, const CommandLineParts& parts,
                            const InstantRange& range, UsageError& error) {
    if (options.almanac) {
        return check_almanac_options(options, parts, range, error);
    }
    if (!options.events) {
        if (options.has_offset) {
            return refuse(error, "--fus", "merge doar cu --evenimente (tabelul este in UT)");
        }
        if ((options.has_pressure || options.has_temperature) && !options.has_place) {
            return refuse(error, options.has_pressure ? "--presiune" : "--temperatura",
                          "refractia schimba doar altitudinile, care cer --loc");
        }
        return true;
    }
    if (!options.has_place) {
        return refuse(error, "--loc", "lipseste: --evenimente cere locul observatorului");
    }
    if (options.phases) {
        return refuse(error, "--faze", "fazele sunt coloane ale tabelului, nu evenimente");
    }
    return check_days("--evenimente", parts, range, error);
}

const char* const observer_options_help =
    "  --loc LAT,LON[,H]  locul observatorului: latitudinea si longitudinea in\n"
    "                     grade zecimale, nord si est pozitive (46.77,23.59 sau\n"
    "                     46.77N,23.59E; S, W sau V), inaltimea in metri\n"
    "                     (implicit 0); adauga altitudinea si azimutul fiecarui\n"
    "                     corp la fiecare rand\n"
    "  --presiune HPA     presiunea aerului pentru refractie (implicit 1010 hPa;\n"
    "                     0: fara refractie), in altitudinile tabelului si la\n"
    "                     culminatie in --evenimente; cere --loc\n"
    "  --temperatura C    temperatura aerului, grade Celsius (implicit 10)\n"
    "  --faze             adauga faza, elongatia si diametrul aparent\n"
    "  --evenimente       in loc de tabel: rasaritul, culminatia, apusul si\n"
    "                     crepusculul fiecarei zile locale de la --from la --to\n"
    "                     (zile AAAA-LL-ZZ din anii -32767 la 32766, fara\n"
    "                     --step), la locul din --loc\n"
    "  --fus +HH:MM       ora locala = UT + fus, pentru ziua locala si orele\n"
    "                     din --evenimente si --almanac (implicit +00:00, intre\n"
    "                     -14:00 si +14:00)\n";

const char* const observer_help =
    "Cerul observatorului: altitudinea (cu refractie, daca nu e oprita) si\n"
    "azimutul (de la nord spre est), in grade, topocentrice (cu paralaxa).\n"
    "Refractia: formula lui Saemundsson pana la altitudinea geometrica de -1 grd\n"
    "(0.48 grd la orizont); mai jos scade liniar pana la 0 la -6 grd si ramane 0\n"
    "(sub orizont nu mai are sens). La -6, -12, -18 grd altitudinea este deci cea\n"
    "geometrica a evenimentelor: la amurgul astronomic Soarele este la -18. Cu\n"
    "--faze: elongatia fata de Soare, E (la est: seara; Luna in crestere) sau V\n"
    "(la vest: dimineata; Luna in descrestere), partea luminata (0 la 1), unghiul\n"
    "de faza al Lunii si diametrul aparent in secunde de arc; geocentrice.\n"
    "Evenimente (CSV: data,corp,eveniment,ut,ora_locala,azimut_grd,alt_grd):\n"
    "rasarit si apus (marginea de sus, la planete centrul, la -0 grd 34'\n"
    "geometric), culminatie (cu altitudinea corpului, aparenta ca in tabel; in\n"
    "text dupa cuvant), zori si amurg civil, nautic si astronomic (centrul\n"
    "Soarelui la -6, -12, -18 grade); fara trecere a pragului intr-o zi:\n"
    "mereu deasupra sau mereu sub. Pragurile sunt geometrice: refractia nu muta\n"
    "evenimentele. O ora poate fi gresita cu pana la 1-2 minute (Soarele, Luna,\n"
    "Mercur, Venus, Marte), 2-3 (Jupiter, Saturn), 8 (Neptun), 14 (Uranus);\n"
    "langa un prag atins abia (zi razanta sau circumpolara), mai mult. --fus\n"
    "este un decalaj fix fata de UT: nu exista fusuri orare cu nume si nici ora\n"
    "de vara; pentru ora de vara dati decalajul ei (de exemplu +03:00 vara la\n"
    "Bucuresti).\n";
