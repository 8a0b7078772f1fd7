// The options of planete-tabel, each stated once: its names, whether it takes
// a value, how the value is read, its entry in --help and in the manual page
// and the kind of its value for a shell's completion. The parser
// (arguments.cpp) and its refusals of an unknown, a repeated or an incomplete
// option follow from this table, and so does everything that documents an
// option (option_docs.hpp): --help's option list, the usage lines, the manual
// page's OPTIONS, the listing of the options and the bash completion.
//
// Names are in English, as GNU tools keep them whatever the language of their
// messages; the Romanian names (those of version 1.0, --loc, --fus, ..., and
// --almanah) stay accepted.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "apps/planete-tabel/values/parse_result.hpp"

struct Options;

// One option, in the order of --help.
enum class OptionId {
    format,
    from,
    to,
    step,
    jobs,
    progress,
    no_progress,
    location,
    pressure,
    temperature,
    phases,
    events,
    altitude,
    almanac,
    next,
    eclipse_path,
    utc_offset,
    time_zone,
    bodies,
    columns,
    above_horizon,
    sexagesimal,
    precise,
    delta_t,
    frame,
    help,
    version,
    test_block, // hidden: for the tests
    test_rate,  // hidden: for the tests
};
inline constexpr std::size_t option_count = static_cast<std::size_t>(OptionId::test_rate) + 1;

// What follows an option's name.
enum class Takes {
    value,         // --name VALUE or --name=VALUE
    nothing,       // --name; --name=VALUE is refused: the option takes no value
    nothing_whole, // --name alone; --name=VALUE is no option at all (as 1.0 read
                   // --progress, --no-progress, --help and --version)
};

// What an option's value is, so that a completion knows which words to offer.
enum class ValueKind {
    none,     // the option takes no value
    choice,   // one of the option's choices
    instant,  // a date-time or JD<number>; with --events a day, YYYY-MM-DD
    duration, // a step: a number and d, h, m or s
    count,    // a whole number
    place,    // LAT,LON[,H]
    number,   // a decimal number
    offset,   // [+|-]HH[:MM]
    zone,     // a zone of the IANA database: Europe/Bucharest
    pair,     // two whole numbers and a comma
    list,     // choices apart by commas
};

struct OptionSpec {
    OptionId id;
    std::string_view name;            // --location
    std::string_view short_name = {}; // -h, or empty
    std::string_view old_name = {};   // the Romanian name (1.0's --loc, --almanah), or empty
    Takes takes = Takes::value;
    std::string_view value_name = {}; // the value in --help: LAT,LON[,H]
    ValueKind kind = ValueKind::none;
    std::span<const std::string_view> choices = {}; // a choice's words
    // Given at most once: alone, or together with this other option
    // (--no-progress with --progress: one of the two, once).
    std::optional<OptionId> once_with = {};
    // Acts wherever it stands, whatever else the command line holds (--help,
    // --version); matched only as a whole argument.
    bool wins = false;
    // Reads the value (empty for an option without one) into options; a
    // refusal names the value with the reason.
    ParseResult (*apply)(std::string_view value, Options& options) = nullptr;
    std::string_view help = {}; // its description in --help; empty: hidden
    // The value in the manual page when it says more than value_name
    // (\(+-HH[:MM] for +HH:MM), as roff; its brackets, bars and dots are set
    // in roman there, the rest in italics.
    std::string_view manual_value = {};
    // Described in the manual page with the next option: its names head the
    // entry of the next (--from and --to with --step).
    bool shares_entry = false;
    // Its entry in the manual page's OPTIONS, English roff (the page is
    // English); @PROJECT_VERSION@ stands for the version. Empty for a hidden
    // option and for one that shares the entry of the next.
    std::string_view manual = {};
};

// The option whose `once` an option shares: once_with, or itself.
inline OptionId once_group(const OptionSpec& spec) { return spec.once_with.value_or(spec.id); }

// Every option, in the order of OptionId.
std::span<const OptionSpec> option_table();

const OptionSpec& option_spec(OptionId id);

// The option that one of its spellings names, or nullptr.
const OptionSpec* find_option(std::string_view name);

// The options the command line gave, each as the user spelled its name.
class GivenOptions {
public:
    bool has(OptionId id) const { return !typed_[index(id)].empty(); }
    void give(OptionId id, std::string_view spelling) { typed_[index(id)] = spelling; }

    // Whether id, or an option it is given once with, was given.
    bool given_once(OptionId id) const;

    // The name of id in a message about the option like: as the user typed
    // it; not given, in the spelling like was typed in (the 1.0 spelling when
    // like was, and id has one), else its English name. So a command line of
    // 1.0 gets the messages of 1.0 byte for byte, and one in English names
    // reads in English names.
    std::string_view named(OptionId id, OptionId like) const;

private:
    static std::size_t index(OptionId id) { return static_cast<std::size_t>(id); }
    std::array<std::string_view, option_count> typed_{};
};
