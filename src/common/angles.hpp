// Degree and radian conversions and the quadrant rule of every right ascension.
#pragma once

#include <numbers>

namespace planete {

inline constexpr double pi = std::numbers::pi;

// x degrees in radians, as x·π/180.
constexpr double radians(double degrees) { return degrees * pi / 180.0; }

// x radians in degrees, as x·180/π.
constexpr double degrees(double radians) { return radians * 180.0 / pi; }

enum class AngleUnit { radians, degrees };

// Brings a = arctan(y/x) to the full circle. y is a quantity with the sign of
// sin α; a is in the given unit. s1 = +1 when y >= 0 else -1, s2 = +1 when
// a >= 0 else -1, and α = a + half − (s1 + s2)·half/2, with half = π or 180.
// Quadrant I keeps a, II and III add a half turn, IV a full turn; a zero y
// with a zero or negative-zero a counts as quadrant I. Result in [0, full turn).
double resolve_quadrant(double a, double y, AngleUnit unit);

} // namespace planete
