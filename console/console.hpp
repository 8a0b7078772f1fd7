// The console layer: an 80-column text screen with a cursor and a keyboard, the line
// editor, the number readers, the fixed-point writer and the ways the program ends.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include <planete/ephemeris.hpp>

#include "console/console_device.hpp"

inline constexpr int screen_columns = 80;
inline constexpr int input_line_characters = 126;

// The typed-line buffer of every reading operation: at most 126 typed characters and
// the line end CR LF. A new line is typed only when the previous one is consumed; the
// bytes stay in place between lines, so the editor can call the previous line back.
struct InputLine {
    std::array<unsigned char, input_line_characters + 2> text;
    int position; // next character to read
    int end;      // one past the line end
};

// Key codes the dialogue and the editor act on.
inline constexpr int key_enter = 13;
inline constexpr int key_escape = 27;

// Sets the console up on a device: InputLine empty, no pending key, break flag clear,
// cursor in column 1. Called once before run_dialogue (and before each test).
void console_setup(ConsoleDevice& device);

// Clears the screen and puts the cursor top left (on a terminal; elsewhere nothing
// is written).
void console_clear();

// Waits for one key, no echo. A key without a character gives 0 and leaves its scan
// code pending for the next call.
int console_read_key();

// Writes text at the cursor; after the 80th column the text goes on on the next line.
void console_write(std::string_view text);

// Writes text and a line end (CR LF).
void console_write_line(std::string_view text);

// Writes x in fixed point, right-justified in width columns (see format_fixed).
void console_write_fixed(double x, int width, int decimals);

// One integer answer from InputLine (16-bit, wrapped); malformed: run-time error 106.
// Steps (the step of the error's location):
//   1. skip characters of code 32 or less, typing new lines as needed;
//   2. take the token, of which the first 32 characters count;
//   3. convert it in 32 bits (malformed: 106 at step 3);
//   4. the low 16 bits, as a signed value.
std::int16_t console_read_integer();

// One real answer from InputLine; malformed: run-time error 106.
// Steps (the step of the error's location):
//   1. skip as console_read_integer does;
//   2. take the token, of which the first 64 characters count;
//   3. check its form (malformed: 106 at step 3);
//   4. its value, correctly rounded (too large for a double: 106 at step 4).
double console_read_real();

// Consumes InputLine up to and including the next CR (and an LF right after it),
// typing new lines as needed. At the end of the input it simply returns.
void console_skip_line();

// Lets the user type one line into InputLine, with echo and the editing keys.
void console_edit_line();

// The error number of a malformed answer.
inline constexpr int malformed_number_error = 106;

// The routines of the console that report a malformed answer, as the high half
// of its location.
enum class ConsoleRoutine : std::uint16_t {
    console_read_integer = 0x0102,
    console_read_real = 0x0103,
};

// The run-time error report "Runtime error NNN at XXXX:YYYY." and a line end, then
// the end of the program with exit code `number`. XXXX is the routine that found the
// failure: high byte its subsystem (01 dialogue, 03 Sun, 04 planets, 05 Moon), low
// byte the routine within it (ConsoleRoutine, or the library's routine of a
// floating fault); YYYY the step of that routine's algorithm where it was found (for
// the readers, GrammarStep).
[[noreturn]] void stop_with_error(int number, planete::FaultLocation location);

// Ends the program with the exit code; nothing is written.
[[noreturn]] void end_program(int exit_code);

// The InputLine, for the tests.
const InputLine& console_input_line();
