// The line editor fed with any keys: bytes, escape sequences whole or cut off,
// pauses, control characters, a SIGINT after the last key. After every line,
// InputLine holds at most 126 characters, each of code 32 or more, then CR LF, with
// the read position at its start. Every byte written is a character of code 32 or
// more, a CR, an LF or a backspace, and an escape sequence only on a terminal. The
// program ends only as Ctrl-Break ends it (exit 255, "^C" and a line end). The
// sanitizers catch the rest. Settings bit 4: one console_read_key after each line
// (a key without a character leaves its scan code, which the next line drops).
#include <cstdint>
#include <string>
#include <string_view>

#include "dialogue/console.hpp"
#include "dialogue/console_state.hpp"
#include "fuzz/dialogue_check.hpp"
#include "fuzz/fuzz_input.hpp"
#include "fuzz/reader_check.hpp"

namespace {

void check_line(const InputLine& line) {
    const std::string_view text(reinterpret_cast<const char*>(line.text.data()),
                                static_cast<std::size_t>(line.end));
    if (line.end < 2 || line.end > input_line_characters + 2 || line.position != 0 ||
        !text.ends_with("\r\n")) {
        finding("InputLine out of shape after a line", text);
    }
    for (const char c : text.substr(0, text.size() - 2)) {
        if (static_cast<unsigned char>(c) < 32) {
            finding("a control character in InputLine", text);
        }
    }
}

void check_output(const std::string& output, bool terminal) {
    for (const char ch : output) {
        const auto c = static_cast<unsigned char>(ch);
        const bool allowed =
            c >= 32 || c == '\r' || c == '\n' || c == '\b' || (terminal && c == 0x1b);
        if (!allowed) {
            finding("a control byte written", output);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzSettings settings = settings_of(data, size);
    const bool key_between_lines = size > 0 && (data[0] & 16U) != 0;
    ScriptedDevice device = device_for(settings, keys_of(data, size));
    const int exit_code = run_console(device, [&] {
        while (edit_line() == EditResult::line_ended) {
            check_line(console_input_line());
            if (key_between_lines) {
                console_read_key();
            }
        }
    });
    const std::string_view last = output_after_last_read(device.output, device.output_at_read);
    if (exit_code != -1 && (exit_code != 255 || !ends_by_break(last))) {
        finding("the editor ended the program otherwise than by Ctrl-Break", device.output);
    }
    check_output(device.output, settings.output_terminal);
    return 0;
}
