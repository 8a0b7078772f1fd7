#include "apps/planete-tabel/row_output.hpp"

#include <array>

#include "apps/planete-tabel/body_names.hpp"

using planete::all_planets;
using planete::EquatorialPosition;
using planete::InstantRecord;
using planete::JulianDate;
using planete::PlanetGeometry;
using planete::PlanetIndex;

namespace {

const BodyName& sun_names = name_of(planete::Body::sun);
const BodyName& moon_names = name_of(planete::Body::moon);

constexpr std::array<const char*, 6> planet_fields = {"alfa_h", "delta_grd", "magn",
                                                      "r_ua",   "d_ua",      "faza_grd"};

constexpr std::string_view text_heading =
    "corp       alfa (h)  delta (grd)    magn     r (UA)     d (UA)  faza (grd)\n";

const BodyName& names_of(PlanetIndex p) { return name_of(static_cast<planete::Body>(p)); }

// " %10.6f %12.6f": a body's right ascension and declination in a text line.
char* put_place(char* out, const EquatorialPosition& place) {
    *out++ = ' ';
    out = put_fixed(out, place.right_ascension, 10, 6);
    *out++ = ' ';
    return put_fixed(out, place.declination, 12, 6);
}

} // namespace

std::string csv_header() {
    std::string header = "instant,jd";
    for (const PlanetIndex p : all_planets) {
        for (const char* field : planet_fields) {
            header.append(",").append(names_of(p).column).append("_").append(field);
        }
    }
    for (const BodyName* body : {&sun_names, &moon_names}) {
        header.append(",").append(body->column).append("_alfa_h,");
        header.append(body->column).append("_delta_grd");
    }
    return header.append("\n");
}

char* put_csv_row(char* out, std::string_view instant, JulianDate jd, const InstantRecord& record) {
    out = put_text(out, instant);
    out = put_csv_number(out, jd.days);
    for (const PlanetIndex p : all_planets) {
        out = put_csv_number(out, record.planets[p].right_ascension);
        out = put_csv_number(out, record.planets[p].declination);
        out = put_csv_number(out, record.magnitudes[p]);
        out = put_csv_number(out, record.geometry[p].r);
        out = put_csv_number(out, record.geometry[p].delta);
        out = put_csv_number(out, record.geometry[p].phase_angle);
    }
    for (const EquatorialPosition* body : {&record.sun, &record.moon}) {
        out = put_csv_number(out, body->right_ascension);
        out = put_csv_number(out, body->declination);
    }
    *out++ = '\n';
    return out;
}

char* put_text_block(char* out, std::string_view instant, JulianDate jd,
                     const InstantRecord& record) {
    out = put_text(out, instant);
    out = put_text(out, "  JD ");
    out = put_fixed(out, jd.days, 0, 9);
    *out++ = '\n';
    out = put_text(out, text_heading);
    for (const PlanetIndex p : all_planets) {
        const PlanetGeometry& g = record.geometry[p];
        out = put_left(out, names_of(p).label, 8);
        out = put_place(out, record.planets[p]);
        *out++ = ' ';
        out = put_fixed(out, record.magnitudes[p], 7, 3);
        *out++ = ' ';
        out = put_fixed(out, g.r, 10, 6);
        *out++ = ' ';
        out = put_fixed(out, g.delta, 10, 6);
        *out++ = ' ';
        out = put_fixed(out, g.phase_angle, 11, 6);
        *out++ = '\n';
    }
    out = put_place(put_left(out, sun_names.label, 8), record.sun);
    *out++ = '\n';
    out = put_place(put_left(out, moon_names.label, 8), record.moon);
    *out++ = '\n';
    *out++ = '\n';
    return out;
}
