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

// A typed byte on a UTF-8 terminal: a character that would not fit whole is left
// out with all its bytes, so the line never ends in half a character.
void type_utf8_byte(int& length, unsigned char c, int& skipping) {
    if (is_utf8_continuation(c)) {
        if (skipping > 0) {
            --skipping;
            return;
        }
    } else {
        skipping = 0;
        const int bytes = utf8_length(c);
        if (bytes > 1 && length + bytes > input_line_characters) {
            skipping = bytes - 1;
            return;
        }
    }
    type_character(length, c);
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
    const bool whole_character = utf8_text() && utf8_length(c) > 1;
    if (whole_character && length + utf8_length(c) > input_line_characters) {
        return false;
    }
    type_character(length, c);
    if (whole_character) {
        // The rest of the character comes with it.
        for (int rest = utf8_length(c) - 1; rest > 0; --rest) {
            const unsigned char next = console_state.line.text[static_cast<std::size_t>(length)];
            if (!is_utf8_continuation(next)) {
                break;
            }
            type_character(length, next);
        }
    }
    return true;
}

// Erases the last character: on a UTF-8 terminal all the bytes of a character of
// several bytes, which the screen shows in one column.
void erase_character(int& length) {
    if (length == 0) {
        return;
    }
    int start = length - 1;
    if (utf8_text()) {
        const unsigned char* text = console_state.line.text.data();
        int lead = start;
        while (lead > 0 && lead > start - 3 &&
               is_utf8_continuation(text[static_cast<std::size_t>(lead)])) {
            --lead;
        }
        if (lead < start && utf8_length(text[static_cast<std::size_t>(lead)]) == length - lead) {
            start = lead;
        }
    }
    length = start;
    erase_last_character();
}

} // namespace

EditResult edit_line() {
    ConsoleState& s = console_state;
    s.pending_key = 0;
    int length = 0;
    int skipping = 0; // bytes left of a character too long for the line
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
        } else if (key >= 32 && utf8_text()) {
            type_utf8_byte(length, static_cast<unsigned char>(key), skipping);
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
