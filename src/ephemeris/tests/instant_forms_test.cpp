// The two forms of compute_instant: the record's flag of the Moon's pole case,
// and the 1.0 form's warning line from it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <planete/ephemeris.hpp>

#include "ephemeris/moon_pole_warning.hpp"

using namespace planete;

namespace {

struct Recorder {
    std::vector<std::string> lines;

    static void write(void* context, std::string_view text) {
        static_cast<Recorder*>(context)->lines.emplace_back(text);
    }
    WarningSink sink() { return WarningSink{&Recorder::write, this}; }
};

// Instants of ordinary and of faulting computations: the flag is written
// false, and both forms give the same status and the same bytes.
TEST(ComputeInstantForms, SameFiguresAndStatusAndNoPoleCase) {
    const double instants[] = {2451545.0, 2460000.25, 2415020.0,
                               1e9,       -1e9,       2451545.0 + 1e13 / 86400.0};
    for (const double days : instants) {
        InstantRecord quiet{};
        quiet.moon_right_ascension_undefined = true;
        const Status a = compute_instant(JulianDate{days}, quiet);
        Recorder recorder;
        InstantRecord warned{};
        const Status b = compute_instant(JulianDate{days}, recorder.sink(), warned);
        EXPECT_FALSE(quiet.moon_right_ascension_undefined) << days;
        EXPECT_EQ(a.fault, b.fault) << days;
        EXPECT_EQ(a.location, b.location) << days;
        EXPECT_TRUE(recorder.lines.empty()) << days;
        if (a.ok()) {
            EXPECT_EQ(std::memcmp(&quiet, &warned, sizeof quiet), 0) << days;
        }
    }
}

// The 1.0 form's line follows the flag alone, and a null sink drops it.
TEST(ComputeInstantForms, PoleLineFromTheFlag) {
    InstantRecord record{};
    for (const bool undefined : {false, true}) {
        record.moon_right_ascension_undefined = undefined;
        Recorder recorder;
        report_moon_pole(record, recorder.sink());
        ASSERT_EQ(recorder.lines.size(), undefined ? 1U : 0U);
        if (undefined) {
            EXPECT_EQ(recorder.lines[0], "  alfa nedefinit ! ");
        }
        report_moon_pole(record, WarningSink{});
    }
}

} // namespace
