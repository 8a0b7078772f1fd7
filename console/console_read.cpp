// The number readers and the discarding of the rest of a line.
#include "console/console_state.hpp"
#include "console/number_grammar.hpp"

namespace {

// Step 1 and 2 of both readers: skips characters of code 32 or less, typing new lines
// as needed, then takes the token up to the next such character (which stays unread).
// Only the first `counted` characters are kept. When the input has ended before a
// token, the program ends as Ctrl-Break ends it.
std::string_view take_token(char* token, std::size_t counted) {
    InputLine& line = console_state.line;
    for (;;) {
        if (line.position >= line.end) {
            if (edit_line() == EditResult::input_ended) {
                act_on_break();
            }
            continue;
        }
        if (line.text[static_cast<std::size_t>(line.position)] > 32) {
            break;
        }
        ++line.position;
    }
    std::size_t length = 0;
    while (line.position < line.end && line.text[static_cast<std::size_t>(line.position)] > 32) {
        if (length < counted) {
            token[length++] = static_cast<char>(line.text[static_cast<std::size_t>(line.position)]);
        }
        ++line.position;
    }
    return std::string_view(token, length);
}

} // namespace

std::int16_t console_read_integer() {
    char token[integer_token_length];
    const IntegerAnswer answer = parse_integer_token(take_token(token, integer_token_length));
    if (answer.failed != GrammarStep::none) {
        stop_with_error(malformed_number_error,
                        {static_cast<std::uint16_t>(ConsoleRoutine::console_read_integer),
                         static_cast<std::uint16_t>(answer.failed)});
    }
    return answer.value;
}

double console_read_real() {
    char token[real_token_length];
    const RealAnswer answer = parse_real_token(take_token(token, real_token_length));
    if (answer.failed != GrammarStep::none) {
        stop_with_error(malformed_number_error,
                        {static_cast<std::uint16_t>(ConsoleRoutine::console_read_real),
                         static_cast<std::uint16_t>(answer.failed)});
    }
    return answer.value;
}

void console_skip_line() {
    InputLine& line = console_state.line;
    for (;;) {
        if (line.position >= line.end) {
            if (edit_line() == EditResult::input_ended) {
                return;
            }
            continue;
        }
        const unsigned char c = line.text[static_cast<std::size_t>(line.position++)];
        if (c == '\r') {
            if (line.position < line.end &&
                line.text[static_cast<std::size_t>(line.position)] == '\n') {
                ++line.position;
            }
            return;
        }
    }
}
