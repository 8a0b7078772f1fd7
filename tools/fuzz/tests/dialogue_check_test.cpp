// The dialogue fuzz target's judge on the runs that once fooled it (the table's
// heading, a report's text, "^C" typed into an answer before a fault), on ordinary
// runs, and on runs of a wrong program made by changing a real run's output.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tools/fuzz/dialogue_check.hpp"

namespace {

constexpr std::uint8_t pipes = 0;    // settings: input and output not a terminal
constexpr std::uint8_t terminal = 3; // input and output a terminal
constexpr std::uint8_t utf8 = 32;    // the terminal sends UTF-8

DialogueRun run_keys(std::uint8_t settings, const std::string& keys) {
    std::vector<std::uint8_t> input{settings};
    input.insert(input.end(), keys.begin(), keys.end());
    return run_dialogue_on(input.data(), input.size());
}

std::string finding_of(const DialogueRun& run) { return dialogue_finding(run).value_or("none"); }

// Inputs that a fuzzer found where the old check mistook the typed heading for the
// program's table; each run ends in a floating fault.
TEST(DialogueCheck, TypedHeadingBeforeAFaultIsNoFinding) {
    for (int k = 1; k <= 4; ++k) {
        const std::string path =
            std::string(PLANETE_DIALOGUE_CORPUS) + "/regression-typed-heading-" + std::to_string(k);
        std::ifstream file(path, std::ios::binary);
        ASSERT_TRUE(file) << path;
        const std::vector<std::uint8_t> input((std::istreambuf_iterator<char>(file)),
                                              std::istreambuf_iterator<char>());
        const DialogueRun run = run_dialogue_on(input.data(), input.size());
        EXPECT_TRUE(run.exit_code == 205 || run.exit_code == 207) << path << ": " << run.exit_code;
        EXPECT_EQ(finding_of(run), "none") << path << "\n" << run.output;
    }
}

const std::string heading = "          COORDONATELE ECUATORIALE GEOCENTRICE SINT :";
const std::string report_205 = "Runtime error 205 at 0301:0004.";
// A second so large that T³ of the Sun overflows: error 205.
const std::string overflowing_second = "1" + std::string(57, '0') + "E63";
const std::string answers_2000 = "\r2000\r1\r1\r12\r0\r0\r";

std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int k = 0; k < times; ++k) {
        out += text;
    }
    return out;
}

struct TypedCase {
    const char* name;
    std::uint8_t settings;
    std::string keys;
    int exit_code;
};

// Texts of the program typed where an answer is awaited: each run is that of a
// correct program and must pass.
TEST(DialogueCheck, ProgramTextsTypedByTheUserAreNoFinding) {
    const TypedCase cases[] = {
        {"heading typed, then an overflow", pipes,
         "\r2000 " + heading + "\r1\r1\r12\r0\r" + overflowing_second + "\r", 205},
        {"heading typed on a terminal, then an overflow", terminal,
         "\r2000\r1\r1 " + heading + "\r12\r0\r" + overflowing_second + "\r", 205},
        {"a report typed as the month", pipes, "\r2000\r" + report_205 + "\r", 106},
        {"a report typed after the second", pipes,
         "\r2000\r1\r1\r12\r0\r" + overflowing_second + " " + report_205 + "\r", 205},
        {"^C typed, then the input ends", pipes, "\r2000\r1 ^C\r", 255},
        {"the heading and a report typed at the closing line", terminal,
         answers_2000 + heading + " " + report_205 + "\r", 0},
        {"lines of blanks and Enters", pipes, "\r   \r\r2000\r\r1\r1\r12\r0\r0\r\r", 0},
        {"a line cut by the end of the input", pipes, "\r2000\r1\r1\r12\r0\r0", 0},
        {"Esc at the title", terminal, "\x1b", 0},
        {"Ctrl-C read with the title key's sequence", 1, "\x1b[\x03", 255},
        {"Esc and Ctrl-C read together at an answer", terminal, "\r2000\x1b\x03", 255},
        {"Esc and Enter read together at the second, then the end", terminal,
         "\r2000\r1\r1\r12\r0\r0 x\x1b\r", 255},
        // Wide letters, marks and cut-off characters (UTF-8): erased two cells at a
        // time, over the line break after the 80th column, with the letter at the
        // right margin drawn again; U+FFFD for a character cut off.
        {"wide letters over the 80th column erased by Esc with Enter", terminal | utf8,
         answers_2000 + "a" + repeated("\xE4\xB8\xAD", 40) + "\x1b\r", 0},
        {"80 letters and one more erased by Esc with Enter", terminal | utf8,
         answers_2000 + std::string(81, 'a') + "\x1b\r", 0},
        {"a wide letter, a mark and a cut-off character, Esc and Ctrl-C", terminal | utf8,
         "\r1\xE4\xB8\xAD\xF0\x9F\x98\x80"
         "e\xCC\x81\xE4\x1b\x03",
         255},
        {"a character cut off by the end of the input", terminal | utf8,
         "\r2000\r1\r1\r12\r0\r0\xE4", 106},
    };
    for (const TypedCase& c : cases) {
        const DialogueRun run = run_keys(c.settings, c.keys);
        EXPECT_EQ(run.exit_code, c.exit_code) << c.name;
        EXPECT_EQ(finding_of(run), "none") << c.name << "\n" << run.output;
    }
}

// Replaces the last occurrence of `from` in the output by `to`, keeping the reads
// where they were in the bytes around it.
void replace_last(DialogueRun& run, const std::string& from, const std::string& to) {
    const std::size_t at = run.output.rfind(from);
    ASSERT_NE(at, std::string::npos) << from;
    run.output.replace(at, from.size(), to);
    for (std::size_t& mark : run.output_at_read) {
        if (mark > at) {
            mark = mark + to.size() - from.size();
        }
    }
}

struct Mutation {
    const char* name;
    std::string keys;
    std::function<void(DialogueRun&)> change;
};

// A wrong program's output, made from a correct run: each must be found.
TEST(DialogueCheck, AWrongProgramIsFound) {
    const std::string overflow = "\r2000\r1\r1\r12\r0\r" + overflowing_second + "\r";
    const Mutation mutations[] = {
        {"the heading written before the computation", overflow,
         [](DialogueRun& r) {
             replace_last(r, "Runtime error", "\r\n" + heading + "\r\nRuntime error");
         }},
        {"a table line after the report", overflow,
         [](DialogueRun& r) {
             r.output += "          MERCUR  :  ALFA = 18.139  DELTA = -24.420  MAGN = -0.5\r\n";
         }},
        {"a report without its line end", overflow,
         [](DialogueRun& r) { replace_last(r, ".\r\n", "."); }},
        {"the report's number not the exit code", overflow,
         [](DialogueRun& r) { r.exit_code = 207; }},
        {"the table written although the computation failed", answers_2000,
         [](DialogueRun& r) { r.exit_code = 205; }},
        {"a table without its credit line", answers_2000,
         [](DialogueRun& r) { replace_last(r, "analitice.\r\n", "analitice."); }},
        {"the table written twice", answers_2000,
         [](DialogueRun& r) {
             const std::size_t start = r.output.find("\r\n\r\n" + heading);
             const std::size_t end = r.output.find("analitice.\r\n") + 12;
             const std::string table = r.output.substr(start, end - start);
             r.output_at_read.push_back(r.output.size());
             r.output += table;
         }},
        {"something written after the closing line", answers_2000 + "\r",
         [](DialogueRun& r) { r.output += "\r\n"; }},
        {"exit 255 without ^C", "\r2000\r1\r", [](DialogueRun& r) { replace_last(r, "^C", ""); }},
        {"a malformed answer without its report", "\r2000\rx\r",
         [](DialogueRun& r) { replace_last(r, "Runtime error 106 at 0102:0003.\r\n", ""); }},
        {"no prompt after the title key", answers_2000,
         [](DialogueRun& r) { replace_last(r, "ANUL = ", "ANUL ="); }},
    };
    for (const Mutation& m : mutations) {
        DialogueRun run = run_keys(pipes, m.keys);
        ASSERT_EQ(finding_of(run), "none") << m.name << ": the unchanged run\n" << run.output;
        m.change(run);
        EXPECT_NE(finding_of(run), "none") << m.name << "\n" << run.output;
    }
}

} // namespace
