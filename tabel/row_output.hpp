// Writing the rows: CSV with full double precision, or aligned text.
#pragma once

#include <cstdio>
#include <string_view>

#include <planete/ephemeris.hpp>

// The CSV header: instant,jd, then per planet <name>_alfa_h, _delta_grd,
// _magn, _r_ua, _d_ua, _faza_grd, then soare_ and luna_ alfa_h, delta_grd;
// without the line end, so that more columns can follow.
void write_csv_header(std::FILE* out);

// One CSV line of the instant's text, its Julian date and its record; every
// number as %.17g, so that it reads back to the same double; without the line
// end.
void write_csv_row(std::FILE* out, std::string_view instant, planete::JulianDate jd,
                   const planete::InstantRecord& record);

// One block of aligned text: a line with the instant and the Julian date, a
// heading line, one line per body; the empty line that ends a block is the
// caller's.
void write_text_block(std::FILE* out, std::string_view instant, planete::JulianDate jd,
                      const planete::InstantRecord& record);
