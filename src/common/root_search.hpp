// The two refinements beneath the searches of events: the bisection of a
// change of side and the golden section of an extreme, on any function of time.
#pragma once

#include <cmath>

namespace planete {

// The instant in [a, b] where value(t) − level changes side, to within
// `precision` (the width of the last bracket; the middle of it is returned),
// or to neighbouring doubles where those are farther apart (Julian dates of
// 2^36 days and more for a second); a_above is the side of a (value ≥
// level), and b lies on the other.
template <class Value>
double bisect_crossing(Value value, double level, double a, double b, bool a_above,
                       double precision) {
    while (b - a > precision) {
        const double m = 0.5 * (a + b);
        if (!(m > a && m < b)) {
            break;
        }
        if ((value(m) >= level) == a_above) {
            a = m;
        } else {
            b = m;
        }
    }
    return 0.5 * (a + b);
}

// The maximum (sense +1) or minimum (sense −1) of value on [a, b], by golden
// section to within `precision`; `extreme` receives the value there. At most
// `most_golden_sections`: a day comes to a second in 25, and the bound ends
// the search where the doubles are too far apart to get to `precision`.
inline constexpr int most_golden_sections = 64;

template <class Value>
double golden_section_extreme(Value value, double a, double b, double sense, double precision,
                              double& extreme) {
    const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
    double c = b - ratio * (b - a);
    double d = a + ratio * (b - a);
    double fc = sense * value(c);
    double fd = sense * value(d);
    for (int k = 0; k < most_golden_sections && b - a > precision; ++k) {
        if (fc > fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - ratio * (b - a);
            fc = sense * value(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + ratio * (b - a);
            fd = sense * value(d);
        }
    }
    const double t = 0.5 * (a + b);
    extreme = value(t);
    return t;
}

} // namespace planete
