// The faults that Julian dates meet in compute_instant and day_events, as
// docs/FAULTS.md lists them:
//   fault_limits limits    the first fault in each direction from J2000, found
//                          by bisection to the last double: the faulting date
//                          and its neighbour towards J2000, which computes in
//                          full; for compute_instant, for the dialogue's
//                          seconds answer (2000 January 1, 0h) and for the
//                          day_start of day_events;
//   fault_limits scan [STEP]
//                          every location that a date reaches: NaN, ±infinity,
//                          0 and the subnormals, 32 doubles of each binary
//                          exponent of both signs, a million doubles of random
//                          bits, and every STEP days (default 10) from one
//                          limit to the other; day_events on the same
//                          magnitudes (4 doubles an exponent) and at places
//                          on the edges of the Earth's range; body_day_events
//                          of each body (2 doubles an exponent);
//   fault_limits at JD...  the outcome of compute_instant and day_events at
//                          each date (a C floating literal, nan, inf, -inf).
// Numbers are written with 17 significant digits and as hexadecimal floating
// literals, both of which give the double back.
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <utility>

#include <planete/ephemeris.hpp>
#include <planete/julian_date.hpp>
#include <planete/observer.hpp>

namespace {

using namespace planete;

constexpr double j2000 = 2451545.0;

void ignore_line(void*, std::string_view) {}

Status instant_status(double jd) {
    InstantRecord record{};
    return compute_instant(JulianDate{jd}, WarningSink{ignore_line, nullptr}, record);
}

Status dialogue_status(double second) {
    InstantRecord record{};
    return compute_instant(julian_date(0, 0, 0, 0, 1, 1, 2000, second),
                           WarningSink{ignore_line, nullptr}, record);
}

const ObserverPlace cluj{46.77, 23.59, 360.0};

Status day_status(double day_start, const ObserverPlace& place = cluj) {
    static DayEvents events{}; // large; one thread only
    return day_events(JulianDate{day_start}, place, events);
}

std::string outcome(const Status& s) {
    if (s.ok()) {
        return "computes in full";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%d at %04X:%04X", static_cast<int>(s.fault),
                  static_cast<unsigned>(s.location.routine),
                  static_cast<unsigned>(s.location.step));
    return text;
}

std::string number(double x) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g (%a)", x, x);
    return text;
}

// The first faulting double from `ok` towards `faulty`: ok computes in full,
// faulty does not, and the outcome changes once between them (the
// eccentricities are quadratics in time that leave [−1, 1] for good).
template <class Outcome> double first_fault(Outcome status, double ok, double faulty) {
    while (std::nextafter(ok, faulty) != faulty) {
        const double middle = ok + (faulty - ok) / 2.0;
        if (middle == ok || middle == faulty) {
            break;
        }
        (status(middle).ok() ? ok : faulty) = middle;
    }
    return faulty;
}

// Reports the first double from `ok` towards `faulty` at which status
// faults, and its neighbour, each with the outcome that `shown` gives.
template <class Outcome, class Shown>
bool report_limit(const char* name, const char* unit, Outcome status, Shown shown, double ok,
                  double faulty) {
    if (!status(ok).ok() || status(faulty).ok()) {
        std::fprintf(stderr, "%s: %s %g does not compute or %g does not fault\n", name, unit, ok,
                     faulty);
        return false;
    }
    const double limit = first_fault(status, ok, faulty);
    const double neighbour = std::nextafter(limit, ok);
    std::printf("%s %s: first at %s %s: %s; its neighbour %s: %s\n", name,
                faulty > ok ? "forward" : "back", unit, number(limit).c_str(),
                outcome(shown(limit)).c_str(), number(neighbour).c_str(),
                outcome(shown(neighbour)).c_str());
    return true;
}

int limits() {
    const auto dialogue = [](double second) { return dialogue_status(second); };
    const auto instant = [](double jd) { return instant_status(jd); };
    const auto day = [](double jd) { return day_status(jd); };
    bool good = true;
    for (const double far : {1e8, -1e8}) {
        good = report_limit("compute_instant", "JD", instant, instant, j2000, far) && good;
    }
    for (const double far : {1e13, -1e13}) {
        good = report_limit("dialogue", "second", dialogue, dialogue, 0.0, far) && good;
    }
    for (const double far : {1e8, -1e8}) {
        good = report_limit("day_events", "day_start", day, day, j2000, far) && good;
    }
    // Where one fault gives way to the next.
    const auto sun_radius = [](double jd) {
        const Status s = instant_status(jd);
        return Status{
            s.location == FaultLocation{0x0301, 7} ? FaultNumber::overflow : FaultNumber::none, {}};
    };
    const auto sun_anomaly = [](double jd) {
        const Status s = instant_status(jd);
        return Status{
            s.location == FaultLocation{0x0301, 4} ? FaultNumber::overflow : FaultNumber::none, {}};
    };
    for (const double sign : {1.0, -1.0}) {
        good = report_limit("compute_instant 0301:0007", "JD", sun_radius, instant, sign * 1e80,
                            sign * 1e90) &&
               good;
        good = report_limit("compute_instant 0301:0004", "JD", sun_anomaly, instant, sign * 1e100,
                            sign * 1e120) &&
               good;
    }
    return good ? 0 : 1;
}

// The locations met, each with how often and, for finite dates, the nearest
// to 0 and the farthest of each sign.
struct Seen {
    long count = 0;
    long not_finite = 0;
    double least_positive = std::numeric_limits<double>::infinity();
    double most_positive = -std::numeric_limits<double>::infinity();
    double least_negative = -std::numeric_limits<double>::infinity();
    double most_negative = std::numeric_limits<double>::infinity();
};

struct Tally {
    std::map<std::string, Seen> by_outcome;
    long inputs = 0;

    void add(double jd, const Status& status) {
        Seen& seen = by_outcome[outcome(status)];
        ++seen.count;
        ++inputs;
        if (!std::isfinite(jd)) {
            ++seen.not_finite;
        } else if (std::signbit(jd)) {
            seen.least_negative = std::fmax(seen.least_negative, jd);
            seen.most_negative = std::fmin(seen.most_negative, jd);
        } else {
            seen.least_positive = std::fmin(seen.least_positive, jd);
            seen.most_positive = std::fmax(seen.most_positive, jd);
        }
    }

    void print(const char* name) const {
        std::printf("%s: %ld inputs\n", name, inputs);
        for (const auto& [text, seen] : by_outcome) {
            std::printf("  %s: %ld inputs, %ld of them not finite\n", text.c_str(), seen.count,
                        seen.not_finite);
            if (seen.least_positive <= seen.most_positive) {
                std::printf("    positive from %.17g to %.17g\n", seen.least_positive,
                            seen.most_positive);
            }
            if (seen.least_negative >= seen.most_negative) {
                std::printf("    negative from %.17g to %.17g\n", seen.least_negative,
                            seen.most_negative);
            }
        }
    }
};

const double special_dates[] = {std::numeric_limits<double>::quiet_NaN(),
                                -std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(),
                                0.0,
                                -0.0,
                                std::numeric_limits<double>::denorm_min(),
                                -std::numeric_limits<double>::denorm_min(),
                                std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::lowest()};

// Each binary exponent of both signs, `per_exponent` mantissas from 1 to 2.
template <class Visit> void each_magnitude(int per_exponent, Visit visit) {
    for (int exponent = std::numeric_limits<double>::min_exponent - 53;
         exponent < std::numeric_limits<double>::max_exponent; ++exponent) {
        for (int k = 0; k < per_exponent; ++k) {
            const double x = std::ldexp(1.0 + k / static_cast<double>(per_exponent), exponent);
            visit(x);
            visit(-x);
        }
    }
}

int scan(double step) {
    Tally instant;
    for (const double jd : special_dates) {
        std::printf("compute_instant(%.17g): %s\n", jd, outcome(instant_status(jd)).c_str());
        instant.add(jd, instant_status(jd));
    }
    each_magnitude(32, [&](double jd) { instant.add(jd, instant_status(jd)); });
    std::mt19937_64 random_bits(20001);
    for (int k = 0; k < 1000000; ++k) {
        const std::uint64_t bits = random_bits();
        double jd = 0.0;
        std::memcpy(&jd, &bits, sizeof jd);
        instant.add(jd, instant_status(jd));
    }
    const double back = first_fault(instant_status, j2000, -1e8);
    const double forward = first_fault(instant_status, j2000, 1e8);
    long stepped = 0;
    for (double jd = std::nextafter(back, j2000); jd < forward; jd += step) {
        instant.add(jd, instant_status(jd));
        ++stepped;
    }
    std::printf("compute_instant: %ld dates every %g days from %.17g to %.17g among them\n",
                stepped, step, std::nextafter(back, j2000), std::nextafter(forward, j2000));
    instant.print("compute_instant");

    Tally day;
    for (const double jd : special_dates) {
        std::printf("day_events(%.17g): %s\n", jd, outcome(day_status(jd)).c_str());
        day.add(jd, day_status(jd));
    }
    each_magnitude(4, [&](double jd) { day.add(jd, day_status(jd)); });
    day.print("day_events at 46.77 N 23.59 E 360 m");

    // The edges of the places that are taken, at ordinary and far dates.
    const ObserverPlace edges[] = {{90.0, 180.0, 0.0},
                                   {-90.0, -180.0, 0.0},
                                   {0.0, 0.0, std::numeric_limits<double>::max()},
                                   {0.0, 0.0, std::numeric_limits<double>::lowest()},
                                   {-90.0, 180.0, -6356752.0}};
    Tally edge;
    for (const ObserverPlace& place : edges) {
        for (const double jd : {j2000, 2451545.25, 2460000.5, -4.6e7, 4.03e7, -4.7e7, 4.1e7, 1e86,
                                -1e86, 1e110, -1e110}) {
            edge.add(jd, day_status(jd, place));
        }
        for (const double jd : special_dates) {
            edge.add(jd, day_status(jd, place));
        }
    }
    edge.print("day_events at the edges of the place");

    // One body alone meets only its own routines' faults.
    const char* const names[] = {"Mercury", "Venus",   "Mars", "Jupiter", "Saturn",
                                 "Uranus",  "Neptune", "Sun",  "Moon"};
    for (const Body body : all_bodies) {
        static DayEvents events{};
        const auto status = [body](double jd) {
            return body_day_events(body, JulianDate{jd}, cluj, events);
        };
        Tally one;
        for (const double jd : special_dates) {
            one.add(jd, status(jd));
        }
        each_magnitude(2, [&](double jd) { one.add(jd, status(jd)); });
        const std::string name =
            std::string("body_day_events of ") + names[static_cast<int>(body) - 1];
        one.print(name.c_str());
    }
    return 0;
}

int at(int count, char** dates) {
    for (int k = 0; k < count; ++k) {
        char* end = nullptr;
        const double jd = std::strtod(dates[k], &end);
        if (end == dates[k] || *end != '\0') {
            std::fprintf(stderr, "not a number: %s\n", dates[k]);
            return 2;
        }
        std::printf("%s: compute_instant %s, day_events %s\n", number(jd).c_str(),
                    outcome(instant_status(jd)).c_str(), outcome(day_status(jd)).c_str());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "limits" && argc == 2) {
        return limits();
    }
    if (mode == "scan" && argc <= 3) {
        const double step = argc == 3 ? std::strtod(argv[2], nullptr) : 10.0;
        if (!(step >= 0.001)) {
            std::fprintf(stderr, "the step is at least 0.001 days\n");
            return 2;
        }
        return scan(step);
    }
    if (mode == "at") {
        return at(argc - 2, argv + 2);
    }
    std::fprintf(stderr, "usage: fault_limits limits | scan [STEP_DAYS] | at JD...\n");
    return 2;
}
