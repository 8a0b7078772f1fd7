// The reference of the solar eclipses' comparison: the Swiss Ephemeris
// (libswe-dev, with the DE431-derived files of swe-basic-data), its eclipse
// routines swe_sol_eclipse_when_glob, _where, _when_loc and _how. A tool of
// the report and its test only: planete itself never links it. Instants are
// Julian dates of UT; numbers with 12 significant digits or more.
//   solar_eclipse_reference_probe global FIRST LAST
//     one line per eclipse with its greatest eclipse in [FIRST, LAST):
//     "kind greatest dt lat lon magnitude gamma width duration", kind one of
//     partial annular total hybrid; dt the reference's ΔT (s) at greatest;
//     lat, lon the place of greatest eclipse (degrees, east positive);
//     magnitude the reference's (NASA's, attr[8]); gamma the shadow's axis
//     from the Earth's centre (Earth radii, signed by the axis's side, from
//     the reference's own geocentric places); width the path's (km, attr[3],
//     0 for a partial one); duration the central phase at the place of
//     greatest eclipse (s, from _when_loc, 0 for a partial one).
//   solar_eclipse_reference_probe line GREATEST STEP
//     the central line of the eclipse of that greatest instant: "jd lat lon"
//     every STEP minutes from its begin to its end (tret[6], tret[7]).
//   solar_eclipse_reference_probe local FIRST LAST LAT LON HEIGHT
//     one line per eclipse seen from the place with its maximum in [FIRST,
//     LAST): "max c1 c2 c3 c4 magnitude obscuration flags", the contacts
//     the place does not have 0; flags the reference's visibility bits.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <swephexp.h>

namespace {

constexpr int flags = SEFLG_SWIEPH;

const char* kind_of(int type) {
    if ((type & SE_ECL_ANNULAR_TOTAL) != 0) {
        return "hybrid";
    }
    if ((type & SE_ECL_TOTAL) != 0) {
        return "total";
    }
    if ((type & SE_ECL_ANNULAR) != 0) {
        return "annular";
    }
    return "partial";
}

// γ from the reference's apparent geocentric places at the instant (TT):
// the distance of the line through the Moon and the Sun from the Earth's
// centre, in Earth radii (6378.137 km), positive when its nearest point lies
// north of the equator's plane.
double gamma_at(double jd_ut) {
    char reason[AS_MAXCH] = {};
    const double jd_tt = jd_ut + swe_deltat_ex(jd_ut, flags, reason);
    double s[6];
    double m[6];
    swe_calc(jd_tt, SE_SUN, flags | SEFLG_EQUATORIAL | SEFLG_XYZ, s, reason);
    swe_calc(jd_tt, SE_MOON, flags | SEFLG_EQUATORIAL | SEFLG_XYZ, m, reason);
    const double w[3] = {s[0] - m[0], s[1] - m[1], s[2] - m[2]};
    const double wl = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
    const double u[3] = {w[0] / wl, w[1] / wl, w[2] / wl};
    const double along = m[0] * u[0] + m[1] * u[1] + m[2] * u[2];
    const double p[3] = {m[0] - along * u[0], m[1] - along * u[1], m[2] - along * u[2]};
    const double earth_radius_au = 6378.137 / 149597870.7;
    const double g = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]) / earth_radius_au;
    return p[2] >= 0.0 ? g : -g;
}

int global(double first, double last) {
    double jd = first;
    char reason[AS_MAXCH] = {};
    while (true) {
        double tret[10] = {};
        const int type = swe_sol_eclipse_when_glob(jd, flags, 0, tret, 0, reason);
        if (type < 0) {
            std::fprintf(stderr, "solar_eclipse_reference_probe: %s\n", reason);
            return 1;
        }
        if (tret[0] >= last) {
            return 0;
        }
        double geopos[10] = {};
        double attr[20] = {};
        swe_sol_eclipse_where(tret[0], flags, geopos, attr, reason);
        double duration = 0.0;
        if ((type & SE_ECL_CENTRAL) != 0) {
            double place[3] = {geopos[0], geopos[1], 0.0};
            double local[10] = {};
            double local_attr[20] = {};
            swe_sol_eclipse_when_loc(tret[0] - 0.5, flags, place, local, local_attr, 0, reason);
            if (local[2] > 0.0 && local[3] > 0.0) {
                duration = (local[3] - local[2]) * 86400.0;
            }
        }
        const double dt = swe_deltat_ex(tret[0], flags, reason) * 86400.0;
        std::printf("%s %.12f %.6f %.6f %.6f %.6f %.6f %.3f %.2f\n", kind_of(type), tret[0], dt,
                    geopos[1], geopos[0], attr[8], gamma_at(tret[0]),
                    (type & SE_ECL_CENTRAL) != 0 ? std::fabs(attr[3]) : 0.0, duration);
        jd = tret[0] + 20.0;
    }
}

int line(double greatest, double step_minutes) {
    char reason[AS_MAXCH] = {};
    double tret[10] = {};
    const int type = swe_sol_eclipse_when_glob(greatest - 1.0, flags, 0, tret, 0, reason);
    if (type < 0 || (type & SE_ECL_CENTRAL) == 0 || std::fabs(tret[0] - greatest) > 0.1) {
        std::fprintf(stderr, "solar_eclipse_reference_probe: no central eclipse there\n");
        return 1;
    }
    const double step = step_minutes / 1440.0;
    for (double jd = std::ceil(tret[6] / step) * step; jd <= tret[7]; jd += step) {
        double geopos[10] = {};
        double attr[20] = {};
        swe_sol_eclipse_where(jd, flags, geopos, attr, reason);
        std::printf("%.12f %.6f %.6f\n", jd, geopos[1], geopos[0]);
    }
    return 0;
}

int local(double first, double last, double lat, double lon, double height) {
    double place[3] = {lon, lat, height};
    double jd = first;
    char reason[AS_MAXCH] = {};
    while (true) {
        double tret[10] = {};
        double attr[20] = {};
        const int type = swe_sol_eclipse_when_loc(jd, flags, place, tret, attr, 0, reason);
        if (type < 0) {
            std::fprintf(stderr, "solar_eclipse_reference_probe: %s\n", reason);
            return 1;
        }
        if (tret[0] >= last) {
            return 0;
        }
        std::printf("%.12f %.12f %.12f %.12f %.12f %.6f %.6f %d\n", tret[0], tret[1], tret[2],
                    tret[3], tret[4], attr[0], attr[2], type);
        jd = tret[0] + 20.0;
    }
}

} // namespace

int main(int argc, char** argv) {
    swe_set_ephe_path(nullptr);
    int status = 2;
    if (argc == 4 && std::strcmp(argv[1], "global") == 0) {
        status = global(std::atof(argv[2]), std::atof(argv[3]));
    } else if (argc == 4 && std::strcmp(argv[1], "line") == 0) {
        status = line(std::atof(argv[2]), std::atof(argv[3]));
    } else if (argc == 7 && std::strcmp(argv[1], "local") == 0) {
        status = local(std::atof(argv[2]), std::atof(argv[3]), std::atof(argv[4]),
                       std::atof(argv[5]), std::atof(argv[6]));
    } else {
        std::fprintf(stderr, "usage: solar_eclipse_reference_probe global FIRST LAST | line "
                             "GREATEST STEP | local FIRST LAST LAT LON HEIGHT\n");
    }
    swe_close();
    return status;
}
