#include "apps/planete/run_dialogue.hpp"

#include <array>
#include <cstdint>
#include <string_view>

#include <planete/bodies.hpp>
#include <planete/ephemeris.hpp>
#include <planete/julian_date.hpp>

#include "apps/planete/body_labels.hpp"
#include "console/console.hpp"

namespace {

using planete::Body;
using planete::EquatorialPosition;
using planete::InstantRecord;
using planete::PlanetIndex;

// clang-format off
constexpr std::array<std::string_view, 10> title_lines = {
    "        ACEST PROGRAM CALCULEAZA COORDONATELE ECUATORIALE GEOCENTRICE",
    "                      ALE PLANETELOR,SOARELUI SI LUNII                ",
    "                PRECUM SI MAGNITUDINEA APARENTA A PLANETELOR",
    "",
    "                 Calcul din elemente orbitale medii si serii periodice",
    "",
    "",
    "                                Apasati :",
    "                       <Enter> pentru continuare",
    "                           <Esc> pentru iesire",
};

constexpr std::string_view table_heading = "          COORDONATELE ECUATORIALE GEOCENTRICE SINT :";
constexpr std::string_view table_credit  = "          Valori aproximative, din formule analitice.";

constexpr std::string_view delta_text = "  DELTA = ";
constexpr std::string_view magnitude_text = "  MAGN = ";
constexpr std::string_view moon_warning   = "  alfa nedefinit ! ";
// clang-format on

struct Answers {
    std::int16_t year, month, day, hour, minute;
    double second;
};

// Writes a prompt and reads its answer, then discards the rest of the typed line.
std::int16_t ask_integer(std::string_view prompt) {
    console_write(prompt);
    const std::int16_t value = console_read_integer();
    console_skip_line();
    return value;
}

double ask_real(std::string_view prompt) {
    console_write(prompt);
    const double value = console_read_real();
    console_skip_line();
    return value;
}

// The computations of one run, in their fixed order: julian_date, then the rest of
// the chain. The Moon's warning line when its right ascension is undefined, also
// before a fault's report; a floating fault ends the run with its report.
void compute(const Answers& a, InstantComputation compute_instant, InstantRecord& record) {
    const planete::JulianDate jd =
        planete::julian_date(a.hour, a.minute, 0, 0, a.day, a.month, a.year, a.second);
    const planete::Status status = compute_instant(jd, record);
    if (record.moon_right_ascension_undefined) {
        console_write_line(moon_warning);
    }
    if (!status.ok()) {
        stop_with_error(static_cast<int>(status.fault), status.location);
    }
}

void write_position(std::string_view label, const EquatorialPosition& position) {
    console_write(label);
    console_write_fixed(position.right_ascension, 6, 3);
    console_write(delta_text);
    console_write_fixed(position.declination, 6, 3);
}

void write_table(const InstantRecord& r) {
    console_write_line("");
    console_write_line(table_heading);
    console_write_line("");
    for (const PlanetIndex p : planete::all_planets) {
        write_position(body_label(p), r.planets[p]);
        console_write(magnitude_text);
        console_write_fixed(r.magnitudes[p], 3, 1);
        console_write_line("");
    }
    console_write_line("");
    write_position(body_label(Body::sun), r.sun);
    console_write_line("");
    write_position(body_label(Body::moon), r.moon);
    console_write_line("");
    console_write_line("");
    console_write_line(table_credit);
}

} // namespace

void run_dialogue() { run_dialogue(planete::compute_instant); }

void run_dialogue(InstantComputation compute_instant) {
    console_clear();
    for (std::string_view line : title_lines) {
        console_write_line(line);
    }
    if (console_read_key() == key_escape) {
        end_program(0);
    }
    console_clear();
    Answers answers{};
    answers.year = ask_integer("ANUL = ");
    answers.month = ask_integer("LUNA = ");
    answers.day = ask_integer("ZIUA = ");
    answers.hour = ask_integer("TIMPUL UNIVERSAL : ORA = ");
    answers.minute = ask_integer("               MINUTUL = ");
    answers.second = ask_real("               SECUNDA = ");

    InstantRecord record{};
    compute(answers, compute_instant, record);
    write_table(record);
    console_skip_line();
    end_program(0);
}
