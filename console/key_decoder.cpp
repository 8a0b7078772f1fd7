#include "console/key_decoder.hpp"

#include <array>
#include <cstddef>

namespace {

constexpr unsigned char escape = 27;

bool is_control(unsigned char c) { return c < 0x20 || c >= 0x7F; }
bool is_final(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || c == '$'; }
unsigned char at(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

// Alt scan codes of the letters a to z and of the digits 0 to 9.
// clang-format off
constexpr std::array<unsigned char, 26> alt_letter_scan = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50, // a b c d e f g h i j k l m
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44, // n o p q r s t u v w x y z
};
constexpr std::array<unsigned char, 10> alt_digit_scan = {
    129, 120, 121, 122, 123, 124, 125, 126, 127, 128, // 0 1 2 3 4 5 6 7 8 9
};

// Esc [ n ~ (VT220, xterm, Linux console) and rxvt's Esc [ n $ ^ @ forms.
struct TildeKey {
    int number;
    unsigned char scan;
};
constexpr std::array<TildeKey, 20> tilde_keys = {{
    {1, scan_home},  {2, scan_insert}, {3, scan_delete}, {4, scan_end},
    {5, scan_page_up}, {6, scan_page_down}, {7, scan_home}, {8, scan_end},
    {11, scan_f1},   {12, scan_f2},    {13, scan_f3},    {14, scan_f4},   {15, scan_f5},
    {17, scan_f6},   {18, scan_f7},    {19, scan_f8},    {20, scan_f9},   {21, scan_f10},
    {23, scan_f11},  {24, scan_f12},
}};

// Final letters of Esc [ x and Esc O x (xterm normal and application cursor mode,
// rxvt's shifted and controlled cursor keys in lower case).
struct LetterKey {
    unsigned char final;
    unsigned char scan;
};
constexpr std::array<LetterKey, 14> letter_keys = {{
    {'A', scan_up},   {'B', scan_down},  {'C', scan_right}, {'D', scan_left},
    {'H', scan_home}, {'F', scan_end},
    {'P', scan_f1},   {'Q', scan_f2},    {'R', scan_f3},    {'S', scan_f4},
    {'a', scan_up},   {'b', scan_down},  {'c', scan_right}, {'d', scan_left},
}};
// clang-format on

constexpr Key no_character{0, scan_none};

Key letter_key(unsigned char final) {
    for (const LetterKey& k : letter_keys) {
        if (k.final == final) {
            return Key{0, k.scan};
        }
    }
    return no_character;
}

// Esc [ params final: params are digits and semicolons only; the first number selects
// a ~ key, further numbers (modifiers) are ignored.
Key csi_key(std::string_view params, unsigned char final) {
    int number = 0;
    bool in_first = true;
    for (char ch : params) {
        if (ch == ';') {
            in_first = false;
        } else if (ch >= '0' && ch <= '9') {
            if (in_first && number < 1000) {
                number = number * 10 + (ch - '0');
            }
        } else {
            return no_character;
        }
    }
    if (final == '~' || final == '$' || final == '^' || final == '@') {
        for (const TildeKey& k : tilde_keys) {
            if (k.number == number) {
                return Key{0, k.scan};
            }
        }
        return no_character;
    }
    if (final == 'Z' && params.empty()) {
        return Key{0, scan_shift_tab};
    }
    if (final >= 'a' && final <= 'd' && !params.empty()) {
        return no_character;
    }
    return letter_key(final);
}

} // namespace

Key alt_key(unsigned char c) {
    if (c >= 'a' && c <= 'z') {
        return Key{0, alt_letter_scan[static_cast<std::size_t>(c - 'a')]};
    }
    if (c >= 'A' && c <= 'Z') {
        return Key{0, alt_letter_scan[static_cast<std::size_t>(c - 'A')]};
    }
    if (c >= '0' && c <= '9') {
        return Key{0, alt_digit_scan[static_cast<std::size_t>(c - '0')]};
    }
    return no_character;
}

SequenceState escape_sequence_state(std::string_view after_escape) {
    const std::size_t n = after_escape.size();
    if (n == 0) {
        return SequenceState::incomplete;
    }
    const unsigned char first = at(after_escape, 0);
    const unsigned char last = at(after_escape, n - 1);
    if (is_control(last)) {
        return SequenceState::complete_before_last;
    }
    if (first != '[' && first != 'O') {
        return SequenceState::complete; // Alt and a printable character
    }
    if (n == 1) {
        return SequenceState::incomplete;
    }
    if (first == '[' && at(after_escape, 1) == '[') {
        return n == 3 ? SequenceState::complete : SequenceState::incomplete;
    }
    if (first == 'O' && !(last >= 0x30 && last <= 0x3F)) {
        return SequenceState::complete;
    }
    return is_final(last) ? SequenceState::complete : SequenceState::incomplete;
}

Key decode_escape_sequence(std::string_view after_escape) {
    const std::size_t n = after_escape.size();
    if (n == 0) {
        return Key{escape, scan_none};
    }
    const unsigned char first = at(after_escape, 0);
    if (n == 1) {
        return alt_key(first); // also Alt-[ and Alt-O when nothing followed
    }
    const unsigned char last = at(after_escape, n - 1);
    if (first == '[' && at(after_escape, 1) == '[') {
        // Linux console F1 to F5: Esc [ [ A .. E.
        if (n == 3 && last >= 'A' && last <= 'E') {
            return Key{0, static_cast<unsigned char>(scan_f1 + (last - 'A'))};
        }
        return no_character;
    }
    if (first == '[' && is_final(last)) {
        return csi_key(after_escape.substr(1, n - 2), last);
    }
    if (first == 'O') {
        return letter_key(last); // Esc O x, also with a modifier digit before x
    }
    return no_character;
}
