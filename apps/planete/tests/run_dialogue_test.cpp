// The whole dialogue on scripted keys: the screens, the table of 2000 January 1,
// 12:00:00 UT, the ways out.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <regex>
#include <string>

#include "apps/planete/run_dialogue.hpp"
#include "console/fixed_format.hpp"
#include "console/tests/scripted_device.hpp"

namespace {

const std::string clear = "\x1b[H\x1b[2J";
const std::string crlf = "\r\n";

// The title screen: each line with its blanks at start and end and its length.
struct TitleLine {
    std::string text;
    std::size_t leading, trailing, length;
};

// clang-format off
const TitleLine title[] = {
    {"        ACEST PROGRAM CALCULEAZA COORDONATELE ECUATORIALE GEOCENTRICE", 8, 0, 69},
    {"                      ALE PLANETELOR,SOARELUI SI LUNII                ", 22, 16, 70},
    {"                PRECUM SI MAGNITUDINEA APARENTA A PLANETELOR", 16, 0, 60},
    {"", 0, 0, 0},
    {"                 Calcul din elemente orbitale medii si serii periodice", 17, 0, 70},
    {"", 0, 0, 0},
    {"", 0, 0, 0},
    {"                                Apasati :", 32, 0, 41},
    {"                       <Enter> pentru continuare", 23, 0, 48},
    {"                           <Esc> pentru iesire", 27, 0, 46},
};
// clang-format on

std::string title_screen() {
    std::string s = clear;
    for (const TitleLine& line : title) {
        s += line.text + crlf;
    }
    return s;
}

TEST(RunDialogue, TitleLinesHaveTheirBlanksAndLengths) {
    for (const TitleLine& line : title) {
        EXPECT_EQ(line.text.size(), line.length) << line.text;
        if (line.length == 0) {
            continue;
        }
        EXPECT_EQ(line.text.find_first_not_of(' '), line.leading) << line.text;
        EXPECT_EQ(line.text.size() - 1 - line.text.find_last_not_of(' '), line.trailing)
            << line.text;
    }
}

// Runs the whole dialogue on the scripted keys.
int run(ScriptedDevice& device) {
    return run_console(device, [] { run_dialogue(); });
}

const std::string prompts_of_2000 = clear + "ANUL = 2000" + crlf + "LUNA = 1" + crlf + "ZIUA = 1" +
                                    crlf + "TIMPUL UNIVERSAL : ORA = 12" + crlf +
                                    "               MINUTUL = 0" + crlf +
                                    "               SECUNDA = 0" + crlf;

// The Moon's right ascension (hours) and declination (degrees) at 2000 January 1,
// 12h, from the reference λ = 223.31771°, β = 5.17129° and the mean obliquity
// 23.452294 − 0.013012 − 0.000001 degrees (one century from JD 2415020), by the
// two-argument arctangent and the arcsine of the usual rotation.
struct MoonPlace {
    double right_ascension;
    double declination;
};

MoonPlace moon_of_2000() {
    const double to_radians = std::numbers::pi / 180.0;
    const double lambda = 223.31771 * to_radians;
    const double beta = 5.17129 * to_radians;
    const double epsilon = (23.452294 - 0.013012 - 0.000001) * to_radians;
    const double alpha =
        std::atan2(std::sin(lambda) * std::cos(epsilon) - std::tan(beta) * std::sin(epsilon),
                   std::cos(lambda));
    const double delta = std::asin(std::sin(beta) * std::cos(epsilon) +
                                   std::cos(beta) * std::sin(epsilon) * std::sin(lambda));
    const double hours = alpha / to_radians / 15.0;
    return {hours < 0.0 ? hours + 24.0 : hours, delta / to_radians};
}

// The table of 2000 January 1, 12:00:00 UT from the reference values of the planets
// (right ascension h, declination °, magnitude) and of the Sun, rounded by hand; the
// Moon's row from its reference ecliptic place.
std::string table_of_2000() {
    const MoonPlace moon = moon_of_2000();
    auto fixed = [](double x) {
        const FixedText f = format_fixed(x, 6, 3);
        return std::string(f.padding, ' ') + std::string(f.text.data(), f.length);
    };
    return crlf + "          COORDONATELE ECUATORIALE GEOCENTRICE SINT :" + crlf + crlf +
           "          MERCUR  :  ALFA = 18.139  DELTA = -24.420  MAGN = -0.5" + crlf +
           "          VENUS   :  ALFA = 15.993  DELTA = -18.451  MAGN = -3.6" + crlf +
           "          MARTE   :  ALFA = 22.034  DELTA = -13.184  MAGN = 1.2" + crlf +
           "          JUPITER :  ALFA =  1.597  DELTA =  8.631  MAGN = -2.2" + crlf +
           "          SATURN  :  ALFA =  2.572  DELTA = 12.549  MAGN = 0.2" + crlf +
           "          URANUS  :  ALFA = 21.218  DELTA = -16.790  MAGN = 6.2" + crlf +
           "          NEPTUN  :  ALFA = 20.324  DELTA = -19.323  MAGN = 7.9" + crlf + crlf +
           "          SOARELE :  ALFA = 18.752  DELTA = -23.033" + crlf +
           "          LUNA    :  ALFA = " + fixed(moon.right_ascension) +
           "  DELTA = " + fixed(moon.declination) + crlf + crlf +
           "          Valori aproximative, din formule analitice." + crlf;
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
    EXPECT_EQ(device.output.substr(device.output.size() - 55),
              "          Valori aproximative, din formule analitice." + crlf);
}

TEST(RunDialogue, EndOfInputInTheMiddleOfTheAnswers) {
    ScriptedDevice device({"\r2000\r1\r"}, false, false);
    EXPECT_EQ(run(device), 255);
    EXPECT_EQ(device.output.substr(device.output.size() - 16), "= 1" + crlf + "ZIUA = ^C" + crlf);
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
        EXPECT_EQ(device.output.substr(0, title_screen().size() + clear.size() + 16),
                  title_screen() + clear + "ANUL = 2000 7 15")
            << key[0];
        EXPECT_NE(device.output.find(crlf + "LUNA = 1" + crlf), std::string::npos) << key[0];
        EXPECT_NE(device.output.find("SATURN  :  ALFA =  2.572"), std::string::npos) << key[0];
    }
}

TEST(RunDialogue, MalformedAnswerStopsBeforeTheOtherPrompts) {
    ScriptedDevice device({"\r", "2000\r", "12x\r", "1\r"});
    EXPECT_EQ(run(device), 106);
    EXPECT_EQ(device.output, title_screen() + clear + "ANUL = 2000" + crlf + "LUNA = 12x" + crlf +
                                 "Runtime error 106 at 0102:0003." + crlf);
}

TEST(RunDialogue, MalformedSecondsAnswer) {
    ScriptedDevice device({"\r2000\r1\r1\r12\r0\r1,5\r"});
    EXPECT_EQ(run(device), 106);
    const std::string end =
        "               SECUNDA = 1,5" + crlf + "Runtime error 106 at 0103:0003." + crlf;
    EXPECT_EQ(device.output.substr(device.output.size() - end.size()), end);
}

TEST(RunDialogue, ComputationFaultIsReportedBeforeTheTable) {
    // 1E13 seconds put the instant some 3000 centuries away, where an eccentricity
    // passes 1 and the square root of 1 - e² has a negative argument.
    ScriptedDevice device({"\r2000\r1\r1\r12\r0\r1E13\r"});
    EXPECT_EQ(run(device), 207);
    const std::string after = "               SECUNDA = 1E13" + crlf;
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
    EXPECT_EQ(device.output, title_screen() + clear + "ANUL = 20^C" + crlf);
}

} // namespace
