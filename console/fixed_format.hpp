// Fixed-point text of a number, as the result table prints it.
#pragma once

#include <array>
#include <cstddef>

// Decimals beyond this are written as this many.
inline constexpr int fixed_max_decimals = 30;

// The text of a number (sign, integer part, point, decimals) and the blanks that go
// in front of it. The longest text is that of the largest double: 1 + 309 + 1 + 30.
struct FixedText {
    std::array<char, 344> text;
    std::size_t length;
    std::size_t padding; // blanks written before the text
};

// x in fixed point with `decimals` places (0..fixed_max_decimals), right-justified in
// `width` columns. The magnitude is first cut to 12 significant decimal digits (every
// further digit counts as 0), then rounded half away from zero, on the decimal digits
// of the exact binary value. A negative x keeps its minus sign also when it rounds to
// zero (-0.0004 gives -0.000); zero itself, also -0.0, has none. A text wider than the
// field is not cut. Not-a-number and infinities give NAN, INF and -INF.
FixedText format_fixed(double x, int width, int decimals);
