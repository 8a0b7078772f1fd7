#include "apps/planete-tabel/options/run_request.hpp"

#include <string>
#include <string_view>
#include <vector>

#include "apps/planete-tabel/options/help_text.hpp"
#include "apps/planete-tabel/options/option_docs.hpp"
#include <planete/calendar.hpp>

namespace {

using enum OptionId;

bool is_midnight(const Instant& instant) {
    return instant.is_civil && instant.civil.hour == 0 && instant.civil.minute == 0 &&
           instant.civil.microsecond == 0;
}

// The days of a mode that lists local days (mode_id: the option of the
// mode): --from and --to, whole days in order, with a day on either side
// within the calendar (a local day reaches into the UT day before or after
// it). Gives the day numbers of the first and the last.
bool read_days(OptionId mode_id, const Options& typed, const GivenOptions& given,
               std::int64_t& first, std::int64_t& last, UsageError& error) {
    const std::string_view mode = given.named(mode_id, mode_id);
    if (given.has(step)) {
        return refuse(error, given.named(step, step), mode, " merge din zi in zi, fara pas");
    }
    if (!typed.instants.empty()) {
        return refuse(error, mode, "zilele se dau cu ", given.named(from, mode_id), " si ",
                      given.named(to, mode_id), ", nu ca momente");
    }
    if (!given.has(from) || !given.has(to)) {
        return refuse(error, given.named(!given.has(from) ? from : to, mode_id), "lipseste: ", mode,
                      " cere ", given.named(from, mode_id), " si ", given.named(to, mode_id));
    }
    const InstantRange& range = typed.range;
    for (const Instant* end : {&range.from, &range.to}) {
        if (!is_midnight(*end)) {
            return refuse(error, given.named(end == &range.from ? from : to, mode_id), "cu ", mode,
                          " se dau zile locale: AAAA-LL-ZZ");
        }
    }
    first = planete::day_number(range.from.civil.date);
    last = planete::day_number(range.to.civil.date);
    if (last < first) {
        return refuse(error, given.named(to, mode_id),
                      "ziua de sfarsit este inaintea celei de inceput");
    }
    constexpr int first_year = planete::calendar_first_year;
    constexpr int last_year = planete::calendar_last_year;
    if (range.from.civil.date.year == first_year || range.to.civil.date.year == last_year) {
        return refuse(error,
                      given.named(range.from.civil.date.year == first_year ? from : to, mode_id),
                      "cu ", mode, " anii sunt intre ", first_year + 1, " si ", last_year - 1);
    }
    return true;
}

// --sexagesimal writes the table's places in text.
bool check_sexagesimal(const Options& typed, const GivenOptions& given, bool table,
                       UsageError& error) {
    if (typed.sexagesimal && (typed.format != OutputFormat::text || !table)) {
        return refuse(error, given.named(sexagesimal, sexagesimal), "merge doar cu ",
                      given.named(format, sexagesimal), " text, in tabel");
    }
    return true;
}

// The theory of the run: the program's, or with --precise the precise one,
// with the ΔT of --delta-t and the frame of --frame, which need it.
bool theory_choice(const Options& typed, const GivenOptions& given, planete::TheoryChoice& choice,
                   UsageError& error) {
    if (!typed.precise && given.has(delta_t)) {
        return refuse(error, given.named(delta_t, delta_t), "cere ", given.named(precise, delta_t),
                      ": teoria programului ia UT drept timp dinamic, fara Delta T");
    }
    if (!typed.precise && given.has(frame)) {
        return refuse(error, given.named(frame, frame), "cere ", given.named(precise, frame),
                      ": teoria programului are un singur fel de locuri");
    }
    choice.theory = typed.precise ? planete::Theory::precise : planete::Theory::program;
    if (typed.delta_t) {
        choice.delta_t = *typed.delta_t;
    }
    choice.frame = typed.frame.value_or(planete::Frame::apparent);
    return true;
}

// The frame chooses the places that the table writes; the modes of days
// follow the apparent places, whatever it is.
bool no_frame(const GivenOptions& given, UsageError& error) {
    if (given.has(frame)) {
        return refuse(error, given.named(frame, frame),
                      "alege locurile tabelului; zilele urmeaza locurile aparente");
    }
    return true;
}

// The almanac is geocentric: no air, no other mode; a place adds only what
// it sees of the eclipses of the Sun.
bool almanac_mode(const Options& typed, const GivenOptions& given,
                  const planete::TheoryChoice& theory, Mode& mode, UsageError& error) {
    if (given.has(events)) {
        return refuse(error, given.named(events, almanac), "nu merge cu ",
                      given.named(almanac, almanac), ": sunt doua liste diferite");
    }
    for (const OptionId other : {phases, pressure, temperature, above_horizon}) {
        if (given.has(other)) {
            return refuse(error, given.named(other, almanac),
                          "almanahul este geocentric, fara aer");
        }
    }
    if (!no_frame(given, error)) {
        return false;
    }
    AlmanacInput input;
    input.format = typed.format;
    input.days.offset_minutes = typed.offset_minutes.value_or(0);
    // The command line's body selection, read here only: the phases and the
    // Moon's own events need the Moon, the seasons the Sun, and a conjunction
    // both of its bodies (AlmanacSelection).
    input.selection.bodies = typed.bodies.chosen;
    input.theory = theory;
    input.place = typed.place;
    input.eclipse_path = typed.eclipse_path;
    if (typed.eclipse_path) {
        for (const OptionId other : {format, location, bodies}) {
            if (given.has(other)) {
                return refuse(error, given.named(other, almanac), "nu merge cu ",
                              given.named(eclipse_path, almanac), ": drumul este GeoJSON");
            }
        }
    }
    if (!read_days(almanac, typed, given, input.days.first, input.days.last, error) ||
        !check_sexagesimal(typed, given, false, error)) {
        return false;
    }
    mode = input;
    return true;
}

// The events are those of a place's days.
bool events_mode(const Options& typed, const GivenOptions& given,
                 const planete::TheoryChoice& theory, Mode& mode, UsageError& error) {
    if (!typed.place) {
        return refuse(error, given.named(location, events),
                      "lipseste: ", given.named(events, events), " cere locul observatorului");
    }
    if (typed.phases) {
        return refuse(error, given.named(phases, phases),
                      "fazele sunt coloane ale tabelului, nu evenimente");
    }
    if (typed.above_horizon) {
        return refuse(error, given.named(above_horizon, above_horizon),
                      "alege randurile tabelului, nu evenimentele");
    }
    if (!no_frame(given, error)) {
        return false;
    }
    EventDays days;
    days.format = typed.format;
    days.observer = ObserverOptions{*typed.place, typed.atmosphere};
    days.offset_minutes = typed.offset_minutes.value_or(0);
    days.bodies = typed.bodies;
    days.theory = theory;
    std::int64_t last = 0;
    if (!read_days(events, typed, given, days.first, last, error) ||
        !check_sexagesimal(typed, given, false, error)) {
        return false;
    }
    days.count = last - days.first + 1;
    mode = days;
    return true;
}

// With an offset: every instant given must have a UT within the calendar,
// and a range runs in the time of its first end (the other end brought to
// it: a Z end to local time, or a local end to UT).
// A refusal names an instant as it was typed.
bool apply_offset(const Options& typed, const GivenOptions& given, int offset, InstantRange& range,
                  UsageError& error) {
    Instant ut{};
    for (std::size_t i = 0; i < typed.instants.size(); ++i) {
        const ParseResult result = universal_instant(typed.instants[i], offset, ut);
        if (!result.ok) {
            return refuse(error, typed.typed[i], result.reason);
        }
    }
    if (!given.has(from) || !given.has(to) || !range.from.is_civil || !range.to.is_civil) {
        return true;
    }
    const ParseResult moved = range.from.marked_ut ? universal_instant(range.to, offset, range.to)
                                                   : local_instant(range.to, offset, range.to);
    if (!moved.ok) {
        return refuse(error, given.named(to, to), moved.reason);
    }
    for (const OptionId end : {from, to}) {
        const ParseResult result =
            universal_instant(end == from ? range.from : range.to, offset, ut);
        if (!result.ok) {
            return refuse(error, given.named(end, end), result.reason);
        }
    }
    return true;
}

// The instants of the table: a range of --from, --to and --step all three,
// not with instants beside it; the instants given; or none, standard input.
bool table_instants(const Options& typed, const GivenOptions& given, InstantRange range,
                    TableInstants& instants, UsageError& error) {
    const int parts = int{given.has(from)} + int{given.has(to)} + int{given.has(step)};
    if (parts == 0) {
        instants =
            typed.instants.empty() ? TableInstants{StandardInput{}} : TableInstants{typed.instants};
        return true;
    }
    if (parts != 3) {
        const OptionId missing = !given.has(from) ? from : (!given.has(to) ? to : step);
        return refuse(error, given.named(missing, missing), "lipseste: ", given.named(from, from),
                      ", ", given.named(to, to), " si ", given.named(step, step), " merg impreuna");
    }
    if (!typed.instants.empty()) {
        return refuse(error, given.named(from, from),
                      "un interval nu se amesteca cu momente date separat");
    }
    // A step too fine for the Julian dates is the first thing to say of such
    // a range (it may also have too many instants).
    const std::string too_fine = step_below_spacing(range);
    if (!too_fine.empty()) {
        return refuse(error, given.named(step, step), too_fine);
    }
    const ParseResult result = check_range(range);
    if (!result.ok) {
        return refuse(error, given.named(to, to), result.reason);
    }
    instants = range;
    return true;
}

// The table, with the observer's columns that the options ask for.
bool table_mode(const Options& typed, const GivenOptions& given,
                const planete::TheoryChoice& theory, Mode& mode, UsageError& error) {
    if (typed.above_horizon && !typed.place) {
        return refuse(error, given.named(above_horizon, above_horizon),
                      "orizontul este al unui loc: cere ", given.named(location, above_horizon));
    }
    if ((given.has(pressure) || given.has(temperature)) && !typed.place) {
        const OptionId air = given.has(pressure) ? pressure : temperature;
        return refuse(error, given.named(air, air),
                      "refractia schimba doar altitudinile, care cer ", given.named(location, air));
    }
    if (!check_sexagesimal(typed, given, true, error)) {
        return false;
    }
    TableInput input;
    input.format = typed.format;
    if (typed.place) {
        input.columns.observer = ObserverOptions{*typed.place, typed.atmosphere};
    }
    input.columns.phases = typed.phases;
    input.offset_minutes = typed.offset_minutes;
    input.bodies = typed.bodies;
    input.above_horizon = typed.above_horizon;
    input.sexagesimal = typed.sexagesimal;
    input.theory = theory;
    InstantRange range = typed.range;
    if ((typed.offset_minutes &&
         !apply_offset(typed, given, *typed.offset_minutes, range, error)) ||
        !table_instants(typed, given, range, input.instants, error)) {
        return false;
    }
    mode = std::move(input);
    return true;
}

} // namespace

bool resolve_options(const Options& typed, const GivenOptions& given, RunRequest& request,
                     UsageError& error) {
    request.action = typed.action;
    request.settings.jobs = typed.jobs;
    request.settings.progress = typed.progress;
    request.settings.task_instants = typed.task_instants;
    request.settings.block_bytes = typed.block_bytes;
    request.settings.test_rate = typed.test_rate;
    request.settings.terminal_input_hint = usage_lines() + stdin_hint;
    planete::TheoryChoice theory;
    if (!theory_choice(typed, given, theory, error)) {
        return false;
    }
    if (typed.eclipse_path && !typed.almanac) {
        return refuse(error, given.named(eclipse_path, eclipse_path), "cere ",
                      given.named(almanac, eclipse_path));
    }
    if (typed.almanac) {
        return almanac_mode(typed, given, theory, request.mode, error);
    }
    if (typed.events) {
        return events_mode(typed, given, theory, request.mode, error);
    }
    return table_mode(typed, given, theory, request.mode, error);
}
