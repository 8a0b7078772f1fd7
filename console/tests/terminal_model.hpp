// A small model of a terminal for the bytes the console layer writes, as xterm, the
// Linux console and tmux treat them: autowrap with the wrap held at the right margin,
// a letter two columns wide that would start in the last column going to the next
// row, marks joining the letter before them. Unlimited rows. Bytes understood:
// printable characters (UTF-8 when asked), CR, LF, BS, ESC [ n A (up) and ESC [ n G
// (to column n). Anything else, and a backspace with the wrap held (where terminals
// differ), is an error. For the tests and the fuzz targets.
#pragma once

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "console/character_width.hpp"

class TerminalModel {
public:
    TerminalModel(int width, bool utf8 = false) : width_(width), utf8_(utf8) {}

    void play(const std::string& bytes) {
        for (std::size_t i = 0; i < bytes.size() && error.empty(); ++i) {
            const char c = bytes[i];
            if (c == '\x1b') {
                std::size_t j = i + 2;
                int n = 0;
                while (j < bytes.size() && bytes[j] >= '0' && bytes[j] <= '9') {
                    n = n * 10 + (bytes[j++] - '0');
                }
                if (i + 1 >= bytes.size() || bytes[i + 1] != '[' || j >= bytes.size() ||
                    (bytes[j] != 'A' && bytes[j] != 'G')) {
                    error = "an escape sequence other than up and to a column";
                } else if (bytes[j] == 'A') {
                    row_ -= n == 0 ? 1 : n;
                    if (row_ < 0) {
                        error = "up above the first row";
                    }
                } else {
                    column_ = std::min(n == 0 ? 0 : n - 1, width_ - 1);
                }
                held_ = false;
                i = j;
            } else if (c == '\r') {
                column_ = 0;
                held_ = false;
            } else if (c == '\n') {
                ++row_;
                held_ = false;
            } else if (c == '\b') {
                // Terminals disagree on a backspace with the wrap held; the layer
                // must not send one there.
                if (held_) {
                    error = "backspace at the right margin";
                }
                column_ = std::max(column_ - 1, 0);
            } else {
                std::size_t length = 1;
                if (utf8_) {
                    length = well_formed_length(bytes, i);
                    if (length == 0) {
                        error = "bytes that are no UTF-8 character";
                        return;
                    }
                }
                put(bytes.substr(i, length));
                i += length - 1;
            }
        }
    }

    // The rows, blanks at their ends removed.
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        for (const auto& cells : screen_) {
            std::string r;
            for (const std::string& cell : cells) {
                r += cell;
            }
            r.erase(r.find_last_not_of(' ') + 1);
            out.push_back(r);
        }
        while (!out.empty() && out.back().empty()) {
            out.pop_back();
        }
        return out;
    }

    // Where the cursor stands, as row, column and whether the wrap is held.
    std::tuple<int, int, bool> cursor() const { return {row_, column_, held_}; }

    std::string error; // the first byte sequence the model does not take, or empty

private:
    // Bytes of the well-formed UTF-8 character at `at` (no C1 control); 0 if none.
    static std::size_t well_formed_length(const std::string& bytes, std::size_t at) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        if (lead < 0x80) {
            return 1;
        }
        const std::size_t n = lead >= 0xF5   ? 0
                              : lead >= 0xF0 ? 4
                              : lead >= 0xE0 ? 3
                              : lead >= 0xC2 ? 2
                                             : 0;
        if (n == 0 || at + n > bytes.size()) {
            return 0;
        }
        for (std::size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(bytes[at + k]) & 0xC0) != 0x80) {
                return 0;
            }
        }
        const char32_t code = code_of(bytes.substr(at, n));
        constexpr char32_t least[] = {0, 0, 0xA0, 0x800, 0x10000};
        return code >= least[n] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF) ? n : 0;
    }

    // The code point of one UTF-8 character.
    static char32_t code_of(const std::string& bytes) {
        const auto lead = static_cast<unsigned char>(bytes[0]);
        if (bytes.size() == 1) {
            return lead;
        }
        char32_t code = lead & (0x7FU >> bytes.size());
        for (std::size_t k = 1; k < bytes.size(); ++k) {
            code = (code << 6) | (static_cast<unsigned char>(bytes[k]) & 0x3FU);
        }
        return code;
    }

    void put(const std::string& character) {
        const int columns = utf8_ ? character_columns(code_of(character)) : 1;
        if (columns == 0) {
            // A mark joins the letter before the cursor (the one under it when the
            // wrap is held).
            int column = held_ ? column_ : column_ - 1;
            if (column < 0) {
                error = "a mark with no letter before it";
                return;
            }
            if (cell(row_, column).empty()) {
                --column; // the second half of a wide letter
            }
            cell(row_, column) += character;
            return;
        }
        if (held_ || column_ + columns > width_) {
            column_ = 0;
            ++row_;
            held_ = false;
        }
        clear_cell(row_, column_);
        cell(row_, column_) = character;
        if (columns == 2) {
            clear_cell(row_, column_ + 1);
            cell(row_, column_ + 1).clear(); // the second half
        }
        if (column_ + columns >= width_) {
            column_ = width_ - 1;
            held_ = true;
        } else {
            column_ += columns;
        }
    }

    // Writing over either half of a wide letter blanks both.
    void clear_cell(int row, int column) {
        if (cell(row, column).empty() && column > 0) {
            cell(row, column - 1) = " ";
        } else if (column + 1 < width_ && cell(row, column + 1).empty()) {
            cell(row, column + 1) = " ";
        }
        cell(row, column) = " ";
    }

    std::string& cell(int row, int column) {
        while (static_cast<int>(screen_.size()) <= row) {
            screen_.emplace_back(static_cast<std::size_t>(width_), std::string(" "));
        }
        return screen_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    }

    int width_;
    bool utf8_;
    int row_ = 0;
    int column_ = 0;
    bool held_ = false;
    std::vector<std::vector<std::string>> screen_;
};

// The bytes a plain writer gives for `line` typed after `prompt` (of one-column
// characters) as it is, on the program's 80-column lines: a line end before a
// character that would pass the 80th column. On a UTF-8 terminal a byte that is no
// part of a well-formed character (nor of a C1 control) shows as U+FFFD.
inline std::string typed_as_is(const std::string& prompt, const std::string& line, bool utf8) {
    std::string out = prompt;
    int column = static_cast<int>(prompt.size());
    for (std::size_t i = 0; i < line.size();) {
        const auto lead = static_cast<unsigned char>(line[i]);
        std::size_t length = 1;
        char32_t code = lead;
        if (utf8 && lead >= 0x80) {
            const std::size_t n = lead >= 0xF5   ? 1
                                  : lead >= 0xF0 ? 4
                                  : lead >= 0xE0 ? 3
                                  : lead >= 0xC0 ? 2
                                                 : 1;
            code = n == 1 ? 0xFFFD : lead & (0x7FU >> n);
            std::size_t k = 1;
            for (; k < n && i + k < line.size(); ++k) {
                const auto next = static_cast<unsigned char>(line[i + k]);
                if ((next & 0xC0) != 0x80) {
                    break;
                }
                code = (code << 6) | (next & 0x3FU);
            }
            constexpr char32_t least[] = {0, 0, 0xA0, 0x800, 0x10000};
            const bool well_formed = n > 1 && k == n && code >= least[n] && code <= 0x10FFFF &&
                                     (code < 0xD800 || code > 0xDFFF);
            length = well_formed ? n : 1;
            code = well_formed ? code : 0xFFFD;
        }
        const int columns = utf8 ? character_columns(code) : 1;
        if (columns > 0 && column + columns > 80) {
            out += "\r\n";
            column = 0;
        }
        out += code == 0xFFFD && length == 1 && lead >= 0x80 ? std::string("\xEF\xBF\xBD")
                                                             : line.substr(i, length);
        column += columns;
        i += length;
    }
    return out;
}
