// The whole dialogue on any keys: title key, six answers of any form, the
// computations for whatever instant they make, the table, the closing line. The
// judge (dialogue_check.hpp) holds the program's own output, stretch by stretch
// between the reads, against what the program must write there; the sanitizers
// catch the rest.
#include <cstdint>

#include "tools/fuzz/dialogue_check.hpp"
#include "tools/fuzz/reader_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const DialogueRun run = run_dialogue_on(data, size);
    if (const std::optional<std::string> what = dialogue_finding(run)) {
        finding(what->c_str(), run.output);
    }
    return 0;
}
