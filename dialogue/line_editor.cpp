// The line editor: typing one line into InputLine with echo and the editing keys.
#include "dialogue/console_state.hpp"

namespace {

constexpr int ctrl_a = 1;
constexpr int ctrl_d = 4;
constexpr int ctrl_f = 6;
constexpr int backspace = 8;
constexpr int ctrl_s = 19;

// Stores and echoes one character at the end of the line, if there is room.
void type_character(int& length, unsigned char c) {
    if (length < input_line_characters) {
        console_state.line.text[static_cast<std::size_t>(length)] = c;
        ++length;
        put_char(c);
    }
}

// Ctrl-D: types again the character of the previous line at the cursor, if it is one
// of code 32 or more. Returns whether it did.
bool recall_character(int& length) {
    if (length >= input_line_characters) {
        return false;
    }
    const unsigned char c = console_state.line.text[static_cast<std::size_t>(length)];
    if (c < 32) {
        return false;
    }
    type_character(length, c);
    return true;
}

void erase_character(int& length) {
    if (length > 0) {
        --length;
        erase_last_character();
    }
}

} // namespace

EditResult edit_line() {
    ConsoleState& s = console_state;
    s.pending_key = 0;
    int length = 0;
    for (;;) {
        int key = read_key_or_end();
        if (key == key_input_ended) {
            if (length == 0) {
                return EditResult::input_ended;
            }
            key = key_enter; // a line cut off by the end of the input
        }
        if (key == 0) {
            s.pending_key = 0; // the second code of a key without a character
        } else if (key >= 32) {
            type_character(length, static_cast<unsigned char>(key));
        } else if (key == backspace || key == ctrl_s) {
            erase_character(length);
        } else if (key == key_escape || key == ctrl_a) {
            while (length > 0) {
                erase_character(length);
            }
        } else if (key == ctrl_d) {
            recall_character(length);
        } else if (key == ctrl_f) {
            while (recall_character(length)) {
            }
        } else if (key == key_enter) {
            put_line_end();
            s.line.text[static_cast<std::size_t>(length)] = '\r';
            s.line.text[static_cast<std::size_t>(length) + 1] = '\n';
            s.line.position = 0;
            s.line.end = length + 2;
            out_flush();
            check_break();
            return EditResult::line_ended;
        }
        out_flush();
        check_break();
    }
}

void console_edit_line() { edit_line(); }
