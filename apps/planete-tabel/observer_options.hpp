// The command line of the observer's sky: the place, the events mode, the
// offset of the local time, the air of the refraction, the phase columns.
#pragma once

#include <string_view>

#include "apps/planete-tabel/range.hpp"
#include "apps/planete-tabel/usage_error.hpp"
#include <planete/observer.hpp>

inline constexpr double lowest_height = -500.0;   // metres
inline constexpr double highest_height = 10000.0; // metres
inline constexpr int largest_offset_minutes = 14 * 60;
inline constexpr double largest_pressure = 1200.0;   // hPa
inline constexpr double lowest_temperature = -100.0; // °C
inline constexpr double highest_temperature = 60.0;  // °C

// What the observer's options ask for.
struct ObserverOptions {
    bool has_place = false; // --loc: altitude and azimuth columns, or the events' place
    planete::ObserverPlace place{0.0, 0.0, 0.0};
    bool events = false;  // --evenimente: the events of each local day instead of the table
    bool almanac = false; // --almanac: the almanac of the local days instead of the table
    bool has_offset = false;
    int offset_minutes = 0; // --fus: local time minus UT
    bool has_pressure = false;
    bool has_temperature = false;
    planete::Atmosphere atmosphere = planete::standard_atmosphere;
    bool phases = false; // --faze: phase, elongation and apparent diameter columns
};

// An observer's option, by its name on the command line.
enum class ObserverOption { none, place, events, offset, pressure, temperature, phases, almanac };

ObserverOption observer_option(std::string_view name);

// Whether the option takes a value (--evenimente, --faze and --almanac do not).
bool takes_value(ObserverOption option);

// Reads a place: LAT,LON[,HEIGHT] in decimal degrees (north and east
// positive, or a trailing N/S and E/W/V with no sign) and metres; heights
// default to 0. Ranges: latitude −90 to 90, longitude −180 to 180, height
// −500 to 10 000 m. On failure the reason, in Romanian.
ParseResult parse_place(std::string_view text, planete::ObserverPlace& place);

// Reads an offset from UT: [+|-]HH[:MM] (also H), at most 14:00 either way.
ParseResult parse_offset(std::string_view text, int& minutes);

// Records one option (its value, if it takes one); false and error for a
// malformed value or an option given twice.
bool apply_observer_option(ObserverOption option, std::string_view name, std::string_view value,
                           ObserverOptions& options, UsageError& error);

// What the rest of the command line held, for the checks of how the options go
// together.
struct CommandLineParts {
    bool from;
    bool to;
    bool step;
    bool instants;
};

// Checks how the observer's options go with each other and with the rest:
// --evenimente needs --loc, --from and --to (whole local days, date-times at
// 0h of one kind) and takes no --step, instants or --faze; --almanac (or
// --almanah) needs --from and --to as days too and takes none of --loc,
// --faze, --presiune, --temperatura, --evenimente; --fus only with
// --evenimente or --almanac; --presiune and --temperatura only with --loc
// and not with --evenimente. In the events and almanac modes it also checks
// the range of days.
bool check_observer_options(const ObserverOptions& options, const CommandLineParts& parts,
                            const InstantRange& range, UsageError& error);

// The lines of the observer's options in --help's "Optiuni:" block, and the
// paragraph after it.
extern const char* const observer_options_help;
extern const char* const observer_help;
