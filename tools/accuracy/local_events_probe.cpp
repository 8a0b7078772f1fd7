// The library's transits and occultations for their accuracy report and
// the tests' values. Reads lines from standard input and writes, for each,
// the records found, one line each, then a line "end":
//   transits START END DT [LATITUDE LONGITUDE HEIGHT]
//     -> "transit planet c1 c2 greatest c3 c4 least sun_semidiameter
//         planet_semidiameter alt1 alt2 altg alt3 alt4"
//   occultations START END DT LATITUDE LONGITUDE HEIGHT
//     -> "occultation planet first disappearance hidden greatest uncovered
//         reappearance last least moon_semidiameter planet_semidiameter graze
//         pa1 pa2 bright1 bright2 planet_alt1 planet_alt2 sun_alt1 sun_alt2
//         illuminated waxing"
// START, END: Julian dates of UT; DT: ΔT in seconds given to the library,
// or nan for the library's own. Instants are Julian dates of UT (nan where
// none), angles arcseconds (the separations and semidiameters) or degrees.
// A refusal is written "fault N" in place of the records.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <planete/occultations.hpp>
#include <planete/transits.hpp>

namespace {

void transits(double start, double end, const planete::TheoryChoice& choice,
              const planete::ObserverPlace* place) {
    std::vector<planete::Transit> buffer(64);
    double from = start;
    for (;;) {
        planete::AlmanacChunk chunk{};
        const planete::Status status =
            place != nullptr ? planete::transits({from}, {end}, choice, *place, buffer, chunk)
                             : planete::transits({from}, {end}, choice, buffer, chunk);
        if (!status.ok()) {
            std::printf("fault %d\n", static_cast<int>(status.fault));
            return;
        }
        for (std::size_t k = 0; k < chunk.count; ++k) {
            const planete::Transit& t = buffer[k];
            std::printf("transit %d %.8f %.8f %.8f %.8f %.8f %.4f %.4f %.4f",
                        static_cast<int>(t.planet), t.contact_1.days, t.contact_2.days,
                        t.greatest.days, t.contact_3.days, t.contact_4.days, t.least_separation,
                        t.sun_semidiameter, t.planet_semidiameter);
            for (const double a : t.sun_altitude) {
                std::printf(" %.4f", a);
            }
            std::printf("\n");
        }
        if (chunk.complete) {
            return;
        }
        from = chunk.resume.days;
    }
}

void occultations(double start, double end, const planete::TheoryChoice& choice,
                  const planete::ObserverPlace& place) {
    std::vector<planete::Occultation> buffer(64);
    double from = start;
    for (;;) {
        planete::AlmanacChunk chunk{};
        const planete::Status status =
            planete::occultations({from}, {end}, choice, place, buffer, chunk);
        if (!status.ok()) {
            std::printf("fault %d\n", static_cast<int>(status.fault));
            return;
        }
        for (std::size_t k = 0; k < chunk.count; ++k) {
            const planete::Occultation& o = buffer[k];
            std::printf("occultation %d %.8f %.8f %.8f %.8f %.8f %.8f %.8f %.4f %.4f %.4f %d "
                        "%.3f %.3f %d %d %.4f %.4f %.4f %.4f %.4f %d\n",
                        static_cast<int>(o.planet), o.first_contact.days, o.disappearance.days,
                        o.hidden.days, o.greatest.days, o.uncovered.days, o.reappearance.days,
                        o.last_contact.days, o.least_separation, o.moon_semidiameter,
                        o.planet_semidiameter, o.graze ? 1 : 0, o.position_angle[0],
                        o.position_angle[1], o.bright_limb[0] ? 1 : 0, o.bright_limb[1] ? 1 : 0,
                        o.planet_altitude[0], o.planet_altitude[1], o.sun_altitude[0],
                        o.sun_altitude[1], o.moon_illuminated_fraction, o.moon_waxing ? 1 : 0);
        }
        if (chunk.complete) {
            return;
        }
        from = chunk.resume.days;
    }
}

} // namespace

int main() {
    char line[512];
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        char what[32] = {};
        char dt[64] = {};
        double start = 0.0;
        double end = 0.0;
        planete::ObserverPlace place{};
        const int got = std::sscanf(line, "%31s %lf %lf %63s %lf %lf %lf", what, &start, &end, dt,
                                    &place.latitude, &place.longitude, &place.height);
        const planete::TheoryChoice choice{planete::Theory::precise, std::strtod(dt, nullptr)};
        if (std::strcmp(what, "transits") == 0 && (got == 4 || got == 7)) {
            transits(start, end, choice, got == 7 ? &place : nullptr);
        } else if (std::strcmp(what, "occultations") == 0 && got == 7) {
            occultations(start, end, choice, place);
        } else {
            std::printf("fault refused\n");
        }
        std::printf("end\n");
        std::fflush(stdout);
    }
    return 0;
}
