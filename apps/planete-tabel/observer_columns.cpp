#include "apps/planete-tabel/observer_columns.hpp"

#include <string_view>

#include "apps/planete-tabel/body_names.hpp"

using planete::all_bodies;
using planete::Body;
using planete::is_planet;
using planete::planet_of;

namespace {

constexpr double arcseconds_per_degree = 3600.0;

// A space and the value with six decimals in a field of `width`.
char* put_field(char* out, double value, int width, int decimals) {
    *out++ = ' ';
    return put_fixed(out, value, width, decimals);
}

// A space and `width` blanks: a field a body does not have.
char* put_blank(char* out, int width) {
    *out++ = ' ';
    return put_left(out, "", width);
}

const char* side(bool east) { return east ? "E" : "V"; }

// Whether the body has an elongation and a fraction of its own (not the Sun).
bool has_elongation(Body body) { return body != Body::sun; }

} // namespace

bool adds_observer_columns(const ObserverOptions& options) {
    return !options.events && (options.has_place || options.phases);
}

void observer_columns(planete::JulianDate jd, const planete::InstantRecord& record,
                      const ObserverOptions& options, ObserverColumns& columns) {
    columns = ObserverColumns{};
    columns.has_place = options.has_place;
    columns.has_phases = options.phases;
    if (options.has_place) {
        planete::ObservedInstant sky{};
        planete::observe_instant(jd, record, options.place, options.atmosphere, sky);
        for (const Body body : all_bodies) {
            columns.altitude[body] = sky.bodies[body].altitude;
            columns.azimuth[body] = sky.bodies[body].azimuth;
        }
    }
    if (options.phases) {
        planete::PhaseRecord phases{};
        planete::phase_and_elongation(jd, record, phases);
        for (const Body body : all_bodies) {
            columns.diameter[body] = phases.apparent_diameter[body] * arcseconds_per_degree;
            if (is_planet(body)) {
                const planete::PlanetAspect& aspect = phases.planets[planet_of(body)];
                columns.elongation[body] = aspect.elongation;
                columns.east[body] = aspect.east;
                columns.illuminated[body] = aspect.illuminated_fraction;
            }
        }
        columns.elongation[Body::moon] = phases.moon.elongation;
        columns.east[Body::moon] = phases.moon.waxing;
        columns.illuminated[Body::moon] = phases.moon.illuminated_fraction;
        columns.moon_phase_angle = phases.moon.phase_angle;
    }
}

std::string observer_csv_header(const ObserverOptions& options) {
    std::string header;
    if (!adds_observer_columns(options)) {
        return header;
    }
    const auto add = [&header](const char* body, const char* field) {
        header.append(",").append(body).append("_").append(field);
    };
    if (options.has_place) {
        for (const Body body : all_bodies) {
            add(name_of(body).column, "alt_grd");
            add(name_of(body).column, "az_grd");
        }
    }
    if (options.phases) {
        for (const Body body : all_bodies) {
            const char* name = name_of(body).column;
            if (has_elongation(body)) {
                add(name, "elong_grd");
                add(name, "elong_dir");
            }
            if (body == Body::moon) {
                add(name, "faza_grd");
            }
            if (has_elongation(body)) {
                add(name, "iluminat");
            }
            add(name, "diam_sec");
        }
    }
    return header;
}

char* put_observer_csv(char* out, const ObserverColumns& columns) {
    if (columns.has_place) {
        for (const Body body : all_bodies) {
            out = put_csv_number(out, columns.altitude[body]);
            out = put_csv_number(out, columns.azimuth[body]);
        }
    }
    if (columns.has_phases) {
        for (const Body body : all_bodies) {
            if (has_elongation(body)) {
                out = put_csv_number(out, columns.elongation[body]);
                *out++ = ',';
                out = put_text(out, side(columns.east[body]));
            }
            if (body == Body::moon) {
                out = put_csv_number(out, columns.moon_phase_angle);
            }
            if (has_elongation(body)) {
                out = put_csv_number(out, columns.illuminated[body]);
            }
            out = put_csv_number(out, columns.diameter[body]);
        }
    }
    return out;
}

char* put_observer_text(char* out, const ObserverColumns& columns) {
    out = put_text(out, "corp    ");
    if (columns.has_place) {
        out = put_text(out, "   alt (grd)    az (grd)");
    }
    if (columns.has_phases) {
        out = put_text(out, "   elong (grd)  faza (grd) luminat  diam (\")");
    }
    *out++ = '\n';
    for (const Body body : all_bodies) {
        out = put_left(out, name_of(body).label, 8);
        if (columns.has_place) {
            out = put_field(out, columns.altitude[body], 11, 6);
            out = put_field(out, columns.azimuth[body], 11, 6);
        }
        if (columns.has_phases) {
            if (has_elongation(body)) {
                out = put_field(out, columns.elongation[body], 11, 6);
                *out++ = ' ';
                out = put_text(out, side(columns.east[body]));
            } else {
                out = put_blank(out, 13);
            }
            out = body == Body::moon ? put_field(out, columns.moon_phase_angle, 11, 6)
                                     : put_blank(out, 11);
            out = has_elongation(body) ? put_field(out, columns.illuminated[body], 7, 5)
                                       : put_blank(out, 7);
            out = put_field(out, columns.diameter[body], 9, 3);
        }
        *out++ = '\n';
    }
    return out;
}
