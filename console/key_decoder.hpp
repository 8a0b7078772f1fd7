// Keys from the bytes that a terminal sends after Esc.
#pragma once

#include <cstddef>
#include <string_view>

// Second codes (PC scan codes) of the keys that have no character of their own.
enum ScanCode : unsigned char {
    scan_none = 0,
    scan_shift_tab = 15,
    scan_f1 = 59,
    scan_f2 = 60,
    scan_f3 = 61,
    scan_f4 = 62,
    scan_f5 = 63,
    scan_f6 = 64,
    scan_f7 = 65,
    scan_f8 = 66,
    scan_f9 = 67,
    scan_f10 = 68,
    scan_home = 71,
    scan_up = 72,
    scan_page_up = 73,
    scan_left = 75,
    scan_right = 77,
    scan_end = 79,
    scan_down = 80,
    scan_page_down = 81,
    scan_insert = 82,
    scan_delete = 83,
    scan_f11 = 133,
    scan_f12 = 134,
};

// One key: a character code 1..255, or code 0 and the key's scan code (scan_none for a
// key that has neither, such as an unknown sequence).
struct Key {
    unsigned char code;
    unsigned char scan;
};

// Alt with a letter (either case) or a digit: code 0 and its Alt scan code; Alt with
// anything else gives {0, scan_none}.
Key alt_key(unsigned char c);

// The longest sequence after Esc that is kept; longer ones are read to their end and
// give a key without a character.
inline constexpr std::size_t escape_sequence_cap = 32;

enum class SequenceState {
    incomplete,           // more bytes belong to the sequence
    complete,             // the bytes form one key
    complete_before_last, // the last byte is not part of it: it is a key of its own
};

// How far the bytes read after an Esc form a key. Recognised: CSI (Esc [) with
// parameters and a final byte 0x40..0x7E (or rxvt's $), the Linux console's Esc [ [ x,
// SS3 (Esc O) with a final byte, and Esc with one printable byte (Alt). A control
// byte, DEL or a byte of 128 or more ends the sequence before itself.
SequenceState escape_sequence_state(std::string_view after_escape);

// The key of the bytes after an Esc, complete or cut off by the wait or the end of the
// input. Empty: the Esc key itself (27). Cursor keys, Home, End, Insert, Delete, Page
// Up/Down and F1 to F12 in their xterm, VT220, rxvt and Linux-console forms (modifier
// parameters ignored) give code 0 and the key's scan code; Alt with a letter or digit
// gives 0 and its Alt scan code; anything else gives {0, scan_none}.
Key decode_escape_sequence(std::string_view after_escape);
