// planete-tabel: the positions of the dialogue for many instants, as a table.
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "cli/informational_output.hpp"
#include "common/fp_fault.hpp"
#include "program_version.hpp"
#include "tabel/arguments.hpp"
#include "tabel/ephemeris_row.hpp"
#include "tabel/row_output.hpp"

namespace {

// Shared by three paths: after an argument error, before the hint at a terminal, and at the head
// of the help.
constexpr const char* usage_text =
    "Utilizare: planete-tabel [--format csv|text] MOMENT...\n"
    "           planete-tabel [--format csv|text] --from MOMENT --to MOMENT --step PAS\n"
    "           planete-tabel [--format csv|text] < fisier_cu_un_moment_pe_linie\n";

constexpr const char* stdin_hint =
    "planete-tabel: citesc momentele din intrarea standard, cate unul pe linie;\n"
    "sfarsit cu Ctrl-D.\n";

constexpr const char* help_text =
    "Coordonatele ecuatoriale geocentrice ale planetelor, Soarelui si Lunii si\n"
    "magnitudinile planetelor, calculate ca in programul planete, pentru mai multe\n"
    "momente, ca tabel CSV (implicit) sau text aliniat.\n"
    "\n"
    "MOMENT: AAAA-LL-ZZTHH:MM[:SS[.ffffff]] in timp universal (de exemplu\n"
    "        2026-12-22T18:30:00; fara ora: 0h; anul cu semn pentru anii\n"
    "        astronomici negativi, -0044-03-15T12:00), sau JD<numar>\n"
    "        (de exemplu JD2461397.25). Pentru anii 0 si mai vechi datele\n"
    "        urmeaza numaratoarea zilelor a programului planete (partile\n"
    "        intregi spre zero), nu calendarul iulian proleptic: -0001-12-31 este\n"
    "        JD 1721057.5, iar 29 februarie exista\n"
    "        in anii -3, -7, ... (-0003-02-29 da, -0004-02-29 nu).\n"
    "PAS:    N urmat de d, h, m sau s (1d, 6h, 30m, 7.3d); --to este inclus.\n"
    "Fara momente si fara interval, momentele se citesc din intrarea standard.\n"
    "\n"
    "Optiuni:\n"
    "  --format csv|text  forma iesirii (implicit csv)\n"
    "  --from, --to, --step  intervalul de momente\n"
    "  --help             acest text\n"
    "  --version          versiunea programului\n"
    "\n"
    "Cod de iesire: 0 totul calculat; 1 cel putin un moment oprit de o eroare de\n"
    "calcul (205, 207); 2 argumente sau linii de intrare nevalide.\n";

// What the run has met so far, for the exit code.
struct RunState {
    // Has no default, so main supplies it when it builds the state; both flags start false and are
    // only ever raised.
    OutputFormat format;
    bool fault = false;
    bool bad_input = false;
};

// Carries the instant's text through the sink's untyped pointer. The view points into process's
// local buffer, so it must not be kept after that call.
struct WarningContext {
    std::string_view instant;
};

// The context must point to a WarningContext, since the cast is unchecked. The warning's own text
// is ignored in favour of a message that names the instant.
void report_pole(void* context, std::string_view) {
    const auto* c = static_cast<const WarningContext*>(context);
    // Pushes out the rows already buffered, so that they come before this message when both
    // streams share a terminal or file.
    std::fflush(stdout);
    std::fprintf(stderr,
                 "planete-tabel: %.*s: alfa nedefinit pentru Luna (declinatia este +/-90)\n",
                 static_cast<int>(c->instant.size()), c->instant.data());
}

void report_fault(std::string_view instant, const FloatingFault& fault) {
    std::fflush(stdout);
    // A string_view need not end in a null, so its length goes in as the precision, which printf
    // requires to be an int.
    std::fprintf(
        stderr, "planete-tabel: %.*s: eroare de calcul %03d (la %04X:%04X); momentul este omis\n",
        static_cast<int>(instant.size()), instant.data(), static_cast<int>(fault.number),
        static_cast<unsigned>(fault.location.routine), static_cast<unsigned>(fault.location.step));
}

// Computes and writes one instant; a fault gives a message instead of a row.
// Returns false once the output can no longer be written (a closed pipe where
// SIGPIPE is ignored), so that a long range stops.
bool process(const Instant& instant, RunState& state) {
    // Backs the text view and the warning context, so it has to outlive every use of both below.
    char buffer[instant_text_size];
    const std::string_view text(buffer, format_instant(instant, buffer));
    WarningContext context{text};
    EphemerisRow row{};
    try {
        // A fault may leave the row half filled; as writing comes only after this block, no part
        // of it is printed.
        compute_row(instant, LineSink{report_pole, &context}, row);
    } catch (const FloatingFault& fault) {
        report_fault(text, fault);
        state.fault = true;
        // True although no row was written: a fault affects the exit code but does not end the
        // run.
        return true;
    }
    if (state.format == OutputFormat::csv) {
        write_csv_row(stdout, text, row);
    } else {
        write_text_block(stdout, text, row);
    }
    // The stream's error indicator stays set once raised, so a failure in an earlier write or
    // flush is seen here too.
    return std::ferror(stdout) == 0;
}

// Blanks and a carriage return around a line read from standard input.
std::string_view trimmed(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    // A non-blank character exists here, so the backward search succeeds. For two blanks, "JD5"
    // and a carriage return, first is 2 and last 4, giving length 3.
    return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

// One instant per line; empty lines and lines starting with '#' are skipped.
void process_standard_input(RunState& state) {
    std::string line;
    long number = 0;
    while (std::getline(std::cin, line)) {
        // Counted before any skipping, so the number in a message matches the line's place in the
        // input.
        ++number;
        const std::string_view text = trimmed(line);
        // The empty test must come first, because text[0] needs at least one character.
        if (text.empty() || text[0] == '#') {
            continue;
        }
        Instant instant{};
        const ParseResult result = parse_instant(text, instant);
        if (!result.ok) {
            std::fflush(stdout);
            std::fprintf(stderr, "planete-tabel: linia %ld: %.*s: %s\n", number,
                         static_cast<int>(text.size()), text.data(), result.reason);
            state.bad_input = true;
            // A bad line costs only itself; reading goes on and the flag settles the exit code at
            // the end.
            continue;
        }
        if (!process(instant, state)) {
            return;
        }
    }
}

// Call it after the last row. Undelivered output gives 1 before the flags are looked at; otherwise
// bad input outranks a fault, so a run with both returns 2.
int exit_code(const RunState& state) {
    if (!output_delivered("planete-tabel")) {
        return 1;
    }
    return state.bad_input ? 2 : (state.fault ? 1 : 0);
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    UsageError error;
    if (!parse_arguments(argc, argv, options, error)) {
        std::fprintf(stderr, "planete-tabel: %s: %s\n%s", error.argument.c_str(),
                     error.reason.c_str(), usage_text);
        return 2;
    }
    if (options.action == Options::Action::help) {
        // The std::string is needed because two character pointers cannot be added.
        return write_informational("planete-tabel", std::string(usage_text) + "\n" + help_text);
    }
    if (options.action == Options::Action::version) {
        return write_informational("planete-tabel",
                                   std::string("planete-tabel ") + program_version + "\n");
    }
    const bool reads_input = !options.has_range && options.instants.empty();
    // The hint goes to stderr, so it does not mix with the table, and input from a pipe or file
    // gets none.
    if (reads_input && isatty(STDIN_FILENO) == 1) {
        // Someone at a terminal who typed the bare name: say what is awaited.
        std::fputs(usage_text, stderr);
        std::fputs(stdin_hint, stderr);
    }
    RunState state{options.format};
    if (options.format == OutputFormat::csv) {
        // Written once ahead of all instants, so it appears even when every one of them fails.
        write_csv_header(stdout);
    }
    if (options.has_range) {
        const std::int64_t count = range_count(options.range);
        for (std::int64_t k = 0; k < count; ++k) {
            // Each instant is requested by its index k, from 0 to count - 1, rather than by adding
            // the step to the previous one.
            if (!process(range_instant(options.range, k), state)) {
                break;
            }
        }
    } else if (!options.instants.empty()) {
        for (const Instant& instant : options.instants) {
            if (!process(instant, state)) {
                break;
            }
        }
    } else {
        process_standard_input(state);
    }
    return exit_code(state);
}
