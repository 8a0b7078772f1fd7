#include "apps/planete-tabel/options/run_request.hpp"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "apps/planete-tabel/options/help_text.hpp"
#include "apps/planete-tabel/options/option_docs.hpp"
#include "apps/planete-tabel/rows/column_choice.hpp"
#include <planete/calendar.hpp>

namespace {

using enum OptionId;

// The local time of the run: the zone of --time-zone, or the offset of
// --utc-offset (UT without either).
LocalClock run_clock(const Options& typed) {
    return typed.time_zone ? *typed.time_zone : LocalClock::fixed(typed.offset_minutes.value_or(0));
}

// The options with today read as the local day of the run's clock.
Options with_today(const Options& typed) {
    Options options = typed;
    const LocalClock clock = run_clock(typed);
    for (Instant& instant : options.instants) {
        instant = resolve_today(instant, clock);
    }
    options.range.from = resolve_today(options.range.from, clock);
    options.range.to = resolve_today(options.range.to, clock);
    if (options.next) {
        options.next = resolve_today(*options.next, clock);
    }
    return options;
}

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

// --altitude adds to the events of the days.
bool altitude_with_events(const GivenOptions& given, UsageError& error) {
    if (given.has(altitude)) {
        return refuse(error, given.named(altitude, altitude), "merge doar cu ",
                      given.named(events, altitude));
    }
    return true;
}

// --columns picks the table's columns; a mode of days has its own.
bool no_columns(const GivenOptions& given, OptionId mode_id, UsageError& error) {
    if (given.has(columns)) {
        return refuse(error, given.named(columns, columns), "alege coloanele tabelului, nu pe ale ",
                      given.named(mode_id, mode_id));
    }
    return true;
}

// The columns of the table: those --columns names, each word with a column
// that the other options give (alt and az a place's, elong, iluminat and
// diam the phases').
bool table_columns(const Options& typed, const GivenOptions& given, ColumnChoice& shown,
                   UsageError& error) {
    if (!typed.columns) {
        return true;
    }
    using observer_column_table::phases_mask;
    using observer_column_table::place_mask;
    const ColumnMask available = (typed.place ? place_mask : 0) | (typed.phases ? phases_mask : 0);
    const std::size_t missing = column_not_had(*typed.columns, available);
    if (missing < observer_column_table::table.size()) {
        const OptionId needed = (place_mask >> missing & 1U) != 0 ? location : phases;
        return refuse(error, given.named(columns, columns), "coloana '",
                      observer_column_table::table[missing].word, "' cere ",
                      given.named(needed, columns));
    }
    shown = *typed.columns;
    return true;
}

// The almanac is geocentric: no air, no other mode; a place adds what it
// sees: its transits and occultations and its view of the eclipses of the
// Sun (the rest stays geocentric).
bool almanac_mode(const Options& typed, const GivenOptions& given,
                  const planete::TheoryChoice& theory, Mode& mode, UsageError& error) {
    for (const OptionId other : {events, next}) {
        if (given.has(other)) {
            return refuse(error, given.named(other, almanac), "nu merge cu ",
                          given.named(almanac, almanac), ": sunt doua liste diferite");
        }
    }
    if (!altitude_with_events(given, error)) {
        return false;
    }
    for (const OptionId other : {phases, pressure, temperature, above_horizon}) {
        if (given.has(other)) {
            return refuse(error, given.named(other, almanac),
                          "almanahul este geocentric, fara aer; un loc ii adauga doar ce "
                          "se vede din el");
        }
    }
    if (!no_frame(given, error) || !no_columns(given, almanac, error)) {
        return false;
    }
    AlmanacInput input;
    input.format = typed.format;
    input.days.offset_minutes = typed.offset_minutes.value_or(0);
    input.days.clock = run_clock(typed);
    input.days.local_time = typed.offset_minutes || typed.time_zone;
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

// The events' settings that the days of --events and --next share: the
// form, the place (given) and its air, the offset, the bodies, the theory.
EventDays events_at_place(const Options& typed, const planete::TheoryChoice& theory) {
    EventDays days;
    days.format = typed.format;
    days.observer = ObserverOptions{*typed.place, typed.atmosphere};
    days.offset_minutes = typed.offset_minutes.value_or(0);
    days.clock = run_clock(typed);
    days.bodies = typed.bodies;
    days.theory = theory;
    return days;
}

// The events are those of a place's days.
bool events_mode(const Options& typed, const GivenOptions& given,
                 const planete::TheoryChoice& theory, Mode& mode, UsageError& error) {
    if (!typed.place) {
        return refuse(error, given.named(location, events),
                      "lipseste: ", given.named(events, events), " cere locul observatorului");
    }
    if (given.has(next)) {
        return refuse(error, given.named(next, events), "nu merge cu ", given.named(events, events),
                      ": sunt doua liste diferite");
    }
    if (typed.phases) {
        return refuse(error, given.named(phases, phases),
                      "fazele sunt coloane ale tabelului, nu evenimente");
    }
    if (typed.above_horizon) {
        return refuse(error, given.named(above_horizon, above_horizon),
                      "alege randurile tabelului, nu evenimentele");
    }
    if (!no_frame(given, error) || !no_columns(given, events, error)) {
        return false;
    }
    EventDays days = events_at_place(typed, theory);
    days.altitudes = typed.altitudes;
    std::int64_t last = 0;
    if (!read_days(events, typed, given, days.first, last, error) ||
        !check_sexagesimal(typed, given, false, error)) {
        return false;
    }
    days.count = last - days.first + 1;
    mode = days;
    return true;
}

// The first rising, transit and setting after an instant, at a place: the
// rows of the events, without days to list.
bool next_mode(const Options& typed, const GivenOptions& given, const planete::TheoryChoice& theory,
               Mode& mode, UsageError& error) {
    const std::string_view named_next = given.named(next, next);
    if (!typed.place) {
        return refuse(error, given.named(location, next), "lipseste: ", named_next,
                      " cere locul observatorului");
    }
    for (const OptionId other : {from, to, step, phases, above_horizon, altitude}) {
        if (given.has(other)) {
            return refuse(error, given.named(other, other), "nu merge cu ", named_next);
        }
    }
    if (!typed.instants.empty()) {
        return refuse(error, typed.typed.front(), "momentul se da cu ", named_next,
                      ", nu ca argument");
    }
    if (!no_frame(given, error) || !no_columns(given, next, error) ||
        !check_sexagesimal(typed, given, false, error)) {
        return false;
    }
    EventDays days = events_at_place(typed, theory);
    Instant ut{};
    // A local time in a zone has the zone's offset at that time.
    const ParseResult result = days.clock.named()
                                   ? clock_universal_instant(*typed.next, days.clock, ut)
                                   : universal_instant(*typed.next, days.offset_minutes, ut);
    if (!result.ok) {
        return refuse(error, named_next, result.reason);
    }
    const planete::JulianDate after = instant_julian_date(ut);
    days.next_after = after;
    days.first = event_local_day(after.days, days);
    // The events found, up to a year later, keep their dates within the
    // calendar, as the days of --events.
    const int year = planete::civil_date(days.first).year;
    if (year <= planete::calendar_first_year || year >= planete::calendar_last_year) {
        return refuse(error, named_next, "anii sunt intre ", planete::calendar_first_year + 1,
                      " si ", planete::calendar_last_year - 1, ", ca zilele din ",
                      given.named(events, events));
    }
    days.count = 1;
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

// With a zone: every date-time given must have a UT within the calendar,
// and a range runs in UT, both of its ends brought to it.
bool apply_zone(const Options& typed, const GivenOptions& given, const LocalClock& clock,
                InstantRange& range, UsageError& error) {
    Instant ut{};
    for (std::size_t i = 0; i < typed.instants.size(); ++i) {
        const ParseResult result = clock_universal_instant(typed.instants[i], clock, ut);
        if (!result.ok) {
            return refuse(error, typed.typed[i], result.reason);
        }
    }
    if (!given.has(from) || !given.has(to)) {
        return true;
    }
    for (const OptionId end : {from, to}) {
        Instant& instant = end == from ? range.from : range.to;
        const ParseResult result = clock_universal_instant(instant, clock, instant);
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
    if (!altitude_with_events(given, error)) {
        return false;
    }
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
    input.time_zone = typed.time_zone;
    input.bodies = typed.bodies;
    if (!table_columns(typed, given, input.shown_columns, error)) {
        return false;
    }
    input.above_horizon = typed.above_horizon;
    input.sexagesimal = typed.sexagesimal;
    input.theory = theory;
    InstantRange range = typed.range;
    if ((typed.offset_minutes &&
         !apply_offset(typed, given, *typed.offset_minutes, range, error)) ||
        (typed.time_zone && !apply_zone(typed, given, *typed.time_zone, range, error)) ||
        !table_instants(typed, given, range, input.instants, error)) {
        return false;
    }
    mode = std::move(input);
    return true;
}

} // namespace

bool resolve_options(const Options& typed_options, const GivenOptions& given, RunRequest& request,
                     UsageError& error) {
    if (given.has(utc_offset) && given.has(time_zone)) {
        return refuse(error, given.named(time_zone, time_zone), "nu merge cu ",
                      given.named(utc_offset, time_zone), ": zona are fusul ei la fiecare moment");
    }
    const Options typed = with_today(typed_options);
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
    if (typed.next) {
        return next_mode(typed, given, theory, request.mode, error);
    }
    return table_mode(typed, given, theory, request.mode, error);
}
