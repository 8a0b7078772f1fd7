// One body's geocentric place over the 28 hours a day's scan covers, from
// its exact place at five instants seven hours apart: the cheap estimate the
// scan samples and first searches, before the exact places confirm each
// crossing (event_search.hpp).
#pragma once

#include <array>

#include "ephemeris/body_place.hpp"
#include "observer/event_search.hpp"

namespace planete {

inline constexpr int place_node_count = 5;
// The nodes are samples of the scan, every seventh: the first at the first
// sample, the last at the last, so the estimate is an interpolation
// everywhere a scan asks for it, and the day's exact places reach the same
// instants as the samples' did (the first and the last decide where a day
// meets the faults of docs/FAULTS.md).
inline constexpr int samples_per_node = (track_sample_count - 1) / (place_node_count - 1);
static_assert(samples_per_node * (place_node_count - 1) == track_sample_count - 1);
inline constexpr double place_node_spacing = samples_per_node * event_scan_step; // days

struct PlaceNodes {
    double first; // Julian date of node 0
    // Right ascension in degrees, unwrapped so that neighbouring nodes differ
    // by less than 180°; declination, degrees; distance, AU; the equation of
    // the equinoxes, degrees (see BodyPlace).
    std::array<double, place_node_count> right_ascension;
    std::array<double, place_node_count> declination;
    std::array<double, place_node_count> distance;
    std::array<double, place_node_count> equation_of_equinoxes;
};

// The nodes of the day [day_start, day_start + 1) from `place_at`, a
// function (jd, BodyPlace&) giving the exact place; it may throw.
template <class PlaceAt>
void fill_place_nodes(double day_start, PlaceAt place_at, PlaceNodes& nodes) {
    nodes.first = day_start - first_inside_sample * event_scan_step;
    for (std::size_t k = 0; k < place_node_count; ++k) {
        BodyPlace place{};
        // The instant as sample_track computes it.
        const int sample = static_cast<int>(k) * samples_per_node;
        place_at(day_start + (sample - first_inside_sample) * event_scan_step, place);
        double alpha = 15.0 * place.position.right_ascension;
        if (k > 0) {
            const double previous = nodes.right_ascension[k - 1];
            while (alpha - previous > 180.0) {
                alpha -= 360.0;
            }
            while (alpha - previous < -180.0) {
                alpha += 360.0;
            }
        }
        nodes.right_ascension[k] = alpha;
        nodes.declination[k] = place.position.declination;
        nodes.distance[k] = place.distance;
        nodes.equation_of_equinoxes[k] = place.equation_of_equinoxes;
    }
}

// The place at jd by Lagrange's polynomial of the fourth degree through the
// nodes. Measured against the exact places (tests of day_events): within
// 0.01″ for the planets and the Sun, 0.05″ for the Moon, a few
// thousandths of a second of its rising.
BodyPlace interpolated_place(const PlaceNodes& nodes, double jd) noexcept;

} // namespace planete
