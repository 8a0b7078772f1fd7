// What the command line typed: each option's value as the option table's
// reader read it, and the instants given as arguments. What they mean
// together, the mode and the settings of the run, is run_request.hpp's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "apps/planete-tabel/modes/output_format.hpp"
#include "apps/planete-tabel/rows/column_table.hpp"
#include "apps/planete-tabel/run/table_writer.hpp"
#include "apps/planete-tabel/values/body_selection.hpp"
#include "apps/planete-tabel/values/observer_options.hpp"
#include "apps/planete-tabel/values/range.hpp"
#include "apps/planete-tabel/values/theory_options.hpp"
#include "apps/planete-tabel/values/time_zone.hpp"

struct Options {
    // --help and --version, which win over the rest; or a run.
    enum class Action { run, help, version } action = Action::run;
    OutputFormat format = OutputFormat::csv;
    InstantRange range{};          // --from, --to, --step as given (local days in a mode of days)
    std::vector<Instant> instants; // the arguments that are instants
    std::vector<std::string_view> typed;             // and each as it was typed, for a message
    int jobs = 0;                                    // --jobs; 0: not given
    ProgressMode progress = ProgressMode::automatic; // --progress, --no-progress
    std::int64_t task_instants = 0;                  // --test-block
    std::size_t block_bytes = 0;                     // --test-block
    std::int64_t test_rate = 0;                      // --test-rate
    std::optional<planete::ObserverPlace> place;     // --location
    planete::Atmosphere atmosphere = planete::standard_atmosphere; // --pressure, --temperature
    bool phases = false;                                           // --phases
    bool events = false;                                           // --events
    bool almanac = false;                                          // --almanac
    std::vector<double> altitudes;                                 // --altitude, degrees
    std::optional<Instant> next;                                   // --next
    bool eclipse_path = false;                                     // --eclipse-path
    std::optional<int> offset_minutes;                             // --utc-offset
    std::optional<LocalClock> time_zone;                           // --time-zone
    BodySelection bodies;                                          // --bodies
    std::optional<ColumnChoice> columns;                           // --columns
    bool above_horizon = false;                                    // --above-horizon
    bool sexagesimal = false;                                      // --sexagesimal
    bool precise = false;                                          // --precise
    std::optional<double> delta_t;                                 // --delta-t, seconds
    std::optional<planete::Frame> frame;                           // --frame
    // --events or --almanac stands on the command line, so that --from and
    // --to are read as local days wherever the mode comes (parse_day).
    bool lists_days = false;
};
