// Angles in the sexagesimal form of the text tables: a right ascension in
// hours, minutes and seconds, a declination or an altitude in degrees,
// minutes and seconds of arc, an azimuth the same round the circle.
#pragma once

#include <cstddef>

enum class Sexagesimal {
    none,    // the decimal form
    hours,   // HH MM SS.S, 00 to 23 hours
    degrees, // +DD MM SS, the sign always written
    circle,  // DDD MM SS, 000 to 359 degrees
};

// The most characters of a sexagesimal field, the decimal form of a value
// that is not finite aside.
inline constexpr std::size_t sexagesimal_size = 10;

// Writes value (hours, degrees from -90 to 90, or degrees of the circle)
// right-justified in a field of width characters. It is rounded once, to the
// last figure written (0.1 s of time, 1" of arc), and the rounding carries:
// 59.96 s is the next minute, never 60 in a field, 24 hours are 00 00 00.0
// and 360 degrees of the circle 000 00 00. The sign of negative degrees
// stays however small they are (-00 30 00); degrees that round to zero are
// +00 00 00. A value that is not finite, degrees past 99 (of the circle,
// outside -1e6 to 1e6) and hours past a million are written as put_fixed
// writes them with `decimals` decimals. Returns the end.
char* put_sexagesimal(char* out, double value, Sexagesimal form, int width, int decimals);
