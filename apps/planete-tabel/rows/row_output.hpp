// The rows in memory: CSV with the shortest decimals that read back to the
// same doubles, or aligned text.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "apps/planete-tabel/rows/column_table.hpp"
#include "apps/planete-tabel/text/number_text.hpp"
#include "apps/planete-tabel/values/instant.hpp"
#include "apps/planete-tabel/values/theory_options.hpp"
#include <planete/ephemeris.hpp>
#include <planete/theory.hpp>

// The columns of a record: per planet its right ascension, declination,
// magnitude, distances from the Sun and the Earth and phase angle; for the
// Sun and the Moon their right ascension and declination.
namespace record_columns {

using planete::Body;
using planete::InstantRecord;

constexpr bool every_body(Body) { return true; }
constexpr bool planets(Body body) { return planete::is_planet(body); }

constexpr const planete::EquatorialPosition& place(const InstantRecord& record, Body body) {
    return body == Body::sun    ? record.sun
           : body == Body::moon ? record.moon
                                : record.planets[planete::planet_of(body)];
}

inline constexpr std::array<Column<InstantRecord>, 6> table = {{
    {"alfa", "ra", "alfa_h", "   alfa (h)", ColumnForm::number, 10, 6, every_body,
     [](const InstantRecord& r, Body b) { return place(r, b).right_ascension; }, Sexagesimal::hours,
     " alfa (hms)"},
    {"delta", "dec", "delta_grd", "  delta (grd)", ColumnForm::number, 12, 6, every_body,
     [](const InstantRecord& r, Body b) { return place(r, b).declination; }, Sexagesimal::degrees,
     "  delta (gms)"},
    {"magn", "mag", "magn", "    magn", ColumnForm::number, 7, 3, planets,
     [](const InstantRecord& r, Body b) { return r.magnitudes[planete::planet_of(b)]; }},
    {"r", "", "r_ua", "     r (UA)", ColumnForm::number, 10, 6, planets,
     [](const InstantRecord& r, Body b) { return r.geometry[planete::planet_of(b)].r; }},
    {"d", "", "d_ua", "     d (UA)", ColumnForm::number, 10, 6, planets,
     [](const InstantRecord& r, Body b) { return r.geometry[planete::planet_of(b)].delta; }},
    {"faza", "phase", "faza_grd", "  faza (grd)", ColumnForm::number, 11, 6, planets,
     [](const InstantRecord& r, Body b) { return r.geometry[planete::planet_of(b)].phase_angle; }},
}};
} // namespace record_columns

// What a row shows of the theory that computed it: nothing for the
// program's theory, whose rows keep their form; for the precise theory its
// frame and the ΔT used, in CSV a column delta_t_s after jd, in text a line
// after the instant's:
//   Teorie: precisa (VSOP87, ELP-2000/82 Meeus, IAU 2006/2000B), Delta T 69.184 s
//   Teorie: precisa (VSOP87, ELP-2000/82 Meeus), astrometrice ICRS, Delta T 69.184 s
struct TheoryShown {
    bool shown = false;
    planete::Frame frame = planete::Frame::apparent;
    double delta_t = 0.0; // seconds
};

// The decimals of ΔT in the theory's line of a text block, seconds, and the
// most characters of that line before its ΔT (precise_theory_line of
// values/theory_options.hpp).
inline constexpr int theory_line_decimals = 3;
inline constexpr std::size_t theory_line_size = 80;
static_assert(precise_theory_line(planete::Frame::apparent).size() <= theory_line_size &&
              precise_theory_line(planete::Frame::icrs).size() <= theory_line_size);

// Most bytes of one CSV row and of one text block (whatever the values): the
// instant, its UT and the Julian date, the theory's ΔT, then the columns. (A
// Z written after a date-time stays far within the instant's room, which is
// a Julian date's.)
inline constexpr std::size_t csv_row_size =
    instant_text_size + 1 + instant_text_size + 1 + shortest_size + 1 + shortest_size +
    csv_columns_size(Columns<planete::InstantRecord>(record_columns::table)) + 1;
inline constexpr std::size_t text_block_size =
    (instant_text_size + 5 + instant_text_size + 5 + fixed_size(9) + 1) +
    (theory_line_size + fixed_size(theory_line_decimals) + 3) +
    (8 + text_heading_size(Columns<planete::InstantRecord>(record_columns::table)) + 1) +
    text_lines_size(Columns<planete::InstantRecord>(record_columns::table)) + 1;
inline constexpr std::size_t row_size =
    csv_row_size > text_block_size ? csv_row_size : text_block_size;

// The CSV header line: instant, ut when asked for, jd, delta_t_s when the
// theory is shown, then per planet <name>_alfa_h, _delta_grd, _magn, _r_ua,
// _d_ua, _faza_grd, then soare_ and luna_ alfa_h, delta_grd; of the bodies
// the filter lists and the columns it keeps (filter.columns.record).
std::string csv_header(bool ut_column = false, const BodyFilter& filter = every_body_filter,
                       bool delta_t_column = false);

// Writes one CSV line at out (at most csv_row_size bytes): the instant's
// text, its UT when ut is not empty, its Julian date, the theory's ΔT when
// shown and its record (the bodies and columns of the filter), every number in the
// shortest form that reads back to the same double. Returns the end.
char* put_csv_row(char* out, std::string_view instant, planete::JulianDate jd,
                  const planete::InstantRecord& record, std::string_view ut = {},
                  const BodyFilter& filter = every_body_filter, const TheoryShown& theory = {});

// Writes one block of aligned text at out (at most text_block_size bytes): a
// line with the instant, its UT when ut is not empty ("  UT <ut>") and the
// Julian date, the theory's line when shown, the record's table of the
// columns the filter keeps (put_text_table of rows/column_table.hpp: a
// heading line and a line per body that the filter gives a line and that has
// one of the columns; none without a column), an empty line. Returns the end.
char* put_text_block(char* out, std::string_view instant, planete::JulianDate jd,
                     const planete::InstantRecord& record, std::string_view ut = {},
                     const BodyFilter& filter = every_body_filter, const TheoryShown& theory = {});
