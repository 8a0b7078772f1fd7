// The command line of the batch program.
#pragma once

#include <string>
#include <vector>

#include "tabel/observer_options.hpp"
#include "tabel/range.hpp"
#include "tabel/usage_error.hpp"

enum class OutputFormat { csv, text };

// What the command line asks for.
struct Options {
    enum class Action { table, help, version } action = Action::table;
    OutputFormat format = OutputFormat::csv;
    bool has_range = false;
    InstantRange range{};
    std::vector<Instant> instants; // none and no range: read standard input
    ObserverOptions observer;      // the place, the events mode, the air, the phases
};

// Reads the arguments after the program name. Returns true and fills
// options, or false and fills error. Accepted: --help (-h), --version (-V),
// --format csv|text, --from A --to B --step N (all three or none; not with
// instants), each also as --option=value; instants as the other arguments
// (an argument of '-' and a digit is a date-time of a negative year); after
// "--" every argument is an instant; the observer's options of
// observer_options.hpp. With --evenimente, --from and --to are the local days
// (has_range stays false). --help and --version win over the rest.
bool parse_arguments(int argc, const char* const* argv, Options& options, UsageError& error);
