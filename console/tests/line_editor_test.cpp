// The line editor driven by scripted keys, with its echo captured.
#include <gtest/gtest.h>

#include <string>

#include "console/tests/scripted_device.hpp"

namespace {

// The typed characters of the line in InputLine (up to its CR LF).
std::string typed_line() {
    const InputLine& line = console_input_line();
    const std::string text(line.text.begin(), line.text.begin() + line.end);
    EXPECT_GE(text.size(), 2U);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << "a line ends with CR LF";
    return text.substr(0, text.size() - 2);
}

struct EditCase {
    const char* what;
    std::vector<std::string> keys; // chunks, see ScriptedDevice
    std::string line;              // what InputLine holds
    std::string echo;              // what the screen gets
};

// clang-format off
const EditCase edit_cases[] = {
    {"characters and Enter",        {"2000\r"},            "2000",  "2000\r\n"},
    {"Backspace at the start",      {"\b\x7f" "12\r"},     "12",    "12\r\n"},
    {"Backspace erases one",        {"123\b4\r"},          "124",   "123\b \b4\r\n"},
    {"DEL acts as Backspace",       {"12\x7f\r"},          "1",     "12\b \b\r\n"},
    {"Ctrl-S acts as Backspace",    {"12\x13\r"},          "1",     "12\b \b\r\n"},
    {"Esc erases the line",         {"123", "\x1b", "9\r"}, "9",    "123\b \b\b \b\b \b9\r\n"},
    {"Ctrl-A erases the line",      {"12\x01" "3\r"},      "3",     "12\b \b\b \b3\r\n"},
    {"function key ignored",        {"1\x1bOP" "2\r"},     "12",    "12\r\n"},
    {"arrow keys ignored",          {"1\x1b[D\x1b[C\x1b[3~" "2\r"}, "12", "12\r\n"},
    {"Alt-letter ignored",          {"1", "\x1bx", "2\r"}, "12",    "12\r\n"},
    {"control characters ignored",  {"1\x02\x1a\t\n\x05" "2\r"}, "12", "12\r\n"},
    {"Ctrl-D with no previous line", {"\x04\x06" "5\r"},   "5",     "5\r\n"},
    {"unknown sequences ignored",   {"1\x1b[200~ab\x1b[201~\x1b[?1;2c" "2\r"}, "1ab2", "1ab2\r\n"},
    {"Esc, then a sequence",        {"12\x1b\x1b[A" "3\r"}, "3",     "12\b \b\b \b3\r\n"},
    {"bytes 128 to 255 are typed",  {"\xe9\xff\r"},        "\xe9\xff", "\xe9\xff\r\n"},
};
// clang-format on

TEST(LineEditor, EditingKeys) {
    for (const EditCase& c : edit_cases) {
        ScriptedDevice device(c.keys);
        EXPECT_EQ(run_console(device, [] { console_edit_line(); }), -1) << c.what;
        EXPECT_EQ(typed_line(), c.line) << c.what;
        EXPECT_EQ(device.output, c.echo) << c.what;
        EXPECT_EQ(console_input_line().position, 0) << c.what;
    }
}

TEST(LineEditor, CtrlFAndCtrlDRecallThePreviousLine) {
    // Ctrl-F after 2000 types 2000 again; Ctrl-D types one character of it; the
    // characters typed now overwrite the previous line, also erased ones.
    ScriptedDevice device(
        {"2000\r", "\x06\r", "\x04\x04\r", "9\b\x06\r", "123456\r", "7\b\b\x06\r"});
    std::vector<std::string> lines;
    run_console(device, [&] {
        for (int i = 0; i < 6; ++i) {
            console_edit_line();
            lines.push_back(typed_line());
        }
    });
    EXPECT_EQ(lines, (std::vector<std::string>{"2000", "2000", "20", "90", "123456", "723456"}));
}

TEST(LineEditor, CtrlFStopsAtThePreviousLineEnd) {
    // After "12", the buffer holds 1 2 CR LF and then what an older line left.
    ScriptedDevice device({"123456\r", "12\r", "\x06\r"});
    std::string third;
    run_console(device, [&] {
        console_edit_line();
        console_edit_line();
        console_edit_line();
        third = typed_line();
    });
    EXPECT_EQ(third, "12");
}

TEST(LineEditor, At126CharactersFurtherCharactersAreIgnored) {
    const std::string many(130, '7');
    ScriptedDevice device({many + "\r", std::string(126, 'x') + "\r", "\x06\x04\r"});
    std::vector<std::string> lines;
    run_console(device, [&] {
        for (int i = 0; i < 3; ++i) {
            console_edit_line();
            lines.push_back(typed_line());
        }
    });
    EXPECT_EQ(lines[0], std::string(126, '7'));
    EXPECT_EQ(lines[1], std::string(126, 'x'));
    EXPECT_EQ(lines[2], std::string(126, 'x')) << "Ctrl-F and Ctrl-D stop at 126";
    // Echo of the first line: 126 characters, the line wrapping after column 80.
    EXPECT_EQ(device.output.substr(0, 80 + 2 + 46 + 2),
              std::string(80, '7') + "\r\n" + std::string(46, '7') + "\r\n");
}

TEST(LineEditor, PendingScanCodeIsDroppedByTheNextLineInput) {
    ScriptedDevice device({"\x1b[15~", "3\r"});
    int key = -1;
    std::int16_t value = 0;
    run_console(device, [&] {
        key = console_read_key();
        value = console_read_integer();
    });
    EXPECT_EQ(key, 0);
    EXPECT_EQ(value, 3) << "the F5 scan code (63, '?') must not reach the line";
    EXPECT_EQ(device.output, "3\r\n");
}

TEST(LineEditor, ErasingAcrossTheWrapOnATerminal) {
    // 79 characters after a one-column prompt fill the row; the 81st goes to the next.
    // Erasing it, the 80th is drawn again, which leaves the cursor after the right
    // margin as typing left it; then the 80th and the 79th are erased.
    ScriptedDevice device({std::string(80, 'a') + "\b\b\b\r"});
    run_console(device, [] {
        console_write(">");
        console_edit_line();
    });
    const std::string expected = ">" + std::string(79, 'a') + "\r\na" + "\b \b" +
                                 "\x1b[A\x1b[80Ga" + "\x1b[80G \x1b[80G" + "\b \b" + "\r\n";
    EXPECT_EQ(device.output, expected);
}

TEST(LineEditor, ErasingAtTheRightMarginOnATerminalAndOnAPipe) {
    const std::string keys = std::string(80, 'a') + "\b" + "b\r";
    ScriptedDevice terminal({keys});
    run_console(terminal, [] { console_edit_line(); });
    EXPECT_EQ(terminal.output, std::string(80, 'a') + "\x1b[80G \x1b[80G" + "b\r\n");
    ScriptedDevice pipe({keys}, false, false);
    run_console(pipe, [] { console_edit_line(); });
    EXPECT_EQ(pipe.output, std::string(80, 'a') + "\b \b" + "b\r\n");
}

TEST(LineEditor, CtrlCWhileTyping) {
    ScriptedDevice device({"12\x03"
                           "3\r"});
    EXPECT_EQ(run_console(device, [] { console_edit_line(); }), 255);
    EXPECT_EQ(device.output, "12^C\r\n");
}

TEST(LineEditor, EndOfInputEndsAStartedLineAsEnter) {
    ScriptedDevice device({"12"}, false, false);
    std::int16_t value = 0;
    EXPECT_EQ(run_console(device, [&] { value = console_read_integer(); }), -1);
    EXPECT_EQ(value, 12);
    EXPECT_EQ(device.output, "12\r\n");
}

} // namespace
