#include "common/angles.hpp"

namespace planete {

double resolve_quadrant(double a, double y, AngleUnit unit) {
    const double half = unit == AngleUnit::radians ? pi : 180.0;
    const double s1 = y >= 0.0 ? 1.0 : -1.0;
    const double s2 = a >= 0.0 ? 1.0 : -1.0;
    return a + half - (s1 + s2) * (half / 2.0);
}

} // namespace planete
