#include "observer/event_search.hpp"

#include <algorithm>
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

double estimate_at(const Track& track, bool hour_angle, double jd) {
    TrackPoint point{};
    track.estimate(track.context, jd, point);
    return hour_angle ? point.hour_angle : point.value;
}

// Step 1 of refine_crossing: the estimate's crossing, by regula falsi with
// the Illinois halving of the stale end.
double estimate_crossing(const Track& track, bool hour_angle, double level, double a, double b,
                         double fa, double fb) {
    constexpr double tolerance = 0.005 / 86400.0;
    constexpr int most_steps = 60;
    int stale = 0;
    double previous = a;
    for (int k = 0; k < most_steps && b - a > tolerance; ++k) {
        double t = b - fb * (b - a) / (fb - fa);
        if (!(t > a && t < b)) {
            t = 0.5 * (a + b);
        }
        if (std::fabs(t - previous) < tolerance) {
            return t; // the iterates have settled: t is the crossing to the tolerance
        }
        previous = t;
        const double ft = estimate_at(track, hour_angle, t) - level;
        if ((ft >= 0.0) == (fa >= 0.0)) {
            a = t;
            fa = ft;
            if (stale == -1) {
                fb *= 0.5;
            }
            stale = -1;
        } else {
            b = t;
            fb = ft;
            if (stale == 1) {
                fa *= 0.5;
            }
            stale = 1;
        }
    }
    return 0.5 * (a + b);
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
    const auto sample = track.estimate != nullptr ? track.estimate : track.evaluate;
    for (int k = 0; k < track_sample_count; ++k) {
        const auto i = static_cast<std::size_t>(k);
        samples.time[i] = day_start + (k - first_inside_sample) * event_scan_step;
        sample(track.context, samples.time[i], samples.point[i]);
    }
}

double refine_crossing(const Track& track, bool hour_angle, double level, double a, double b,
                       double a_estimate, double b_estimate, bool a_above) {
    const auto side = [&](double jd) {
        return (hour_angle ? hour_angle_at(track, jd) : value_at(track, jd)) >= level;
    };
    if (track.estimate != nullptr) {
        // 1.
        const double t0 = estimate_crossing(track, hour_angle, level, a, b, a_estimate - level,
                                            b_estimate - level);
        // 2.
        double low = std::max(a, t0 - estimate_tolerance);
        double high = std::min(b, t0 + estimate_tolerance);
        if ((low == a || side(low) == a_above) && (high == b || side(high) != a_above)) {
            while (b - a > event_precision) {
                const double m = 0.5 * (a + b);
                if (!(m > a && m < b)) {
                    break;
                }
                bool m_side = a_above;
                if (m >= high) {
                    m_side = !a_above;
                } else if (m > low) {
                    m_side = side(m);
                    (m_side == a_above ? low : high) = m;
                }
                (m_side == a_above ? a : b) = m;
            }
            return 0.5 * (a + b);
        }
    }
    // 3.
    const auto value = [&](double jd) {
        return hour_angle ? hour_angle_at(track, jd) : value_at(track, jd);
    };
    return bisect_crossing(value, level, a, b, a_above, event_precision);
}

namespace {

// The sampled values a scan decides by: the samples' own, but the exact
// track's wherever the estimate's could fall on the other side of a
// comparison (within near_decision of the level, of the extreme margin or
// of a neighbour), so that an estimate within estimate_tolerance decides
// every comparison as the exact values do.
constexpr double near_decision = 0.01; // degrees, a hundred times the estimate's error

struct SettledValues {
    std::array<double, track_sample_count> value;
};

SettledValues settled_values(const Track& track, const TrackSamples& samples, bool hour_angle,
                             double level) {
    SettledValues settled{};
    std::array<bool, track_sample_count> exact{};
    for (std::size_t k = 0; k < track_sample_count; ++k) {
        settled.value[k] = hour_angle ? samples.point[k].hour_angle : samples.point[k].value;
        exact[k] = track.estimate == nullptr;
    }
    const auto make_exact = [&](std::size_t k) {
        if (!exact[k]) {
            settled.value[k] = hour_angle ? hour_angle_at(track, samples.time[k])
                                          : value_at(track, samples.time[k]);
            exact[k] = true;
        }
    };
    for (std::size_t k = 0; k < track_sample_count; ++k) {
        const double from_level = std::fabs(settled.value[k] - level);
        if (from_level < near_decision ||
            (!hour_angle && std::fabs(from_level - extreme_margin) < near_decision)) {
            make_exact(k);
        }
    }
    for (std::size_t k = 1; k < track_sample_count && !hour_angle; ++k) {
        if (std::fabs(settled.value[k] - settled.value[k - 1]) < near_decision) {
            make_exact(k - 1);
            make_exact(k);
        }
    }
    return settled;
}

} // namespace

void level_crossings(const Track& track, const TrackSamples& samples, double level,
                     CrossingList& crossings) {
    crossings.count = 0;
    crossings.complete = true;
    const auto value = [&track](double jd) { return value_at(track, jd); };
    const auto& t = samples.time;
    const SettledValues settled = settled_values(track, samples, false, level);
    const auto v = [&settled](int k) { return settled.value[static_cast<std::size_t>(k)]; };
    const auto at = [&t](int k) { return t[static_cast<std::size_t>(k)]; };
    // 1.
    for (int k = first_inside_sample; k < last_inside_sample; ++k) {
        const bool above = v(k) >= level;
        if (above != (v(k + 1) >= level)) {
            const double jd =
                refine_crossing(track, false, level, at(k), at(k + 1), v(k), v(k + 1), above);
            add_crossing(crossings, samples.day_start, Crossing{jd, !above});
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
            add_crossing(
                crossings, samples.day_start,
                Crossing{bisect_crossing(value, level, at(k - 1), te, !maximum, event_precision),
                         maximum});
            add_crossing(
                crossings, samples.day_start,
                Crossing{bisect_crossing(value, level, te, at(k + 1), maximum, event_precision),
                         !maximum});
        }
    }
}

void meridian_passages(const Track& track, const TrackSamples& samples, CrossingList& crossings) {
    crossings.count = 0;
    crossings.complete = true;
    const SettledValues settled = settled_values(track, samples, true, 0.0);
    for (int k = first_inside_sample; k < last_inside_sample; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const double h0 = settled.value[i];
        const double h1 = settled.value[i + 1];
        if (h0 < 0.0 && h1 >= 0.0 && h1 - h0 < 180.0) {
            const double jd = refine_crossing(track, true, 0.0, samples.time[i],
                                              samples.time[i + 1], h0, h1, false);
            add_crossing(crossings, samples.day_start, Crossing{jd, true});
        }
    }
}

} // namespace planete
