/*
 * Adds to a table the columns that depend on an observer's place and on phases. observer_columns
 * turns a Julian date and its record into an ObserverColumns, copying the option flags into it, so
 * the row and text writers need nothing but that struct. The CSV header works from the options
 * instead, so header and rows match only when both come from the same options. The CSV writers
 * begin each field with a comma and write no line end, as they continue a line started elsewhere.
 */
#include "tabel/observer_columns.hpp"

#include "tabel/body_names.hpp"

using planete::all_bodies;
using planete::Body;
using planete::is_planet;
using planete::planet_of;

namespace {

constexpr double arcseconds_per_degree = 3600.0;

void write_number(std::FILE* out, double value) { std::fprintf(out, ",%.17g", value); }

// For the Moon the flag holds "waxing" rather than a measured direction; see observer_columns.
const char* side(bool east) { return east ? "E" : "V"; }

// Whether the body has an elongation and a fraction of its own (not the Sun).
bool has_elongation(Body body) { return body != Body::sun; }

} // namespace

// Only the header writer makes this test itself. observer_columns and write_observer_csv do not
// look at options.events, so a caller must ask here first, or rows would carry fields that the
// header lacks.
bool adds_observer_columns(const ObserverOptions& options) {
    return !options.events && (options.has_place || options.phases);
}

void observer_columns(planete::JulianDate jd, const planete::InstantRecord& record,
                      const ObserverOptions& options, ObserverColumns& columns) {
    // Clears what an earlier instant left in a reused struct. Entries not filled below, such as
    // the Sun's elongation, keep their initial values.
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
            // The diameters arrive in degrees: 0.5 becomes 1800 arcseconds.
            columns.diameter[body] = phases.apparent_diameter[body] * arcseconds_per_degree;
            // planet_of is asked only about bodies that pass is_planet; the Moon's values come
            // from a record of their own after the loop.
            if (is_planet(body)) {
                const planete::PlanetAspect& aspect = phases.planets[planet_of(body)];
                columns.elongation[body] = aspect.elongation;
                columns.east[body] = aspect.east;
                columns.illuminated[body] = aspect.illuminated_fraction;
            }
        }
        columns.elongation[Body::moon] = phases.moon.elongation;
        // A waxing Moon stands east of the Sun, so the flag serves as the direction: waxing prints
        // E, waning V.
        columns.east[Body::moon] = phases.moon.waxing;
        columns.illuminated[Body::moon] = phases.moon.illuminated_fraction;
        columns.moon_phase_angle = phases.moon.phase_angle;
    }
}

void write_observer_csv_header(std::FILE* out, const ObserverOptions& options) {
    if (!adds_observer_columns(options)) {
        return;
    }
    if (options.has_place) {
        // The order of bodies, and of fields within a body, must stay that of write_observer_csv,
        // since nothing else ties a name to its value.
        for (const Body body : all_bodies) {
            std::fprintf(out, ",%s_alt_grd,%s_az_grd", name_of(body).column, name_of(body).column);
        }
    }
    if (options.phases) {
        for (const Body body : all_bodies) {
            const char* name = name_of(body).column;
            if (has_elongation(body)) {
                std::fprintf(out, ",%s_elong_grd,%s_elong_dir", name, name);
            }
            // The planets already have their faza_grd in write_csv_header, so only the Moon's is
            // added here.
            if (body == Body::moon) {
                std::fprintf(out, ",%s_faza_grd", name);
            }
            if (has_elongation(body)) {
                std::fprintf(out, ",%s_iluminat", name);
            }
            std::fprintf(out, ",%s_diam_sec", name);
        }
    }
}

void write_observer_csv(std::FILE* out, const ObserverColumns& columns) {
    if (columns.has_place) {
        for (const Body body : all_bodies) {
            write_number(out, columns.altitude[body]);
            write_number(out, columns.azimuth[body]);
        }
    }
    if (columns.has_phases) {
        // The Moon gives five fields (elongation, direction, phase angle, lit fraction, diameter),
        // a planet four, without the phase angle, and the Sun its diameter alone. The phase angle
        // sits between the two has_elongation blocks, which is why they are not one.
        for (const Body body : all_bodies) {
            if (has_elongation(body)) {
                write_number(out, columns.elongation[body]);
                std::fprintf(out, ",%s", side(columns.east[body]));
            }
            if (body == Body::moon) {
                write_number(out, columns.moon_phase_angle);
            }
            if (has_elongation(body)) {
                write_number(out, columns.illuminated[body]);
            }
            write_number(out, columns.diameter[body]);
        }
    }
}

void write_observer_text(std::FILE* out, const ObserverColumns& columns) {
    std::fputs("corp    ", out);
    if (columns.has_place) {
        std::fputs("   alt (grd)    az (grd)", out);
    }
    if (columns.has_phases) {
        // Each heading is as wide as its field below: 14 characters for the elongation are a
        // space, 11 for the number, a space and the direction letter.
        std::fputs("   elong (grd)  faza (grd) luminat  diam (\")", out);
    }
    std::fputc('\n', out);
    for (const Body body : all_bodies) {
        std::fprintf(out, "%-8s", name_of(body).label);
        if (columns.has_place) {
            std::fprintf(out, " %11.6f %11.6f", columns.altitude[body], columns.azimuth[body]);
        }
        if (columns.has_phases) {
            if (has_elongation(body)) {
                std::fprintf(out, " %11.6f %s", columns.elongation[body], side(columns.east[body]));
            } else {
                // Blanks for the number, the space and the letter (11 + 1 + 1), so that the Sun's
                // diameter stays under its heading.
                std::fprintf(out, " %13s", "");
            }
            if (body == Body::moon) {
                std::fprintf(out, " %11.6f", columns.moon_phase_angle);
            } else {
                std::fprintf(out, " %11s", "");
            }
            if (has_elongation(body)) {
                std::fprintf(out, " %7.5f", columns.illuminated[body]);
            } else {
                std::fprintf(out, " %7s", "");
            }
            std::fprintf(out, " %9.3f", columns.diameter[body]);
        }
        std::fputc('\n', out);
    }
}
