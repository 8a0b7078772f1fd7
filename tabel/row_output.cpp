/*
 * Writes the main columns of one instant, as CSV or as an aligned text block: the planets first,
 * then the Sun and the Moon with their positions only. For a planet, position, magnitude and
 * geometry come from separate arrays of the record under the same index. The CSV header and the
 * CSV row walk the bodies independently, so a change of order or fields in one has to be made in
 * the other.
 */
#include "tabel/row_output.hpp"

#include <array>

#include "tabel/body_names.hpp"

using planete::all_planets;
using planete::EquatorialPosition;
using planete::InstantRecord;
using planete::JulianDate;
using planete::PlanetGeometry;
using planete::PlanetIndex;

namespace {

const BodyName& sun_names = name_of(planete::Body::sun);
const BodyName& moon_names = name_of(planete::Body::moon);

// Must keep the order of the six write_number calls per planet in write_csv_row.
constexpr std::array<const char*, 6> planet_fields = {"alfa_h", "delta_grd", "magn",
                                                      "r_ua",   "d_ua",      "faza_grd"};

// The cast relies on a planet having the same number in PlanetIndex and in Body.
const BodyName& names_of(PlanetIndex p) { return name_of(static_cast<planete::Body>(p)); }

void write_number(std::FILE* out, double value) { std::fprintf(out, ",%.17g", value); }

} // namespace

void write_csv_header(std::FILE* out) {
    std::fputs("instant,jd", out);
    for (const PlanetIndex p : all_planets) {
        for (const char* field : planet_fields) {
            std::fprintf(out, ",%s_%s", names_of(p).column, field);
        }
    }
    for (const BodyName* body : {&sun_names, &moon_names}) {
        std::fprintf(out, ",%s_alfa_h,%s_delta_grd", body->column, body->column);
    }
}

void write_csv_row(std::FILE* out, std::string_view instant, JulianDate jd,
                   const InstantRecord& record) {
    // A string_view need not end in a zero byte, so exactly size() characters are written.
    std::fwrite(instant.data(), 1, instant.size(), out);
    write_number(out, jd.days);
    for (const PlanetIndex p : all_planets) {
        write_number(out, record.planets[p].right_ascension);
        write_number(out, record.planets[p].declination);
        write_number(out, record.magnitudes[p]);
        write_number(out, record.geometry[p].r);
        write_number(out, record.geometry[p].delta);
        write_number(out, record.geometry[p].phase_angle);
    }
    for (const EquatorialPosition* body : {&record.sun, &record.moon}) {
        write_number(out, body->right_ascension);
        write_number(out, body->declination);
    }
}

void write_text_block(std::FILE* out, std::string_view instant, JulianDate jd,
                      const InstantRecord& record) {
    // The precision of %.*s must be an int, hence the cast; it also stops the output at the end of
    // the view. Nine decimals of a day resolve about 0.09 ms.
    std::fprintf(out, "%.*s  JD %.9f\n", static_cast<int>(instant.size()), instant.data(), jd.days);
    std::fputs("corp       alfa (h)  delta (grd)    magn     r (UA)     d (UA)  faza (grd)\n", out);
    for (const PlanetIndex p : all_planets) {
        const PlanetGeometry& g = record.geometry[p];
        std::fprintf(out, "%-8s %10.6f %12.6f %7.3f %10.6f %10.6f %11.6f\n", names_of(p).label,
                     record.planets[p].right_ascension, record.planets[p].declination,
                     record.magnitudes[p], g.r, g.delta, g.phase_angle);
    }
    // The widths repeat those of the planet lines, so these two values fall under the same
    // headings; the other four columns stay empty.
    std::fprintf(out, "%-8s %10.6f %12.6f\n", sun_names.label, record.sun.right_ascension,
                 record.sun.declination);
    std::fprintf(out, "%-8s %10.6f %12.6f\n", moon_names.label, record.moon.right_ascension,
                 record.moon.declination);
}
