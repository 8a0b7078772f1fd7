#include "planets/planet_elements.hpp"

#include "common/fp_fault.hpp"

namespace planete {

namespace {

// c0 + c1·T + c2·T² + c3·T³; an empty cell of the coefficient table is 0.
struct Cubic {
    double c0;
    double c1;
    double c2;
    double c3;
};

double evaluate(const Cubic& p, double t) {
    return p.c0 + p.c1 * t + p.c2 * t * t + p.c3 * t * t * t;
}

// clang-format off
// Mean longitude L, degrees.
constexpr Cubic mean_longitude[planet_count] = {
    //   c0              c1                c2                   c3
    {252.250905555,  149474.072249,   0.000303972222222,   2.77777777778e-8}, // 1 Mercury
    {181.979800833,  58519.2130303,   0.000310611111111,   2.77777777778e-8}, // 2 Venus
    {355.433274722,  19141.6964747,   0.000310972222222,   2.77777777778e-8}, // 3 Mars
    {34.3514838889,  3036.30278889,   0.00022375,          2.77777777778e-8}, // 4 Jupiter
    {50.077471389,   1223.51101417,   0.000519527777778,   0.0},              // 5 Saturn
    {314.055005,     429.86405611,    0.000304333333333,   2.77777777778e-8}, // 6 Uranus
    {304.348665555,  219.883309167,   0.00030925,          2.77777777778e-8}, // 7 Neptune
};

// Longitude of perihelion ϖ, degrees.
constexpr Cubic perihelion_longitude[planet_count] = {
    {77.4561191667,  1.55647722222,   0.00029588888889,    5.55555555556e-8}, // 1 Mercury
    {131.563707222,  1.40222055556,  -0.00107272222222,   -5.25e-6},          // 2 Venus
    {336.060233889,  1.84104416667,   0.000135111111111,   2.77777777778e-7}, // 3 Mars
    {14.3313091667,  1.61263805556,   0.001031444444445,  -4.41666666667e-6}, // 4 Jupiter
    {93.056787222,   1.96376055556,   0.0008375,           5.02777777778e-6}, // 5 Saturn
    {173.005159167,  1.48637916667,   0.0002145,           4.16666666667e-7}, // 6 Uranus
    {48.1236905556,  1.42627,         0.00037913888889,   -2.77777777778e-8}, // 7 Neptune
};

// Longitude of the ascending node Ω, degrees.
constexpr Cubic node_longitude[planet_count] = {
    {48.3308930555,  1.18618861111,   0.000175888888889,   2.22222222222e-7}, // 1 Mercury
    {76.679920278,   0.90112027778,   0.00040663888889,   -8.33333333334e-8}, // 2 Venus
    {49.5580933333,  0.772095555556,  1.60555555556e-5,    2.27777777778e-6}, // 3 Mars
    {100.4644405555, 1.02095361111,   0.00040111111111,    5.83333333333e-7}, // 4 Jupiter
    {113.665523611,  0.87709416667,  -0.00012075,         -2.33333333333e-6}, // 5 Saturn
    {74.005947222,   0.521126666667,  0.00133988888889,    1.85e-5},          // 6 Uranus
    {131.784056945,  1.1022025,       0.000259972222222,  -6.1111111111e-7},  // 7 Neptune
};

// Inclination i, degrees.
constexpr Cubic inclination[planet_count] = {
    {7.0049863889,   0.00182138888889, -1.80833333333e-5, -5.55555555556e-8}, // 1 Mercury
    {3.39466194444,  0.00100361111111, -8.8888888889e-7,   0.0},              // 2 Venus
    {1.84972638889, -0.00060111111111,  1.275e-5,          0.0},              // 3 Mars
    {1.30326972222, -0.00549666666667,  4.6388888889e-6,   0.0},              // 4 Jupiter
    {2.48887805556, -0.0037361111111,  -1.51666666667e-5,  8.33333333334e-8}, // 5 Saturn
    {0.77319611111,  0.000774444444445, 3.75e-5,          -8.33333333334e-8}, // 6 Uranus
    {1.76995222222, -0.00930833333334, -7.08333333333e-6,  2.77777777778e-8}, // 7 Neptune
};

// Eccentricity e (no third-degree terms).
constexpr Cubic eccentricity[planet_count] = {
    {0.205631752,    2.0406e-5,       -2.84e-8,            0.0}, // 1 Mercury
    {0.006771882,   -4.77657e-5,      -9.75e-8,            0.0}, // 2 Venus
    {0.09340062,     9.04825e-5,      -8.05e-8,            0.0}, // 3 Mars
    {0.048494851,    0.0001632427,    -4.719e-7,           0.0}, // 4 Jupiter
    {0.055508622,   -0.0003468187,    -6.457e-7,           0.0}, // 5 Saturn
    {0.046295899,   -2.73381e-5,       7.91e-8,            0.0}, // 6 Uranus
    {0.008988095,    6.4074e-6,       -2.22222222222e-13,  0.0}, // 7 Neptune
};

// Semi-major axis a, AU (at most a first-degree term).
constexpr Cubic semi_major_axis[planet_count] = {
    {0.38709830982,  0.0,             0.0, 0.0}, // 1 Mercury
    {0.72332981996,  0.0,             0.0, 0.0}, // 2 Venus
    {1.52367934191,  3.1e-11,         0.0, 0.0}, // 3 Mars
    {5.20260319132,  1.91323e-7,      0.0, 0.0}, // 4 Jupiter
    {9.55490959574, -2.138917e-6,     0.0, 0.0}, // 5 Saturn
    {19.2184460618, -3.7163e-8,       0.0, 0.0}, // 6 Uranus
    {30.1103868694, -1.66346e-7,      0.0, 0.0}, // 7 Neptune
};
// clang-format on

} // namespace

void planet_elements(JulianDate jd, PlanetTable<PlanetElements>& elements) {
    // 1. Centuries from 2000.
    const double t = julian_centuries(jd, jd_2000);
    for (std::size_t k = 0; k < planet_count; ++k) {
        // 2. The six polynomials: mean longitude L, longitude of perihelion ϖ,
        // node Ω, inclination, eccentricity and semi-major axis.
        const double l = evaluate(mean_longitude[k], t);
        const double varpi = evaluate(perihelion_longitude[k], t);
        const double omega = evaluate(node_longitude[k], t);
        const double incl = evaluate(inclination[k], t);
        const double e = evaluate(eccentricity[k], t);
        const double a = evaluate(semi_major_axis[k], t);
        // 3. Argument of perihelion ω and mean anomaly M.
        const double w = varpi - omega;
        const double m = l - varpi;
        // 4. The planet's record.
        elements.slot[k] = PlanetElements{omega, incl, e, a, w, m};
    }
    fp_checkpoint(FaultRoutine::planet_elements, 4);
}

} // namespace planete
