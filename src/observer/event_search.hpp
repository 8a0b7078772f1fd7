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
struct Track {
    void (*evaluate)(const void* context, double jd, TrackPoint& point);
    const void* context;
};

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
// Steps:
//   1. each pair of neighbouring samples inside the day on two sides of the
//      level is bisected to event_precision;
//   2. each sampled maximum below the level (minimum above it) by at most
//      extreme_margin is searched by golden section on its two neighbouring
//      steps; an extreme that reaches the level gives two crossings, each
//      bisected on its side;
//   3. the crossings inside [day_start, day_start + 1), in time order.
// A value equal to the level counts as above it.
void level_crossings(const Track& track, const TrackSamples& samples, double level,
                     CrossingList& crossings);

// The passages of the hour angle from negative to positive within the day
// (the upper culminations), bisected to event_precision; the turn from +180
// to −180 is not one.
void meridian_passages(const Track& track, const TrackSamples& samples, CrossingList& crossings);

} // namespace planete
