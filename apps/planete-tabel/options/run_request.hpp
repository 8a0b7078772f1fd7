// What the command line asks for: --help, --version, or a run, its mode and
// its settings, from the options typed. How the options go together is
// checked here and nowhere else, each refusal naming the options as
// GivenOptions::named does:
//   a mode of local days, --events (which needs --location) or --almanac
//   (geocentric: none of --location, --phases, --pressure, --temperature,
//   --above-horizon, --events), takes --from and --to as whole local days
//   (date-times at 0h, in order, a day on either side within the calendar's
//   years), no --step and no instants; --events takes neither --phases nor
//   --above-horizon; --altitude goes only with --events;
//   --next, a mode of one instant (local with --utc-offset), needs
//   --location and takes no range, instants, --phases, --above-horizon,
//   --altitude or other mode;
//   the table takes --pressure, --temperature and --above-horizon only with
//   --location, and --from, --to and --step all three or none, not with
//   instants; its date-times given with --utc-offset are local time and must
//   have a UT within the calendar, and a range runs in the time of its
//   --from;
//   --sexagesimal goes only with --format text, in the table;
//   --delta-t and --frame need --precise; the modes of days take no --frame
//   (they follow the apparent places).
#pragma once

#include "apps/planete-tabel/modes/mode.hpp"
#include "apps/planete-tabel/options/option_table.hpp"
#include "apps/planete-tabel/options/typed_options.hpp"
#include "apps/planete-tabel/options/usage_error.hpp"

struct RunRequest {
    using Action = Options::Action;
    Action action = Action::run;
    Mode mode;
    RunSettings settings;
};

// Fills request from the options typed, or refuses them (false, with error).
bool resolve_options(const Options& typed, const GivenOptions& given, RunRequest& request,
                     UsageError& error);
