// The paths of the eclipses of the Sun as GeoJSON (RFC 7946), for
// --almanac --eclipse-path.
#pragma once

#include <string>
#include <vector>

#include <planete/solar_eclipse.hpp>

// One place of a line, longitude first as GeoJSON has it, degrees.
struct GeoPoint {
    double longitude;
    double latitude;
};

// A line of places cut where it crosses the antimeridian: the longitudes
// made continuous (steps of less than 180°), then each part within one turn
// ended and begun at ±180° at the latitude interpolated there. Places with
// a NaN are left out.
std::vector<std::vector<GeoPoint>> cut_line(const std::vector<GeoPoint>& line);

// A closed ring (its first place repeated last or not) cut at the
// antimeridian into rings within [−180°, 180°], each closed: the ring with
// continuous longitudes clipped to each turn it covers (Sutherland-Hodgman
// on the meridians ±180° + 360°·k), and moved back into it.
std::vector<std::vector<GeoPoint>> cut_ring(const std::vector<GeoPoint>& ring);

// The FeatureCollection of the eclipses' paths (solar_eclipse_path and
// solar_eclipse_penumbra every minute): for each eclipse, the Features of
// its central line and of the umbra's path between its limits (where it has
// them), of the penumbra's northern and southern limits and of the rising
// and setting curves, with its properties. Appended to out. Returns false
// with the status of the first fault.
bool eclipse_geojson(const std::vector<planete::SolarEclipse>& eclipses,
                     const planete::TheoryChoice& choice, std::string& out,
                     planete::Status& status);
