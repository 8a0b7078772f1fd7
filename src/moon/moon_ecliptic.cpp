#include "moon/moon_ecliptic.hpp"

#include <cmath>

#include "common/angles.hpp"
#include "common/fp_fault.hpp"

namespace planete {

namespace {

// A periodic term: sign · coefficient · factor · sin(kD·D + kM·M + kM′·M′ + kF·F).
enum class Factor { one, e, e2 };

struct LunarTerm {
    int kd;
    int km;
    int kmp;
    int kf;
    int sign;
    double coefficient; // degrees
    Factor factor;
};

constexpr Factor one = Factor::one;
constexpr Factor E = Factor::e;
constexpr Factor E2 = Factor::e2;

// clang-format off
// Longitude, 50 terms, in the order of summation.
constexpr LunarTerm longitude_terms[50] = {
    //  D   M   M'  F  sign  coefficient  factor       argument
    { 0,  0,  1,  0, +1,  6.28875,   one}, //  1  M'
    { 2,  0, -1,  0, +1,  1.274018,  one}, //  2  2D - M'
    { 2,  0,  0,  0, +1,  0.658309,  one}, //  3  2D
    { 0,  0,  2,  0, +1,  0.213616,  one}, //  4  2M'
    { 0,  1,  0,  0, -1,  0.185596,  E  }, //  5  M
    { 0,  0,  0,  2, -1,  0.114336,  one}, //  6  2F
    { 2,  0, -2,  0, +1,  0.058793,  one}, //  7  2D - 2M'
    { 2, -1, -1,  0, +1,  0.057212,  E  }, //  8  2D - M - M'
    { 2,  0,  1,  0, +1,  0.05332,   one}, //  9  2D + M'
    { 2, -1,  0,  0, +1,  0.045874,  E  }, // 10  2D - M
    { 0, -1,  1,  0, +1,  0.041024,  E  }, // 11  -M + M'
    { 1,  0,  0,  0, -1,  0.034718,  one}, // 12  D
    { 0,  1,  1,  0, -1,  0.030465,  E  }, // 13  M + M'
    { 2,  0,  0, -2, +1,  0.015326,  one}, // 14  2D - 2F
    { 0,  0,  1,  2, -1,  0.012528,  one}, // 15  M' + 2F
    { 0,  0, -1,  2, -1,  0.01098,   one}, // 16  -M' + 2F
    { 4,  0, -1,  0, +1,  0.010674,  one}, // 17  4D - M'
    { 0,  0,  3,  0, +1,  0.010034,  one}, // 18  3M'
    { 4,  0, -2,  0, +1,  0.008548,  one}, // 19  4D - 2M'
    { 2,  1, -1,  0, -1,  0.00791,   E  }, // 20  2D + M - M'
    { 2,  1,  0,  0, -1,  0.006783,  E  }, // 21  2D + M
    {-1,  0,  1,  0, +1,  0.005162,  one}, // 22  -D + M'
    { 1,  1,  0,  0, +1,  0.005,     E  }, // 23  D + M
    { 2, -1,  1,  0, +1,  0.004049,  E  }, // 24  2D - M + M'
    { 2,  0,  2,  0, +1,  0.003996,  one}, // 25  2D + 2M'
    { 4,  0,  0,  0, +1,  0.003862,  one}, // 26  4D
    { 2,  0, -3,  0, +1,  0.003665,  one}, // 27  2D - 3M'
    { 0, -1,  2,  0, +1,  0.002695,  E  }, // 28  -M + 2M'
    {-2,  0,  1, -2, +1,  0.002602,  one}, // 29  -2D + M' - 2F
    { 2, -1, -2,  0, +1,  0.002396,  E  }, // 30  2D - M - 2M'
    { 1,  0,  1,  0, -1,  0.002349,  one}, // 31  D + M'
    { 2, -2,  0,  0, +1,  0.002249,  E2 }, // 32  2D - 2M
    { 0,  1,  2,  0, -1,  0.002125,  E  }, // 33  M + 2M'
    { 0,  2,  0,  0, -1,  0.002079,  E2 }, // 34  2M
    { 2, -2, -1,  0, +1,  0.002059,  E2 }, // 35  2D - 2M - M'
    { 2,  0,  1, -2, -1,  0.001773,  one}, // 36  2D + M' - 2F
    { 2,  0,  0,  2, -1,  0.001595,  one}, // 37  2D + 2F
    { 4, -1, -1,  0, +1,  0.00122,   E  }, // 38  4D - M - M'
    { 0,  0,  2,  2, -1,  0.00111,   one}, // 39  2M' + 2F
    {-3,  0,  1,  0, +1,  0.000892,  one}, // 40  -3D + M'
    { 2,  1,  1,  0, -1,  0.000811,  E  }, // 41  2D + M + M'
    { 4, -1, -2,  0, +1,  0.000761,  E  }, // 42  4D - M - 2M'
    { 0, -2,  1,  0, +1,  0.000717,  E2 }, // 43  -2M + M'
    {-2, -2,  1,  0, +1,  0.000704,  E2 }, // 44  -2D - 2M + M'
    { 2,  1, -2,  0, +1,  0.000693,  E  }, // 45  2D + M - 2M'
    { 2, -1,  0, -2, +1,  0.000598,  E  }, // 46  2D - M - 2F
    { 4,  0,  1,  0, +1,  0.00055,   one}, // 47  4D + M'
    { 0,  0,  4,  0, +1,  0.000538,  one}, // 48  4M'
    { 4, -1,  0,  0, +1,  0.000521,  E  }, // 49  4D - M
    {-1,  0,  2,  0, +1,  0.000486,  one}, // 50  -D + 2M'
};

// Latitude, 45 terms, in the order of summation.
constexpr LunarTerm latitude_terms[45] = {
    //  D   M   M'  F  sign  coefficient  factor       argument
    { 0,  0,  0,  1, +1,  5.128189,  one}, //  1  F
    { 0,  0,  1,  1, +1,  0.280606,  one}, //  2  M' + F
    { 0,  0,  1, -1, +1,  0.277693,  one}, //  3  M' - F
    { 2,  0,  0, -1, +1,  0.173238,  one}, //  4  2D - F
    { 2,  0, -1,  1, +1,  0.055413,  one}, //  5  2D - M' + F
    { 2,  0, -1, -1, +1,  0.046272,  one}, //  6  2D - M' - F
    { 2,  0,  0,  1, +1,  0.032573,  one}, //  7  2D + F
    { 0,  0,  2,  1, +1,  0.017198,  one}, //  8  2M' + F
    { 2,  0,  1, -1, +1,  0.009267,  one}, //  9  2D + M' - F
    { 0,  0,  2, -1, +1,  0.008823,  one}, // 10  2M' - F
    { 2, -1,  0, -1, +1,  0.008247,  E  }, // 11  2D - M - F
    { 2,  0, -2, -1, +1,  0.004323,  one}, // 12  2D - 2M' - F
    { 2,  0,  1,  1, +1,  0.0042,    one}, // 13  2D + M' + F
    {-2, -1,  0,  1, +1,  0.003372,  E  }, // 14  -2D - M + F
    { 2, -1, -1,  1, +1,  0.002472,  E  }, // 15  2D - M - M' + F
    { 2, -1,  0,  1, +1,  0.002222,  E  }, // 16  2D - M + F
    { 2, -1, -1, -1, +1,  0.002072,  E  }, // 17  2D - M - M' - F
    { 0, -1,  1,  1, +1,  0.001877,  E  }, // 18  -M + M' + F
    { 4,  0, -1, -1, +1,  0.001828,  one}, // 19  4D - M' - F
    { 0,  1,  0,  1, -1,  0.001803,  E  }, // 20  M + F
    { 0,  0,  0,  3, -1,  0.00175,   one}, // 21  3F
    { 0, -1,  1, -1, +1,  0.00157,   E  }, // 22  -M + M' - F
    { 1,  0,  0,  1, -1,  0.001487,  one}, // 23  D + F
    { 0,  1,  1,  1, -1,  0.001481,  E  }, // 24  M + M' + F
    { 0, -1, -1,  1, +1,  0.001417,  E  }, // 25  -M - M' + F
    { 0, -1,  0,  1, +1,  0.00135,   E  }, // 26  -M + F
    {-1,  0,  0,  1, +1,  0.00133,   one}, // 27  -D + F
    { 0,  0,  3,  1, +1,  0.001106,  one}, // 28  3M' + F
    { 4,  0,  0, -1, +1,  0.00102,   one}, // 29  4D - F
    { 4,  0, -1,  1, +1,  0.000833,  one}, // 30  4D - M' + F
    { 0,  0,  1, -3, +1,  0.000781,  one}, // 31  M' - 3F
    { 4,  0, -2,  1, +1,  0.00067,   one}, // 32  4D - 2M' + F
    { 2,  0,  0, -3, +1,  0.000606,  one}, // 33  2D - 3F
    { 2,  0,  2, -1, +1,  0.000597,  one}, // 34  2D + 2M' - F
    { 2, -1,  1, -1, +1,  0.000492,  E  }, // 35  2D - M + M' - F
    {-2,  0,  2, -1, +1,  0.00045,   one}, // 36  -2D + 2M' - F
    { 0,  0,  3, -1, +1,  0.000439,  one}, // 37  3M' - F
    { 2,  0,  2,  1, +1,  0.000423,  one}, // 38  2D + 2M' + F
    { 2,  0, -3, -1, +1,  0.000422,  one}, // 39  2D - 3M' - F
    { 2,  1, -1,  1, -1,  0.000367,  E  }, // 40  2D + M - M' + F
    { 2,  1,  0,  1, -1,  0.000353,  E  }, // 41  2D + M + F
    { 4,  0,  0,  1, +1,  0.000331,  one}, // 42  4D + F
    { 2, -1,  1,  1, +1,  0.000317,  E  }, // 43  2D - M + M' + F
    { 2, -2,  0, -1, +1,  0.000306,  E2 }, // 44  2D - 2M - F
    { 0,  0,  1,  3, -1,  0.000283,  one}, // 45  M' + 3F
};
// clang-format on

// The radian values of step 6 and the eccentricity factor.
struct LunarArguments {
    double d;
    double m;
    double mp;
    double f;
    double e;
};

double term_value(const LunarTerm& term, const LunarArguments& arg) {
    const double argument = term.kd * arg.d + term.km * arg.m + term.kmp * arg.mp + term.kf * arg.f;
    double factor = 1.0;
    if (term.factor == Factor::e) {
        factor = arg.e;
    } else if (term.factor == Factor::e2) {
        factor = arg.e * arg.e;
    }
    return term.coefficient * factor * std::sin(argument);
}

// Adds the terms one at a time in table order.
template <std::size_t n>
double sum_series(double start, const LunarTerm (&terms)[n], const LunarArguments& arg) {
    double sum = start;
    for (const LunarTerm& term : terms) {
        const double value = term_value(term, arg);
        sum = term.sign > 0 ? sum + value : sum - value;
    }
    return sum;
}

} // namespace

double reduce_degrees(double& x) {
    // 1. Already within one turn.
    if (0.0 <= x && x < 360.0) {
        return x;
    }
    // 2. Below 2^56 every x − 360 and every x + 360 that stays negative is
    // exact, so the remainder is what the repeated steps reach; the one
    // addition that crosses zero is then done as the repetition does it.
    double r = std::fmod(x, 360.0);
    if (r < 0.0) {
        r = r + 360.0;
    }
    if (r == 0.0) {
        r = 0.0; // whole turns, of either sign, give +0
    }
    x = r;
    return x;
}

void moon_ecliptic(JulianDate jd, double& longitude, double& latitude) {
    // 1. Centuries from 1900.
    const double t = julian_centuries(jd, jd_1900);
    const double t2 = t * t;
    const double t3 = t * t * t;
    // 2. Mean elements, degrees.
    double lp = 270.434164 + 481267.8831 * t - 0.001133 * t2 + 1.9e-6 * t3;
    double m = 358.475833 + 35999.0498 * t - 0.00015 * t2 - 3.3e-6 * t3;
    double mp = 296.104608 + 477198.8491 * t + 0.009192 * t2 + 1.44e-5 * t3;
    double d = 350.737486 + 445267.1142 * t - 0.001436 * t2 + 1.9e-6 * t3;
    double f = 11.250889 + 483202.0251 * t - 0.003211 * t2 - 3e-7 * t3;
    double omega = 259.183275 - 1934.142 * t + 0.002078 * t2 + 2.2e-6 * t3;
    fp_checkpoint(FaultRoutine::moon_ecliptic, 2);
    // 3. Reduction, in this order.
    lp = reduce_degrees(lp);
    m = reduce_degrees(m);
    mp = reduce_degrees(mp);
    d = reduce_degrees(d);
    f = reduce_degrees(f);
    omega = reduce_degrees(omega);
    // 4. Additive corrections, not followed by another reduction.
    const double s1 = std::sin(radians(51.2 + 20.2 * t));
    const double s2 = std::sin(radians(346.56 + 132.87 * t - 0.0091731 * t2));
    const double s3 = std::sin(radians(omega));
    const double s4 = std::sin(radians(omega + 275.05 - 2.3 * t));
    lp = lp + 0.000233 * s1 + 0.003964 * s2 + 0.001964 * s3;
    m = m - 0.001778 * s1;
    mp = mp + 0.000817 * s1 + 0.003964 * s2 + 0.002541 * s3;
    d = d + 0.002011 * s1 + 0.003964 * s2 + 0.001964 * s3;
    f = f + 0.003964 * s2 - 0.024691 * s3 - 0.004328 * s4;
    // 5. Eccentricity factor.
    const double e = 1.0 - 0.002495 * t - 7.52e-6 * t2;
    // 6. Radians.
    const LunarArguments arg{radians(d), radians(m), radians(mp), radians(f), e};
    const double lp_r = radians(lp);
    const double omega_r = radians(omega);
    // 7. Longitude, starting from the corrected mean longitude in degrees.
    longitude = sum_series(degrees(lp_r), longitude_terms, arg);
    // 8. Latitude, scaled by the node factor.
    const double beta0 = sum_series(0.0, latitude_terms, arg);
    latitude = (1.0 - 0.0004664 * std::cos(omega_r) -
                7.54e-5 * std::cos(omega_r + 4.8005281076 - 0.0401425727958 * t)) *
               beta0;
    fp_checkpoint(FaultRoutine::moon_ecliptic, 8);
}

} // namespace planete
