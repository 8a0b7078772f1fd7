/*
 * Writes solar eclipses as one GeoJSON FeatureCollection: for each the central line, the band
 * between the umbra's limits, and the penumbra's limits and rising and setting curves.
 * eclipse_geojson and penumbra_features collect points from the library in chunks, minute by
 * minute. Longitudes are then made continuous and split at the 180 degree meridian by cut_line or
 * cut_ring, because a shape crossing it would otherwise be drawn across the whole map. put_feature
 * turns the parts into text, with one flag shared by all features to place the commas.
 */
#include "apps/planete-tabel/modes/eclipse_geojson.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include <planete/calendar.hpp>

namespace {

// The longitudes made continuous.
std::vector<GeoPoint> unwrapped(const std::vector<GeoPoint>& line) {
    std::vector<GeoPoint> out;
    for (const GeoPoint& p : line) {
        // A point without a position is dropped and its neighbours become adjacent, so callers may
        // pass NaN points through.
        if (std::isnan(p.longitude) || std::isnan(p.latitude)) {
            continue;
        }
        GeoPoint q = p;
        if (!out.empty()) {
            // Compared with the last point kept, itself already shifted, so 179 followed by -179
            // becomes 179, 181 and later points carry on from there. Neighbours end up at most 180
            // degrees apart.
            while (q.longitude - out.back().longitude > 180.0) {
                q.longitude -= 360.0;
            }
            while (q.longitude - out.back().longitude < -180.0) {
                q.longitude += 360.0;
            }
        }
        out.push_back(q);
    }
    return out;
}

// The turn k of a continuous longitude: [−180 + 360k, 180 + 360k).
double turn_of(double longitude) { return std::floor((longitude + 180.0) / 360.0); }

// Interpolates the latitude linearly in longitude. The two longitudes must differ, which holds
// because both callers pass points on different sides. The meridian is stored as given, so the
// pieces meet on it exactly.
GeoPoint at_meridian(const GeoPoint& a, const GeoPoint& b, double meridian) {
    const double f = (meridian - a.longitude) / (b.longitude - a.longitude);
    return GeoPoint{meridian, a.latitude + f * (b.latitude - a.latitude)};
}

// The part of a ring within [low, high] of longitude (Sutherland-Hodgman on
// two meridians).
std::vector<GeoPoint> clip(const std::vector<GeoPoint>& ring, double meridian, bool keep_east) {
    // One call cuts at one meridian and keeps one side; cut_ring calls it twice to get the strip
    // between two.
    std::vector<GeoPoint> out;
    const auto inside = [&](const GeoPoint& p) {
        return keep_east ? p.longitude >= meridian : p.longitude <= meridian;
    };
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const GeoPoint& a = ring[i];
        // The modulo joins the last point to the first, so the ring must come without a repeated
        // closing point.
        const GeoPoint& b = ring[(i + 1) % ring.size()];
        if (inside(a)) {
            out.push_back(a);
        }
        // Comes after the point a itself, which keeps the output in ring order whether the edge
        // leaves the kept side or enters it.
        if (inside(a) != inside(b)) {
            out.push_back(at_meridian(a, b, meridian));
        }
    }
    return out;
}

// Fixed notation with five decimals, independent of the locale: the decimal sign is a point, as
// JSON requires, and there is no exponent.
void put_number(std::string& out, double value) {
    std::array<char, 32> text{};
    const auto end =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, 5)
            .ptr;
    out.append(text.data(), end);
}

void put_line(std::string& out, const std::vector<GeoPoint>& line) {
    out += '[';
    for (std::size_t i = 0; i < line.size(); ++i) {
        out += i == 0 ? "[" : ",[";
        // GeoJSON positions put longitude before latitude.
        put_number(out, line[i].longitude);
        out += ',';
        put_number(out, line[i].latitude);
        out += ']';
    }
    out += ']';
}

// Indexed by the value of the kind, so the names must keep the order of the enum.
const char* kind_name(planete::SolarEclipseKind kind) {
    constexpr std::array<const char*, 4> names = {"partial", "annular", "total", "hybrid"};
    return names[static_cast<std::size_t>(kind)];
}

void put_properties(std::string& out, const planete::SolarEclipse& e, const char* feature) {
    // Seconds since 0h UT of day number 0 (JD −0.5), as the almanac's rows.
    const std::int64_t seconds = std::llround((e.greatest.days + 0.5) * 86400.0);
    // The instant was rounded to a whole second before this split, so 23:59:59.6 becomes 00:00:00
    // of the next date and not a second 60. Floored division keeps the remainder within 0 to 86399
    // for days before 0 too.
    const std::int64_t day = planete::floor_div(seconds, planete::seconds_per_day);
    const planete::CivilDate date = planete::civil_date(day);
    const auto second = static_cast<long long>(seconds - day * planete::seconds_per_day);
    std::array<char, 64> ut{};
    std::snprintf(ut.data(), ut.size(), "%04d-%02d-%02dT%02lld:%02lld:%02lldZ", date.year,
                  date.month, date.day, second / 3600, second / 60 % 60, second % 60);
    out += "\"properties\":{\"feature\":\"";
    out += feature;
    out += "\",\"kind\":\"";
    out += kind_name(e.kind);
    out += "\",\"greatest_ut\":\"";
    out += ut.data();
    out += "\",\"magnitude\":";
    put_number(out, e.magnitude);
    out += ",\"gamma\":";
    put_number(out, e.gamma);
    out += ",\"duration_s\":";
    // JSON has no NaN, so a missing duration, like a missing width below, is written as null.
    if (std::isnan(e.duration)) {
        out += "null";
    } else {
        put_number(out, e.duration);
    }
    out += ",\"width_km\":";
    if (std::isnan(e.width)) {
        out += "null";
    } else {
        put_number(out, e.width);
    }
    out += '}';
}

// A Feature of the parts of a line (LineString, MultiLineString) or of
// rings (Polygon, MultiPolygon), none when there is no part.
void put_feature(std::string& out, bool& first, const std::vector<std::vector<GeoPoint>>& parts,
                 bool rings, const planete::SolarEclipse& e, const char* feature) {
    // Returning before first is touched keeps the commas right: a feature left out leaves no
    // separator behind.
    if (parts.empty()) {
        return;
    }
    out += first ? "" : ",";
    first = false;
    const bool multi = parts.size() > 1;
    out += "{\"type\":\"Feature\",\"geometry\":{\"type\":\"";
    out += multi ? "Multi" : "";
    out += rings ? "Polygon" : "LineString";
    out += "\",\"coordinates\":";
    // put_line already writes one list of positions, enough for a LineString. A MultiLineString or
    // a Polygon needs one more bracket around it, a MultiPolygon two, the second pair being added
    // for each part. Each ring therefore becomes a polygon of its own, without holes.
    out += multi || rings ? "[" : "";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        out += i == 0 ? "" : ",";
        out += multi && rings ? "[" : "";
        put_line(out, parts[i]);
        out += multi && rings ? "]" : "";
    }
    out += multi || rings ? "]}," : "},";
    put_properties(out, e, feature);
    out += '}';
}

// The penumbra's limits and the rising and setting curves of an eclipse,
// a point a minute: a LineString (or MultiLineString) each.
bool penumbra_features(std::string& out, bool& first, const planete::SolarEclipse& e,
                       const planete::TheoryChoice& choice, planete::Status& status) {
    std::array<std::vector<GeoPoint>, 4> lines{};
    std::array<planete::PenumbraPoint, 64> buffer{};
    // Starting from minus infinity asks for the curve from its beginning; afterwards each call
    // gets the resume instant that the one before left in chunk.
    planete::AlmanacChunk chunk{0, planete::JulianDate{-std::numeric_limits<double>::infinity()},
                                false};
    while (!chunk.complete) {
        status =
            planete::solar_eclipse_penumbra(e, 1.0 / 1440.0, chunk.resume, choice, buffer, chunk);
        if (!status.ok()) {
            return false;
        }
        for (std::size_t k = 0; k < chunk.count; ++k) {
            const planete::PenumbraPoint& p = buffer[k];
            lines[0].push_back({p.north_longitude, p.north_latitude});
            lines[1].push_back({p.south_longitude, p.south_latitude});
            lines[2].push_back({p.limb_longitude[0], p.limb_latitude[0]});
            lines[3].push_back({p.limb_longitude[1], p.limb_latitude[1]});
        }
    }
    put_feature(out, first, cut_line(lines[0]), false, e, "penumbra_north_limit");
    put_feature(out, first, cut_line(lines[1]), false, e, "penumbra_south_limit");
    // The two limb curves are cut separately and then joined as parts of one feature, so no line
    // is drawn from the end of one to the start of the other.
    std::vector<std::vector<GeoPoint>> curves = cut_line(lines[2]);
    const std::vector<std::vector<GeoPoint>> other = cut_line(lines[3]);
    curves.insert(curves.end(), other.begin(), other.end());
    put_feature(out, first, curves, false, e, "rising_setting_curves");
    return true;
}

} // namespace

std::vector<std::vector<GeoPoint>> cut_line(const std::vector<GeoPoint>& line) {
    const std::vector<GeoPoint> points = unwrapped(line);
    std::vector<std::vector<GeoPoint>> parts;
    // One point makes no line; the empty result makes put_feature write nothing.
    if (points.size() < 2) {
        return parts;
    }
    std::vector<GeoPoint> part{points[0]};
    double turn = turn_of(points[0].longitude);
    for (std::size_t i = 1; i < points.size(); ++i) {
        const double next = turn_of(points[i].longitude);
        // Neighbours are at most 180 degrees apart, so the turn changes by one at most and one cut
        // is enough. From 179 to 181 the turn goes from 0 to 1 and the cut is at 180; going west
        // from -179 to -181 the smaller turn is -1 and the cut is at -180.
        if (next != turn) {
            const double meridian = 180.0 + 360.0 * std::min(turn, next);
            const GeoPoint cut = at_meridian(points[i - 1], points[i], meridian);
            part.push_back(cut);
            parts.push_back(part);
            // The cut point ends one part and starts the next, so the line shows no gap at the
            // meridian.
            part = {cut};
            turn = next;
        }
        part.push_back(points[i]);
    }
    parts.push_back(part);
    for (std::vector<GeoPoint>& p : parts) {
        // Each part within one turn: back into [−180, 180], its ends at the
        // meridian on the side of the part.
        const double k = turn_of(0.5 * (p.front().longitude + p.back().longitude));
        // A part from 180 to 190 has its middle at 185, turn 1, and becomes -180 to -170; one from
        // 170 to 180 has turn 0 and keeps its end at 180.
        for (GeoPoint& q : p) {
            q.longitude -= 360.0 * k;
        }
    }
    return parts;
}

std::vector<std::vector<GeoPoint>> cut_ring(const std::vector<GeoPoint>& ring) {
    std::vector<GeoPoint> points = unwrapped(ring);
    // clip closes the ring by itself, so a repeated closing point would add an edge of no length.
    if (points.size() > 1 && points.front().longitude == points.back().longitude &&
        points.front().latitude == points.back().latitude) {
        points.pop_back();
    }
    std::vector<std::vector<GeoPoint>> rings;
    if (points.size() < 3) {
        return rings;
    }
    double low = points[0].longitude;
    double high = low;
    for (const GeoPoint& p : points) {
        low = std::min(low, p.longitude);
        high = std::max(high, p.longitude);
    }
    // One pass for each turn the ring touches: a ring from 170 to 190 gives 170 to 180 for turn 0
    // and, after the shift, -180 to -170 for turn 1.
    for (double k = turn_of(low); k <= turn_of(high); k += 1.0) {
        std::vector<GeoPoint> part = clip(points, -180.0 + 360.0 * k, true);
        part = clip(part, 180.0 + 360.0 * k, false);
        // Fewer than three points enclose nothing, as when the ring merely touches the meridian.
        if (part.size() < 3) {
            continue;
        }
        for (GeoPoint& q : part) {
            q.longitude -= 360.0 * k;
        }
        // Counterclockwise, as RFC 7946 asks of an exterior ring.
        double area = 0.0;
        // The shoelace sum gives twice the signed area in degrees; its sign alone matters,
        // negative meaning clockwise.
        for (std::size_t i = 0; i < part.size(); ++i) {
            const GeoPoint& a = part[i];
            const GeoPoint& b = part[(i + 1) % part.size()];
            area += a.longitude * b.latitude - b.longitude * a.latitude;
        }
        if (area < 0.0) {
            std::reverse(part.begin(), part.end());
        }
        // Added after any reversal, since a GeoJSON ring must end on the position it starts with.
        part.push_back(part.front());
        rings.push_back(part);
    }
    return rings;
}

// Appends to out as it goes, so on false out holds an unfinished collection and status tells the
// reason.
bool eclipse_geojson(const std::vector<planete::SolarEclipse>& eclipses,
                     const planete::TheoryChoice& choice, std::string& out,
                     planete::Status& status) {
    out += "{\"type\":\"FeatureCollection\",\"features\":[";
    bool first = true;
    std::array<planete::EclipsePathPoint, 64> buffer{};
    for (const planete::SolarEclipse& e : eclipses) {
        std::vector<GeoPoint> central;
        std::vector<GeoPoint> north;
        std::vector<GeoPoint> south;
        planete::AlmanacChunk chunk{
            0, planete::JulianDate{-std::numeric_limits<double>::infinity()}, false};
        while (!chunk.complete) {
            status =
                planete::solar_eclipse_path(e, 1.0 / 1440.0, chunk.resume, choice, buffer, chunk);
            if (!status.ok()) {
                return false;
            }
            for (std::size_t k = 0; k < chunk.count; ++k) {
                const planete::EclipsePathPoint& p = buffer[k];
                central.push_back({p.central_longitude, p.central_latitude});
                // The limits are taken in pairs, so both sides of the band cover the same minutes.
                if (!std::isnan(p.north_latitude) && !std::isnan(p.south_latitude)) {
                    north.push_back({p.north_longitude, p.north_latitude});
                    south.push_back({p.south_longitude, p.south_latitude});
                }
            }
        }
        const std::vector<std::vector<GeoPoint>> lines = cut_line(central);
        // North forwards, then south backwards, walks once around the band; both in the same
        // direction would make the outline cross itself.
        std::vector<GeoPoint> ring = north;
        ring.insert(ring.end(), south.rbegin(), south.rend());
        const std::vector<std::vector<GeoPoint>> rings = cut_ring(ring);
        put_feature(out, first, lines, false, e, "central_line");
        put_feature(out, first, rings, true, e, "umbra_path");
        if (!penumbra_features(out, first, e, choice, status)) {
            return false;
        }
    }
    out += "]}\n";
    return true;
}
