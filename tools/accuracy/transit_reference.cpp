// The reference of the transits' comparison: the contacts of a transit of
// Mercury or Venus found from the places of JPL's DE431 as Debian ships it
// in the Swiss Ephemeris's files (swe-basic-data), read through the Swiss
// Ephemeris library (libswe-dev), which has no search of transits of its
// own. A tool of the report and the tests' values only: planete never links
// it. Reads lines "planet JD" or "planet JD latitude longitude height" from
// standard input (planet 1 Mercury, 2 Venus; JD, UT, within a day of
// greatest transit; the place geodetic, degrees east, metres) and writes one
// line each:
//   dt c1 c2 greatest c3 c4 least
//     dt        the reference's ΔT at JD, seconds (swe_deltat_ex)
//     c1 ... c4 the contacts I to IV, Julian dates of UT (nan for II and III
//               of a grazing transit); greatest the least distance of the
//               centres
//     least     that distance, arcseconds
// and at a place five more: the Sun's true altitude (no refraction, degrees;
// swe_azalt of its topocentric place) at I, II, greatest, III and IV.
// or "none" when the planet misses the Sun. The places: the apparent right
// ascension and declination of the true equator and equinox of the date
// (swe_calc_ut with SEFLG_EQUATORIAL, and SEFLG_TOPOCTR at a place after
// swe_set_topo), with the discs of <planete/transits.hpp>: the Sun's radius
// 959.63" at 1 AU, Mercury's 2440.53 km, Venus's 6051.8 km, at each body's
// distance. Greatest transit by golden section and the contacts by
// bisection, to a hundredth of a second.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include <swephexp.h>

namespace {

constexpr double au_km = 149597870.7;
constexpr double sun_radius = 959.63; // arcseconds at 1 AU
constexpr double precision = 0.01 / 86400.0;
constexpr double degrees_per_radian = 57.29577951308232;

struct Discs {
    double separation; // arcseconds
    double sun;        // radius, arcseconds
    double planet;
};

int planet_number = SE_MERCURY;
double planet_km = 2440.53;
int flags = SEFLG_SWIEPH | SEFLG_EQUATORIAL;

void place(double jd, int body, double (&x)[6]) {
    char reason[AS_MAXCH] = {};
    if (swe_calc_ut(jd, body, flags, x, reason) < 0) {
        std::fprintf(stderr, "transit_reference: %s\n", reason);
    }
}

Discs discs(double jd) {
    double s[6];
    double p[6];
    place(jd, SE_SUN, s);
    place(jd, planet_number, p);
    const double a1 = s[0] / degrees_per_radian;
    const double d1 = s[1] / degrees_per_radian;
    const double a2 = p[0] / degrees_per_radian;
    const double d2 = p[1] / degrees_per_radian;
    const double u[3] = {std::cos(d1) * std::cos(a1), std::cos(d1) * std::sin(a1), std::sin(d1)};
    const double v[3] = {std::cos(d2) * std::cos(a2), std::cos(d2) * std::sin(a2), std::sin(d2)};
    const double c[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                         u[0] * v[1] - u[1] * v[0]};
    const double dot = u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
    const double angle = std::atan2(std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]), dot);
    return Discs{angle * degrees_per_radian * 3600.0, sun_radius / s[2],
                 std::asin(planet_km / (p[2] * au_km)) * degrees_per_radian * 3600.0};
}

double least_at(double a, double b) {
    const double r = (std::sqrt(5.0) - 1.0) / 2.0;
    double c = b - r * (b - a);
    double d = a + r * (b - a);
    double fc = discs(c).separation;
    double fd = discs(d).separation;
    while (b - a > precision) {
        if (fc < fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - r * (b - a);
            fc = discs(c).separation;
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + r * (b - a);
            fd = discs(d).separation;
        }
    }
    return 0.5 * (a + b);
}

// The instant in [a, b] where separation − (sun + side·planet) changes sign.
double contact(double a, double b, double side) {
    const auto f = [side](double jd) {
        const Discs d = discs(jd);
        return d.separation - (d.sun + side * d.planet);
    };
    const bool a_above = f(a) > 0.0;
    while (b - a > precision) {
        const double m = 0.5 * (a + b);
        if ((f(m) > 0.0) == a_above) {
            a = m;
        } else {
            b = m;
        }
    }
    return 0.5 * (a + b);
}

} // namespace

int main() {
    swe_set_ephe_path(nullptr);
    char line[256];
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        int planet = 0;
        double jd = 0.0;
        double lat = 0.0;
        double lon = 0.0;
        double height = 0.0;
        const int got = std::sscanf(line, "%d %lf %lf %lf %lf", &planet, &jd, &lat, &lon, &height);
        if (got != 2 && got != 5) {
            continue;
        }
        planet_number = planet == 2 ? SE_VENUS : SE_MERCURY;
        planet_km = planet == 2 ? 6051.8 : 2440.53;
        flags = SEFLG_SWIEPH | SEFLG_EQUATORIAL;
        if (got == 5) {
            swe_set_topo(lon, lat, height);
            flags |= SEFLG_TOPOCTR;
        }
        const double greatest = least_at(jd - 1.0, jd + 1.0);
        const Discs at = discs(greatest);
        const double dt = swe_deltat_ex(greatest, SEFLG_SWIEPH, nullptr) * 86400.0;
        if (!(at.separation < at.sun + at.planet)) {
            std::printf("none\n");
            continue;
        }
        const bool inner = at.separation < at.sun - at.planet;
        const double c1 = contact(greatest - 0.5, greatest, 1.0);
        const double c4 = contact(greatest, greatest + 0.5, 1.0);
        const double c2 = inner ? contact(greatest - 0.5, greatest, -1.0) : std::nan("");
        const double c3 = inner ? contact(greatest, greatest + 0.5, -1.0) : std::nan("");
        std::printf("%.6f %.8f %.8f %.8f %.8f %.8f %.4f", dt, c1, c2, greatest, c3, c4,
                    at.separation);
        if (got == 5) {
            for (const double t : {c1, c2, greatest, c3, c4}) {
                double geopos[3] = {lon, lat, height};
                double s[6];
                double horizon[3];
                place(t, SE_SUN, s);
                swe_azalt(t, SE_EQU2HOR, geopos, 0.0, 0.0, s, horizon);
                std::printf(" %.4f", std::isnan(t) ? std::nan("") : horizon[1]);
            }
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    return 0;
}
