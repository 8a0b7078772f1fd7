// The observer's columns of a table row: altitude and azimuth at a place;
// phase, elongation and apparent diameter.
#pragma once

#include <cstddef>
#include <string>

#include "apps/planete-tabel/number_text.hpp"
#include "apps/planete-tabel/observer_options.hpp"
#include <planete/ephemeris.hpp>
#include <planete/observer.hpp>

// The values of the observer's columns of one instant.
struct ObserverColumns {
    bool has_place;
    bool has_phases;
    // With a place: topocentric, degrees; the altitude with the refraction of
    // the options' air, the azimuth from north through east [0, 360).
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

// Whether the options add columns to the table.
bool adds_observer_columns(const ObserverOptions& options);

// The observer's columns of the instant jd, whose record compute_instant
// filled; what the options do not ask for is left 0.
void observer_columns(planete::JulianDate jd, const planete::InstantRecord& record,
                      const ObserverOptions& options, ObserverColumns& columns);

// The names of the columns, each after a comma: with a place <body>_alt_grd,
// <body>_az_grd for the nine bodies; with phases per planet <name>_elong_grd,
// _elong_dir (E or V), _iluminat, _diam_sec, then soare_diam_sec, then
// luna_elong_grd, _elong_dir, _faza_grd, _iluminat, _diam_sec. Empty when the
// options add no columns.
std::string observer_csv_header(const ObserverOptions& options);

// Most bytes of the columns of one row, in CSV and in text (whatever the values).
inline constexpr std::size_t observer_csv_size = planete::body_count * 8 * (1 + shortest_size);
inline constexpr std::size_t observer_text_size =
    80 + planete::body_count * (8 + 6 * (1 + fixed_size(6)) + 3 + 1);
inline constexpr std::size_t observer_row_size =
    observer_csv_size > observer_text_size ? observer_csv_size : observer_text_size;

// Writes the values of the columns at out, each after a comma, in the shortest
// form that reads back to the same double. Returns the end.
char* put_observer_csv(char* out, const ObserverColumns& columns);

// Writes the columns as a second table of a text block at out: a heading line
// and one line per body. Returns the end.
char* put_observer_text(char* out, const ObserverColumns& columns);
