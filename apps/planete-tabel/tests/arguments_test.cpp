// The command line: what an accepted one asks for, and of a refused one the
// argument the message names and its reason, byte for byte.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "apps/planete-tabel/options/arguments.hpp"

namespace {

// The instant, with a Z when it was marked UT.
std::string instant_text(const Instant& instant) {
    char buffer[instant_text_size];
    return std::string(buffer, format_instant(instant, buffer)) + (instant.marked_ut ? "Z" : "");
}

std::string number_text(double value) {
    char digits[32];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// A local day of a mode of days as an instant, 0h of that day.
Instant day_instant(std::int64_t day) {
    Instant instant{};
    instant.is_civil = true;
    instant.civil.date = planete::civil_date(day);
    return instant;
}

// What the command line asked for, as "key=value" words in a fixed order:
// every setting that differs from a default run's, and the mode's parts
// that say more than a table of standard input.
std::string summary(const RunRequest& request) {
    const RunRequest unset;
    std::string text;
    const auto add = [&text](const char* key, const std::string& value) {
        text.append(text.empty() ? "" : " ").append(key).append("=").append(value);
    };
    if (request.action != unset.action) {
        add("action", request.action == RunRequest::Action::help ? "help" : "version");
        return text;
    }
    const auto* table = std::get_if<TableInput>(&request.mode);
    const auto* events = std::get_if<EventDays>(&request.mode);
    const auto* almanac = std::get_if<AlmanacInput>(&request.mode);
    const OutputFormat format = table ? table->format : events ? events->format : almanac->format;
    if (format != OutputFormat::csv) {
        add("format", "text");
    }
    const InstantRange* range = table ? std::get_if<InstantRange>(&table->instants) : nullptr;
    if (range != nullptr) {
        add("range", "yes");
        add("from", instant_text(range->from));
        add("to", instant_text(range->to));
        add("step", std::to_string(range->step_microseconds));
    }
    if (events || almanac) {
        const std::int64_t first = events ? events->first : almanac->days.first;
        const std::int64_t last = events ? events->first + events->count - 1 : almanac->days.last;
        add("from", instant_text(day_instant(first)));
        add("to", instant_text(day_instant(last)));
    }
    if (const auto* given = table ? std::get_if<std::vector<Instant>>(&table->instants) : nullptr) {
        for (const Instant& instant : *given) {
            add("instant", instant_text(instant));
        }
    }
    const RunSettings& settings = request.settings;
    if (settings.jobs != unset.settings.jobs) {
        add("jobs", std::to_string(settings.jobs));
    }
    if (settings.progress != unset.settings.progress) {
        add("progress", settings.progress == ProgressMode::always ? "always" : "never");
    }
    if (settings.task_instants != unset.settings.task_instants ||
        settings.block_bytes != unset.settings.block_bytes) {
        add("test-block",
            std::to_string(settings.task_instants) + "," + std::to_string(settings.block_bytes));
    }
    const std::optional<ObserverOptions> observer =
        table                       ? table->columns.observer
        : events                    ? std::optional<ObserverOptions>(events->observer)
        : almanac && almanac->place ? std::optional<ObserverOptions>(ObserverOptions{
                                          *almanac->place, planete::standard_atmosphere})
                                    : std::nullopt;
    if (observer) {
        add("place", number_text(observer->place.latitude) + "," +
                         number_text(observer->place.longitude) + "," +
                         number_text(observer->place.height));
    }
    if (events) {
        add("events", "yes");
    }
    if (almanac) {
        add("almanac", "yes");
    }
    const std::optional<int> offset = table    ? table->offset_minutes
                                      : events ? std::optional<int>(events->offset_minutes)
                                               : std::optional<int>(almanac->days.offset_minutes);
    if (offset && (table || *offset != 0)) {
        add("offset", std::to_string(*offset));
    }
    const planete::Atmosphere air = observer ? observer->atmosphere : planete::standard_atmosphere;
    if (air.pressure != planete::standard_atmosphere.pressure) {
        add("pressure", number_text(air.pressure));
    }
    if (air.temperature != planete::standard_atmosphere.temperature) {
        add("temperature", number_text(air.temperature));
    }
    if (table && table->columns.phases) {
        add("phases", "yes");
    }
    const planete::BodyTable<bool> chosen = table    ? table->bodies.chosen
                                            : events ? events->bodies.chosen
                                                     : almanac->selection.bodies;
    std::string bodies;
    for (const planete::Body body : planete::all_bodies) {
        if (chosen[body]) {
            bodies.append(bodies.empty() ? "" : ",").append(name_of(body).column);
        }
    }
    if (bodies != "mercur,venus,marte,jupiter,saturn,uranus,neptun,soare,luna") {
        add("bodies", bodies);
    }
    if (table && table->above_horizon) {
        add("above-horizon", "yes");
    }
    if (table && table->sexagesimal) {
        add("sexagesimal", "yes");
    }
    const planete::TheoryChoice theory = table    ? table->theory
                                         : events ? events->theory
                                                  : almanac->theory;
    if (theory.theory == planete::Theory::precise) {
        add("theory", "precise");
    }
    if (!std::isnan(theory.delta_t)) {
        add("delta-t", number_text(theory.delta_t));
    }
    if (theory.frame != planete::Frame::apparent) {
        add("frame", "icrs");
    }
    return text;
}

std::string joined(const std::vector<const char*>& args) {
    std::string text;
    for (const char* arg : args) {
        text.append(text.empty() ? "" : " ").append(arg);
    }
    return text;
}

bool parse(const std::vector<const char*>& args, RunRequest& request, UsageError& error) {
    std::vector<const char*> argv{"planete-tabel"};
    argv.insert(argv.end(), args.begin(), args.end());
    return parse_arguments(static_cast<int>(argv.size()), argv.data(), request, error);
}

struct AcceptedCase {
    std::vector<const char*> args; // after the program name
    const char* asks;              // the summary of what it asks for
};

#define DAYS "--from", "2024-06-21", "--to", "2024-06-22"
#define DAYS_ASKED "from=2024-06-21T00:00:00 to=2024-06-22T00:00:00"

const AcceptedCase accepted_cases[] = {
    {{}, ""}, // standard input
    {{"2000-01-01T12:00", "JD2451545"}, "instant=2000-01-01T12:00:00 instant=JD2451545"},
    {{"--format", "text", "2000-01-01T12:00"}, "format=text instant=2000-01-01T12:00:00"},
    {{"--format=text", "JD2451545"}, "format=text instant=JD2451545"},
    {{"--format=csv", "JD2451545"}, "instant=JD2451545"},
    {{"--from", "2000-01-01", "--to", "2000-01-02", "--step", "6h"},
     "range=yes from=2000-01-01T00:00:00 to=2000-01-02T00:00:00 step=21600000000"},
    {{"--step=1d", "--from=JD2451545", "--to=JD2451546"},
     "range=yes from=JD2451545 to=JD2451546 step=86400000000"},
    {{"-0044-03-15T12:00"}, "instant=-0044-03-15T12:00:00"},
    {{"JD1", "--", "-0001-01-01"}, "instant=JD1 instant=-0001-01-01T00:00:00"},
    {{"--", "-0044-03-15", "JD-5"}, "instant=-0044-03-15T00:00:00 instant=JD-5"},
    // --help and --version win wherever they stand, even after "--".
    {{"--help", "--bogus"}, "action=help"},
    {{"2000-13-01", "-h"}, "action=help"},
    {{"--format", "--version"}, "action=version"},
    {{"--", "-V", "--help"}, "action=version"},
    {{"--jobs", "3", "JD1"}, "instant=JD1 jobs=3"},
    {{"--jobs=256", "JD1"}, "instant=JD1 jobs=256"},
    {{"--jobs", "0001", "JD1"}, "instant=JD1 jobs=1"},
    {{"--progress", "JD1"}, "instant=JD1 progress=always"},
    {{"JD1", "--no-progress"}, "instant=JD1 progress=never"},
    {{"--test-block=2,1000", "JD1"}, "instant=JD1 test-block=2,1000"},
    // The observer's options by their English names and by those of 1.0.
    {{"--location", "46.77N,23.59E,360", "JD1"}, "instant=JD1 place=46.77,23.59,360"},
    {{"--loc=33.5S,70.25W", "JD1"}, "instant=JD1 place=-33.5,-70.25,0"},
    {{"--location", "45,23", "--pressure", "0", "--temperature", "-5.5", "JD1"},
     "instant=JD1 place=45,23,0 pressure=0 temperature=-5.5"},
    {{"--loc", "45,23", "--presiune=1200", "--temperatura=60", "JD1"},
     "instant=JD1 place=45,23,0 pressure=1200 temperature=60"},
    {{"--phases", "JD1"}, "instant=JD1 phases=yes"},
    {{"--faze", "--loc", "0,0", "JD1"}, "instant=JD1 place=0,0,0 phases=yes"},
    {{"--events", "--location", "45,23", DAYS}, DAYS_ASKED " place=45,23,0 events=yes"},
    {{"--evenimente", "--loc", "45,23", DAYS, "--fus", "+02:00"},
     DAYS_ASKED " place=45,23,0 events=yes offset=120"},
    {{"--utc-offset=-03:30", "--events", "--loc", "45,23", DAYS},
     DAYS_ASKED " place=45,23,0 events=yes offset=-210"},
    // The offset in the table: the instants stay as typed, a range runs in
    // the time of its first end.
    {{"--utc-offset", "+02:00", "2026-12-25 20:00", "2026-12-25T18:00Z", "JD2461400"},
     "instant=2026-12-25T20:00:00 instant=2026-12-25T18:00:00Z instant=JD2461400 offset=120"},
    {{"--fus=+00:00", "JD1"}, "instant=JD1 offset=0"},
    {{"--fus", "+02:00", "--from", "2026-12-25T20:00", "--to", "2026-12-25T19:00Z", "--step", "1h"},
     "range=yes from=2026-12-25T20:00:00 to=2026-12-25T21:00:00 step=3600000000 offset=120"},
    {{"--fus", "+02:00", "--from", "2026-12-25T18:00Z", "--to", "2026-12-26 01:00", "--step", "1h"},
     "range=yes from=2026-12-25T18:00:00Z to=2026-12-25T23:00:00Z step=3600000000 offset=120"},
    {{"--fus", "-01:00", "32767-12-31T22:59"}, "instant=32767-12-31T22:59:00 offset=-60"},
    // The bodies, the horizon, the sexagesimal form; blanks after the commas.
    {{"--bodies", "luna,marte, mercur", "JD1"}, "instant=JD1 bodies=mercur,marte,luna"},
    {{"--bodies=soare", "--events", "--loc", "45, 23", DAYS},
     DAYS_ASKED " place=45,23,0 events=yes bodies=soare"},
    {{"--loc", "46.77,  23.59, 360", "--above-horizon", "JD1"},
     "instant=JD1 place=46.77,23.59,360 above-horizon=yes"},
    {{"--format", "text", "--sexagesimal", "JD1"}, "format=text instant=JD1 sexagesimal=yes"},
    {{"--almanac", DAYS, "--bodies", "luna,soare"}, DAYS_ASKED " almanac=yes bodies=soare,luna"},
    {{"--evenimente", "--location", "45,23", "--pressure", "900", DAYS},
     DAYS_ASKED " place=45,23,0 events=yes pressure=900"},
    {{"--almanac", DAYS}, DAYS_ASKED " almanac=yes"},
    {{"--almanac", DAYS, "--location", "44.43,26.1,80"},
     DAYS_ASKED " place=44.43,26.1,80 almanac=yes"},
    {{"--almanah", DAYS, "--fus", "-14:00", "--jobs", "3"},
     DAYS_ASKED " jobs=3 almanac=yes offset=-840"},
    // The theory: the precise one, with the library's ΔT or the user's, in
    // either frame.
    {{"--precise", "JD1"}, "instant=JD1 theory=precise"},
    {{"--delta-t", "69.25", "--precise", "JD1"}, "instant=JD1 theory=precise delta-t=69.25"},
    {{"--precise", "--delta-t=-86400", "--frame", "icrs", "JD1"},
     "instant=JD1 theory=precise delta-t=-86400 frame=icrs"},
    {{"--precise", "--delta-t", "0", "JD1"}, "instant=JD1 theory=precise delta-t=0"},
    {{"--precise", "--frame=apparent", "--loc", "45,23", "--phases", "JD1"},
     "instant=JD1 place=45,23,0 phases=yes theory=precise"},
    {{"--precise", "--frame=icrs", "--loc", "45,23", "--phases", "JD1"},
     "instant=JD1 place=45,23,0 phases=yes theory=precise frame=icrs"},
    {{"--evenimente", "--loc", "45,23", DAYS, "--precise", "--delta-t", "-1.5"},
     DAYS_ASKED " place=45,23,0 events=yes theory=precise delta-t=-1.5"},
    {{"--almanac", DAYS, "--precise"}, DAYS_ASKED " almanac=yes theory=precise"},
};

TEST(TabelArguments, WhatAnAcceptedCommandLineAsksFor) {
    for (const AcceptedCase& c : accepted_cases) {
        RunRequest request;
        UsageError error;
        ASSERT_TRUE(parse(c.args, request, error))
            << joined(c.args) << " -> " << error.argument << ": " << error.reason;
        EXPECT_EQ(summary(request), c.asks) << joined(c.args);
    }
}

struct RefusedCase {
    std::vector<const char*> args;
    const char* named;  // the argument the message names
    const char* reason; // and why
};

const std::string long_julian_date = "JD" + std::string(400, '9');

const char* const unknown = "optiune necunoscuta";
const char* const twice = "optiunea apare de doua ori";
const char* const no_value = "lipseste valoarea optiunii";
const char* const range_parts = "lipseste: --from, --to si --step merg impreuna";
const char* const step_form = "pasul are forma N urmat de d, h, m sau s (de exemplu 1d, 6h, 7.3d)";

const RefusedCase refused_cases[] = {
    {{"--bogus"}, "--bogus", unknown},
    {{"-x"}, "-x", unknown},
    {{"--Loc", "0,0", "JD1"}, "--Loc", unknown},
    // 1.0 read these only as whole arguments.
    {{"--progress=1", "JD1"}, "--progress=1", unknown},
    {{"--help=x"}, "--help=x", unknown},
    {{"--faze=da", "JD1"}, "--faze=da", "optiunea nu primeste valoare"},
    {{"--events=", "JD1"}, "--events=", "optiunea nu primeste valoare"},
    {{"--format"}, "--format", no_value},
    {{"--format", "csv", "--format"}, "--format", no_value},
    {{"JD1", "--location"}, "--location", no_value},
    {{"--loc"}, "--loc", no_value},
    {{"--format", "csv", "--format", "text"}, "--format", twice},
    {{"--loc", "1,2", "--location", "3,4", "JD1"}, "--location", twice},
    {{"--location=1,2", "--loc", "3,4", "JD1"}, "--loc", twice},
    {{"--faze", "--phases", "JD1"}, "--phases", twice},
    {{"--progress", "--no-progress", "JD1"},
     "--no-progress",
     "--progress si --no-progress apar cel mult o data, una din ele"},
    {{"--no-progress", "--no-progress", "JD1"},
     "--no-progress",
     "--progress si --no-progress apar cel mult o data, una din ele"},
    {{"--format", "xml"}, "xml", "formatul este csv sau text"},
    {{"--jobs", "257", "JD1"}, "257", "--jobs ia un numar intreg de la 1 la 256"},
    {{"--jobs=1.5", "JD1"}, "1.5", "--jobs ia un numar intreg de la 1 la 256"},
    {{"--test-block", "1", "JD1"}, "1", "--test-block ia doua numere: momente,octeti"},
    // Instants.
    {{"2000-13-01T00:00"}, "2000-13-01T00:00", "luna trebuie sa fie intre 01 si 12"},
    {{"2000-01-01", "tomorrow"},
     "tomorrow",
     "forma asteptata: AAAA-LL-ZZ[THH:MM[:SS[.ffffff]]] sau JD<numar>"},
    {{"40000-01-01"}, "40000-01-01", "anul trebuie sa fie intre -32768 si 32767"},
    {{"2000-01-01T12:00:00.1234567"},
     "2000-01-01T12:00:00.1234567",
     "secunda are cel mult 6 zecimale"},
    {{"JD1.2.3"}, "JD1.2.3", "data iuliana: cifre, cel mult un punct zecimal, fara exponent"},
    {{"JD-"}, "JD-", "data iuliana: lipseste numarul dupa JD"},
    {{long_julian_date.c_str()},
     long_julian_date.c_str(),
     "data iuliana: numarul nu se poate citi"},
    // After "--" even "--" is an instant.
    {{"JD1", "--", "-0001-01-01", "--"},
     "--",
     "forma asteptata: AAAA-LL-ZZ[THH:MM[:SS[.ffffff]]] "
     "sau JD<numar>"},
    // A range.
    {{"--from", "2000-01-01", "--to", "2000-01-02"}, "--step", range_parts},
    {{"--to", "2000-01-02", "--step", "1d"}, "--from", range_parts},
    {{"--from", "2000-01-01", "--step", "1d"}, "--to", range_parts},
    {{"--from", "2000-01-01", "--to", "2000-01-02", "--step", "0d"},
     "0d",
     "pasul trebuie sa fie mai mare decat zero"},
    {{"--from", "2000-01-01", "--to", "2000-01-02", "--step", "1w"}, "1w", step_form},
    {{"--from", "2000-01-01", "--to", "2000-01-02", "--step", "366001d"},
     "366001d",
     "pasul trebuie sa fie cel mult 1000 de ani"},
    // Too many digits are said before the letter out of place after them.
    {{"--from", "2000-01-01", "--to", "2000-01-02", "--step", "12345678901234x5d"},
     "12345678901234x5d",
     "pasul are prea multe cifre"},
    {{"--from", "2000-01-01", "--to", "2000-01-02", "--step", "1234567890123x5d"},
     "1234567890123x5d",
     step_form},
    {{"--from", "2000-01-01", "--to", "2000-01-02", "--step", "0.0000001s"},
     "0.0000001s",
     "pasul trebuie sa fie un numar intreg de microsecunde"},
    {{"--from", "2000-02-30", "--to", "2000-03-02", "--step", "1d"},
     "2000-02-30",
     "ziua nu exista in luna data"},
    {{"--from", "2000-01-02", "--to", "2000-01-01", "--step", "1d"},
     "--to",
     "--to este inaintea lui --from"},
    {{"--from", "2000-01-01", "--to", "JD2451546", "--step", "1d"},
     "--to",
     "--from si --to trebuie sa fie amandoua date calendaristice sau amandoua JD"},
    {{"2000-01-01", "--from", "2000-01-01", "--to", "2000-01-02", "--step", "1d"},
     "--from",
     "un interval nu se amesteca cu momente date separat"},
    // The observer's values, their limits written from their constants.
    {{"--loc", "91,0", "JD1"}, "91,0", "latitudinea este intre -90 (90S) si 90 (90N) de grade"},
    {{"--location", "0,181W", "JD1"},
     "0,181W",
     "longitudinea este intre -180 (180W) si 180 (180E) de grade"},
    {{"--loc", "0,0,10001", "JD1"}, "0,0,10001", "inaltimea este intre -500 si 10000 de metri"},
    {{"--loc", "0,0", "--presiune", "1201", "JD1"},
     "1201",
     "presiunea este intre 0 (fara refractie) si 1200 hPa"},
    {{"--location", "0,0", "--temperature", "x", "JD1"},
     "x",
     "numar nevalid: semn optional, cifre si cel mult un punct"},
    {{"--loc", "0,0", "--temperatura", "-101", "JD1"},
     "-101",
     "temperatura este intre -100 si 60 de grade Celsius"},
    {{"--evenimente", "--loc", "0,0", DAYS, "--fus", "+15"},
     "+15",
     "fusul este intre -14:00 si +14:00"},
    // How they go together: an option not typed is named in the spelling
    // of the one the message is about.
    {{"--fus", "-02:00", "32767-12-31 23:00"},
     "32767-12-31 23:00",
     "mutat cu fusul, momentul iese din anii -32768 la 32767"},
    {{"--from", "-32768-01-01T01:00", "--to", "-32768-01-01T03:00", "--step", "1h", "--utc-offset",
      "+02:00"},
     "--from",
     "mutat cu fusul, momentul iese din anii -32768 la 32767"},
    {{"--fus", "+02:00", "--from", "32767-12-31T12:00", "--to", "32767-12-31T22:30Z", "--step",
      "1h"},
     "--to",
     "mutat cu fusul, momentul iese din anii -32768 la 32767"},
    {{"--loc", "x,1", "JD1"},
     "x,1",
     "latitudinea: grade zecimale cu semn (46.77, -33.5) sau fara semn, cu N sau S dupa "
     "(46.77N)"},
    {{"--loc", "1, 2W,", "JD1"},
     "1, 2W,",
     "inaltimea: metri, un numar zecimal cu semn optional (360, -12.5)"},
    {{"--location", "1, 2EW", "JD1"},
     "1, 2EW",
     "longitudinea: grade zecimale cu semn (23.59, -70.25) sau fara semn, cu E, W sau V dupa "
     "(23.59E)"},
    {{"--loc", "1 ,2", "JD1"},
     "1 ,2",
     "latitudinea: grade zecimale cu semn (46.77, -33.5) sau fara semn, cu N sau S dupa "
     "(46.77N)"},
    {{"--bodies", "marte,pluto", "JD1"},
     "marte,pluto",
     "corp necunoscut 'pluto'; corpurile sunt "
     "mercur,venus,marte,jupiter,saturn,uranus,neptun,soare,luna"},
    {{"--bodies", "Luna", "JD1"},
     "Luna",
     "corp necunoscut 'Luna'; corpurile sunt "
     "mercur,venus,marte,jupiter,saturn,uranus,neptun,soare,luna"},
    {{"--bodies", "luna,,soare", "JD1"},
     "luna,,soare",
     "lipseste numele unui corp; corpurile sunt "
     "mercur,venus,marte,jupiter,saturn,uranus,neptun,soare,luna"},
    {{"--bodies=", "JD1"},
     "",
     "lipseste numele unui corp; corpurile sunt "
     "mercur,venus,marte,jupiter,saturn,uranus,neptun,soare,luna"},
    {{"--bodies", "luna, soare,luna", "JD1"},
     "luna, soare,luna",
     "corpul 'luna' apare de doua ori"},
    {{"--bodies", "luna", "--bodies", "soare", "JD1"}, "--bodies", "optiunea apare de doua ori"},
    {{"--above-horizon", "JD1"}, "--above-horizon", "orizontul este al unui loc: cere --location"},
    {{"--above-horizon=1", "--loc", "0,0", "JD1"},
     "--above-horizon=1",
     "optiunea nu primeste valoare"},
    {{"--events", "--loc", "0,0", DAYS, "--above-horizon"},
     "--above-horizon",
     "alege randurile tabelului, nu evenimentele"},
    {{"--sexagesimal", "JD1"}, "--sexagesimal", "merge doar cu --format text, in tabel"},
    {{"--almanac", DAYS, "--above-horizon"},
     "--above-horizon",
     "almanahul este geocentric, fara aer; un loc ii adauga doar ce se vede din el"},
    {{"--almanac", DAYS, "--format", "text", "--sexagesimal"},
     "--sexagesimal",
     "merge doar cu --format text, in tabel"},
    {{"--format", "csv", "--sexagesimal", "JD1"},
     "--sexagesimal",
     "merge doar cu --format text, in tabel"},
    {{"--format", "text", "--sexagesimal", "--evenimente", "--loc", "0,0", DAYS},
     "--sexagesimal",
     "merge doar cu --format text, in tabel"},
    {{"--presiune", "900", "JD1"},
     "--presiune",
     "refractia schimba doar altitudinile, care cer --loc"},
    {{"--temperature=9", "JD1"},
     "--temperature",
     "refractia schimba doar altitudinile, care cer --location"},
    {{"--pressure", "900", "--temperatura", "9", "JD1"},
     "--pressure",
     "refractia schimba doar altitudinile, care cer --location"},
    {{"--evenimente", DAYS}, "--loc", "lipseste: --evenimente cere locul observatorului"},
    {{"--events", DAYS}, "--location", "lipseste: --events cere locul observatorului"},
    {{"--events", "--loc", "0,0", DAYS, "--faze"},
     "--faze",
     "fazele sunt coloane ale tabelului, nu evenimente"},
    {{"--evenimente", "--loc", "0,0", DAYS, "--step", "1d"},
     "--step",
     "--evenimente merge din zi in zi, fara pas"},
    {{"--events", "--location", "0,0", DAYS, "JD1"},
     "--events",
     "zilele se dau cu --from si --to, nu ca momente"},
    {{"--events", "--location", "0,0", "--from", "2024-06-21"},
     "--to",
     "lipseste: --events cere --from si --to"},
    {{"--evenimente", "--loc", "0,0", "--to", "2024-06-21"},
     "--from",
     "lipseste: --evenimente cere --from si --to"},
    {{"--evenimente", "--loc", "0,0", "--from", "2024-06-21T06:00", "--to", "2024-06-22"},
     "--from",
     "cu --evenimente se dau zile locale: AAAA-LL-ZZ"},
    {{"--events", "--loc", "0,0", "--from", "2024-06-22", "--to", "2024-06-21"},
     "--to",
     "ziua de sfarsit este inaintea celei de inceput"},
    {{"--evenimente", "--loc", "0,0", "--from", "32767-01-01", "--to", "32767-01-02"},
     "--to",
     "cu --evenimente anii sunt intre -32767 si 32766"},
    {{"--events", "--loc", "0,0", "--from", "-32768-12-30", "--to", "-32768-12-31"},
     "--from",
     "cu --events anii sunt intre -32767 si 32766"},
    {{"--almanac=da", DAYS}, "--almanac=da", "optiunea nu primeste valoare"},
    {{"--almanah", DAYS, "--presiune", "900"},
     "--presiune",
     "almanahul este geocentric, fara aer; un loc ii adauga doar ce se vede din el"},
    {{"--almanac", DAYS, "--evenimente"},
     "--evenimente",
     "nu merge cu --almanac: sunt doua liste diferite"},
    {{"--almanac", DAYS, "--step", "1d"}, "--step", "--almanac merge din zi in zi, fara pas"},
    {{"--almanah", "--from", "2024-06-21"}, "--to", "lipseste: --almanah cere --from si --to"},
    {{"--almanac", "--from", "2024-06-21", "--to", "2024-06-22T01:00"},
     "--to",
     "cu --almanac se dau zile locale: AAAA-LL-ZZ"},
    {{"--almanac", "--from", "32766-12-31", "--to", "32767-01-01"},
     "--to",
     "cu --almanac anii sunt intre -32767 si 32766"},
    // The days of a mode are no Julian dates: a value that is no date gets the
    // days' form, wherever the mode stands; a mode's name as a value, or after
    // "--", is no mode.
    {{"--almanac", "--from", "", "--to", "2024-06-22"}, "", "forma asteptata: AAAA-LL-ZZ"},
    {{"--from", "2024-06-21", "--to", "JD2460483.x", "--almanah"},
     "JD2460483.x",
     "forma asteptata: AAAA-LL-ZZ"},
    {{"--to", "ieri", "--events", "--location", "0,0"}, "ieri", "forma asteptata: AAAA-LL-ZZ"},
    {{"--from", "x", "--format", "--almanac"},
     "x",
     "forma asteptata: AAAA-LL-ZZ[THH:MM[:SS[.ffffff]]] sau JD<numar>"},
    {{"--from", "x", "--", "--events"},
     "x",
     "forma asteptata: AAAA-LL-ZZ[THH:MM[:SS[.ffffff]]] sau JD<numar>"},
    // The theory's options: ΔT and a frame need the precise theory, ΔT is
    // seconds within a day, the observer's columns need the apparent places.
    {{"--precise=1", "JD1"}, "--precise=1", "optiunea nu primeste valoare"},
    {{"--precise", "--precise", "JD1"}, "--precise", twice},
    {{"--delta-t", "69", "JD1"},
     "--delta-t",
     "cere --precise: teoria programului ia UT drept timp dinamic, fara Delta T"},
    {{"--frame=icrs", "JD1"},
     "--frame",
     "cere --precise: teoria programului are un singur fel de locuri"},
    {{"--precise", "--delta-t", "86400.5", "JD1"},
     "86400.5",
     "Delta T este intre -86400 si 86400 de secunde"},
    {{"--precise", "--delta-t", "-1e3", "JD1"},
     "-1e3",
     "numar nevalid: semn optional, cifre si cel mult un punct"},
    {{"--precise", "--delta-t", "nan", "JD1"},
     "nan",
     "numar nevalid: semn optional, cifre si cel mult un punct"},
    {{"--precise", "--frame", "J2000", "JD1"},
     "J2000",
     "sistemul de coordonate este apparent sau icrs"},
    {{"--frame", "icrs", "--events", "--loc", "0,0", DAYS},
     "--frame",
     "cere --precise: teoria programului are un singur fel de locuri"},
    {{"--precise", "--frame", "icrs", "--evenimente", "--loc", "0,0", DAYS},
     "--frame",
     "alege locurile tabelului; zilele urmeaza locurile aparente"},
    {{"--almanac", DAYS, "--precise", "--frame", "apparent"},
     "--frame",
     "alege locurile tabelului; zilele urmeaza locurile aparente"},
};

TEST(TabelArguments, ARefusalNamesTheArgumentAsTypedWithItsReason) {
    for (const RefusedCase& c : refused_cases) {
        RunRequest request;
        UsageError error;
        EXPECT_FALSE(parse(c.args, request, error)) << joined(c.args);
        EXPECT_EQ(error.argument, c.named) << joined(c.args);
        EXPECT_EQ(error.reason, c.reason) << joined(c.args);
    }
}

TEST(TabelArguments, ARangeCountsItsInstants) {
    RunRequest request;
    UsageError error;
    ASSERT_TRUE(
        parse({"--from", "2000-01-01", "--to", "2000-01-03", "--step", "12h"}, request, error));
    EXPECT_EQ(range_count(std::get<InstantRange>(std::get<TableInput>(request.mode).instants)), 5);
}

} // namespace
