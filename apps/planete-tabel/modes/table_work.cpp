#include "apps/planete-tabel/modes/table_work.hpp"

#include <cstdio>
#include <string>

#include "apps/common/terminal_text.hpp"
#include "apps/planete-tabel/rows/observer_columns.hpp"
#include "apps/planete-tabel/rows/row_output.hpp"
#include "apps/planete-tabel/run/table_writer.hpp"
#include "apps/planete-tabel/values/theory_options.hpp"

namespace {

// A message of at most a few hundred bytes, around the instant's text.
template <class... Values>
void note_message(BlockOutput& output, std::string_view instant, const char* format,
                  Values... values) {
    std::string text(instant.size() + 256, '\0');
    const int length = std::snprintf(text.data(), text.size(), format,
                                     static_cast<int>(instant.size()), instant.data(), values...);
    text.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    output.note(text);
}

void report_pole(BlockOutput& output, std::string_view instant) {
    note_message(output, instant,
                 "planete-tabel: %.*s: alfa nedefinit pentru Luna (declinatia este +/-90)\n");
}

// The bodies a row writes: those asked for; with --above-horizon, one at or
// below the horizon is blanked.
BodyFilter row_filter(const TableInput& input, const ObserverColumns* columns) {
    BodyFilter filter;
    filter.sexagesimal = input.sexagesimal;
    filter.listed = input.bodies.chosen;
    filter.columns = input.shown_columns;
    if (input.above_horizon && columns != nullptr) {
        for (const planete::Body body : planete::all_bodies) {
            filter.blank[body] = !(columns->altitude[body] > 0.0);
        }
    }
    return filter;
}

// The row of one instant at out, with the observer's columns when asked for:
// they go before the line end of the CSV row and before the empty line that
// ends a text block. Returns the end.
char* put_row(char* out, const TableInput& input, std::string_view text, std::string_view ut,
              planete::JulianDate jd, const planete::InstantRecord& record) {
    const TheoryShown theory{shows_delta_t(input), input.theory.frame,
                             shows_delta_t(input) ? planete::theory_delta_t(jd, input.theory)
                                                  : 0.0};
    const bool csv = input.format == OutputFormat::csv;
    const bool observed = adds_observer_columns(input.columns);
    ObserverColumns columns{};
    if (observed) {
        // The observer's routines take the apparent places: with --frame icrs
        // the same theory gives them in its apparent frame (the same years,
        // so computed as the record was).
        planete::TheoryChoice apparent = input.theory;
        apparent.frame = planete::Frame::apparent;
        planete::InstantRecord apparent_record{};
        const bool other_frame = input.theory.frame != apparent.frame;
        if (other_frame) {
            (void)planete::compute_instant(jd, apparent, apparent_record);
        }
        observer_columns(jd, apparent, other_frame ? apparent_record : record, input.columns,
                         columns);
    }
    const BodyFilter filter = row_filter(input, observed ? &columns : nullptr);
    char* end = csv ? put_csv_row(out, text, jd, record, ut, filter, theory)
                    : put_text_block(out, text, jd, record, ut, filter, theory);
    if (!observed) {
        return end;
    }
    --end; // the line end, or the empty line
    end = csv ? put_observer_csv(end, columns, filter) : put_observer_text(end, columns, filter);
    *end++ = '\n';
    return end;
}

// The instant of a row as its column shows it, into buffer, and its UT
// (universal, and its text in ut_buffer when the table has a ut column).
// Without a local time, the instant as given. With --utc-offset, its local
// time: a date-time without Z as given, one with Z (and now) moved to the
// local time. With --time-zone, its local time with the zone's abbreviation
// (text) or offset (CSV). In text a reading of the clock is written to the
// second.
std::string_view shown_instant(const Instant& instant, const TableInput& input, Instant& universal,
                               std::span<char, instant_text_size + zone_mark_size> buffer,
                               std::span<char, instant_text_size> ut_buffer, std::string_view& ut) {
    const bool text_form = input.format == OutputFormat::text;
    const auto to_second = [text_form, &instant](Instant shown) {
        if (text_form && instant.of_clock) {
            shown.civil.microsecond -= shown.civil.microsecond % 1'000'000;
        }
        return shown;
    };
    const auto format = [](const Instant& shown, std::span<char> out) {
        return format_instant(shown,
                              std::span<char, instant_text_size>(out.data(), instant_text_size));
    };
    if (!input.offset_minutes && !input.time_zone) {
        return std::string_view(buffer.data(), format(to_second(instant), buffer));
    }
    Instant local = instant;
    if (input.time_zone) {
        (void)clock_universal_instant(instant, *input.time_zone, universal);
        local = clock_local_instant(universal, *input.time_zone);
    } else {
        (void)universal_instant(instant, *input.offset_minutes, universal);
        if (instant.is_civil && instant.marked_ut) {
            local = clock_local_instant(instant, LocalClock::fixed(*input.offset_minutes));
        }
    }
    ut = std::string_view(ut_buffer.data(), format(to_second(universal), ut_buffer));
    std::size_t length = format(to_second(local), buffer);
    if (input.time_zone && universal.is_civil) {
        const LocalClock& clock = *input.time_zone;
        const std::int64_t count = planete::microsecond_count(universal.civil);
        if (text_form) {
            buffer[length++] = ' ';
            length += clock.mark(
                count, std::span<char, zone_mark_size>(buffer.data() + length, zone_mark_size));
        } else {
            length = static_cast<std::size_t>(
                put_offset(buffer.data() + length, clock.offset_seconds(count)) - buffer.data());
        }
    }
    return std::string_view(buffer.data(), length);
}

// Computes one instant into the output: its row, or its fault's message. With
// an offset its UT is within the calendar (the arguments and the lines are
// checked before).
bool compute_row(const Instant& instant, const TableInput& input, BlockOutput& output) {
    char buffer[instant_text_size + zone_mark_size];
    char ut_buffer[instant_text_size];
    Instant universal = instant;
    std::string_view ut;
    const std::string_view text = shown_instant(instant, input, universal, buffer, ut_buffer, ut);
    const planete::JulianDate jd = instant_julian_date(universal);
    planete::InstantRecord record{};
    const planete::Status status = planete::compute_instant(jd, input.theory, record);
    // The Moon's pole case comes first, also before a fault after it.
    if (record.moon_right_ascension_undefined) {
        report_pole(output, text);
    }
    if (status.fault == planete::FaultNumber::argument_refused) {
        // The one argument the table's computation refuses: the precise
        // theory's instant outside its years (its ΔT and the Julian date are
        // finite).
        note_message(output, text,
                     "planete-tabel: %.*s: eroare de calcul %03d (la %04X:%04X): %s; momentul este "
                     "omis\n",
                     static_cast<int>(status.fault), static_cast<unsigned>(status.location.routine),
                     static_cast<unsigned>(status.location.step), outside_precise_years().c_str());
        output.set_flags(met_fault);
    } else if (!status.ok()) {
        note_message(output, text,
                     "planete-tabel: %.*s: eroare de calcul %03d (la %04X:%04X); momentul este "
                     "omis\n",
                     static_cast<int>(status.fault), static_cast<unsigned>(status.location.routine),
                     static_cast<unsigned>(status.location.step));
        output.set_flags(met_fault);
    } else {
        output.row_written(put_row(output.row_room(), input, text, ut, jd, record));
    }
    return output.instant_done();
}

// One instant per line; empty lines and lines starting with '#' are skipped.
void compute_lines(const Task& task, const TableInput& input, BlockOutput& output) {
    std::string_view rest = task.lines;
    for (std::int64_t number = task.first_line; !rest.empty(); ++number) {
        const std::size_t end = rest.find('\n');
        std::string_view whole = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (!whole.empty() && whole.back() == '\r') {
            whole.remove_suffix(1);
        }
        const bool too_long = whole.size() > longest_line;
        const std::string_view line = trimmed(whole);
        // A long line of blanks may hide more than blanks past its kept part.
        if ((line.empty() && !too_long) || (!line.empty() && line[0] == '#')) {
            continue;
        }
        Instant instant{};
        ParseResult result = too_long ? fail("linia are mai mult de ", longest_line, " de octeti")
                                      : parse_instant(line, instant, PresentReading::fresh);
        if (result.ok && (input.offset_minutes || input.time_zone)) {
            const LocalClock clock =
                input.time_zone ? *input.time_zone : LocalClock::fixed(*input.offset_minutes);
            instant = resolve_today(instant, clock);
            Instant ut{};
            result = input.time_zone ? clock_universal_instant(instant, clock, ut)
                                     : universal_instant(instant, *input.offset_minutes, ut);
        } else if (result.ok) {
            instant = resolve_today(instant, LocalClock{});
        }
        if (!result.ok) {
            std::string text = "planete-tabel: linia " + std::to_string(number) + ": ";
            append_quoted(text, too_long ? whole : line);
            text.append(": ").append(result.reason).append("\n");
            output.note(text);
            output.set_flags(met_bad_input);
            if (!output.instant_done()) {
                return;
            }
        } else if (!compute_row(instant, input, output)) {
            return;
        }
    }
}

} // namespace

std::string_view trimmed(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

void compute_task(const TableInput& input, const Task& task, BlockOutput& output) {
    const auto compute_rows = [&](const auto& instant_of) {
        for (std::int64_t k = task.first; k < task.first + task.count; ++k) {
            if (!compute_row(instant_of(k), input, output)) {
                return;
            }
        }
    };
    if (const auto* range = std::get_if<InstantRange>(&input.instants)) {
        compute_rows([range](std::int64_t k) { return range_instant(*range, k); });
    } else if (const auto* given = std::get_if<std::vector<Instant>>(&input.instants)) {
        compute_rows([given](std::int64_t k) { return (*given)[static_cast<std::size_t>(k)]; });
    } else {
        compute_lines(task, input, output);
    }
}
