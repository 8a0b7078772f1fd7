// Kepler's equation E − e·sin E = M.
#pragma once

namespace planete {

// What one solution took: the eccentric anomaly and how many sines it cost.
struct KeplerSolution {
    double eccentric_anomaly; // radians
    int sine_evaluations;
};

// Eccentric anomaly by fixed-point iteration E(k+1) = m + e·sin E(k), from
// E(1) = m = M·π/180, in a table of 100 iterates.
//   mean_anomaly: M in degrees, any value, not reduced.
//   eccentricity: e, any value.
//   Returns: E in radians, of the size of m (not reduced).
// Steps:
//   1. m = M·π/180;
//   2. E(1) = m, k = 1;
//   3. E(k+1) = m + e·sin E(k), δ = |E(k+1) − E(k)|, k = k + 1;
//   4. stop when δ <= 1e-7 or k = 99, else step 3 again;
//   5. the result E(k).
// No step can fault: the sines are of finite values of the size of m.
// Stops when two successive iterates differ by at most 1e-7 radians, or at
// the 99th iterate, converged or not: at least 1 and at most 98 sines. For
// |e| < 0.3 (the planets within 500 centuries of 2000) the iteration
// converges in a few steps; near e = 1 the limit returns an unconverged value
// (M = 1°, e = 0.999 leaves a residual of about −2.7e-6 rad).
double solve_kepler(double mean_anomaly, double eccentricity);

// The same computation, also reporting the number of sine evaluations.
KeplerSolution solve_kepler_traced(double mean_anomaly, double eccentricity);

} // namespace planete
