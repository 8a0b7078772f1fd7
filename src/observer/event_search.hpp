// The scan of one day for the crossings of a level: the search beneath
// day_events, on any track given as a function of time.
#pragma once

#include <array>

namespace planete {

// One point of a track: the value compared with the levels (an altitude,
// degrees) and the hour angle (degrees [−180, 180)).
struct TrackPoint {
    double value;
    double hour_angle;
};

// A function of time (Julian date) that gives a TrackPoint. It may throw.
// `estimate`, when given, is a cheap approximation of `evaluate` (an
// interpolation of exact places: place_nodes.hpp) within
// estimate_tolerance of it near every crossing: the scan samples it and
// searches it first, and the exact track only confirms the crossing and
// decides what the estimate cannot.
struct Track {
    void (*evaluate)(const void* context, double jd, TrackPoint& point);
    const void* context;
    void (*estimate)(const void* context, double jd, TrackPoint& point) = nullptr;
};

// How far from the estimate's crossing the exact track's crossing is
// bracketed: a crossing by the estimate is taken as the exact track's
// once the exact values on either side, this far from it, confirm it.
inline constexpr double estimate_tolerance = 0.05 / 86400.0; // days

// Samples every event_scan_step from two steps before the day to two after
// it: index 2 is the day's start, index 26 its end.
inline constexpr int track_sample_count = 29;
inline constexpr int first_inside_sample = 2;
inline constexpr int last_inside_sample = 26;

struct TrackSamples {
    double day_start; // Julian date
    std::array<double, track_sample_count> time;
    std::array<TrackPoint, track_sample_count> point;
};

// A crossing of a level, or the passage of the hour angle through 0.
struct Crossing {
    double jd;
    bool upward; // the value rises through the level (the hour angle always rises)
};

inline constexpr int max_crossings = 16;

// The crossings of a day, in time order.
struct CrossingList {
    std::array<Crossing, max_crossings> item;
    int count;
    bool complete; // false only when more crossings came than fit
};

// Samples the track for the day [day_start, day_start + 1).
void sample_track(const Track& track, double day_start, TrackSamples& samples);

// The crossings of `level` by the track's value within the day.
// The samples decide as the exact track's would: with an estimate, a
// sample within 0.01° of the level, of extreme_margin from it or of its
// neighbour is evaluated exactly first.
// Steps:
//   1. each pair of neighbouring samples inside the day on two sides of the
//      level is bisected to event_precision (refine_crossing: the halvings
//      decided by the estimate's crossing where the exact values around it
//      confirm it);
//   2. each sampled maximum below the level (minimum above it) by at most
//      extreme_margin is searched by golden section on its two neighbouring
//      steps; an extreme that reaches the level gives two crossings, each
//      bisected on its side;
//   3. the crossings inside [day_start, day_start + 1), in time order.
// A value equal to the level counts as above it.
void level_crossings(const Track& track, const TrackSamples& samples, double level,
                     CrossingList& crossings);

// The instant in [a, b] where the track's value (hour_angle: its hour
// angle) crosses `level`, a on the side a_above and b on the other, as
// bisect_crossing finds it on the exact track to event_precision, with
// fewer exact values when the track has an estimate:
//   1. the estimate's crossing t0 by regula falsi (Illinois) from the
//      estimated values at a and b (the samples), to 5 ms (a tenth of
//      estimate_tolerance);
//   2. the exact values at t0 ∓ estimate_tolerance (within [a, b]); when
//      they lie on the sides of a and b, the exact crossing is between them,
//      and each halving of the bisection whose middle falls outside them is
//      decided without a value; the few within are evaluated;
//   3. otherwise (no estimate, or it misses) the plain bisection.
// The result is the bisection's on a track that crosses the level once in
// [a, b]: the estimate saves values, it does not move an instant.
double refine_crossing(const Track& track, bool hour_angle, double level, double a, double b,
                       double a_estimate, double b_estimate, bool a_above);

// The passages of the hour angle from negative to positive within the day
// (the upper culminations), bisected to event_precision; the turn from +180
// to −180 is not one.
void meridian_passages(const Track& track, const TrackSamples& samples, CrossingList& crossings);

} // namespace planete
