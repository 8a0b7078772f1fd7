// The observer's columns of a table row: altitude and azimuth at a place;
// phase, elongation and apparent diameter.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "apps/planete-tabel/rows/column_table.hpp"
#include "apps/planete-tabel/text/number_text.hpp"
#include "apps/planete-tabel/values/observer_options.hpp"
#include <planete/ephemeris.hpp>
#include <planete/observer.hpp>
#include <planete/theory.hpp>

// The values of the observer's columns of one instant.
struct ObserverColumns {
    bool has_place;
    bool has_phases;
    // With a place: topocentric, degrees; the altitude with the refraction of
    // the observer's air, the azimuth from north through east [0, 360).
    planete::BodyTable<double> altitude;
    planete::BodyTable<double> azimuth;
    // With phases (geocentric): for the planets and the Moon the elongation
    // from the Sun (degrees [0, 180]), east of it or not, the illuminated
    // fraction (0 to 1); the Moon's phase angle (degrees); every body's
    // apparent diameter (arcseconds). The Sun's elongation and fraction are 0.
    planete::BodyTable<double> elongation;
    planete::BodyTable<bool> east;
    planete::BodyTable<double> illuminated;
    double moon_phase_angle;
    planete::BodyTable<double> diameter;
};

// Which of the observer's columns the rows have: the altitude and azimuth
// seen by an observer (--location, with the air of --pressure and
// --temperature), the phases (--phases), both or none.
struct ObserverColumnSet {
    std::optional<ObserverOptions> observer;
    bool phases = false;
};

// Whether the set adds columns to the table.
bool adds_observer_columns(const ObserverColumnSet& set);

// The observer's columns of the instant jd, whose record the theory of choice
// computed (compute_instant(jd, choice, record) of <planete/theory.hpp>), in
// the apparent frame (the observer's routines take the apparent places);
// what the set does not ask for is left 0.
void observer_columns(planete::JulianDate jd, const planete::TheoryChoice& choice,
                      const planete::InstantRecord& record, const ObserverColumnSet& set,
                      ObserverColumns& columns);

// The names of the columns, each after a comma: with a place <body>_alt_grd,
// <body>_az_grd for the nine bodies; with phases per planet <name>_elong_grd,
// _elong_dir (E or V), _iluminat, _diam_sec, then soare_diam_sec, then
// luna_elong_grd, _elong_dir, _faza_grd, _iluminat, _diam_sec; of the bodies
// the filter lists and the columns it keeps (filter.columns.observer). Empty
// when the set adds no columns.
std::string observer_csv_header(const ObserverColumnSet& set,
                                const BodyFilter& filter = every_body_filter);

// The columns: with a place the altitude and the azimuth of every body; with
// phases the elongation and its side and the illuminated fraction of every
// body but the Sun, the Moon's phase angle, every body's apparent diameter.
namespace observer_column_table {

using planete::Body;

constexpr bool every_body(Body) { return true; }
constexpr bool not_the_sun(Body body) { return body != Body::sun; }
constexpr bool the_moon(Body body) { return body == Body::moon; }

inline constexpr std::array<Column<ObserverColumns>, 7> table = {{
    {"alt", "", "alt_grd", "   alt (grd)", ColumnForm::number, 11, 6, every_body,
     [](const ObserverColumns& c, Body b) { return c.altitude[b]; }, Sexagesimal::degrees,
     "   alt (gms)"},
    {"az", "", "az_grd", "    az (grd)", ColumnForm::number, 11, 6, every_body,
     [](const ObserverColumns& c, Body b) { return c.azimuth[b]; }, Sexagesimal::circle,
     "    az (gms)"},
    // The heading of the elongation stands over its side as well, and
    // --columns picks the two together.
    {"elong", "", "elong_grd", "   elong (grd)", ColumnForm::number, 11, 6, not_the_sun,
     [](const ObserverColumns& c, Body b) { return c.elongation[b]; }},
    {"elong", "", "elong_dir", "", ColumnForm::side, 1, 0, not_the_sun,
     [](const ObserverColumns& c, Body b) { return c.east[b] ? 1.0 : 0.0; }},
    {"faza", "phase", "faza_grd", "  faza (grd)", ColumnForm::number, 11, 6, the_moon,
     [](const ObserverColumns& c, Body) { return c.moon_phase_angle; }},
    {"iluminat", "illuminated", "iluminat", " luminat", ColumnForm::number, 7, 5, not_the_sun,
     [](const ObserverColumns& c, Body b) { return c.illuminated[b]; }},
    {"diam", "", "diam_sec", "  diam (\")", ColumnForm::number, 9, 3, every_body,
     [](const ObserverColumns& c, Body b) { return c.diameter[b]; }},
}};
// The first place_columns are the place's, the rest the phases'.
inline constexpr std::size_t place_columns = 2;
inline constexpr ColumnMask place_mask = (ColumnMask{1} << place_columns) - 1;
inline constexpr ColumnMask phases_mask = ((ColumnMask{1} << table.size()) - 1) & ~place_mask;

inline constexpr Columns<ObserverColumns> all(table);

} // namespace observer_column_table

// Most bytes of the columns of one row, in CSV and in text (whatever the values).
inline constexpr std::size_t observer_csv_size = csv_columns_size(observer_column_table::all);
inline constexpr std::size_t observer_text_size =
    (8 + text_heading_size(observer_column_table::all) + 1) +
    text_lines_size(observer_column_table::all);
inline constexpr std::size_t observer_row_size =
    observer_csv_size > observer_text_size ? observer_csv_size : observer_text_size;

// Writes the values of the columns at out (those the filter keeps), each
// after a comma, in the shortest form that reads back to the same double.
// Returns the end.
char* put_observer_csv(char* out, const ObserverColumns& columns,
                       const BodyFilter& filter = every_body_filter);

// Writes the columns the filter keeps as a second table of a text block at
// out: a heading line and one line per body that the filter gives a line and
// that has one of them; nothing without a column. Returns the end.
char* put_observer_text(char* out, const ObserverColumns& columns,
                        const BodyFilter& filter = every_body_filter);
