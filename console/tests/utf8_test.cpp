// A terminal that sends UTF-8: a Romanian letter is two bytes and one column, and
// the editor types, erases and recalls it whole, so that the screen shows what the
// line holds.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "console/tests/scripted_device.hpp"

namespace {

const std::string s_comma = "\xC8\x99"; // ș
const std::string a_breve = "\xC4\x83"; // ă
const std::string erase = "\b \b";

ScriptedDevice utf8_terminal(std::vector<std::string> chunks) {
    ScriptedDevice device(std::move(chunks));
    device.utf8 = true;
    return device;
}

std::string line_text() {
    const InputLine& line = console_input_line();
    return std::string(line.text.begin(), line.text.begin() + line.end - 2);
}

TEST(Utf8Terminal, BackspaceErasesAWholeLetter) {
    ScriptedDevice device = utf8_terminal({"2000" + s_comma + "\x7f\r"});
    std::int16_t value = 0;
    EXPECT_EQ(run_console(device, [&] { value = console_read_integer(); }), -1);
    EXPECT_EQ(value, 2000);
    EXPECT_EQ(device.output, "2000" + s_comma + erase + "\r\n");
}

TEST(Utf8Terminal, ErasingLettersNeverReachesThePrompt) {
    // Four Backspaces after "12ăă" leave an empty line on the screen and in the line.
    ScriptedDevice device = utf8_terminal({"12" + a_breve + a_breve + "\x7f\x7f\x7f\x7f" + "7\r"});
    run_console(device, [] {
        console_write("ANUL = ");
        console_edit_line();
    });
    EXPECT_EQ(line_text(), "7");
    EXPECT_EQ(device.output,
              "ANUL = 12" + a_breve + a_breve + erase + erase + erase + erase + "7\r\n");
}

TEST(Utf8Terminal, ALetterTakesOneColumn) {
    // 80 letters fill one row of the 80-column screen; the 81st starts the next.
    std::string letters;
    for (int k = 0; k < 41; ++k) {
        letters += a_breve;
    }
    ScriptedDevice device = utf8_terminal({letters + "\r"});
    run_console(device, [] {
        console_write(std::string(40, '-'));
        console_edit_line();
    });
    std::string row;
    for (int k = 0; k < 40; ++k) {
        row += a_breve;
    }
    EXPECT_EQ(device.output, std::string(40, '-') + row + "\r\n" + a_breve + "\r\n");
}

TEST(Utf8Terminal, ALetterThatDoesNotFitIsLeftOutWhole) {
    ScriptedDevice device = utf8_terminal({std::string(125, '1') + s_comma + "2\r"});
    run_console(device, [] { console_edit_line(); });
    EXPECT_EQ(line_text(), std::string(125, '1') + "2");
}

TEST(Utf8Terminal, CtrlDRecallsAWholeLetter) {
    ScriptedDevice device = utf8_terminal({s_comma + "x\r", "\x04\x04\r"});
    std::string second;
    run_console(device, [&] {
        console_skip_line(); // types the first line and consumes it
        console_edit_line();
        second = line_text();
    });
    EXPECT_EQ(second, s_comma + "x");
}

TEST(Utf8Terminal, ALetterOnTheTitleScreenIsOneKey) {
    ScriptedDevice device = utf8_terminal({s_comma, "2000\r"});
    int key = 0;
    std::int16_t value = 0;
    run_console(device, [&] {
        key = console_read_key();
        value = console_read_integer();
    });
    EXPECT_EQ(key, 0xC8);
    EXPECT_EQ(value, 2000) << "the letter's second byte must not start the answer";
}

TEST(Utf8Terminal, WithoutUtf8EachByteIsACharacter) {
    ScriptedDevice device({"12" + a_breve + "\x7f\r"});
    run_console(device, [] { console_edit_line(); });
    EXPECT_EQ(line_text(), "12\xC4");
}

} // namespace
