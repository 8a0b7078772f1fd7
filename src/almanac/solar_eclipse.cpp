#include <planete/solar_eclipse.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "almanac/almanac_places.hpp"
#include "almanac/lunar_eclipse.hpp"
#include "almanac/solar_eclipse_search.hpp"
#include "common/angles.hpp"
#include "common/distances.hpp"
#include "common/fp_fault.hpp"
#include "common/root_search.hpp"
#include "ephemeris/body_place.hpp"

namespace planete {

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
// The square of the Earth's eccentricity.
constexpr double e2 = wgs84_flattening * (2.0 - wgs84_flattening);
constexpr double arcsecond = pi / 648000.0;

// The half-width of the search for greatest eclipse around the new moon, and
// of the searches of the ends of the central line, days.
constexpr double greatest_window = 0.25;
// A new moon whose axis passes farther than this from the Earth's centre
// (Earth radii) has no eclipse: the penumbra reaches 1.57 at most and the
// axis moves less than 0.3 in the hour between the conjunction and the least
// distance.
constexpr double no_eclipse_y = 2.5;
// The greatest eclipse to this (days, 0.1 ms): the rounding to the second
// does not depend on where the search began.
constexpr double greatest_precision = 1e-9;
// Half the longest totality or annularity at one place (12.5 min), with room.
constexpr double central_window = 0.03;
// The span of a local eclipse around its maximum (C1 to C4 last at most 3.6 h).
constexpr double contact_window = 0.16;
// The local maximum is sampled this often within local_window of `near`.
constexpr double local_window = 0.25;
constexpr double local_sample = 0.25 / 24.0;
// The step of the numerical derivative of the shadow's motion (days).
constexpr double motion_step = 60.0 / 86400.0;

constexpr FaultLocation refusal_elements = fault_location(FaultRoutine::solar_eclipses, 1);
constexpr Status refused_global{FaultNumber::argument_refused, refusal_elements};
constexpr Status refused_local{FaultNumber::argument_refused,
                               fault_location(FaultRoutine::local_solar_eclipse, 1)};
constexpr Status ok_status{FaultNumber::none, {}};

double reduce_360(double x) {
    const double r = std::fmod(x, 360.0);
    return r < 0.0 ? r + 360.0 : r;
}

struct Vec {
    double x;
    double y;
    double z;
};

Vec direction(const EquatorialPosition& p, double length) {
    const double a = radians(p.right_ascension * 15.0);
    const double d = radians(p.declination);
    return {length * std::cos(d) * std::cos(a), length * std::cos(d) * std::sin(a),
            length * std::sin(d)};
}

double sun_radius_earth_radii() {
    return astronomical_unit_km / wgs84_equatorial_radius_km *
           std::tan(sun_semidiameter_1au * arcsecond);
}

// The semi-minor axis of the Earth's outline on the fundamental plane.
double outline_axis(double d_degrees) {
    const double c = std::cos(radians(d_degrees));
    return std::sqrt(1.0 - e2 * c * c);
}

// The point of the Earth's outline (the ellipse of semi-axes 1 and r1)
// nearest (p, q), and the distance to it, negative inside.
struct Outline {
    double distance;
    double p;
    double q;
};

Outline outline_distance(double p, double q, double r1) {
    const double theta0 = std::atan2(q / r1, p);
    const auto gap = [p, q, r1](double theta) {
        return std::hypot(p - std::cos(theta), q - r1 * std::sin(theta));
    };
    double least = 0.0;
    const double theta =
        golden_section_extreme(gap, theta0 - 0.3, theta0 + 0.3, -1.0, 1e-12, least);
    const bool inside = p * p + (q / r1) * (q / r1) < 1.0;
    return Outline{inside ? -least : least, std::cos(theta), r1 * std::sin(theta)};
}

// A place on the Earth's surface and its coordinate along the axis.
struct Surface {
    double latitude;  // geodetic, degrees
    double longitude; // east, degrees [−180, 180)
    double zeta;      // Earth radii
};

// The point of the Earth's surface, on the Sun's side, whose coordinates on
// the fundamental plane are (xi, eta) (within the outline; on it beyond).
Surface surface_point(double xi, double eta, const BesselianElements& e) {
    const double d = radians(e.d);
    const double r1 = outline_axis(e.d);
    const double sd1 = std::sin(d) / r1;
    const double cd1 = std::sqrt(1.0 - e2) * std::cos(d) / r1;
    const double y1 = eta / r1;
    const double z1 = std::sqrt(std::max(0.0, 1.0 - xi * xi - y1 * y1));
    const double sin_u = y1 * cd1 + z1 * sd1;
    const double cos_u_cos_h = z1 * cd1 - y1 * sd1;
    const double h = std::atan2(xi, cos_u_cos_h);
    const double cos_u = std::hypot(xi, cos_u_cos_h);
    Surface s{};
    s.latitude = degrees(std::atan2(sin_u, std::sqrt(1.0 - e2) * cos_u));
    s.longitude = wrap_180(degrees(h) - e.mu);
    s.zeta = std::sqrt(1.0 - e2) * sin_u * std::sin(d) + cos_u * std::cos(h) * std::cos(d);
    return s;
}

// An observer on the Earth: ρ·sin φ′, ρ·cos φ′ (Earth radii), east longitude.
struct Observer {
    double rho_sin;
    double rho_cos;
    double longitude;
};

Observer observer_of(double latitude, double longitude, double height_m) {
    const double phi = radians(latitude);
    const double u = std::atan2(std::sqrt(1.0 - e2) * std::sin(phi), std::cos(phi));
    const double h = height_m / 1000.0 / wgs84_equatorial_radius_km;
    return Observer{std::sqrt(1.0 - e2) * std::sin(u) + h * std::sin(phi),
                    std::cos(u) + h * std::cos(phi), longitude};
}

// The observer's coordinates on the fundamental plane, and the shadow there.
struct Seen {
    double u;  // x − ξ
    double v;  // y − η
    double m;  // √(u² + v²)
    double L1; // l1 − ζ·tan f1
    double L2; // l2 − ζ·tan f2
    double zeta;
};

Seen seen_from(const Observer& o, const BesselianElements& e) {
    const double h = radians(e.mu + o.longitude);
    const double d = radians(e.d);
    const double xi = o.rho_cos * std::sin(h);
    const double eta = o.rho_sin * std::cos(d) - o.rho_cos * std::cos(h) * std::sin(d);
    const double zeta = o.rho_sin * std::sin(d) + o.rho_cos * std::cos(h) * std::cos(d);
    Seen s{};
    s.u = e.x - xi;
    s.v = e.y - eta;
    s.m = std::hypot(s.u, s.v);
    s.L1 = e.l1 - zeta * e.tan_f1;
    s.L2 = e.l2 - zeta * e.tan_f2;
    s.zeta = zeta;
    return s;
}

Seen seen_at(double jd, const Observer& o, const TheoryChoice& choice) {
    BesselianElements e{};
    elements_at(jd, choice, e);
    return seen_from(o, e);
}

// The geometric altitude of the axis's direction at a place, degrees.
double axis_altitude(const BesselianElements& e, double latitude, double longitude) {
    const double phi = radians(latitude);
    const double d = radians(e.d);
    const double h = radians(e.mu + longitude);
    return degrees(std::asin(std::clamp(
        std::sin(phi) * std::sin(d) + std::cos(phi) * std::cos(d) * std::cos(h), -1.0, 1.0)));
}

// The place's geocentric vector, km.
Vec geocentre_km(double latitude, double longitude) {
    const double phi = radians(latitude);
    const double lambda = radians(longitude);
    const double a = wgs84_equatorial_radius_km;
    const double n = a / std::sqrt(1.0 - e2 * std::sin(phi) * std::sin(phi));
    return {n * std::cos(phi) * std::cos(lambda), n * std::cos(phi) * std::sin(lambda),
            n * (1.0 - e2) * std::sin(phi)};
}

// The axis's point on the Earth at jd, km from the Earth's centre.
Vec central_point_km(double jd, const TheoryChoice& choice) {
    BesselianElements e{};
    elements_at(jd, choice, e);
    const Surface s = surface_point(e.x, e.y, e);
    return geocentre_km(s.latitude, s.longitude);
}

// The points of the northern and southern limits at jd, for the shadow's
// motion relative to the ground at `ground` (a place near the axis's point):
// the umbra's edge (radius |L2| at the point's own ζ, by four iterations)
// across that motion. off: the point lies beyond the Earth's outline.
struct Limit {
    Surface place;
    bool off;
};

// The radius of a shadow on the observer's plane at ζ: |L2| of the umbra,
// L1 of the penumbra.
double shadow_radius(const BesselianElements& e, double zeta, bool penumbra) {
    return penumbra ? e.l1 - zeta * e.tan_f1 : std::fabs(e.l2 - zeta * e.tan_f2);
}

std::array<Limit, 2> limits_at(double jd, const BesselianElements& e, const Surface& ground,
                               const TheoryChoice& choice, bool penumbra = false) {
    const Observer o = observer_of(ground.latitude, ground.longitude, 0.0);
    const Seen before = seen_at(jd - motion_step, o, choice);
    const Seen after = seen_at(jd + motion_step, o, choice);
    const double du = after.u - before.u;
    const double dv = after.v - before.v;
    const double norm = std::hypot(du, dv);
    // The northern side first: +n points to the left of the motion, which
    // runs eastwards.
    const double nx = -dv / norm;
    const double ny = du / norm;
    const double r1 = outline_axis(e.d);
    std::array<Limit, 2> ends{};
    for (std::size_t side = 0; side < 2; ++side) {
        const double sign = side == 0 ? 1.0 : -1.0;
        double radius = shadow_radius(e, ground.zeta, penumbra);
        double p = 0.0;
        double q = 0.0;
        Surface s{};
        for (int k = 0; k < 4; ++k) {
            p = e.x + sign * radius * nx;
            q = e.y + sign * radius * ny;
            s = surface_point(p, q, e);
            radius = shadow_radius(e, s.zeta, penumbra);
        }
        ends[side] = Limit{s, p * p + (q / r1) * (q / r1) > 1.0};
    }
    if (ends[0].place.latitude < ends[1].place.latitude) {
        std::swap(ends[0], ends[1]);
    }
    return ends;
}

// The path's width at jd across the axis's point `centre`: the distance of
// the two limits' points (limits_at) across the central line's direction on
// the ground.
double path_width(double jd, const Surface& centre, const TheoryChoice& choice) {
    BesselianElements e{};
    elements_at(jd, choice, e);
    const std::array<Limit, 2> ends = limits_at(jd, e, centre, choice);
    const Vec north = geocentre_km(ends[0].place.latitude, ends[0].place.longitude);
    const Vec south = geocentre_km(ends[1].place.latitude, ends[1].place.longitude);
    const Vec a = central_point_km(jd - motion_step, choice);
    const Vec b = central_point_km(jd + motion_step, choice);
    Vec along{b.x - a.x, b.y - a.y, b.z - a.z};
    const double length = std::sqrt(along.x * along.x + along.y * along.y + along.z * along.z);
    along = Vec{along.x / length, along.y / length, along.z / length};
    Vec across{north.x - south.x, north.y - south.y, north.z - south.z};
    const double projection = across.x * along.x + across.y * along.y + across.z * along.z;
    across = Vec{across.x - projection * along.x, across.y - projection * along.y,
                 across.z - projection * along.z};
    return std::sqrt(across.x * across.x + across.y * across.y + across.z * across.z);
}

double axis_gap(double jd, const TheoryChoice& choice) {
    BesselianElements e{};
    elements_at(jd, choice, e);
    return outline_distance(e.x, e.y, outline_axis(e.d)).distance;
}

// L2 on the axis's point on the Earth at jd (l2 where the axis misses it).
double central_l2(double jd, const TheoryChoice& choice) {
    BesselianElements e{};
    elements_at(jd, choice, e);
    if (outline_distance(e.x, e.y, outline_axis(e.d)).distance >= 0.0) {
        return e.l2;
    }
    return e.l2 - surface_point(e.x, e.y, e).zeta * e.tan_f2;
}

// The fraction of the Sun's disc (radius s) that the Moon's (radius r) at
// distance m covers.
double obscuration(double s, double r, double m) {
    if (m >= s + r) {
        return 0.0;
    }
    if (m <= std::fabs(s - r)) {
        return r >= s ? 1.0 : (r * r) / (s * s);
    }
    const double a = std::acos(std::clamp((m * m + s * s - r * r) / (2.0 * m * s), -1.0, 1.0));
    const double b = std::acos(std::clamp((m * m + r * r - s * s) / (2.0 * m * r), -1.0, 1.0));
    const double area =
        s * s * (a - std::sin(2.0 * a) / 2.0) + r * r * (b - std::sin(2.0 * b) / 2.0);
    return area / (pi * s * s);
}

bool finite_place(const ObserverPlace& place) {
    return place.latitude >= -90.0 && place.latitude <= 90.0 && place.longitude >= -180.0 &&
           place.longitude <= 180.0 && std::isfinite(place.height);
}

} // namespace

TheoryChoice precise_choice(const TheoryChoice& choice) noexcept {
    return TheoryChoice{Theory::precise, choice.delta_t, Frame::apparent};
}

bool precise_span(double first, double last, const TheoryChoice& choice) noexcept {
    return theory_computes(JulianDate{first}, JulianDate{last}, precise_choice(choice));
}

SolarEclipse no_solar_eclipse() noexcept { return no_solar_eclipse_record; }

void elements_at(double jd, const TheoryChoice& choice, BesselianElements& e) {
    BodyPlace sun{};
    BodyPlace moon{};
    body_place(Body::sun, JulianDate{jd}, choice, refusal_elements, sun);
    body_place(Body::moon, JulianDate{jd}, choice, refusal_elements, moon);
    const double au = astronomical_unit_km / wgs84_equatorial_radius_km;
    const Vec s = direction(sun.position, sun.distance * au);
    const Vec m = direction(moon.position, moon.distance * au);
    const Vec g{s.x - m.x, s.y - m.y, s.z - m.z};
    const double b = std::sqrt(g.x * g.x + g.y * g.y + g.z * g.z);
    const double a = std::atan2(g.y, g.x);
    const double d = std::asin(g.z / b);
    e.x = -m.x * std::sin(a) + m.y * std::cos(a);
    e.y = -m.x * std::sin(d) * std::cos(a) - m.y * std::sin(d) * std::sin(a) + m.z * std::cos(d);
    const double z = (m.x * g.x + m.y * g.y + m.z * g.z) / b;
    e.d = degrees(d);
    const double sun_radius = sun_radius_earth_radii();
    const double sin_f1 = (sun_radius + moon_radius_penumbra) / b;
    const double sin_f2 = (sun_radius - moon_radius_umbra) / b;
    e.tan_f1 = sin_f1 / std::sqrt(1.0 - sin_f1 * sin_f1);
    e.tan_f2 = sin_f2 / std::sqrt(1.0 - sin_f2 * sin_f2);
    e.l1 = (z + moon_radius_penumbra / sin_f1) * e.tan_f1;
    e.l2 = (z - moon_radius_umbra / sin_f2) * e.tan_f2;
    const double sidereal =
        greenwich_mean_sidereal_time(JulianDate{jd}) + sun.equation_of_equinoxes;
    e.mu = reduce_360(sidereal - degrees(a));
}

bool solar_eclipse_near(double new_moon, const TheoryChoice& choice, SolarEclipse& eclipse) {
    BesselianElements e{};
    elements_at(new_moon, choice, e);
    if (std::fabs(e.y) > no_eclipse_y) {
        return false;
    }
    // 2.
    const auto axis = [&choice](double jd) {
        BesselianElements at{};
        elements_at(jd, choice, at);
        return std::hypot(at.x, at.y);
    };
    double least = 0.0;
    const double greatest =
        golden_section_extreme(axis, new_moon - greatest_window, new_moon + greatest_window, -1.0,
                               greatest_precision, least);
    // 3.
    elements_at(greatest, choice, e);
    const Outline outline = outline_distance(e.x, e.y, outline_axis(e.d));
    if (!(outline.distance < e.l1)) {
        return false;
    }
    eclipse = no_solar_eclipse();
    eclipse.greatest.days = round_to_second(greatest);
    eclipse.delta_t = theory_delta_t(JulianDate{greatest}, choice);
    eclipse.gamma = std::copysign(std::hypot(e.x, e.y), e.y);
    eclipse.central = outline.distance < 0.0;
    if (!eclipse.central) {
        const Surface limb = surface_point(outline.p, outline.q, e);
        eclipse.latitude = limb.latitude;
        eclipse.longitude = limb.longitude;
        eclipse.sun_altitude = axis_altitude(e, limb.latitude, limb.longitude);
        eclipse.kind = outline.distance >= std::fabs(e.l2) ? SolarEclipseKind::partial
                       : e.l2 < 0.0                        ? SolarEclipseKind::total
                                                           : SolarEclipseKind::annular;
        // The umbra on the limb: the ratio of the diameters, as for a
        // central eclipse; else the fraction of the diameter covered.
        eclipse.magnitude = eclipse.kind == SolarEclipseKind::partial
                                ? (e.l1 - outline.distance) / (e.l1 + e.l2)
                                : (e.l1 - e.l2) / (e.l1 + e.l2);
        return true;
    }
    const Surface centre = surface_point(e.x, e.y, e);
    eclipse.latitude = centre.latitude;
    eclipse.longitude = centre.longitude;
    eclipse.sun_altitude = axis_altitude(e, centre.latitude, centre.longitude);
    const double L1 = e.l1 - centre.zeta * e.tan_f1;
    const double L2 = e.l2 - centre.zeta * e.tan_f2;
    eclipse.magnitude = (L1 - L2) / (L1 + L2);
    // The ends of the central line.
    const auto gap = [&choice](double jd) { return axis_gap(jd, choice); };
    const double begin =
        bisect_crossing(gap, 0.0, greatest - greatest_window, greatest, true, almanac_precision);
    const double end =
        bisect_crossing(gap, 0.0, greatest, greatest + greatest_window, false, almanac_precision);
    eclipse.central_begin.days = round_to_second(begin);
    eclipse.central_end.days = round_to_second(end);
    // The kind: the sign of L2 along the line and at its ends.
    bool total = L2 < 0.0;
    bool annular = !total;
    BesselianElements at_end{};
    for (const double t : {begin, end}) {
        elements_at(t, choice, at_end);
        (at_end.l2 < 0.0 ? total : annular) = true;
    }
    for (double t = begin + central_line_check_step; t < end; t += central_line_check_step) {
        (central_l2(t, choice) < 0.0 ? total : annular) = true;
    }
    eclipse.kind = total && annular ? SolarEclipseKind::hybrid
                   : L2 < 0.0       ? SolarEclipseKind::total
                                    : SolarEclipseKind::annular;
    // The duration at the place of greatest eclipse.
    const Observer o = observer_of(centre.latitude, centre.longitude, 0.0);
    const auto inner = [&o, &choice](double jd) {
        const Seen s = seen_at(jd, o, choice);
        return s.m - std::fabs(s.L2);
    };
    const double a = greatest - central_window;
    const double b = greatest + central_window;
    if (inner(a) > 0.0 && inner(b) > 0.0 && inner(greatest) < 0.0) {
        const double second = bisect_crossing(inner, 0.0, a, greatest, true, almanac_precision);
        const double third = bisect_crossing(inner, 0.0, greatest, b, false, almanac_precision);
        eclipse.duration = (third - second) * 86400.0;
    }
    eclipse.width = path_width(greatest, centre, choice);
    return true;
}

Status besselian_elements(JulianDate jd, const TheoryChoice& choice,
                          BesselianElements& elements) noexcept {
    const TheoryChoice precise = precise_choice(choice);
    if (!std::isfinite(jd.days) || !precise_span(jd.days, jd.days, precise)) {
        return refused_global;
    }
    try {
        fp_clear_flags();
        elements_at(jd.days, precise, elements);
    } catch (const FloatingFault& fault) {
        return Status{fault.number, fault.location};
    }
    return ok_status;
}

namespace {

// How far beyond the span the new moons are searched (days), and the
// precise theory's span checked for them.
constexpr double new_moon_margin = 1.0;
constexpr double span_margin = 4.0;

struct GlobalSearch {
    double start;
    double end;
    TheoryChoice choice;
    std::span<SolarEclipse> buffer;
    AlmanacChunk* chunk;
    Status status;
    bool full;
};

bool on_new_moon(void* context, const AlmanacEvent& event) {
    auto& search = *static_cast<GlobalSearch*>(context);
    SolarEclipse eclipse{};
    try {
        if (!solar_eclipse_near(event.time.days, search.choice, eclipse)) {
            return true;
        }
    } catch (const FloatingFault& fault) {
        search.status = Status{fault.number, fault.location};
        return false;
    }
    if (!(eclipse.greatest.days >= search.start && eclipse.greatest.days < search.end)) {
        return true;
    }
    AlmanacChunk& chunk = *search.chunk;
    if (chunk.count == search.buffer.size()) {
        chunk.resume = eclipse.greatest;
        search.full = true;
        return false;
    }
    search.buffer[chunk.count++] = eclipse;
    return true;
}

} // namespace

Status solar_eclipses(JulianDate start, JulianDate end, const TheoryChoice& choice,
                      std::span<SolarEclipse> buffer, AlmanacChunk& chunk) noexcept {
    chunk = AlmanacChunk{0, start, false};
    const TheoryChoice precise = precise_choice(choice);
    if (!std::isfinite(start.days) || !std::isfinite(end.days) || buffer.empty() ||
        !precise_span(start.days - span_margin, std::max(start.days, end.days) + span_margin,
                      precise)) {
        return refused_global;
    }
    if (!(end.days > start.days)) {
        chunk.resume = end;
        chunk.complete = true;
        return ok_status;
    }
    AlmanacSelection selection{};
    selection.kinds[static_cast<std::size_t>(AlmanacKind::new_moon)] = true;
    selection.bodies[Body::moon] = true;
    GlobalSearch search{start.days, end.days, precise, buffer, &chunk, ok_status, false};
    const Status status = almanac_events(JulianDate{start.days - new_moon_margin},
                                         JulianDate{end.days + new_moon_margin}, selection, precise,
                                         AlmanacSink{&on_new_moon, &search});
    if (!status.ok()) {
        return status;
    }
    if (!search.status.ok()) {
        return search.status;
    }
    if (!search.full) {
        chunk.resume = end;
        chunk.complete = true;
    }
    return ok_status;
}

namespace {

// The umbra's circle on the fundamental plane less its distance from the
// Earth's outline: negative while the umbra touches the Earth.
double umbra_gap(double jd, const TheoryChoice& choice) {
    BesselianElements e{};
    elements_at(jd, choice, e);
    return outline_distance(e.x, e.y, outline_axis(e.d)).distance - std::fabs(e.l2);
}

// The place under the shadow's axis, or the limb's nearest it.
Surface ground_under(const BesselianElements& e, const Outline& outline) {
    return outline.distance < 0.0 ? surface_point(e.x, e.y, e)
                                  : surface_point(outline.p, outline.q, e);
}

// The limits' places into a point's fields (NaN kept where off the Earth).
template <class Point> void put_limits(const std::array<Limit, 2>& ends, Point& point) {
    if (!ends[0].off) {
        point.north_latitude = ends[0].place.latitude;
        point.north_longitude = ends[0].place.longitude;
    }
    if (!ends[1].off) {
        point.south_latitude = ends[1].place.latitude;
        point.south_longitude = ends[1].place.longitude;
    }
}

EclipsePathPoint path_point(double jd, const TheoryChoice& choice) {
    BesselianElements e{};
    elements_at(jd, choice, e);
    EclipsePathPoint point{JulianDate{jd}, nan, nan, nan, nan, nan, nan};
    const Outline outline = outline_distance(e.x, e.y, outline_axis(e.d));
    const Surface ground = ground_under(e, outline);
    if (outline.distance < 0.0) {
        point.central_latitude = ground.latitude;
        point.central_longitude = ground.longitude;
    }
    put_limits(limits_at(jd, e, ground, choice), point);
    return point;
}

// The points of a shadow's track on the Earth (solar_eclipse_path,
// solar_eclipse_penumbra): the arguments checked, then point(jd) at the
// first instant the shadow touches the Earth (gap(jd) < 0, from greatest
// eclipse outwards within `window`), at the multiples of step between and at
// the last, those from `from` on, into the buffer. `touches`: whether the
// shadow reaches the Earth at all (else complete at once, no point).
template <class Point, class Gap, class Make>
Status track(const SolarEclipse& eclipse, double step, JulianDate from, const TheoryChoice& choice,
             std::span<Point> buffer, AlmanacChunk& chunk, double window, bool touches, Gap gap,
             Make point) noexcept {
    chunk = AlmanacChunk{0, from, false};
    const TheoryChoice precise = precise_choice(choice);
    const double greatest = eclipse.greatest.days;
    if (!(step >= 1.0 / 86400.0 && step <= 1.0) || buffer.empty() || !std::isfinite(greatest) ||
        std::isnan(from.days) ||
        !precise_span(greatest - 2.0 * greatest_window, greatest + 2.0 * greatest_window,
                      precise)) {
        return refused_global;
    }
    try {
        fp_clear_flags();
        const auto outside = [&precise, &gap](double jd) { return gap(jd, precise); };
        if (!touches || !(outside(greatest) < 0.0)) {
            chunk.resume.days = std::numeric_limits<double>::infinity();
            chunk.complete = true;
            return ok_status;
        }
        const double begin =
            bisect_crossing(outside, 0.0, greatest - window, greatest, true, almanac_precision);
        const double end =
            bisect_crossing(outside, 0.0, greatest, greatest + window, false, almanac_precision);
        const auto put = [&](double jd) {
            if (jd < from.days) {
                return true;
            }
            if (chunk.count == buffer.size()) {
                chunk.resume.days = jd;
                return false;
            }
            buffer[chunk.count++] = point(jd, precise);
            return true;
        };
        bool going = put(begin);
        for (double k = std::floor(begin / step) + 1.0; going && k * step < end; k += 1.0) {
            going = put(k * step);
        }
        if (going && put(end)) {
            chunk.resume.days = std::numeric_limits<double>::infinity();
            chunk.complete = true;
        }
    } catch (const FloatingFault& fault) {
        return Status{fault.number, fault.location};
    }
    return ok_status;
}

} // namespace

Status solar_eclipse_path(const SolarEclipse& eclipse, double step, JulianDate from,
                          const TheoryChoice& choice, std::span<EclipsePathPoint> buffer,
                          AlmanacChunk& chunk) noexcept {
    return track(eclipse, step, from, choice, buffer, chunk, greatest_window,
                 eclipse.kind != SolarEclipseKind::partial, umbra_gap, path_point);
}

namespace {

// The penumbra's circle less its distance from the Earth's outline:
// negative while the partial eclipse is somewhere on the Earth.
double penumbra_gap(double jd, const TheoryChoice& choice) {
    BesselianElements e{};
    elements_at(jd, choice, e);
    return outline_distance(e.x, e.y, outline_axis(e.d)).distance - e.l1;
}

// The two points of the Earth's outline on the penumbra's edge (ζ = 0, so
// the radius l1): the eclipse begins or ends there at sunrise or sunset.
// false when the edge does not cross the outline.
bool limb_crossings(const BesselianElements& e, std::array<Surface, 2>& crossings) {
    const double r1 = outline_axis(e.d);
    const Outline nearest = outline_distance(e.x, e.y, r1);
    const double theta0 = std::atan2(nearest.q / r1, nearest.p);
    const auto gap = [&e, r1](double theta) {
        return std::hypot(std::cos(theta) - e.x, r1 * std::sin(theta) - e.y) - e.l1;
    };
    if (!(gap(theta0) < 0.0) || !(gap(theta0 + pi) > 0.0)) {
        return false;
    }
    for (std::size_t side = 0; side < 2; ++side) {
        const double far = side == 0 ? theta0 + pi : theta0 - pi;
        const double theta = side == 0 ? bisect_crossing(gap, 0.0, theta0, far, false, 1e-12)
                                       : bisect_crossing(gap, 0.0, far, theta0, true, 1e-12);
        crossings[side] = surface_point(std::cos(theta), r1 * std::sin(theta), e);
    }
    return true;
}

PenumbraPoint penumbra_point(double jd, const TheoryChoice& choice) {
    BesselianElements e{};
    elements_at(jd, choice, e);
    PenumbraPoint point{JulianDate{jd}, nan, nan, nan, nan, {nan, nan}, {nan, nan}};
    const Outline outline = outline_distance(e.x, e.y, outline_axis(e.d));
    const Surface ground = ground_under(e, outline);
    put_limits(limits_at(jd, e, ground, choice, true), point);
    std::array<Surface, 2> limb{};
    if (limb_crossings(e, limb)) {
        point.limb_latitude = {limb[0].latitude, limb[1].latitude};
        point.limb_longitude = {limb[0].longitude, limb[1].longitude};
    }
    return point;
}

} // namespace

Status solar_eclipse_penumbra(const SolarEclipse& eclipse, double step, JulianDate from,
                              const TheoryChoice& choice, std::span<PenumbraPoint> buffer,
                              AlmanacChunk& chunk) noexcept {
    return track(eclipse, step, from, choice, buffer, chunk, 2.0 * greatest_window, true,
                 penumbra_gap, penumbra_point);
}

namespace {

// The Sun's apparent altitude and azimuth at a place.
void sun_in_sky(double jd, const ObserverPlace& place, const TheoryChoice& choice, double& altitude,
                double& azimuth) {
    BodyPlace sun{};
    body_place(Body::sun, JulianDate{jd}, choice,
               fault_location(FaultRoutine::local_solar_eclipse, 1), sun);
    const double lst =
        local_sidereal_time(JulianDate{jd}, place.longitude + sun.equation_of_equinoxes);
    const SkyPlace sky = sky_place(sun.position, sun.distance, lst, place,
                                   observer_geocentre(place), standard_atmosphere);
    altitude = sky.altitude;
    azimuth = sky.azimuth;
}

void local_circumstances(double near, const ObserverPlace& place, const TheoryChoice& choice,
                         LocalSolarEclipse& eclipse) {
    eclipse.kind = LocalEclipseKind::none;
    eclipse.seen = false;
    eclipse.magnitude = nan;
    eclipse.obscuration = nan;
    eclipse.times.fill(JulianDate{nan});
    eclipse.sun_altitude.fill(nan);
    eclipse.sun_azimuth.fill(nan);
    eclipse.sunrise.days = nan;
    eclipse.sunset.days = nan;
    const Observer o = observer_of(place.latitude, place.longitude, place.height);
    const auto distance = [&o, &choice](double jd) { return seen_at(jd, o, choice).m; };
    // 2.
    double best = near - local_window;
    double best_m = distance(best);
    for (double t = near - local_window + local_sample; t <= near + local_window;
         t += local_sample) {
        const double m = distance(t);
        if (m < best_m) {
            best = t;
            best_m = m;
        }
    }
    double least = 0.0;
    const double maximum = golden_section_extreme(
        distance, best - local_sample, best + local_sample, -1.0, almanac_precision, least);
    const Seen at = seen_at(maximum, o, choice);
    // 3.
    if (!(at.m < at.L1)) {
        return;
    }
    const auto outer = [&o, &choice](double jd) {
        const Seen s = seen_at(jd, o, choice);
        return s.m - s.L1;
    };
    const auto inner = [&o, &choice](double jd) {
        const Seen s = seen_at(jd, o, choice);
        return s.m - std::fabs(s.L2);
    };
    const auto index = [](LocalContact c) { return static_cast<std::size_t>(c); };
    eclipse.times[index(LocalContact::maximum)].days = round_to_second(maximum);
    const double c1 =
        bisect_crossing(outer, 0.0, maximum - contact_window, maximum, true, almanac_precision);
    const double c4 =
        bisect_crossing(outer, 0.0, maximum, maximum + contact_window, false, almanac_precision);
    eclipse.times[index(LocalContact::first)].days = round_to_second(c1);
    eclipse.times[index(LocalContact::fourth)].days = round_to_second(c4);
    eclipse.kind = LocalEclipseKind::partial;
    if (at.m < std::fabs(at.L2)) {
        eclipse.kind = at.L2 < 0.0 ? LocalEclipseKind::total : LocalEclipseKind::annular;
        eclipse.times[index(LocalContact::second)].days = round_to_second(bisect_crossing(
            inner, 0.0, maximum - central_window, maximum, true, almanac_precision));
        eclipse.times[index(LocalContact::third)].days = round_to_second(bisect_crossing(
            inner, 0.0, maximum, maximum + central_window, false, almanac_precision));
    }
    // 4.
    eclipse.magnitude = (at.L1 - at.m) / (at.L1 + at.L2);
    eclipse.obscuration = obscuration((at.L1 + at.L2) / 2.0, (at.L1 - at.L2) / 2.0, at.m);
    for (int k = 0; k < local_contact_count; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const double t =
            k == static_cast<int>(LocalContact::maximum) ? maximum : eclipse.times[i].days;
        if (!std::isnan(t)) {
            sun_in_sky(t, place, choice, eclipse.sun_altitude[i], eclipse.sun_azimuth[i]);
        }
    }
    const auto altitude = [&place, &choice](double jd) {
        double h = 0.0;
        double a = 0.0;
        sun_in_sky(jd, place, choice, h, a);
        return h;
    };
    const double begin_altitude = eclipse.sun_altitude[index(LocalContact::first)];
    const double end_altitude = eclipse.sun_altitude[index(LocalContact::fourth)];
    const double top = std::max(
        {begin_altitude, end_altitude, eclipse.sun_altitude[index(LocalContact::maximum)]});
    eclipse.seen = top > 0.0;
    if ((begin_altitude > 0.0) != (end_altitude > 0.0)) {
        const double t = round_to_second(
            bisect_crossing(altitude, 0.0, c1, c4, begin_altitude >= 0.0, almanac_precision));
        (begin_altitude > 0.0 ? eclipse.sunset : eclipse.sunrise).days = t;
    }
}

} // namespace

Status local_solar_eclipse(JulianDate near, const ObserverPlace& place, const TheoryChoice& choice,
                           LocalSolarEclipse& eclipse) noexcept {
    const TheoryChoice precise = precise_choice(choice);
    if (!std::isfinite(near.days) || !finite_place(place) ||
        !precise_span(near.days - 1.0, near.days + 1.0, precise)) {
        return refused_local;
    }
    try {
        fp_clear_flags();
        LocalSolarEclipse found{};
        local_circumstances(near.days, place, precise, found);
        eclipse = found;
    } catch (const FloatingFault& fault) {
        return Status{fault.number, fault.location};
    }
    return ok_status;
}

} // namespace planete
