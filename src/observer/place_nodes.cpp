#include "observer/place_nodes.hpp"

#include <cmath>

namespace planete {

namespace {

double through_nodes(const std::array<double, place_node_count>& y,
                     const std::array<double, place_node_count>& weight) {
    double sum = 0.0;
    for (std::size_t k = 0; k < place_node_count; ++k) {
        sum += weight[k] * y[k];
    }
    return sum;
}

} // namespace

BodyPlace interpolated_place(const PlaceNodes& nodes, double jd) noexcept {
    // Lagrange's weights for the nodes 0 … 4 at x (in node spacings).
    const double x = (jd - nodes.first) / place_node_spacing;
    const double x0 = x;
    const double x1 = x - 1.0;
    const double x2 = x - 2.0;
    const double x3 = x - 3.0;
    const double x4 = x - 4.0;
    const std::array<double, place_node_count> weight = {
        x1 * x2 * x3 * x4 / 24.0, -x0 * x2 * x3 * x4 / 6.0, x0 * x1 * x3 * x4 / 4.0,
        -x0 * x1 * x2 * x4 / 6.0, x0 * x1 * x2 * x3 / 24.0};
    BodyPlace place{};
    double alpha = std::fmod(through_nodes(nodes.right_ascension, weight), 360.0);
    if (alpha < 0.0) {
        alpha += 360.0;
    }
    place.position.right_ascension = alpha / 15.0;
    place.position.declination = through_nodes(nodes.declination, weight);
    place.distance = through_nodes(nodes.distance, weight);
    place.equation_of_equinoxes = through_nodes(nodes.equation_of_equinoxes, weight);
    return place;
}

} // namespace planete
