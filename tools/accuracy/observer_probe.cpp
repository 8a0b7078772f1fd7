// The observer's figures of the library for the accuracy comparison: reads
// requests from standard input, one a line, and writes one answer line each.
//   sky JD LAT LON HEIGHT       -> for each body: name ra dec alt az (the
//                                  geocentric place of the date, then the
//                                  topocentric altitude without refraction)
//   events JD0 LAT LON HEIGHT   -> the day [JD0, JD0 + 1): state words, then
//                                  one "body kind jd az" group per event
//   events JD0 LAT LON HEIGHT DT -> the same by the precise theory with
//                                  ΔT = DT seconds (nan: the library's own)
//   refraction ALT P T          -> the refraction (degrees) at the geometric
//                                  altitude ALT for P hPa and T degrees C
// Numbers are written with 17 significant digits.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <planete/observer.hpp>

namespace {

const char* const kind_names[] = {"rise",       "transit",   "set",
                                  "astro_dawn", "naut_dawn", "civil_dawn",
                                  "civil_dusk", "naut_dusk", "astro_dusk"};
const char* const state_names[] = {"crosses", "above", "below"};

const char* name(planete::Body b) { return planete::body_facts(b).csv_name; }

} // namespace

int main() {
    using namespace planete;
    char line[512];
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        char word[16] = {};
        double jd = 0.0;
        ObserverPlace place{};
        char delta_t[32] = {};
        const int n = std::sscanf(line, "%15s %lf %lf %lf %lf %31s", word, &jd, &place.latitude,
                                  &place.longitude, &place.height, delta_t);
        InstantRecord record{};
        if (n == 5 && std::strcmp(word, "sky") == 0) {
            const Status status = compute_instant(JulianDate{jd}, WarningSink{}, record);
            if (!status.ok()) {
                std::printf("fault\n");
                continue;
            }
            ObservedInstant observed{};
            observe_instant(JulianDate{jd}, record, place, no_atmosphere, observed);
            for (const Body b : all_bodies) {
                const SkyPlace& s = observed.bodies[b];
                const EquatorialPosition p = is_planet(b)     ? record.planets[planet_of(b)]
                                             : b == Body::sun ? record.sun
                                                              : record.moon;
                std::printf("%s %.17g %.17g %.17g %.17g ", name(b), p.right_ascension,
                            p.declination, s.geometric_altitude, s.azimuth);
            }
        } else if ((n == 5 || n == 6) && std::strcmp(word, "events") == 0) {
            TheoryChoice choice;
            if (n == 6) {
                choice.theory = Theory::precise;
                choice.delta_t = std::strtod(delta_t, nullptr);
            }
            DayEvents events{};
            if (!day_events(JulianDate{jd}, choice, place, events).ok()) {
                std::printf("fault\n");
                continue;
            }
            for (const Body b : all_bodies) {
                std::printf("%s %s ", name(b), state_names[static_cast<int>(events.horizon[b])]);
            }
            for (int k = 0; k < 3; ++k) {
                std::printf(
                    "twilight%d %s ", k,
                    state_names[static_cast<int>(events.twilight[static_cast<std::size_t>(k)])]);
            }
            for (int k = 0; k < events.count; ++k) {
                const SkyEvent& e = events.events[static_cast<std::size_t>(k)];
                std::printf("%s %s %.17g %.17g ", name(e.body),
                            kind_names[static_cast<int>(e.kind)], e.time.days, e.azimuth);
            }
        } else if (n == 4 && std::strcmp(word, "refraction") == 0) {
            // The fields read as jd, latitude and longitude hold ALT, P, T.
            std::printf("%.17g", refraction(jd, Atmosphere{place.latitude, place.longitude}));
        } else {
            std::printf("?\n");
            continue;
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    return 0;
}
