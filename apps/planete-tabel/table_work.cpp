#include "apps/planete-tabel/table_work.hpp"

#include <cstdio>
#include <string>

#include "apps/common/terminal_text.hpp"
#include "apps/planete-tabel/observer_columns.hpp"
#include "apps/planete-tabel/row_output.hpp"
#include "apps/planete-tabel/table_writer.hpp"

namespace {

// A message of at most a few hundred bytes, around the instant's text.
template <class... Values>
void note_message(BlockOutput& output, std::string_view instant, const char* format,
                  Values... values) {
    std::string text(instant.size() + 160, '\0');
    const int length = std::snprintf(text.data(), text.size(), format,
                                     static_cast<int>(instant.size()), instant.data(), values...);
    text.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    output.note(text);
}

void report_pole(BlockOutput& output, std::string_view instant) {
    note_message(output, instant,
                 "planete-tabel: %.*s: alfa nedefinit pentru Luna (declinatia este +/-90)\n");
}

// The row of one instant at out, with the observer's columns when asked for:
// they go before the line end of the CSV row and before the empty line that
// ends a text block. Returns the end.
char* put_row(char* out, const TableInput& input, std::string_view text, planete::JulianDate jd,
              const planete::InstantRecord& record) {
    const bool csv = input.format == OutputFormat::csv;
    char* end = csv ? put_csv_row(out, text, jd, record) : put_text_block(out, text, jd, record);
    if (input.observer == nullptr || !adds_observer_columns(*input.observer)) {
        return end;
    }
    ObserverColumns columns{};
    observer_columns(jd, record, *input.observer, columns);
    --end; // the line end, or the empty line
    end = csv ? put_observer_csv(end, columns) : put_observer_text(end, columns);
    *end++ = '\n';
    return end;
}

// Computes one instant into the output: its row, or its fault's message.
bool compute_row(const Instant& instant, const TableInput& input, BlockOutput& output) {
    char buffer[instant_text_size];
    const std::string_view text(buffer, format_instant(instant, buffer));
    const planete::JulianDate jd = instant_julian_date(instant);
    planete::InstantRecord record{};
    const planete::Status status = planete::compute_instant(jd, record);
    // The Moon's pole case comes first, also before a fault after it.
    if (record.moon_right_ascension_undefined) {
        report_pole(output, text);
    }
    if (!status.ok()) {
        note_message(output, text,
                     "planete-tabel: %.*s: eroare de calcul %03d (la %04X:%04X); momentul este "
                     "omis\n",
                     static_cast<int>(status.fault), static_cast<unsigned>(status.location.routine),
                     static_cast<unsigned>(status.location.step));
        output.set_flags(met_fault);
    } else {
        output.row_written(put_row(output.row_room(), input, text, jd, record));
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
        const ParseResult result = too_long
                                       ? fail("linia are mai mult de ", longest_line, " de octeti")
                                       : parse_instant(line, instant, PresentReading::fresh);
        if (!result.ok) {
            std::string text = "planete-tabel: linia " + std::to_string(number) + ": ";
            if (too_long) {
                append_terminal_safe(text, whole, quoted_long_line);
            } else {
                append_terminal_safe(text, line);
            }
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
    if (input.range == nullptr && input.instants == nullptr) {
        compute_lines(task, input, output);
        return;
    }
    for (std::int64_t k = task.first; k < task.first + task.count; ++k) {
        const Instant instant = input.range != nullptr
                                    ? range_instant(*input.range, k)
                                    : (*input.instants)[static_cast<std::size_t>(k)];
        if (!compute_row(instant, input, output)) {
            return;
        }
    }
}
