// Erasing on terminals of every width: the editor's bytes played on a small model of
// a terminal (autowrap with the wrap held at the right margin, as xterm, the Linux
// console and tmux do), whose screen must show what the line holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue/tests/scripted_device.hpp"

namespace {

// A terminal `width` columns wide with unlimited rows, for the bytes the console
// layer writes: printable characters, CR, LF, BS, ESC [ n A (up) and ESC [ n G
// (to column n).
class TerminalModel {
public:
    explicit TerminalModel(int width) : width_(width) {}

    void play(const std::string& bytes) {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const char c = bytes[i];
            if (c == '\x1b') {
                ASSERT_LT(i + 1, bytes.size());
                ASSERT_EQ(bytes[i + 1], '[');
                std::size_t j = i + 2;
                int n = 0;
                while (j < bytes.size() && bytes[j] >= '0' && bytes[j] <= '9') {
                    n = n * 10 + (bytes[j++] - '0');
                }
                ASSERT_LT(j, bytes.size());
                if (bytes[j] == 'A') {
                    row_ -= n == 0 ? 1 : n;
                    ASSERT_GE(row_, 0);
                } else {
                    ASSERT_EQ(bytes[j], 'G');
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
                ASSERT_FALSE(held_) << "backspace at the right margin";
                column_ = std::max(column_ - 1, 0);
            } else {
                if (held_) {
                    column_ = 0;
                    ++row_;
                    held_ = false;
                }
                cell(row_, column_) = c;
                if (column_ == width_ - 1) {
                    held_ = true;
                } else {
                    ++column_;
                }
            }
        }
    }

    // The rows, blanks at their ends removed.
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        for (std::string r : screen_) {
            r.erase(r.find_last_not_of(' ') + 1);
            out.push_back(r);
        }
        while (!out.empty() && out.back().empty()) {
            out.pop_back();
        }
        return out;
    }

private:
    char& cell(int row, int column) {
        while (static_cast<int>(screen_.size()) <= row) {
            screen_.emplace_back(static_cast<std::size_t>(width_), ' ');
        }
        return screen_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    }

    int width_;
    int row_ = 0;
    int column_ = 0;
    bool held_ = false;
    std::vector<std::string> screen_;
};

// The rows a terminal of `width` columns shows for `text`: the program's own lines
// of 80, each wrapped by the terminal where it is narrower.
std::vector<std::string> expected_rows(const std::string& text, int width) {
    std::vector<std::string> rows;
    for (std::size_t line = 0; line < text.size(); line += 80) {
        const std::string part = text.substr(line, 80);
        const auto w = static_cast<std::size_t>(std::min(width, 80));
        for (std::size_t r = 0; r < part.size(); r += w) {
            rows.push_back(part.substr(r, w));
        }
    }
    return rows;
}

TEST(NarrowTerminal, ErasedCharactersLeaveTheScreenAtEveryWidth) {
    const std::string prompt = "TIMPUL UNIVERSAL : ORA = ";
    std::string typed;
    for (int k = 0; k < 120; ++k) {
        typed += static_cast<char>('a' + k % 26);
    }
    for (int width : {20, 33, 40, 79, 80, 81, 132}) {
        for (int erased : {1, 25, 54, 55, 56, 57, 75, 80, 95, 119, 120}) {
            ScriptedDevice device(
                {typed + std::string(static_cast<std::size_t>(erased), '\x7f') + "XYZ\r"});
            device.columns = width;
            run_console(device, [&] {
                console_write(prompt);
                console_edit_line();
            });
            TerminalModel terminal(width);
            terminal.play(device.output);
            const std::string shown =
                prompt + typed.substr(0, typed.size() - static_cast<std::size_t>(erased)) + "XYZ";
            EXPECT_EQ(terminal.rows(), expected_rows(shown, width))
                << "width " << width << ", " << erased << " erased";
        }
    }
}

} // namespace
