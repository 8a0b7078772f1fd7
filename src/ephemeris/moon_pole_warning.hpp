// The Moon's warning line of the 1.0 form of compute_instant.
#pragma once

#include <string_view>

#include <planete/ephemeris.hpp>

namespace planete {

// The line, without a line end, as the program planete writes it.
inline constexpr std::string_view moon_pole_warning = "  alfa nedefinit ! ";

// Hands moon_pole_warning to warnings when record.moon_right_ascension_undefined
// is set and warnings.write_line is not null; else does nothing.
void report_moon_pole(const InstantRecord& record, const WarningSink& warnings);

} // namespace planete
