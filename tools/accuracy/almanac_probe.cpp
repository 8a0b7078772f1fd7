// The library's almanac for the accuracy comparison: the events between two
// Julian dates (UT), one line each:
//   kind body other jd value
// and for an eclipse also: umbral penumbral gamma P1 U1 U2 U3 U4 P4 (nan for
// the contacts it has not). Numbers with 17 significant digits; the kind by
// the library's identifier, the bodies by their Body numbers.
//   almanac_probe START END  (the program's theory)
//   almanac_probe spans      lines "START END THEORY DELTA_T" on standard
//                            input, THEORY program or precise, DELTA_T the
//                            seconds of TheoryChoice::delta_t (nan: the
//                            library's own): each span's events, then a line
//                            "end" (or "fault" when the search refused or
//                            faulted)
// Every kind but the transits and the eclipses of the Sun, which their own
// reports measure against DE431 (python3-ephem searches neither).
//   almanac_probe kinds      (the kinds' identifiers in order, one a line)
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <planete/almanac.hpp>
#include <planete/theory.hpp>

namespace {

planete::AlmanacSelection probe_selection() {
    planete::AlmanacSelection selection = planete::almanac_everything();
    for (const planete::AlmanacKind kind :
         {planete::AlmanacKind::transit, planete::AlmanacKind::solar_partial_eclipse,
          planete::AlmanacKind::solar_annular_eclipse, planete::AlmanacKind::solar_total_eclipse,
          planete::AlmanacKind::solar_hybrid_eclipse}) {
        selection.kinds[static_cast<std::size_t>(kind)] = false;
    }
    return selection;
}

bool write_event(void*, const planete::AlmanacEvent& e) {
    std::printf("%s %d %d %.17g %.17g",
                planete::almanac_kind_identifiers[static_cast<std::size_t>(e.kind)],
                static_cast<int>(e.body), static_cast<int>(e.other), e.time.days, e.value);
    const planete::AlmanacKind k = e.kind;
    if (k == planete::AlmanacKind::penumbral_eclipse ||
        k == planete::AlmanacKind::partial_eclipse || k == planete::AlmanacKind::total_eclipse) {
        const planete::LunarEclipse& x = e.eclipse;
        std::printf(" %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g", x.umbral_magnitude,
                    x.penumbral_magnitude, x.gamma, x.penumbral_begin.days, x.partial_begin.days,
                    x.total_begin.days, x.total_end.days, x.partial_end.days, x.penumbral_end.days);
    }
    std::printf("\n");
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "kinds") == 0) {
        // The identifiers of the kinds, in AlmanacKind order.
        for (const char* kind : planete::almanac_kind_identifiers) {
            std::printf("%s\n", kind);
        }
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "spans") == 0) {
        char line[256];
        while (std::fgets(line, sizeof line, stdin) != nullptr) {
            double start = 0.0;
            double end = 0.0;
            char theory[16] = {};
            char delta_t[32] = {};
            if (std::sscanf(line, "%lf %lf %15s %31s", &start, &end, theory, delta_t) != 4) {
                std::printf("fault\n");
                continue;
            }
            planete::TheoryChoice choice;
            choice.theory = std::strcmp(theory, "precise") == 0 ? planete::Theory::precise
                                                                : planete::Theory::program;
            choice.delta_t = std::strtod(delta_t, nullptr);
            const planete::Status status = planete::almanac_events(
                planete::JulianDate{start}, planete::JulianDate{end}, probe_selection(), choice,
                planete::AlmanacSink{write_event, nullptr});
            std::printf("%s\n", status.ok() ? "end" : "fault");
        }
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: almanac_probe START_JD END_JD | almanac_probe spans | almanac_probe "
                     "kinds\n");
        return 2;
    }
    const planete::JulianDate start{std::strtod(argv[1], nullptr)};
    const planete::JulianDate end{std::strtod(argv[2], nullptr)};
    const planete::Status status = planete::almanac_events(
        start, end, probe_selection(), planete::AlmanacSink{write_event, nullptr});
    return status.ok() ? 0 : 1;
}
