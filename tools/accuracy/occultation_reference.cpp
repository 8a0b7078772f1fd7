// The reference of the occultations' comparison: swe_lun_occult_when_loc of
// the Swiss Ephemeris (libswe-dev) on JPL's DE431 as Debian ships it in the
// Swiss Ephemeris's files (swe-basic-data). A tool of the report and the
// tests' values only: planete never links it.
//   occultation_reference START END LATITUDE LONGITUDE HEIGHT
// writes, for each planet (1 Mercury to 7 Neptune) and each occultation of
// it seen from the place whose maximum lies in [START, END) (Julian dates of
// UT; the place geodetic, degrees east, metres), one line
//   planet flags greatest c1 c2 c3 c4 dt phase
//     flags     the call's answer (SE_ECL_* bits), hexadecimal
//     greatest  the maximum of the occultation; c1 to c4 the contacts of the
//               discs (c1 the first contact, c2 the planet wholly hidden,
//               c3 it begins to come out, c4 the last contact; 0 for those
//               that do not happen), Julian dates of UT
//     dt        the reference's ΔT at greatest, seconds (swe_deltat_ex)
//     phase     the Moon's illuminated fraction at greatest (swe_pheno_ut)
// The call finds only the occultations seen from the place (the Moon above
// the horizon at one of them at least).
#include <cstdio>
#include <cstdlib>

#include <swephexp.h>

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: occultation_reference START END LAT LON HEIGHT\n");
        return 2;
    }
    swe_set_ephe_path(nullptr);
    const double start = std::atof(argv[1]);
    const double end = std::atof(argv[2]);
    double geopos[3] = {std::atof(argv[4]), std::atof(argv[3]), std::atof(argv[5])};
    const int planets[] = {SE_MERCURY, SE_VENUS,  SE_MARS,   SE_JUPITER,
                           SE_SATURN,  SE_URANUS, SE_NEPTUNE};
    for (int k = 0; k < 7; ++k) {
        double from = start;
        for (;;) {
            double tret[10] = {};
            double attr[20] = {};
            char reason[AS_MAXCH] = {};
            const int got = swe_lun_occult_when_loc(from, planets[k], nullptr, SEFLG_SWIEPH, geopos,
                                                    tret, attr, 0, reason);
            if (got < 0) {
                std::fprintf(stderr, "occultation_reference: %s\n", reason);
                return 1;
            }
            if (got == 0 || tret[0] >= end) {
                break;
            }
            const double dt = swe_deltat_ex(tret[0], SEFLG_SWIEPH, nullptr) * 86400.0;
            double pheno[20] = {};
            swe_pheno_ut(tret[0], SE_MOON, SEFLG_SWIEPH, pheno, reason);
            std::printf("%d %x %.8f %.8f %.8f %.8f %.8f %.6f %.4f\n", k + 1,
                        static_cast<unsigned>(got), tret[0], tret[1], tret[2], tret[3], tret[4], dt,
                        pheno[1]);
            from = tret[0] + 1.0;
        }
    }
    return 0;
}
