#include "almanac/transit.hpp"

#include <cmath>
#include <limits>
#include <span>

#include "almanac/lunar_eclipse.hpp"
#include "common/angles.hpp"
#include "common/distances.hpp"
#include "common/fp_fault.hpp"
#include "common/root_search.hpp"
#include "ephemeris/body_place.hpp"

namespace planete {

namespace {

constexpr double arcseconds_per_degree = 3600.0;

// The half-width of the search for each contact around greatest transit,
// days: a central transit lasts at most eight hours, and half a day from
// greatest the planet is 40' or more from the Sun's centre.
constexpr double contact_window = 0.5;

constexpr FaultLocation refusal = fault_location(FaultRoutine::transits, 1);

struct Unit {
    double x;
    double y;
    double z;
};

// The unit vector of a right ascension (hours) and a declination (degrees).
Unit direction(const EquatorialPosition& p) {
    const double a = radians(15.0 * p.right_ascension);
    const double d = radians(p.declination);
    return Unit{std::cos(d) * std::cos(a), std::cos(d) * std::sin(a), std::sin(d)};
}

// The angle between two places, arcseconds, from the cross and dot products
// (exact at the small angles of a transit).
double angle_between(const EquatorialPosition& a, const EquatorialPosition& b) {
    const Unit u = direction(a);
    const Unit v = direction(b);
    const double cx = u.y * v.z - u.z * v.y;
    const double cy = u.z * v.x - u.x * v.z;
    const double cz = u.x * v.y - u.y * v.x;
    const double dot = u.x * v.x + u.y * v.y + u.z * v.z;
    return degrees(std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), dot)) * arcseconds_per_degree;
}

// The two discs at one instant.
struct Discs {
    double separation;    // of the centres, arcseconds
    double sun_radius;    // arcseconds
    double planet_radius; // arcseconds
    double sun_altitude;  // geometric, degrees; NaN from the Earth's centre
};

Discs discs_at(PlanetIndex planet, double jd, const TheoryChoice& precise,
               const ObserverPlace* place) {
    BodyPlace sun{};
    BodyPlace body{};
    body_place(Body::sun, JulianDate{jd}, precise, refusal, sun);
    body_place(planet, JulianDate{jd}, precise, refusal, body);
    Discs discs{0.0, 0.0, 0.0, std::numeric_limits<double>::quiet_NaN()};
    if (place != nullptr) {
        // The apparent sidereal time of the places' equinox.
        const double lst =
            local_sidereal_time(JulianDate{jd}, place->longitude + sun.equation_of_equinoxes);
        const ObserverGeocentre geocentre = observer_geocentre(*place);
        const SkyPlace s =
            sky_place(sun.position, sun.distance, lst, *place, geocentre, no_atmosphere);
        const SkyPlace b =
            sky_place(body.position, body.distance, lst, *place, geocentre, no_atmosphere);
        sun.position = EquatorialPosition{s.right_ascension, s.declination};
        sun.distance = s.distance;
        body.position = EquatorialPosition{b.right_ascension, b.declination};
        body.distance = b.distance;
        discs.sun_altitude = s.geometric_altitude;
    }
    discs.separation = angle_between(sun.position, body.position);
    discs.sun_radius = transit_sun_radius_arcsec / sun.distance;
    discs.planet_radius = degrees(std::asin(body_facts(planet).equatorial_radius_km /
                                            (body.distance * astronomical_unit_km))) *
                          arcseconds_per_degree;
    return discs;
}

double no_contact() { return std::numeric_limits<double>::quiet_NaN(); }

} // namespace

TheoryChoice transit_theory(const TheoryChoice& choice) {
    return TheoryChoice{Theory::precise, choice.delta_t, Frame::apparent};
}

bool transit_near(PlanetIndex planet, double conjunction, double window,
                  const TheoryChoice& precise, const ObserverPlace* place, Transit& transit) {
    // 1.
    const auto separation = [&](double jd) {
        return discs_at(planet, jd, precise, place).separation;
    };
    double least = 0.0;
    const double greatest = golden_section_extreme(
        separation, conjunction - window, conjunction + window, -1.0, almanac_precision, least);
    // 2.
    const Discs at = discs_at(planet, greatest, precise, place);
    if (!(at.separation < at.sun_radius + at.planet_radius)) {
        return false;
    }
    // 3. The contact of the sum (side 1) or the difference (side −1) of the radii.
    const auto contacts = [&](double side, JulianDate& begin, JulianDate& end) {
        const auto outside = [&](double jd) {
            const Discs d = discs_at(planet, jd, precise, place);
            return d.separation - (d.sun_radius + side * d.planet_radius);
        };
        begin.days = round_to_second(bisect_crossing(outside, 0.0, greatest - contact_window,
                                                     greatest, true, almanac_precision));
        end.days = round_to_second(bisect_crossing(
            outside, 0.0, greatest, greatest + contact_window, false, almanac_precision));
    };
    transit.planet = planet;
    transit.at_place = place != nullptr;
    transit.greatest.days = round_to_second(greatest);
    transit.least_separation = at.separation;
    transit.sun_semidiameter = at.sun_radius;
    transit.planet_semidiameter = at.planet_radius;
    contacts(1.0, transit.contact_1, transit.contact_4);
    transit.contact_2.days = no_contact();
    transit.contact_3.days = no_contact();
    if (at.separation < at.sun_radius - at.planet_radius) {
        contacts(-1.0, transit.contact_2, transit.contact_3);
    }
    const JulianDate instants[] = {transit.contact_1, transit.contact_2, transit.greatest,
                                   transit.contact_3, transit.contact_4};
    for (std::size_t k = 0; k < transit.sun_altitude.size(); ++k) {
        transit.sun_altitude[k] =
            place == nullptr || std::isnan(instants[k].days)
                ? no_contact()
                : discs_at(planet, instants[k].days, precise, place).sun_altitude;
    }
    return true;
}

namespace {

// The search's samples reach five days beyond the span: the conjunctions
// from two days before it to two after (the almanac's own three days more).
constexpr double conjunction_margin = 2.0;
constexpr double sample_margin = 5.0;

constexpr Status refused{FaultNumber::argument_refused, refusal};

bool place_refused(const ObserverPlace& place) {
    return !(place.latitude >= -90.0 && place.latitude <= 90.0) ||
           !(place.longitude >= -180.0 && place.longitude <= 180.0) || !std::isfinite(place.height);
}

// What the almanac's sink carries: the call's arguments and its progress.
struct TransitSearch {
    double start;
    double end;
    TheoryChoice precise;
    const ObserverPlace* place;
    std::span<Transit> buffer;
    AlmanacChunk& chunk;
    bool full;
    Status status;
};

bool on_conjunction(void* context, const AlmanacEvent& event) {
    auto& search = *static_cast<TransitSearch*>(context);
    if (event.kind != AlmanacKind::inferior_conjunction ||
        !(event.value < transit_conjunction_margin)) {
        return true;
    }
    Transit transit{};
    try {
        fp_clear_flags();
        if (!transit_near(event.body, event.time.days, 1.0, search.precise, search.place,
                          transit)) {
            return true;
        }
    } catch (const FloatingFault& fault) {
        search.status = Status{fault.number, fault.location};
        return false;
    }
    if (!(transit.greatest.days >= search.start && transit.greatest.days < search.end)) {
        return true;
    }
    if (search.chunk.count == search.buffer.size()) {
        search.chunk.resume = transit.greatest;
        search.full = true;
        return false;
    }
    search.buffer[search.chunk.count++] = transit;
    return true;
}

Status search_transits(JulianDate start, JulianDate end, const TheoryChoice& choice,
                       const ObserverPlace* place, std::span<Transit> buffer,
                       AlmanacChunk& chunk) noexcept {
    chunk = AlmanacChunk{0, start, false};
    const TheoryChoice precise = transit_theory(choice);
    if (std::isnan(start.days) || std::isnan(end.days) || buffer.size() < transits_least_buffer ||
        (place != nullptr && place_refused(*place))) {
        return refused;
    }
    if (!(end.days > start.days)) {
        chunk.resume = end;
        chunk.complete = true;
        return Status{FaultNumber::none, {}};
    }
    if (!theory_computes(JulianDate{start.days - sample_margin},
                         JulianDate{end.days + sample_margin}, precise)) {
        return refused;
    }
    AlmanacSelection selection{};
    selection.kinds[static_cast<std::size_t>(AlmanacKind::inferior_conjunction)] = true;
    selection.bodies[Body::mercury] = true;
    selection.bodies[Body::venus] = true;
    TransitSearch search{start.days, end.days, precise, place,
                         buffer,     chunk,    false,   Status{FaultNumber::none, {}}};
    const Status status = almanac_events(JulianDate{start.days - conjunction_margin},
                                         JulianDate{end.days + conjunction_margin}, selection,
                                         precise, AlmanacSink{on_conjunction, &search});
    if (!status.ok()) {
        chunk.count = 0;
        chunk.resume = start;
        return status.fault == FaultNumber::argument_refused ? refused : status;
    }
    if (!search.status.ok()) {
        return search.status;
    }
    if (!search.full) {
        chunk.resume = end;
        chunk.complete = true;
    }
    return Status{FaultNumber::none, {}};
}

} // namespace

Status transits(JulianDate start, JulianDate end, const TheoryChoice& choice,
                std::span<Transit> buffer, AlmanacChunk& chunk) noexcept {
    return search_transits(start, end, choice, nullptr, buffer, chunk);
}

Status transits(JulianDate start, JulianDate end, const TheoryChoice& choice,
                const ObserverPlace& place, std::span<Transit> buffer,
                AlmanacChunk& chunk) noexcept {
    return search_transits(start, end, choice, &place, buffer, chunk);
}

} // namespace planete
