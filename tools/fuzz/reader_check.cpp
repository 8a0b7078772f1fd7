/*
 * Runs a number reader and a model of the typing side by side over the same keys, one answer per
 * round. The model names the token the reader should take, and the target's own grammar gives its
 * meaning. A well-formed token leads to another round; a malformed one, or the end of the typing,
 * must end the program and so ends the check. Any disagreement aborts the process through finding.
 */
#include "tools/fuzz/reader_check.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/console.hpp"
#include "tools/fuzz/dialogue_check.hpp"
#include "tools/fuzz/fuzz_input.hpp"
#include "tools/fuzz/typed_answers.hpp"

void finding(const char* what, std::string_view detail) {
    std::fprintf(stderr, "FINDING: %s: %.*s\n", what, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

template <class T>
void check_answers(const std::uint8_t* data, std::size_t size, const ReaderUnderTest<T>& reader) {
    FuzzSettings settings = settings_of(data, size);
    settings.pauses = false;
    settings.interrupt_when_done = false;
    settings.utf8 = false; // the typed-answer model takes every byte as a character
    std::string keys(keys_of(data, size));
    // Replaced rather than removed, so the number of keys stays the same; the model is built from
    // these altered keys too.
    for (char& c : keys) {
        if (c == '\x1b') {
            c = '\x1a'; // Ctrl-Z, ignored by the editor
        }
    }
    ScriptedDevice device = device_for(settings, keys);
    console_setup(device);
    TypedAnswers answers(keys, settings.input_terminal);
    for (;;) {
        const TypedAnswer expected = answers.next(reader.counted);
        std::optional<int> exit_code;
        T value{};
        try {
            value = reader.read();
            // Inside the try, because the program may also end while the rest of the line is
            // skipped; after a well-formed token that counts as a finding.
            console_skip_line();
        } catch (const ProgramEnded& end) {
            exit_code = end.exit_code;
        }
        // Judged on what the program wrote after the last key, never on the echo.
        const std::string_view last = output_after_last_read(device.output, device.output_at_read);
        if (expected.kind != TypedAnswer::token) {
            if (exit_code != 255 || !ends_by_break(last)) {
                finding("no exit 255 with ^C after the typing ended", device.output);
            }
            return;
        }
        const std::optional<T> meaning = reader.meaning(expected.text);
        if (!meaning) {
            // Compares the whole stretch, so a missing line end or any extra output fails as well.
            if (exit_code != 106 || last != "\r\n" + std::string(reader.report)) {
                finding("malformed token not reported as 106", expected.text);
            }
            return;
        }
        if (exit_code) {
            finding("well-formed token ended the program", expected.text);
        }
        if (!reader.same(value, *meaning)) {
            finding("value differs from the token's", expected.text);
        }
    }
}

// The template's body is visible only here, so each answer type a target uses must be instantiated
// here or it will not link.
template void check_answers(const std::uint8_t*, std::size_t, const ReaderUnderTest<std::int16_t>&);
template void check_answers(const std::uint8_t*, std::size_t, const ReaderUnderTest<double>&);
