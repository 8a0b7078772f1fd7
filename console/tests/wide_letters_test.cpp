// Letters two columns wide and marks of none, on a UTF-8 terminal: the editor counts
// each letter's columns as terminals show it, so that after any typing, erasing and
// recalling the screen (a terminal model, at every width) and the cursor stand as if
// the line had been typed as it now is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/character_width.hpp"
#include "console/tests/scripted_device.hpp"
#include "console/tests/terminal_model.hpp"

namespace {

const std::string han = "\xE4\xB8\xAD";         // U+4E2D, two columns
const std::string grin = "\xF0\x9F\x98\x80";    // U+1F600, two columns
const std::string e_acute = "e\xCC\x81";        // e and U+0301, one column
const std::string a_breve = "\xC4\x83";         // ă, one column
const std::string replacement = "\xEF\xBF\xBD"; // U+FFFD
const std::string backspace = "\x7f";

std::string line_text() {
    const InputLine& line = console_input_line();
    return std::string(line.text.begin(), line.text.begin() + line.end - 2);
}

struct Edit {
    std::string output;
    std::string line;
};

// Runs the editor after `prompt` on a UTF-8 terminal `width` columns wide; the keys
// are one chunk each, Enter not included.
Edit edit(const std::string& prompt, const std::vector<std::string>& keys, int width,
          const std::string& previous = "") {
    std::vector<std::string> chunks;
    if (!previous.empty()) {
        chunks.push_back(previous + "\r");
    }
    chunks.insert(chunks.end(), keys.begin(), keys.end());
    chunks.push_back("\r");
    ScriptedDevice device(chunks);
    device.utf8 = true;
    device.columns = width;
    Edit result;
    run_console(device, [&] {
        if (!previous.empty()) {
            console_edit_line();
        }
        const std::size_t start = device.output.size();
        console_write(prompt);
        console_edit_line();
        result.output = device.output.substr(start);
        result.line = line_text();
    });
    return result;
}

// The screen and the cursor after the editor's bytes (Enter left out) equal those of
// the line typed as it is.
void expect_as_typed(const std::string& prompt, const Edit& e, int width, const std::string& what) {
    ASSERT_TRUE(e.output.ends_with("\r\n")) << what;
    TerminalModel shown(width, true);
    shown.play(e.output.substr(0, e.output.size() - 2));
    EXPECT_EQ(shown.error, "") << what;
    TerminalModel fresh(width, true);
    fresh.play(typed_as_is(prompt, e.line, true));
    EXPECT_EQ(shown.rows(), fresh.rows()) << what;
    EXPECT_EQ(shown.cursor(), fresh.cursor()) << what;
}

TEST(WideLetters, TheTableGivesTheColumnsTerminalsShow) {
    const struct {
        char32_t code;
        int columns;
    } cases[] = {
        {U'a', 1},   {0xE9, 1},   {0x103, 1},   {0x4E2D, 2},   {0x1F600, 2}, {0x0301, 0},
        {0x20DD, 0}, {0x200B, 0}, {0xFEFF, 0},  {0x00AD, 1},   {0xFF21, 2},  {0xAC00, 2},
        {0x3400, 2}, {0x9FFF, 2}, {0x2A6DF, 2}, {0x3FFFD, 2},  {0x302A, 0},  {0x231A, 2},
        {0x00A9, 1}, {0x2603, 1}, {0x1F1E6, 1}, {0x10FFFF, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(character_columns(c.code), c.columns)
            << std::hex << "U+" << static_cast<unsigned>(c.code);
    }
    EXPECT_STREQ(character_width_unicode_version, "15.0.0");
}

TEST(WideLetters, ErasingAWideLetterLeavesNothingOfIt) {
    // 1, a grinning face, two Backspaces, 2000: the screen shows the 2000 that is used.
    const Edit e = edit("ANUL = ", {"1", grin, backspace, backspace, "2000"}, 80);
    EXPECT_EQ(e.line, "2000");
    EXPECT_EQ(e.output, "ANUL = 1" + grin + "\b\b  \b\b" + "\b \b" + "2000\r\n");
    TerminalModel terminal(80, true);
    terminal.play(e.output);
    EXPECT_EQ(terminal.rows(), std::vector<std::string>{"ANUL = 2000"});
}

TEST(WideLetters, AMarkGoesWithItsLetter) {
    // e and U+0301 show as one letter: typed, it takes one column; one Backspace
    // erases both; a mark with no letter before it on the line is left out.
    const Edit e = edit("ZIUA = ",
                        {"1" + e_acute, backspace,
                         "\xCC\x81"
                         "5"},
                        80);
    EXPECT_EQ(e.line, "1\xCC\x81"
                      "5");
    EXPECT_EQ(e.output, "ZIUA = 1" + e_acute + "\b \b" + "\xCC\x81" + "5\r\n");
    const Edit lone = edit("ZIUA = ", {"\xCC\x81", "7"}, 80);
    EXPECT_EQ(lone.line, "7");
    EXPECT_EQ(lone.output, "ZIUA = 7\r\n");
}

TEST(WideLetters, AWideLetterThatWouldStartInColumn80GoesToTheNextLine) {
    const std::string prompt(79, '-');
    const Edit typed = edit(prompt, {han}, 80);
    EXPECT_EQ(typed.output, prompt + "\r\n" + han + "\r\n");
    // Erased, the cursor goes back to column 80 of the row above, where a letter of
    // one column goes.
    const Edit erased = edit(prompt, {han, backspace, "a"}, 80);
    EXPECT_EQ(erased.line, "a");
    EXPECT_EQ(erased.output, prompt + "\r\n" + han + "\b\b  \b\b" + "\x1b[A\x1b[80G" + "a\r\n");
    for (int width : {20, 40, 79, 80, 81}) {
        expect_as_typed(prompt, edit(prompt, {han, backspace, "a"}, width), width,
                        "width " + std::to_string(width));
    }
}

TEST(WideLetters, BytesOfNoCharacterShowAsReplacement) {
    // A stray byte, or the start of a character cut off by another key, shows as
    // U+FFFD in one column, whatever the terminal would make of it; erased, it goes.
    const Edit e = edit("ORA = ", {"1\x80", backspace, "2", "\xE4\xB8", "3"}, 80);
    EXPECT_EQ(e.line, "12\xE4\xB8"
                      "3");
    EXPECT_EQ(e.output,
              "ORA = 1" + replacement + "\b \b" + "2" + replacement + replacement + "3\r\n");
    // A lead byte cut off by a key that is then erased begins a character again with
    // the bytes typed after it: the screen shows the character that the line holds.
    const Edit joined = edit("ORA = ", {"\xE4", "*", backspace, "\xB8\xAD"}, 80);
    EXPECT_EQ(joined.line, han);
    EXPECT_EQ(joined.output, "ORA = " + replacement + "*" + "\b \b" + "\b \b" + han + "\r\n");
    // Also after two of its bytes were shown alone (cut off by a key without a
    // character); bytes F5 to FF begin no character.
    const Edit twice =
        edit("ORA = ", {"\xE4\xB8", std::string(1, '\0'), "\xAD", "\xF9\xB8\xAD"}, 80);
    EXPECT_EQ(twice.line, han + "\xF9\xB8\xAD");
    EXPECT_EQ(twice.output, "ORA = " + replacement + replacement + "\b \b\b \b" + han +
                                replacement + replacement + replacement + "\r\n");
    // A character still arriving is erased without a trace.
    const Edit cut = edit("ORA = ", {"4\xF0\x9F", backspace, "5"}, 80);
    EXPECT_EQ(cut.line, "45");
    EXPECT_EQ(cut.output, "ORA = 45\r\n");
}

TEST(WideLetters, RecalledLettersKeepTheirColumns) {
    const std::string previous = han + grin + e_acute + "x";
    const struct {
        std::vector<std::string> keys;
        std::string line;
    } cases[] = {
        {{"\x04"}, han},
        {{"\x04\x04"}, han + grin},
        {{"\x04\x04\x04"}, han + grin + e_acute}, // the mark comes with its letter
        {{"\x06"}, previous},
        {{"\x06", backspace, backspace, backspace, "\x06"}, previous},
        {{"a", "\x06"}, "a" + std::string("\xB8\xAD") + grin + e_acute + "x"},
    };
    for (const auto& c : cases) {
        for (int width : {20, 80}) {
            const Edit e = edit("LUNA = ", c.keys, width, previous);
            EXPECT_EQ(e.line, c.line);
            expect_as_typed("LUNA = ", e, width, e.line);
        }
    }
}

// Typing, erasing and typing again long lines of mixed letters, across the program's
// line break after the 80th column and the terminal's own wraps, at every width.
TEST(WideLetters, TheScreenShowsTheLineAfterEveryErase) {
    const std::vector<std::string> alphabet = {"a", han, grin, e_acute, a_breve, "b", han};
    const std::vector<std::string> prompts = {"TIMPUL UNIVERSAL : ORA = ", "ANUL = ", ""};
    unsigned seed = 1957;
    for (const std::string& prompt : prompts) {
        for (int line = 0; line < 12; ++line) {
            std::vector<std::string> letters;
            std::size_t bytes = 0;
            for (;;) {
                seed = seed * 1103515245U + 12345U;
                const std::string& letter = alphabet[(seed >> 16) % alphabet.size()];
                if (bytes + letter.size() > 120) {
                    break;
                }
                letters.push_back(letter);
                bytes += letter.size();
            }
            for (std::size_t erased : {1U, 2U, 3U, 7U, 15U, 30U}) {
                std::vector<std::string> keys = letters;
                keys.insert(keys.end(), erased, backspace);
                keys.push_back(han + "Z");
                std::string wanted;
                for (std::size_t k = 0; k + erased < letters.size(); ++k) {
                    wanted += letters[k];
                }
                wanted += han + "Z";
                for (int width : {20, 33, 40, 79, 80, 81}) {
                    const Edit e = edit(prompt, keys, width);
                    ASSERT_EQ(e.line, wanted);
                    expect_as_typed(prompt, e, width,
                                    "width " + std::to_string(width) + ", line " +
                                        std::to_string(line) + ", " + std::to_string(erased) +
                                        " erased, prompt '" + prompt + "'");
                }
            }
        }
    }
}

TEST(WideLetters, AfterAStopTheLineIsDrawnAgain) {
    // 19 typed, the program stopped and continued, then 99: a new line shows the
    // prompt and 1999, which is what is taken.
    ScriptedDevice device({"19", "99\r"});
    device.utf8 = true;
    device.resumes_before = {1};
    std::string line;
    run_console(device, [&] {
        console_write("ANUL = ");
        console_edit_line();
        line = line_text();
    });
    EXPECT_EQ(line, "1999");
    EXPECT_EQ(device.output, "ANUL = 19\r\nANUL = 1999\r\n");
}

TEST(WideLetters, TheLineDrawnAgainAfterAStopErasesAsTyped) {
    // Wide letters across the 80th column, a stop, then erasing back over the break.
    const std::string prompt = "TIMPUL UNIVERSAL : ORA = ";
    std::string typed;
    for (int k = 0; k < 40; ++k) {
        typed += k % 3 == 0 ? "a" : han;
    }
    for (int width : {40, 80}) {
        ScriptedDevice device({typed, std::string(12, '\x7f') + "7"});
        device.utf8 = true;
        device.columns = width;
        device.resumes_before = {1};
        std::string output;
        std::string line;
        run_console(device, [&] {
            console_write(prompt);
            console_edit_line();
            output = device.output;
            line = line_text();
        });
        const std::size_t redraw = output.find("\r\n" + prompt);
        ASSERT_NE(redraw, std::string::npos);
        TerminalModel shown(width, true);
        shown.play(output.substr(redraw + 2, output.size() - redraw - 4));
        EXPECT_EQ(shown.error, "");
        TerminalModel fresh(width, true);
        fresh.play(typed_as_is(prompt, line, true));
        EXPECT_EQ(shown.rows(), fresh.rows()) << "width " << width;
        EXPECT_EQ(shown.cursor(), fresh.cursor()) << "width " << width;
    }
}

TEST(WideLetters, CtrlBreakWhileTheRestOfAKeyIsAwaited) {
    // The first byte of a letter at the title screen, then Ctrl-Break (SIGINT) before
    // the rest: the break is acted on with the key, before anything else is written.
    ScriptedDevice device({"\xC8"});
    device.utf8 = true;
    device.interrupt_when_done = true;
    EXPECT_EQ(run_console(device,
                          [] {
                              console_read_key();
                              console_clear();
                          }),
              255);
    EXPECT_EQ(device.output, "^C\r\n");
}

TEST(WideLetters, AStopAtAKeyDrawsNothing) {
    ScriptedDevice device({"x"});
    device.resumes_before = {0};
    int key = 0;
    run_console(device, [&] { key = console_read_key(); });
    EXPECT_EQ(key, 'x');
    EXPECT_EQ(device.output, "");
}

} // namespace
