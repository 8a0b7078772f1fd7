// The library's almanac for the accuracy comparison: the events between two
// Julian dates (UT), one line each:
//   kind body other jd value
// and for an eclipse also: umbral penumbral gamma P1 U1 U2 U3 U4 P4 (nan for
// the contacts it has not). Numbers with 17 significant digits; the kind by
// the library's identifier, the bodies by their Body numbers.
//   almanac_probe START END   (every kind but the transits)
//   almanac_probe kinds      (the kinds' identifiers in order, one a line)
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <planete/almanac.hpp>

namespace {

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
    if (argc != 3) {
        std::fprintf(stderr, "usage: almanac_probe START_JD END_JD | almanac_probe kinds\n");
        return 2;
    }
    const planete::JulianDate start{std::strtod(argv[1], nullptr)};
    const planete::JulianDate end{std::strtod(argv[2], nullptr)};
    // The transits are measured against DE431 by the transits' own report
    // (python3-ephem has no transit search).
    planete::AlmanacSelection selection = planete::almanac_everything();
    selection.kinds[static_cast<std::size_t>(planete::AlmanacKind::transit)] = false;
    const planete::Status status =
        planete::almanac_events(start, end, selection, planete::AlmanacSink{write_event, nullptr});
    return status.ok() ? 0 : 1;
}
