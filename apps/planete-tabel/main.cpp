// planete-tabel: the positions of the dialogue for many instants, as a table.
// The command line is read and turned into a mode (options/), which runs on
// the workers (modes/, run/).
#include <string>
#include <string_view>

#include "apps/common/informational_output.hpp"
#include "apps/common/standard_streams.hpp"
#include "apps/common/terminal_text.hpp"
#include "apps/planete-tabel/modes/mode.hpp"
#include "apps/planete-tabel/options/arguments.hpp"
#include "apps/planete-tabel/options/help_text.hpp"
#include "apps/planete-tabel/run/platform.hpp"
#include "program_version.hpp"

namespace {

// The line under a refusal's message, as GNU tools write it: the usage and
// the options are one --help away.
constexpr std::string_view refusal_hint = "Incercati 'planete-tabel --help'.\n";

} // namespace

int main(int argc, char** argv) {
    use_binary_standard_streams();
    RunRequest request;
    UsageError error;
    if (!parse_arguments(argc, argv, request, error)) {
        std::string message = "planete-tabel: ";
        append_quoted(message, error.argument);
        message.append(": ").append(error.reason).append("\n").append(refusal_hint);
        // A message that cannot be written is lost.
        (void)write_all(standard_error, message.data(), message.size());
        return 2;
    }
    switch (request.action) {
    case RunRequest::Action::help:
        return write_informational("planete-tabel", help_text());
    case RunRequest::Action::version:
        return write_informational("planete-tabel",
                                   std::string("planete-tabel ") + program_version + "\n");
    case RunRequest::Action::run:
        break;
    }
    return run_mode(request.mode, request.settings);
}
