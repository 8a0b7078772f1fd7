// The command line of the batch program.
#pragma once

#include <string>
#include <vector>

#include "tabel/range.hpp"

enum class OutputFormat { csv, text };

// What the command line asks for.
struct Options {
    enum class Action { table, help, version } action = Action::table;
    OutputFormat format = OutputFormat::csv;
    bool has_range = false;
    InstantRange range{};
    std::vector<Instant> instants; // none and no range: read standard input
};

// Why the command line was refused: the bad argument and the reason, in
// Romanian, for the message "planete-tabel: <argument>: <reason>".
struct UsageError {
    std::string argument;
    std::string reason;
};

// Reads the arguments after the program name. Returns true and fills
// options, or false and fills error. Accepted: --help (-h), --version (-V),
// --format csv|text, --from A --to B --step N (all three or none; not with
// instants), each also as --option=value; instants as the other arguments
// (an argument of '-' and a digit is a date-time of a negative year); after
// "--" every argument is an instant. --help and --version win over the rest.
bool parse_arguments(int argc, const char* const* argv, Options& options, UsageError& error);
