// The rows in memory: CSV with the shortest decimals that read back to the
// same doubles, or aligned text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "apps/planete-tabel/instant.hpp"
#include "apps/planete-tabel/number_text.hpp"
#include <planete/ephemeris.hpp>

// Numbers of one CSV row: the Julian date, six per planet, two for the Sun
// and two for the Moon.
inline constexpr std::size_t csv_numbers = 1 + 6 * planete::planet_count + 2 + 2;

// Most bytes of one CSV row and of one text block (whatever the values).
inline constexpr std::size_t csv_row_size =
    instant_text_size + csv_numbers * (1 + shortest_size) + 1;
inline constexpr std::size_t text_block_size =
    (instant_text_size + 5 + fixed_size(9) + 1) + 80 +
    planete::planet_count * (8 + 6 * (1 + fixed_size(6)) + 1) +
    2 * (8 + 2 * (1 + fixed_size(6)) + 1) + 1;
inline constexpr std::size_t row_size =
    csv_row_size > text_block_size ? csv_row_size : text_block_size;

// The CSV header line: instant,jd, then per planet <name>_alfa_h,
// _delta_grd, _magn, _r_ua, _d_ua, _faza_grd, then soare_ and luna_ alfa_h,
// delta_grd.
std::string csv_header();

// Writes one CSV line at out (at most csv_row_size bytes): the instant's
// text, its Julian date and its record, every number in the shortest form
// that reads back to the same double. Returns the end.
char* put_csv_row(char* out, std::string_view instant, planete::JulianDate jd,
                  const planete::InstantRecord& record);

// Writes one block of aligned text at out (at most text_block_size bytes): a
// line with the instant and the Julian date, a heading line, one line per
// body, an empty line. Returns the end.
char* put_text_block(char* out, std::string_view instant, planete::JulianDate jd,
                     const planete::InstantRecord& record);
