#include "observer/event_search.hpp"

#include <cmath>

#include <planete/observer.hpp>

#include "common/root_search.hpp"

namespace planete {

namespace {

double value_at(const Track& track, double jd) {
    TrackPoint point{};
    track.evaluate(track.context, jd, point);
    return point.value;
}

double hour_angle_at(const Track& track, double jd) {
    TrackPoint point{};
    track.evaluate(track.context, jd, point);
    return point.hour_angle;
}

template <class Value> double bisect(Value value, double level, double a, double b, bool a_above) {
    return bisect_crossing(value, level, a, b, a_above, event_precision);
}

// The maximum (sense +1) or minimum (sense −1) of the track's value on
// [a, b], by golden section to event_precision; `extreme` receives its value.
double golden_extreme(const Track& track, double a, double b, double sense, double& extreme) {
    const auto value = [&track](double jd) { return value_at(track, jd); };
    return golden_section_extreme(value, a, b, sense, event_precision, extreme);
}

// Adds a crossing inside the day [start, start + 1), keeping time order.
void add_crossing(CrossingList& crossings, double start, Crossing crossing) {
    if (!(crossing.jd >= start && crossing.jd < start + 1.0)) {
        return;
    }
    if (crossings.count == max_crossings) {
        crossings.complete = false;
        return;
    }
    int k = crossings.count++;
    while (k > 0 && crossings.item[static_cast<std::size_t>(k - 1)].jd > crossing.jd) {
        crossings.item[static_cast<std::size_t>(k)] =
            crossings.item[static_cast<std::size_t>(k - 1)];
        --k;
    }
    crossings.item[static_cast<std::size_t>(k)] = crossing;
}

} // namespace

void sample_track(const Track& track, double day_start, TrackSamples& samples) {
    samples.day_start = day_start;
    for (int k = 0; k < track_sample_count; ++k) {
        const auto i = static_cast<std::size_t>(k);
        samples.time[i] = day_start + (k - first_inside_sample) * event_scan_step;
        track.evaluate(track.context, samples.time[i], samples.point[i]);
    }
}

void level_crossings(const Track& track, const TrackSamples& samples, double level,
                     CrossingList& crossings) {
    crossings.count = 0;
    crossings.complete = true;
    const auto value = [&track](double jd) { return value_at(track, jd); };
    const auto& t = samples.time;
    const auto v = [&samples](int k) { return samples.point[static_cast<std::size_t>(k)].value; };
    const auto at = [&t](int k) { return t[static_cast<std::size_t>(k)]; };
    // 1.
    for (int k = first_inside_sample; k < last_inside_sample; ++k) {
        const bool above = v(k) >= level;
        if (above != (v(k + 1) >= level)) {
            add_crossing(crossings, samples.day_start,
                         Crossing{bisect(value, level, at(k), at(k + 1), above), !above});
        }
    }
    // 2.
    for (int k = 1; k + 1 < track_sample_count; ++k) {
        const bool maximum = v(k) > v(k - 1) && v(k) >= v(k + 1);
        const bool minimum = v(k) < v(k - 1) && v(k) <= v(k + 1);
        const bool below = v(k - 1) < level && v(k) < level && v(k + 1) < level;
        const bool above = v(k - 1) >= level && v(k) >= level && v(k + 1) >= level;
        const bool near = std::fabs(v(k) - level) <= extreme_margin;
        if (!near || !((maximum && below) || (minimum && above))) {
            continue;
        }
        double extreme = 0.0;
        const double te =
            golden_extreme(track, at(k - 1), at(k + 1), maximum ? 1.0 : -1.0, extreme);
        if ((extreme >= level) != (v(k) >= level)) {
            add_crossing(crossings, samples.day_start,
                         Crossing{bisect(value, level, at(k - 1), te, !maximum), maximum});
            add_crossing(crossings, samples.day_start,
                         Crossing{bisect(value, level, te, at(k + 1), maximum), !maximum});
        }
    }
}

void meridian_passages(const Track& track, const TrackSamples& samples, CrossingList& crossings) {
    crossings.count = 0;
    crossings.complete = true;
    const auto angle = [&track](double jd) { return hour_angle_at(track, jd); };
    for (int k = first_inside_sample; k < last_inside_sample; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const double h0 = samples.point[i].hour_angle;
        const double h1 = samples.point[i + 1].hour_angle;
        if (h0 < 0.0 && h1 >= 0.0 && h1 - h0 < 180.0) {
            add_crossing(
                crossings, samples.day_start,
                Crossing{bisect(angle, 0.0, samples.time[i], samples.time[i + 1], false), true});
        }
    }
}

} // namespace planete
