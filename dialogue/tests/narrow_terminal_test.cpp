// Erasing on terminals of every width: the editor's bytes played on a small model of
// a terminal (terminal_model.hpp), whose screen must show what the line holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue/tests/scripted_device.hpp"
#include "dialogue/tests/terminal_model.hpp"

namespace {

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
            EXPECT_EQ(terminal.error, "");
            const std::string shown =
                prompt + typed.substr(0, typed.size() - static_cast<std::size_t>(erased)) + "XYZ";
            EXPECT_EQ(terminal.rows(), expected_rows(shown, width))
                << "width " << width << ", " << erased << " erased";
        }
    }
}

} // namespace
