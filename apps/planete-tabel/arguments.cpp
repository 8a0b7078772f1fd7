#include "apps/planete-tabel/arguments.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace {

// One option that takes a value, and where its value goes.
enum class Valued { none, format, from, to, step, jobs, test_block, test_rate };

Valued valued_option(std::string_view name) {
    if (name == "--format") {
        return Valued::format;
    }
    if (name == "--from") {
        return Valued::from;
    }
    if (name == "--to") {
        return Valued::to;
    }
    if (name == "--step") {
        return Valued::step;
    }
    if (name == "--jobs") {
        return Valued::jobs;
    }
    if (name == "--test-block") {
        return Valued::test_block;
    }
    if (name == "--test-rate") {
        return Valued::test_rate;
    }
    return Valued::none;
}

bool looks_like_option(std::string_view arg) {
    return arg.size() >= 2 && arg[0] == '-' && !(arg[1] >= '0' && arg[1] <= '9');
}

// The state of the scan: which range parts were seen.
struct Seen {
    bool format = false;
    bool from = false;
    bool to = false;
    bool step = false;
    bool jobs = false;
    bool test_block = false;
    bool test_rate = false;
    bool progress = false;
};

// A whole number of decimal digits alone, from low to high.
template <class Whole> bool read_whole(std::string_view text, Whole low, Whole high, Whole& value) {
    if (text.empty() || text.size() > 12) {
        return false;
    }
    std::int64_t v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        v = v * 10 + (c - '0');
    }
    if (v < static_cast<std::int64_t>(low) || v > static_cast<std::int64_t>(high)) {
        return false;
    }
    value = static_cast<Whole>(v);
    return true;
}

// I,B: tasks of I instants, blocks of B bytes.
bool read_test_block(std::string_view text, Options& options) {
    const std::size_t comma = text.find(',');
    return comma != std::string_view::npos &&
           read_whole<std::int64_t>(text.substr(0, comma), 1, 1'000'000, options.task_instants) &&
           read_whole<std::size_t>(text.substr(comma + 1), 1, 1 << 30, options.block_bytes);
}

// --progress or --no-progress, once.
bool read_progress(std::string_view arg, Options& options, Seen& seen, UsageError& error) {
    if (seen.progress) {
        return refuse(error, arg, "--progress si --no-progress apar cel mult o data, una din ele");
    }
    seen.progress = true;
    options.progress = arg == "--progress" ? ProgressMode::always : ProgressMode::never;
    return true;
}

bool read_instant(std::string_view text, Instant& instant, UsageError& error) {
    return refuse_value(error, text, parse_instant(text, instant));
}

bool apply_value(Valued which, std::string_view name, std::string_view value, Options& options,
                 Seen& seen, UsageError& error) {
    bool* flag = which == Valued::format      ? &seen.format
                 : which == Valued::from      ? &seen.from
                 : which == Valued::to        ? &seen.to
                 : which == Valued::jobs      ? &seen.jobs
                 : which == Valued::step      ? &seen.step
                 : which == Valued::test_rate ? &seen.test_rate
                                              : &seen.test_block;
    if (!take_once(*flag, name, error)) {
        return false;
    }
    switch (which) {
    case Valued::format:
        if (value == "csv" || value == "text") {
            options.format = value == "csv" ? OutputFormat::csv : OutputFormat::text;
            return true;
        }
        return refuse(error, value, "formatul este csv sau text");
    case Valued::from:
        return read_instant(value, options.range.from, error);
    case Valued::to:
        return read_instant(value, options.range.to, error);
    case Valued::step:
        return refuse_value(error, value, parse_step(value, options.range.step_microseconds));
    case Valued::jobs:
        return read_whole(value, 1, most_jobs, options.jobs) ||
               refuse(error, value, "--jobs ia un numar intreg de la 1 la 256");
    case Valued::test_block:
        return read_test_block(value, options) ||
               refuse(error, value, "--test-block ia doua numere: momente,octeti");
    case Valued::test_rate:
        return read_whole<std::int64_t>(value, 1, 999'999'999'999, options.test_rate) ||
               refuse(error, value, "--test-rate ia un numar intreg de momente pe secunda");
    case Valued::none:
        break;
    }
    return false;
}

// Checks the range parts seen: all three or none, and no instants beside them.
bool finish(Options& options, const Seen& seen, UsageError& error) {
    const CommandLineParts given{seen.from, seen.to, seen.step, !options.instants.empty()};
    if (!check_observer_options(options.observer, given, options.range, error)) {
        return false;
    }
    if (options.observer.events || options.observer.almanac) {
        return true;
    }
    const int parts = int{seen.from} + int{seen.to} + int{seen.step};
    if (parts == 0) {
        return true;
    }
    if (parts != 3) {
        const char* missing = !seen.from ? "--from" : (!seen.to ? "--to" : "--step");
        return refuse(error, missing, "lipseste: --from, --to si --step merg impreuna");
    }
    if (!options.instants.empty()) {
        return refuse(error, "--from", "un interval nu se amesteca cu momente date separat");
    }
    // A step too fine for the Julian dates is the first thing to say of such
    // a range (it may also have too many instants).
    std::string too_fine = step_below_spacing(options.range);
    if (!too_fine.empty()) {
        return refuse(error, "--step", std::move(too_fine));
    }
    const ParseResult result = check_range(options.range);
    if (!result.ok) {
        return refuse(error, "--to", result.reason);
    }
    options.has_range = true;
    return true;
}

} // namespace

bool parse_arguments(int argc, const char* const* argv, Options& options, UsageError& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            options.action = Options::Action::help;
            return true;
        }
        if (arg == "--version" || arg == "-V") {
            options.action = Options::Action::version;
            return true;
        }
    }
    Seen seen;
    bool only_instants = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (only_instants || !looks_like_option(arg)) {
            Instant instant{};
            if (!read_instant(arg, instant, error)) {
                return false;
            }
            options.instants.push_back(instant);
            continue;
        }
        if (arg == "--") {
            only_instants = true;
            continue;
        }
        if (arg == "--progress" || arg == "--no-progress") {
            if (!read_progress(arg, options, seen, error)) {
                return false;
            }
            continue;
        }
        const std::size_t equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        const Valued which = valued_option(name);
        const ObserverOption observer = observer_option(name);
        if (which == Valued::none && observer == ObserverOption::none) {
            return refuse(error, arg, "optiune necunoscuta");
        }
        if (which == Valued::none && !takes_value(observer)) {
            if (equals != std::string_view::npos) {
                return refuse(error, arg, "optiunea nu primeste valoare");
            }
            if (!apply_observer_option(observer, name, {}, options.observer, error)) {
                return false;
            }
            continue;
        }
        std::string_view value;
        if (equals != std::string_view::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < argc) {
            value = argv[++i];
        } else {
            return refuse(error, arg, "lipseste valoarea optiunii");
        }
        const bool applied =
            which == Valued::none
                ? apply_observer_option(observer, name, value, options.observer, error)
                : apply_value(which, name, value, options, seen, error);
        if (!applied) {
            return false;
        }
    }
    return finish(options, seen, error);
}
