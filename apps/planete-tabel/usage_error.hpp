// A refused command line: what the message names and why.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "apps/planete-tabel/instant.hpp"

// Why the command line was refused: the bad argument and the reason, in
// Romanian, for the message "planete-tabel: <argument>: <reason>".
struct UsageError {
    std::string argument;
    std::string reason;
};

// Fills error with the argument and the reason. Returns false.
inline bool refuse(UsageError& error, std::string_view argument, std::string reason) {
    error = UsageError{std::string(argument), std::move(reason)};
    return false;
}

// Whether the value was read; if not, error names it with the result's reason.
inline bool refuse_value(UsageError& error, std::string_view value, const ParseResult& result) {
    return result.ok || refuse(error, value, result.reason);
}

// Marks an option as given; false with error when it was given before.
inline bool take_once(bool& seen, std::string_view name, UsageError& error) {
    if (seen) {
        return refuse(error, name, "optiunea apare de doua ori");
    }
    seen = true;
    return true;
}
