#include "apps/planete-tabel/rows/observer_columns.hpp"

using planete::all_bodies;
using planete::Body;
using planete::is_planet;
using planete::planet_of;

namespace {

constexpr double arcseconds_per_degree = 3600.0;

// The columns the set asks for and --columns keeps: the place's, the
// phases' or both. In CSV the place's come first for every body, then the
// phases'; in text they share each body's line.
ColumnMask place_part(bool has_place, const BodyFilter& filter) {
    return has_place ? filter.columns.observer & observer_column_table::place_mask : 0;
}
ColumnMask phases_part(bool has_phases, const BodyFilter& filter) {
    return has_phases ? filter.columns.observer & observer_column_table::phases_mask : 0;
}

} // namespace

bool adds_observer_columns(const ObserverColumnSet& set) {
    return set.observer.has_value() || set.phases;
}

void observer_columns(planete::JulianDate jd, const planete::TheoryChoice& choice,
                      const planete::InstantRecord& record, const ObserverColumnSet& set,
                      ObserverColumns& columns) {
    columns = ObserverColumns{};
    columns.has_place = set.observer.has_value();
    columns.has_phases = set.phases;
    if (set.observer) {
        planete::ObservedInstant sky{};
        planete::observe_instant(jd, choice, record, set.observer->place, set.observer->atmosphere,
                                 sky);
        for (const Body body : all_bodies) {
            columns.altitude[body] = sky.bodies[body].altitude;
            columns.azimuth[body] = sky.bodies[body].azimuth;
        }
    }
    if (set.phases) {
        planete::PhaseRecord phases{};
        planete::phase_and_elongation(jd, choice, record, phases);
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

std::string observer_csv_header(const ObserverColumnSet& set, const BodyFilter& filter) {
    std::string header;
    using observer_column_table::all;
    append_csv_names(header, all, filter, place_part(set.observer.has_value(), filter));
    append_csv_names(header, all, filter, phases_part(set.phases, filter));
    return header;
}

char* put_observer_csv(char* out, const ObserverColumns& columns, const BodyFilter& filter) {
    using observer_column_table::table;
    out = put_csv_values<table>(out, columns, filter, place_part(columns.has_place, filter));
    return put_csv_values<table>(out, columns, filter, phases_part(columns.has_phases, filter));
}

char* put_observer_text(char* out, const ObserverColumns& columns, const BodyFilter& filter) {
    return put_text_table<observer_column_table::table>(
        out, columns, filter,
        place_part(columns.has_place, filter) | phases_part(columns.has_phases, filter));
}
