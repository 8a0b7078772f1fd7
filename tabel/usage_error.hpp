// A refused command line: what the message names and why.
#pragma once

#include <string>

// Why the command line was refused: the bad argument and the reason, in
// Romanian, for the message "planete-tabel: <argument>: <reason>".
struct UsageError {
    std::string argument;
    std::string reason;
};
