// A whole row at JD 2451545.0 against the reference tables of the Sun and
// the planets.
#include <gtest/gtest.h>

#include <cmath>

#include "common/fp_fault.hpp"
#include "tabel/ephemeris_row.hpp"

namespace {

// The expected values of one planet. The row is looked up through p, so the order of the table
// does not matter.
struct PlanetReference {
    PlanetIndex p;
    double right_ascension; // hours
    double declination;     // degrees
    double phase_angle;     // degrees
    double magnitude;
};

// clang-format off
const PlanetReference references[] = {
    {mercury, 18.138939, -24.420248, 18.215430, -0.497712},
    {venus,   15.993162, -18.450595, 58.903786, -3.635628},
    {mars,    22.034244, -13.183722, 31.466334,  1.220585},
    {jupiter,  1.596979,   8.631160, 11.025357, -2.157649},
    {saturn,   2.571649,  12.548548,  5.332543,  0.155783},
    {uranus,  21.218472, -16.790237,  1.632024,  6.229110},
    {neptune, 20.324412, -19.322996,  0.707877,  7.861123},
};
// clang-format on

constexpr double tolerance = 2e-6; // the references are given to 6 decimals

// Given to compute_row as its line sink in both tests, so that any warning line fails the test.
void no_warning(void*, std::string_view) { ADD_FAILURE() << "unexpected pole warning"; }

// JD 2451545.0 given as a Julian date and as the date-time 2000-01-01T12:00,
// which julian_date turns into the same Julian date.
TEST(TabelEphemerisRow, ReferenceInstantJ2000) {
    for (const char* text : {"JD2451545.0", "2000-01-01T12:00:00"}) {
        Instant instant{};
        ASSERT_TRUE(parse_instant(text, instant).ok);
        EphemerisRow row{};
        compute_row(instant, LineSink{no_warning, nullptr}, row);
        // Exact equality is meant: 2451545.0 is a whole number that a double holds exactly, and
        // both texts must lead to it.
        EXPECT_EQ(row.jd.days, 2451545.0) << text;
        EXPECT_NEAR(row.sun.right_ascension, 18.751803, tolerance) << text;
        EXPECT_NEAR(row.sun.declination, -23.032887, tolerance) << text;
        double largest = 0.0;
        for (const PlanetReference& ref : references) {
            const double got[] = {row.planet[ref.p].right_ascension, row.planet[ref.p].declination,
                                  row.geometry[ref.p].phase_angle, row.magnitude[ref.p]};
            const double want[] = {ref.right_ascension, ref.declination, ref.phase_angle,
                                   ref.magnitude};
            // The bound is the length of got and want, which list the same four quantities in the
            // same order.
            for (int k = 0; k < 4; ++k) {
                EXPECT_NEAR(got[k], want[k], tolerance)
                    << text << " planet " << ref.p << " value " << k;
                largest = std::fmax(largest, std::fabs(got[k] - want[k]));
            }
        }
        // Printed on success too, to show how much of the tolerance is used.
        std::printf("%s: largest difference from the reference table: %.3g\n", text, largest);
    }
}

TEST(TabelEphemerisRow, FaultsOfTheCorePassThrough) {
    // Saturn's eccentricity passes -1 about 1040 centuries after 2000.
    const double numbers[] = {2451545.0 + 1100.0 * 36525.0, 1e300};
    // Paired with numbers by index: JD 42629045, which is 1100 centuries after 2000 and so past
    // the crossing, must give the invalid operation, and 1e300 the overflow.
    const FaultNumber expected[] = {FaultNumber::invalid_operation, FaultNumber::overflow};
    for (int k = 0; k < 2; ++k) {
        // Built by hand, with an empty civil part and the number as Julian date, so that the value
        // reaches compute_row without going through parse_instant.
        const Instant instant{false, CivilInstant{}, numbers[k]};
        EphemerisRow row{};
        try {
            compute_row(instant, LineSink{no_warning, nullptr}, row);
            // Reached only when compute_row returns normally; without this line a missing fault
            // would pass unnoticed.
            ADD_FAILURE() << "no fault at JD " << numbers[k];
        } catch (const FloatingFault& fault) {
            // Both the kind of exception and its number count: an exception of another type is not
            // caught here and fails the test in GoogleTest.
            EXPECT_EQ(fault.number, expected[k]) << numbers[k];
        }
    }
}

} // namespace
