// The line editor fed with any keys: bytes, escape sequences whole or cut off,
// pauses, control characters, a SIGINT after the last key. After every line,
// InputLine holds at most 126 characters, each of code 32 or more, then CR LF, with
// the read position at its start. Every byte written is a character of code 32 or
// more, a CR, an LF or a backspace, and an escape sequence only on a terminal. The
// program ends only as Ctrl-Break ends it (exit 255, "^C" and a line end). The
// sanitizers catch the rest. Settings bit 4: one console_read_key after each line
// (a key without a character leaves its scan code, which the next line drops); bits
// 6 and 7: the terminal's width (80, 40, 33 or 20 columns). Each line is typed after a
// prompt of its own length (none to 40 characters); on a terminal the screen, played
// on a terminal model, must then show the prompt and the line as if the line had been
// typed as it is, with the cursor where that typing leaves it, in the columns a UTF-8
// terminal gives each letter.
#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.hpp"
#include "console/console_state.hpp"
#include "console/tests/terminal_model.hpp"
#include "tools/fuzz/dialogue_check.hpp"
#include "tools/fuzz/fuzz_input.hpp"
#include "tools/fuzz/reader_check.hpp"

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

// The screen after one line: the bytes written from its prompt to its Enter.
void check_screen(const std::string& written, const std::string& prompt, const InputLine& line,
                  int width, bool utf8) {
    TerminalModel shown(width, utf8);
    shown.play(written);
    const std::string typed(reinterpret_cast<const char*>(line.text.data()),
                            static_cast<std::size_t>(line.end - 2));
    TerminalModel fresh(width, utf8);
    fresh.play(typed_as_is(prompt, typed, utf8));
    if (!shown.error.empty()) {
        finding(shown.error.c_str(), written);
    }
    if (shown.rows() != fresh.rows() || shown.cursor() != fresh.cursor()) {
        finding("the screen does not show the line as typed", written);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzSettings settings = settings_of(data, size);
    const bool key_between_lines = size > 0 && (data[0] & 16U) != 0;
    constexpr int widths[] = {80, 40, 33, 20};
    const int width = widths[size > 0 ? data[0] >> 6 : 0];
    ScriptedDevice device = device_for(settings, keys_of(data, size));
    device.columns = width;
    std::string prompt;
    const int exit_code = run_console(device, [&] {
        for (std::size_t k = 0;; ++k) {
            prompt.assign((k * 7) % 41, '>');
            const std::size_t start = device.output.size();
            console_write(prompt);
            if (edit_line() != EditResult::line_ended) {
                break;
            }
            check_line(console_input_line());
            if (settings.output_terminal) {
                check_screen(device.output.substr(start, device.output.size() - start - 2), prompt,
                             console_input_line(), width, settings.utf8);
            }
            if (key_between_lines) {
                console_read_key();
            }
        }
    });
    std::string_view last = output_after_last_read(device.output, device.output_at_read);
    if (last.starts_with(prompt)) {
        last.remove_prefix(prompt.size()); // a Ctrl-C read ahead with an Esc before it
    }
    if (exit_code != -1 && (exit_code != 255 || !ends_by_break(last))) {
        finding("the editor ended the program otherwise than by Ctrl-Break", device.output);
    }
    check_output(device.output, settings.output_terminal);
    return 0;
}
