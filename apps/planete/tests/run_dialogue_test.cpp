// The whole dialogue on scripted keys: the screens, the table of 2000 January 1,
// 12:00:00 UT, the ways out.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <regex>
#include <string>
#include <vector>

#include "apps/planete/run_dialogue.hpp"
#include "console/fixed_format.hpp"
#include "console/tests/scripted_device.hpp"
#include "tests/data/j2000_reference.hpp"
#include "tests/data/screen_texts.hpp"

namespace {

const std::string clear = "\x1b[H\x1b[2J";
const std::string crlf = "\r\n";

namespace screen = planete::test_data::screen;

// The dialogue's fixed texts (tests/data/screen_texts.txt) as strings.
std::string text(std::string_view t) { return std::string(t); }
std::string prompt(std::size_t k) { return text(screen::prompts[k]); }

// The title screen's rows: the blanks at start and end and the length of
// each, counted by hand.
struct TitleLine {
    std::size_t leading, trailing, length;
};

const TitleLine title[] = {
    {8, 0, 69}, {22, 16, 70}, {16, 0, 60}, {0, 0, 0},   {17, 0, 70},
    {0, 0, 0},  {0, 0, 0},    {32, 0, 41}, {23, 0, 48}, {27, 0, 46},
};

std::string title_screen() {
    std::string s = clear;
    for (const std::string_view line : screen::title) {
        s += text(line) + crlf;
    }
    return s;
}

// Runs the whole dialogue on the scripted keys.
int run(ScriptedDevice& device) {
    return run_console(device, [] { run_dialogue(); });
}

// The title screen as the program writes it, Esc at its gate: each row is
// held to the blanks and the length counted by hand, apart from the text.
TEST(RunDialogue, TitleLinesHaveTheirBlanksAndLengths) {
    ScriptedDevice device({"\x1b"});
    ASSERT_EQ(run(device), 0);
    ASSERT_EQ(device.output.substr(0, clear.size()), clear);
    std::vector<std::string> rows;
    for (std::size_t at = clear.size(); at < device.output.size();) {
        const std::size_t end = device.output.find(crlf, at);
        ASSERT_NE(end, std::string::npos) << "a row without its line end";
        rows.push_back(device.output.substr(at, end - at));
        at = end + crlf.size();
    }
    ASSERT_EQ(rows.size(), std::size(title));
    ASSERT_EQ(rows.size(), std::size(screen::title));
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const std::string& row = rows[k];
        const TitleLine& line = title[k];
        EXPECT_EQ(row.size(), line.length) << "row " << k << ": '" << row << "'";
        if (line.length == 0) {
            continue;
        }
        EXPECT_EQ(row.find_first_not_of(' '), line.leading) << "row " << k << ": '" << row << "'";
        EXPECT_EQ(row.size() - 1 - row.find_last_not_of(' '), line.trailing)
            << "row " << k << ": '" << row << "'";
        EXPECT_EQ(row, screen::title[k]) << "row " << k;
    }
}

const std::string prompts_of_2000 = clear + prompt(0) + "2000" + crlf + prompt(1) + "1" + crlf +
                                    prompt(2) + "1" + crlf + prompt(3) + "12" + crlf + prompt(4) +
                                    "0" + crlf + prompt(5) + "0" + crlf;

using planete::test_data::j2000_reference_of;
using planete::test_data::J2000Reference;

// The Moon's right ascension (hours) and declination (degrees) at 2000 January 1,
// 12h, from its reference ecliptic place (tests/data/j2000_reference.csv) and the
// mean obliquity 23.452294 − 0.013012 − 0.000001 degrees (one century from JD
// 2415020), by the two-argument arctangent and the arcsine of the usual rotation.
struct MoonPlace {
    double right_ascension;
    double declination;
};

MoonPlace moon_of_2000() {
    const J2000Reference& moon = j2000_reference_of("moon");
    const double to_radians = std::numbers::pi / 180.0;
    const double lambda = moon.longitude_deg * to_radians;
    const double beta = moon.latitude_deg * to_radians;
    const double epsilon = (23.452294 - 0.013012 - 0.000001) * to_radians;
    const double alpha =
        std::atan2(std::sin(lambda) * std::cos(epsilon) - std::tan(beta) * std::sin(epsilon),
                   std::cos(lambda));
    const double delta = std::asin(std::sin(beta) * std::cos(epsilon) +
                                   std::cos(beta) * std::sin(epsilon) * std::sin(lambda));
    const double hours = alpha / to_radians / 15.0;
    return {hours < 0.0 ? hours + 24.0 : hours, delta / to_radians};
}

// The fixed-point text of x, which every value within the references' rounding
// (2e-6) of x must print as: a reference that straddles a rounding boundary
// cannot say what the program prints, and fails here.
std::string fixed(double x, int width, int decimals, double within = 2e-6) {
    auto text_of = [&](double v) {
        const FixedText f = format_fixed(v, width, decimals);
        return std::string(f.padding, ' ') + std::string(f.text.data(), f.length);
    };
    const std::string low = text_of(x - within);
    EXPECT_EQ(low, text_of(x + within)) << x << " straddles a rounding boundary";
    return low;
}

// The planets' rows of tests/data/j2000_reference.csv, in the table's order.
const char* const planet_rows[] = {"mercury", "venus",  "mars",   "jupiter",
                                   "saturn",  "uranus", "neptune"};

std::string position(std::string_view label, const J2000Reference& row) {
    return text(label) + fixed(row.right_ascension_h, 6, 3) + text(screen::declination) +
           fixed(row.declination_deg, 6, 3);
}

// The table of 2000 January 1, 12:00:00 UT from the reference values of the planets
// (right ascension h, declination °, magnitude) and of the Sun; the Moon's row from
// its reference ecliptic place.
std::string table_of_2000() {
    const MoonPlace moon = moon_of_2000();
    std::string table = crlf + text(screen::heading) + crlf + crlf;
    for (std::size_t k = 0; k < std::size(planet_rows); ++k) {
        const J2000Reference& row = j2000_reference_of(planet_rows[k]);
        table += position(screen::planet_labels[k], row) + text(screen::magnitude) +
                 fixed(row.magnitude, 3, 1) + crlf;
    }
    table += crlf + position(screen::sun_label, j2000_reference_of("sun")) + crlf;
    table += text(screen::moon_label) + fixed(moon.right_ascension, 6, 3, 1e-9) +
             text(screen::declination) + fixed(moon.declination, 6, 3, 1e-9) + crlf;
    return table + crlf + text(screen::credit) + crlf;
}

TEST(RunDialogue, WholeRunOf2000January1) {
    ScriptedDevice device({"\r", "2000\r", "1\r", "1\r", "12\r", "0\r", "0\r", "\r"});
    EXPECT_EQ(run(device), 0);
    EXPECT_EQ(device.output, title_screen() + prompts_of_2000 + table_of_2000() + crlf);
}

TEST(RunDialogue, SameRunFromAPipe) {
    ScriptedDevice device({"\n2000\n1\n1\n12\n0\n0\n\n"}, false, false);
    EXPECT_EQ(run(device), 0);
    const std::string expected = title_screen() + prompts_of_2000 + table_of_2000() + crlf;
    EXPECT_EQ(device.output, std::regex_replace(expected, std::regex("\x1b\\[H\x1b\\[2J"), ""));
}

TEST(RunDialogue, EndOfInputAtTheClosingStepEndsNormally) {
    ScriptedDevice device({"x2000\r1\r1\r12\r0\r0"}, false, false);
    EXPECT_EQ(run(device), 0);
    const std::string end = text(screen::credit) + crlf;
    EXPECT_EQ(device.output.substr(device.output.size() - end.size()), end);
}

TEST(RunDialogue, EndOfInputInTheMiddleOfTheAnswers) {
    ScriptedDevice device({"\r2000\r1\r"}, false, false);
    EXPECT_EQ(run(device), 255);
    const std::string end = prompt(1) + "1" + crlf + prompt(2) + "^C" + crlf;
    EXPECT_EQ(device.output.substr(device.output.size() - end.size()), end);
}

TEST(RunDialogue, EscOnTheTitleScreenEndsWithNothingMore) {
    ScriptedDevice device({"\x1b", "2000\r"});
    EXPECT_EQ(run(device), 0);
    EXPECT_EQ(device.output, title_screen());
}

TEST(RunDialogue, AnyOtherKeyLeadsToThePrompts) {
    const std::vector<std::string> keys[] = {{"a"}, {"7"}, {"\x01"}, {"\x1b[12~"}, {"\x1b[A"}};
    for (const auto& key : keys) {
        std::vector<std::string> script = key;
        script.insert(script.end(), {"2000 7 15\r", "1\r", "1\r", "12\r", "0\r", "0\r", "\r"});
        ScriptedDevice device(script);
        EXPECT_EQ(run(device), 0);
        const std::string start = title_screen() + clear + prompt(0) + "2000 7 15";
        EXPECT_EQ(device.output.substr(0, start.size()), start) << key[0];
        EXPECT_NE(device.output.find(crlf + prompt(1) + "1" + crlf), std::string::npos) << key[0];
        EXPECT_NE(device.output.find(table_of_2000()), std::string::npos) << key[0];
    }
}

TEST(RunDialogue, MalformedAnswerStopsBeforeTheOtherPrompts) {
    ScriptedDevice device({"\r", "2000\r", "12x\r", "1\r"});
    EXPECT_EQ(run(device), 106);
    EXPECT_EQ(device.output, title_screen() + clear + prompt(0) + "2000" + crlf + prompt(1) +
                                 "12x" + crlf + "Runtime error 106 at 0102:0003." + crlf);
}

TEST(RunDialogue, MalformedSecondsAnswer) {
    ScriptedDevice device({"\r2000\r1\r1\r12\r0\r1,5\r"});
    EXPECT_EQ(run(device), 106);
    const std::string end = prompt(5) + "1,5" + crlf + "Runtime error 106 at 0103:0003." + crlf;
    EXPECT_EQ(device.output.substr(device.output.size() - end.size()), end);
}

TEST(RunDialogue, ComputationFaultIsReportedBeforeTheTable) {
    // 1E13 seconds put the instant some 3000 centuries away, where an eccentricity
    // passes 1 and the square root of 1 - e² has a negative argument.
    ScriptedDevice device({"\r2000\r1\r1\r12\r0\r1E13\r"});
    EXPECT_EQ(run(device), 207);
    const std::string after = prompt(5) + "1E13" + crlf;
    const std::size_t at = device.output.find(after);
    ASSERT_NE(at, std::string::npos);
    const std::string report = device.output.substr(at + after.size());
    EXPECT_TRUE(
        std::regex_match(report, std::regex("Runtime error 207 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n")))
        << report;
}

// The Moon's pole case, which no typed date reaches: a computation that sets the
// record's flag after compute_instant's own work, then one that faults after it.
planete::Status at_the_pole(planete::JulianDate jd, planete::InstantRecord& record) {
    const planete::Status status = planete::compute_instant(jd, record);
    record.moon_right_ascension_undefined = true;
    return status;
}

planete::Status at_the_pole_then_a_fault(planete::JulianDate jd, planete::InstantRecord& record) {
    const planete::Status status = at_the_pole(jd, record);
    return status.ok() ? planete::Status{planete::FaultNumber::overflow, {0x0502, 7}} : status;
}

int run_with(ScriptedDevice& device, InstantComputation compute) {
    static InstantComputation chosen;
    chosen = compute;
    return run_console(device, [] { run_dialogue(chosen); });
}

TEST(RunDialogue, MoonPoleLineBetweenTheAnswersAndTheTableOrTheReport) {
    const std::string pole_line = "  alfa nedefinit ! " + crlf;
    struct Case {
        const char* what;
        InstantComputation compute;
        int exit_code;
        std::string after_the_answers;
    };
    const Case cases[] = {
        {"none", planete::compute_instant, 0, table_of_2000() + crlf},
        {"pole", at_the_pole, 0, pole_line + table_of_2000() + crlf},
        {"pole, then a fault", at_the_pole_then_a_fault, 205,
         pole_line + "Runtime error 205 at 0502:0007." + crlf},
    };
    for (const Case& c : cases) {
        ScriptedDevice device({"\r", "2000\r", "1\r", "1\r", "12\r", "0\r", "0\r", "\r"});
        EXPECT_EQ(run_with(device, c.compute), c.exit_code) << c.what;
        EXPECT_EQ(device.output, title_screen() + prompts_of_2000 + c.after_the_answers) << c.what;
    }
}

TEST(RunDialogue, CtrlCAtAPrompt) {
    ScriptedDevice device({"\r", "20\x03"});
    EXPECT_EQ(run(device), 255);
    EXPECT_EQ(device.output, title_screen() + clear + prompt(0) + "20^C" + crlf);
}

} // namespace
