// The console layer's own state and the pieces its operations share. Internal to the
// console layer.
#pragma once

#include <cstddef>
#include <string_view>

#include "dialogue/console.hpp"

struct ConsoleState {
    ConsoleDevice* device;
    InputLine line;
    unsigned char pending_key; // scan code returned by the next console_read_key; 0 none
    bool break_flag;
    // Characters on the cursor's row, 0..80. At 80 the next character starts a new
    // line first, so a line of exactly 80 characters and a line end take one row.
    int column;
    // The cursor stands at the start of the terminal row below the character before
    // it (which is at the right margin of a terminal narrower than 80 columns), not
    // after that character: where a Backspace has left it.
    bool cursor_below;
    int pushed_back; // a byte read after Esc that begins the next key; -1 none
    bool last_was_cr;
    bool input_ended;
    char out[512]; // output gathered during one operation
    std::size_t out_length;
};

extern ConsoleState console_state;

// Result of read_key_or_end when the input has ended.
inline constexpr int key_input_ended = -1;

// Output: bytes gathered and written at the end of each operation.
void out_bytes(std::string_view bytes);
void out_flush();
void put_char(unsigned char c); // one character at the cursor, wrapping after column 80

// UTF-8 on a terminal that sends it: a character of several bytes takes one column
// and is typed, erased and recalled whole.
bool utf8_text();
constexpr bool is_utf8_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }
// Bytes of the character that a lead byte starts (1 for ASCII and stray bytes).
constexpr int utf8_length(unsigned char c) {
    return c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 1;
}
void put_line_end();         // CR LF
void erase_last_character(); // blanks the character before the cursor
void put_text(std::string_view text);

// Acts on the break flag (and on a Ctrl-Break that arrived out of turn): "^C", a line
// end, exit code 255.
void check_break();
[[noreturn]] void act_on_break();

// One key as console_read_key gives it, but key_input_ended at the end of the input.
int read_key_or_end();

enum class EditResult { line_ended, input_ended };

// The line editor; input_ended when the input ended before any character was typed.
EditResult edit_line();
