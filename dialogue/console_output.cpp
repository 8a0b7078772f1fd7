// Writing to the console, the cursor model and the ways the program ends.
#include <cstdio>
#include <cstdlib>

#include "dialogue/console_state.hpp"
#include "dialogue/fixed_format.hpp"

ConsoleState console_state{};

namespace {

// The device ends the program; a device that returned would be a fault of its own.
[[noreturn]] void end_with(int exit_code) {
    console_state.device->end(exit_code);
    std::abort();
}

} // namespace

void console_setup(ConsoleDevice& device) {
    console_state = ConsoleState{};
    console_state.device = &device;
    console_state.pushed_back = -1;
}

const InputLine& console_input_line() { return console_state.line; }

void out_flush() {
    if (console_state.out_length > 0) {
        console_state.device->write_bytes(
            std::string_view(console_state.out, console_state.out_length));
        console_state.out_length = 0;
    }
}

void out_bytes(std::string_view bytes) {
    for (char c : bytes) {
        if (console_state.out_length == sizeof console_state.out) {
            out_flush();
        }
        console_state.out[console_state.out_length++] = c;
    }
}

void put_line_end() {
    out_bytes("\r\n");
    console_state.column = 0;
    console_state.cursor_below = false;
}

bool utf8_text() {
    return console_state.device->text_is_utf8() && console_state.device->output_is_terminal();
}

void put_char(unsigned char c) {
    if (is_utf8_continuation(c) && utf8_text()) {
        // The rest of a character already counted: the same column.
        const char ch = static_cast<char>(c);
        out_bytes(std::string_view(&ch, 1));
        return;
    }
    if (console_state.column >= screen_columns) {
        put_line_end();
    }
    const char ch = static_cast<char>(c);
    out_bytes(std::string_view(&ch, 1));
    ++console_state.column;
    console_state.cursor_below = false;
}

void put_text(std::string_view text) {
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\r') {
            out_bytes("\r");
            console_state.column = 0;
            console_state.cursor_below = false;
        } else if (c == '\n') {
            out_bytes("\n");
        } else if (c == '\b') {
            out_bytes("\b");
            if (console_state.column > 0) {
                --console_state.column;
            }
        } else if (c < 32) {
            out_bytes(std::string_view(&ch, 1));
        } else {
            put_char(c);
        }
    }
}

namespace {

// Columns of a terminal row as the erase counts them: the terminal's own width where
// it is narrower than the program's 80 columns (the terminal wraps the text there),
// else 80.
int row_width() {
    const int width = console_state.device->terminal_columns();
    return width > 0 && width < screen_columns ? width : screen_columns;
}

} // namespace

// Backspace, blank, backspace. On a terminal the cursor is placed by row and column
// where a plain backspace would not do it: on the right margin (where terminals
// differ) and back onto the row above, over the program's own line break after the
// 80th column or over the terminal's wrap of a narrower row.
void erase_last_character() {
    const bool back_over_break = console_state.column == 0;
    const int index = back_over_break ? screen_columns - 1 : console_state.column - 1;
    if (!console_state.device->output_is_terminal()) {
        out_bytes("\b \b");
        console_state.column = index;
        return;
    }
    const int width = row_width();
    const bool up = back_over_break || console_state.cursor_below;
    const int column = index % width + 1; // where the character stands, 1-based
    if (up || column == width) {
        char move[32];
        const int length = std::snprintf(move, sizeof move, "%s\x1b[%dG \x1b[%dG",
                                         up ? "\x1b[A" : "", column, column);
        out_bytes(std::string_view(move, static_cast<std::size_t>(length)));
    } else {
        out_bytes("\b \b");
    }
    console_state.column = index;
    console_state.cursor_below = index > 0 && index % width == 0;
}

[[noreturn]] void act_on_break() {
    console_state.break_flag = false;
    console_state.device->discard_input();
    out_bytes("^C");
    put_line_end();
    out_flush();
    end_with(255);
}

void check_break() {
    if (console_state.device->take_interrupt()) {
        console_state.break_flag = true;
    }
    if (console_state.break_flag) {
        act_on_break();
    }
}

void console_clear() {
    if (console_state.device->output_is_terminal()) {
        out_bytes("\x1b[H\x1b[2J");
    }
    console_state.column = 0;
    console_state.cursor_below = false;
    out_flush();
    check_break();
}

void console_write(std::string_view text) {
    put_text(text);
    out_flush();
    check_break();
}

void console_write_line(std::string_view text) {
    put_text(text);
    put_line_end();
    out_flush();
    check_break();
}

void console_write_fixed(double x, int width, int decimals) {
    const FixedText fixed = format_fixed(x, width, decimals);
    for (std::size_t i = 0; i < fixed.padding; ++i) {
        put_char(' ');
    }
    put_text(std::string_view(fixed.text.data(), fixed.length));
    out_flush();
    check_break();
}

void stop_with_error(int number, planete::FaultLocation location) {
    char report[48];
    const int length = std::snprintf(report, sizeof report, "Runtime error %03d at %04X:%04X.",
                                     number % 1000, static_cast<unsigned>(location.routine),
                                     static_cast<unsigned>(location.step));
    put_text(std::string_view(report, static_cast<std::size_t>(length)));
    put_line_end();
    out_flush();
    end_with(number);
}

void end_program(int exit_code) {
    out_flush();
    end_with(exit_code);
}
