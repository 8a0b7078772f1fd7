// The library's almanac for the accuracy comparison: the events between two
// Julian dates (UT), one line each:
//   kind body other jd value
// and for an eclipse also: umbral penumbral gamma P1 U1 U2 U3 U4 P4 (nan for
// the contacts it has not). Numbers with 17 significant digits. Names are
// the enumerators' order numbers, which accuracy/almanac_reference.py names.
//   almanac_probe START END
#include <cstdio>
#include <cstdlib>

#include <planete/almanac.hpp>

namespace {

bool write_event(void*, const planete::AlmanacEvent& e) {
    std::printf("%d %d %d %.17g %.17g", static_cast<int>(e.kind), static_cast<int>(e.body),
                static_cast<int>(e.other), e.time.days, e.value);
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
    if (argc != 3) {
        std::fprintf(stderr, "usage: almanac_probe START_JD END_JD\n");
        return 2;
    }
    const planete::JulianDate start{std::strtod(argv[1], nullptr)};
    const planete::JulianDate end{std::strtod(argv[2], nullptr)};
    const planete::Status status = planete::almanac_events(
        start, end, planete::almanac_everything(), planete::AlmanacSink{write_event, nullptr});
    return status.ok() ? 0 : 1;
}
