// Erasing on terminals of every width: the editor's bytes played on a small model of
// a terminal (terminal_model.hpp), whose screen must show what the line holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/tests/scripted_device.hpp"
#include "console/tests/terminal_model.hpp"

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

TEST(NarrowTerminal, ANewWidthWhileTypingKeepsTheScreenTrue) {
    // Typed at one width, the terminal resized, then the keys after: a line that stood
    // on one row short of both margins stays where it is; any other is drawn again on
    // a new line, the prompt first. Either way the screen at the new width then shows
    // the line as if it had been typed so, and erasing follows it.
    const std::string han = "\xE4\xB8\xAD"; // two columns
    const std::string ones(40, '1');
    const std::string bs = "\x7f";
    const std::string ctrl_a = "\x01"; // erases the whole line
    // Past the 80th column with the prompt; then its last 12 letters erased and 7.
    std::string across;
    std::string across_erased;
    for (int k = 0; k < 40; ++k) {
        across += k % 3 == 0 ? "a" : han;
        across_erased += k >= 28 ? "" : k % 3 == 0 ? "a" : han;
    }
    across_erased += "7";
    const struct {
        std::string prompt;
        std::string typed;
        int from;
        int to;
        std::string after; // the keys after the resize, Enter left out
        std::string line;
        bool redrawn;
    } cases[] = {
        {"ANUL = ", ones, 40, 80, ctrl_a, "", true},
        {"ANUL = ", ones, 40, 80, ctrl_a + "2000", "2000", true},
        {"ANUL = ", ones, 80, 40, bs + bs + "2", ones.substr(2) + "2", true},
        {"ANUL = ", ones.substr(7), 40, 80, bs, ones.substr(8), true}, // 40 columns: held
        {"ANUL = ", ones.substr(8), 40, 80, bs, ones.substr(9), false},
        {"ANUL = ", "19", 80, 40, "99", "1999", false},
        {"ANUL = ", "19", 80, 8, "9", "199", true},
        {"ANUL = ", han + han, 30, 12, bs + "1", han + "1", false},
        {"ANUL = ", han + han, 30, 11, bs + "1", han + "1", true}, // 11 columns: held
        {"TIMPUL UNIVERSAL : ORA = ", "", 20, 81, "7", "7", true},
        {"TIMPUL UNIVERSAL : ORA = ", across, 80, 33, std::string(12, bs[0]) + "7", across_erased,
         true},
        {"TIMPUL UNIVERSAL : ORA = ", across, 100, 120, std::string(12, bs[0]) + "7", across_erased,
         false},
    };
    for (const auto& c : cases) {
        ScriptedDevice device({c.typed, c.after + "\r"});
        device.utf8 = true;
        device.columns = c.from;
        device.resizes_before = {{1, c.to}};
        std::string line;
        run_console(device, [&] {
            console_write(c.prompt);
            console_edit_line();
            const InputLine& typed = console_input_line();
            line = std::string(typed.text.begin(), typed.text.begin() + typed.end - 2);
        });
        const std::string what = c.prompt + "|" + c.typed + "| " + std::to_string(c.from) + " to " +
                                 std::to_string(c.to);
        EXPECT_EQ(line, c.line) << what;
        ASSERT_TRUE(device.output.ends_with("\r\n")) << what;
        const std::string output = device.output.substr(0, device.output.size() - 2);
        const std::size_t redraw = output.find("\r\n" + c.prompt);
        EXPECT_EQ(redraw != std::string::npos, c.redrawn) << what;
        // What the new width shows from the line's last drawing on.
        const std::string drawn = redraw == std::string::npos ? output : output.substr(redraw + 2);
        TerminalModel shown(c.to, true);
        shown.play(drawn);
        EXPECT_EQ(shown.error, "") << what;
        TerminalModel fresh(c.to, true);
        fresh.play(typed_as_is(c.prompt, line, true));
        EXPECT_EQ(shown.rows(), fresh.rows()) << what;
        EXPECT_EQ(shown.cursor(), fresh.cursor()) << what;
        if (!c.redrawn) {
            // Nothing moved: the old width shows the same.
            TerminalModel before(c.from, true);
            before.play(drawn);
            TerminalModel typed_before(c.from, true);
            typed_before.play(typed_as_is(c.prompt, line, true));
            EXPECT_EQ(before.rows(), typed_before.rows()) << what;
        }
    }
}

} // namespace
