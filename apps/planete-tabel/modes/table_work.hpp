// The work of one task of planete-tabel: its instants computed and written as
// rows, with their messages, into the worker's blocks.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "apps/planete-tabel/modes/output_format.hpp"
#include "apps/planete-tabel/rows/observer_columns.hpp"
#include "apps/planete-tabel/run/block_scheduler.hpp"
#include "apps/planete-tabel/values/body_selection.hpp"
#include "apps/planete-tabel/values/range.hpp"
#include "apps/planete-tabel/values/time_zone.hpp"
#include <planete/theory.hpp>

// The lines of standard input, one instant a line: each task carries its lines.
struct StandardInput {};

// Where the instants of the table are: a range (task numbers are its k), the
// arguments (task numbers are their indexes), or standard input.
using TableInstants = std::variant<InstantRange, std::vector<Instant>, StandardInput>;

// The table: its instants and what its rows hold.
struct TableInput {
    OutputFormat format = OutputFormat::csv;
    TableInstants instants = StandardInput{};
    ObserverColumnSet columns; // the observer's columns, if any
    // --utc-offset: the date-times given are local time so many minutes
    // ahead of UT, and a ut column follows the instant.
    std::optional<int> offset_minutes;
    // --time-zone: the date-times given are local time of the zone, shown
    // with its abbreviation (text) or offset (CSV); no offset_minutes then.
    std::optional<LocalClock> time_zone;
    BodySelection bodies;       // --bodies: the bodies written
    ColumnChoice shown_columns; // --columns: the columns written
    bool above_horizon = false; // --above-horizon: a body at or below 0 degrees is left blank
    bool sexagesimal = false;   // text: places, altitudes, azimuths in h m s, d m s
    // --precise, --delta-t, --frame: the theory of every row and of the
    // observer's columns; the precise theory's rows show its ΔT.
    planete::TheoryChoice theory;
};

// Whether the rows show the theory's ΔT: those of the precise theory do, the
// program's keep their form.
inline bool shows_delta_t(const TableInput& input) {
    return input.theory.theory != planete::Theory::program;
}

// The longest line of standard input, in bytes without its line end (LF or
// CR LF); a longer one is refused, even when it would read as an instant.
inline constexpr std::size_t longest_line = 1024;
// The bytes kept of a line, the rest skipped: enough to tell a longer one.
inline constexpr std::size_t kept_line_bytes = longest_line + 2;

// Computes the instants of the task in order, by the theory of the input. With
// an offset an instant is local time unless it is UT (universal_instant): its
// row shows it as given (a Z after a date-time given with one) and its UT
// beside it. An instant gives its row, or the message of its floating fault
// or of the precise theory's refusal of an instant outside its years (flag
// met_fault); the Moon's pole warning
// comes before its instant's row; a malformed line gives its message (flag
// met_bad_input); so does a line longer than longest_line. A message quotes
// a line as append_quoted does (apps/common/terminal_text.hpp): made safe
// for a terminal, its first quoted_characters characters and "…" after a
// longer one. Stops early when the output has failed.
void compute_task(const TableInput& input, const Task& task, BlockOutput& output);

// A line of standard input without the blanks and carriage return around it.
std::string_view trimmed(std::string_view line);
