// The columns a terminal gives a character: none for marks and formats, two for East
// Asian wide letters and emoji, one for the rest. The tables are generated from the
// Unicode character database (scripts/character_widths.py) and committed.
#pragma once

#include <span>

struct CodeRange {
    char32_t first;
    char32_t last;
};

// Sorted, disjoint ranges of code points.
extern const std::span<const CodeRange> zero_width_ranges;
extern const std::span<const CodeRange> double_width_ranges;
// The Unicode version the tables come from, as "15.0.0".
extern const char character_width_unicode_version[];

// 0, 1 or 2.
int character_columns(char32_t c);
