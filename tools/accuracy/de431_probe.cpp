// The reference of the precise theory's comparison: JPL's DE431 as Debian
// ships it in the Swiss Ephemeris's files (swe-basic-data: sepl_18.se1 and
// semo_18.se1, 1800-2400), read through the Swiss Ephemeris library
// (libswe-dev). A tool of the report and its test only: planete itself
// never links it. Reads instants from standard input, one a line, and writes
// one answer line each.
//   de431_probe   lines "JD" (UT) -> "dt" and then, for each body in the
//                 library's order (Mercury to Neptune, the Sun, the Moon),
//                 "ra dec distance":
//     dt        the reference's ΔT at JD (swe_deltat_ex with the files' own
//               tidal acceleration), seconds; the places are at TT = JD + dt;
//     ra, dec   the apparent place (light time, the Sun's deflection, annual
//               aberration, precession and nutation, the frame bias):
//               right ascension (hours) and declination (degrees) of the
//               true equator and equinox of the date;
//     distance  AU: the planets' apparent distance (the light's path, as
//               their places); the Sun's and the Moon's true distance at the
//               instant (SEFLG_TRUEPOS), as the library gives them.
// An instant that the files do not serve (the library would fall back to its
// analytic theory) is written "fault", with the library's reason on standard
// error, and the probe ends with 1 when it has met one.
//   de431_probe ecliptic   the same lines and columns, the places the
//                 apparent ecliptic longitude and latitude (degrees) of the
//                 true equinox of the date in place of ra and dec
//   de431_probe topocentric LAT LON HEIGHT   the same lines -> "dt last"
//                 and for each body "ra dec distance": the apparent
//                 sidereal time at the place (hours, swe_sidtime plus the
//                 longitude) and the topocentric apparent places and
//                 distances (swe_set_topo: geodetic latitude and east
//                 longitude in degrees, height in metres)
//   de431_probe files   -> the first and last Julian date (TT) of the files
//                          (exit 1 when they are not found)
// Numbers with 17 significant digits.
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <swephexp.h>

namespace {

// The Swiss Ephemeris's numbers of the nine bodies in the library's order.
constexpr int swe_bodies[] = {SE_MERCURY, SE_VENUS,   SE_MARS, SE_JUPITER, SE_SATURN,
                              SE_URANUS,  SE_NEPTUNE, SE_SUN,  SE_MOON};

// One place; false (with the reason on standard error) when the files did
// not serve it.
bool place(double jd_tt, int body, int flags, double (&x)[6]) {
    char reason[AS_MAXCH] = {};
    const int got = swe_calc(jd_tt, body, flags, x, reason);
    if (got < 0 || (got & SEFLG_SWIEPH) == 0) {
        std::fprintf(stderr, "de431_probe: JD(TT) %.9f body %d: %s\n", jd_tt, body,
                     reason[0] != '\0' ? reason : "not from the ephemeris files");
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    swe_set_ephe_path(nullptr);
    if (argc == 2 && std::strcmp(argv[1], "files") == 0) {
        double x[6];
        if (!place(2451545.0, SE_MARS, SEFLG_SWIEPH, x)) {
            return 1;
        }
        double first = 0.0;
        double last = 0.0;
        int denum = 0;
        const char* file = swe_get_current_file_data(0, &first, &last, &denum);
        std::printf("%s DE%d %.17g %.17g\n", file != nullptr ? file : "?", denum, first, last);
        return 0;
    }
    int apparent = SEFLG_SWIEPH | SEFLG_EQUATORIAL;
    bool topocentric = false;
    double longitude = 0.0;
    if (argc == 2 && std::strcmp(argv[1], "ecliptic") == 0) {
        apparent = SEFLG_SWIEPH;
    } else if (argc == 5 && std::strcmp(argv[1], "topocentric") == 0) {
        topocentric = true;
        longitude = std::strtod(argv[3], nullptr);
        swe_set_topo(longitude, std::strtod(argv[2], nullptr), std::strtod(argv[4], nullptr));
        apparent |= SEFLG_TOPOCTR;
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: de431_probe [files | ecliptic | topocentric LAT LON HEIGHT] "
                             "< instants\n");
        return 2;
    }
    const int geometric = apparent | SEFLG_TRUEPOS;
    bool faulted = false;
    char line[256];
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        double jd = 0.0;
        if (std::sscanf(line, "%lf", &jd) != 1) {
            std::printf("?\n");
            continue;
        }
        char reason[AS_MAXCH] = {};
        const double dt = swe_deltat_ex(jd, SEFLG_SWIEPH, reason) * 86400.0;
        const double jd_tt = jd + dt / 86400.0;
        char out[1024];
        int used = std::snprintf(out, sizeof out, "%.17g", dt);
        if (topocentric) {
            const double last = std::fmod(swe_sidtime(jd) + longitude / 15.0 + 48.0, 24.0);
            used += std::snprintf(out + used, sizeof out - static_cast<std::size_t>(used), " %.17g",
                                  last);
        }
        bool ok = true;
        for (const int body : swe_bodies) {
            double x[6];
            double r[6];
            ok = ok && place(jd_tt, body, apparent, x);
            if (body == SE_SUN || body == SE_MOON) {
                ok = ok && place(jd_tt, body, geometric, r);
            } else {
                r[2] = x[2];
            }
            if (!ok) {
                break;
            }
            used += std::snprintf(
                out + used, sizeof out - static_cast<std::size_t>(used), " %.17g %.17g %.17g",
                (apparent & SEFLG_EQUATORIAL) != 0 ? x[0] / 15.0 : x[0], x[1], r[2]);
        }
        faulted |= !ok;
        std::printf("%s\n", ok ? out : "fault");
    }
    swe_close();
    return faulted ? 1 : 0;
}
