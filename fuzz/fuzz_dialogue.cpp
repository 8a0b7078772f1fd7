// The whole dialogue on any keys: title key, six answers of any form, the
// computations for whatever instant they make, the table, the closing line. The
// program ends with 0, 106, 200, 205, 207 or 255 and nothing else; a run-time error
// report is the last thing written, and a floating fault comes before any line of the
// table. The sanitizers catch the rest.
#include <cstdint>
#include <regex>
#include <string>

#include "dialogue/run_dialogue.hpp"
#include "fuzz/fuzz_input.hpp"
#include "fuzz/reader_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzSettings settings = settings_of(data, size);
    ScriptedDevice device = device_for(settings, keys_of(data, size));
    const int exit_code = run_console(device, [] { run_dialogue(); });
    static const std::regex report(R"(Runtime error (\d{3}) at [0-9A-F]{4}:[0-9A-F]{4}\.\r\n)");
    const std::size_t last_report = device.output.rfind("Runtime error ");
    const std::string tail =
        last_report == std::string::npos ? std::string() : device.output.substr(last_report);
    std::smatch m;
    const bool reported = std::regex_match(tail, m, report);
    const bool table =
        device.output.find("COORDONATELE ECUATORIALE GEOCENTRICE SINT") != std::string::npos;
    switch (exit_code) {
    case 0:
    case 255:
        break;
    case 106:
    case 200:
    case 205:
    case 207:
        if (!reported || std::stoi(m[1].str()) != exit_code) {
            finding("exit code without its report", device.output);
        }
        if (exit_code != 106 && table) {
            finding("a table line before the fault report", device.output);
        }
        break;
    default:
        finding("an exit code the program does not have", std::to_string(exit_code));
    }
    return 0;
}
