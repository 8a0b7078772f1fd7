// A program of another project on the installed library: computes 2000
// January 1, 12h UT through the public header and checks it against the
// table that the README shows for that instant (3 decimals, magnitudes 1).
#include <cmath>
#include <cstdio>

#include <planete/planete.hpp>

namespace {

struct Row {
    const char* name;
    double right_ascension; // hours
    double declination;     // degrees
    double magnitude;       // planets only
};

// clang-format off
constexpr Row readme_planets[] = {
    {"MERCUR",  18.139, -24.420, -0.5},
    {"VENUS",   15.993, -18.451, -3.6},
    {"MARTE",   22.034, -13.184,  1.2},
    {"JUPITER",  1.597,   8.631, -2.2},
    {"SATURN",   2.572,  12.549,  0.2},
    {"URANUS",  21.218, -16.790,  6.2},
    {"NEPTUN",  20.324, -19.323,  7.9},
};
constexpr Row readme_sun  = {"SOARELE", 18.752, -23.033, 0.0};
constexpr Row readme_moon = {"LUNA",    14.830, -10.899, 0.0};
// clang-format on

int failures = 0;

void check(const char* name, const char* what, double got, double want, double half_unit) {
    const bool ok = std::fabs(got - want) <= half_unit;
    std::printf("%-8s %-4s %10.6f  README %8.3f  %s\n", name, what, got, want,
                ok ? "ok" : "DIFFERS");
    failures += ok ? 0 : 1;
}

void check_place(const Row& row, const planete::EquatorialPosition& place) {
    check(row.name, "alfa", place.right_ascension, row.right_ascension, 0.0005);
    check(row.name, "delta", place.declination, row.declination, 0.0005);
}

} // namespace

int main() {
    const planete::JulianDate jd = planete::julian_date(12, 0, 0, 0, 1, 1, 2000, 0.0);
    planete::InstantRecord record{};
    const planete::Status status = planete::compute_instant(jd, {}, record);
    if (!status.ok()) {
        std::printf("fault %d at %04X:%04X\n", static_cast<int>(status.fault),
                    static_cast<unsigned>(status.location.routine),
                    static_cast<unsigned>(status.location.step));
        return 1;
    }
    for (const planete::PlanetIndex p : planete::all_planets) {
        const Row& row = readme_planets[static_cast<int>(p) - 1];
        check_place(row, record.planets[p]);
        check(row.name, "magn", record.magnitudes[p], row.magnitude, 0.05);
    }
    check_place(readme_sun, record.sun);
    check_place(readme_moon, record.moon);

    // A fault is a status, not an exception: Saturn's eccentricity passes -1
    // about 1040 centuries after 2000.
    const planete::Status far =
        planete::compute_instant({2451545.0 + 1100.0 * 36525.0}, {}, record);
    const bool far_ok = far.fault == planete::FaultNumber::invalid_operation &&
                        far.location == planete::FaultLocation{0x0403, 5};
    std::printf("JD %.1f: fault %d at %04X:%04X  %s\n", 2451545.0 + 1100.0 * 36525.0,
                static_cast<int>(far.fault), static_cast<unsigned>(far.location.routine),
                static_cast<unsigned>(far.location.step), far_ok ? "ok" : "WRONG");
    failures += far_ok ? 0 : 1;
    return failures == 0 ? 0 : 1;
}
