/*
 * Finds the transits of Mercury and Venus over the Sun in a span of time, for the Earth's centre
 * or for a place on its surface. Both public searches pass through one routine, which walks the
 * inferior conjunctions on the precise theory and hands each close one to transit_near. That finds
 * the least separation of the two centres, decides whether the discs meet, and then solves for the
 * contacts on either side. All of it rests on seen_place, where a null place means the Earth's
 * centre; the place therefore affects separations, radii and altitudes alike.
 */
#include "almanac/transit.hpp"

#include <cmath>
#include <limits>
#include <span>

#include "almanac/conjunction_search.hpp"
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

constexpr FaultLocation transits_refusal = fault_location(FaultRoutine::transits, 1);

// The two discs at one instant.
struct Discs {
    double separation;    // of the centres, arcseconds
    double sun_radius;    // arcseconds
    double planet_radius; // arcseconds
    double sun_altitude;  // geometric, degrees; NaN from the Earth's centre
};

// Both radii follow from the distances at this instant, so they change slightly during a transit.
// The Sun's is its radius at 1 au divided by the distance: 959.63" at 0.99 au gives 969.3".
Discs discs_at(PlanetIndex planet, double jd, const TheoryChoice& precise,
               const ObserverPlace* place) {
    const SeenPlace sun = seen_place(Body::sun, jd, precise, place, transits_refusal);
    const SeenPlace body = seen_place(planet, jd, precise, place, transits_refusal);
    return Discs{angle_arcseconds(sun.position, body.position),
                 transit_sun_radius_arcsec / sun.distance,
                 semidiameter_arcseconds(planet, body.distance), sun.altitude};
}

// NaN marks a contact that does not occur, and also an altitude that has no meaning.
double no_contact() { return std::numeric_limits<double>::quiet_NaN(); }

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

} // namespace

// Taken from the sine and the cosine together, by the cross and dot products. The arccosine of the
// dot product alone would lose small angles: at 1" the cosine differs from 1 by only about
// 1.2e-11.
double angle_arcseconds(const EquatorialPosition& a, const EquatorialPosition& b) {
    const Unit u = direction(a);
    const Unit v = direction(b);
    const double cx = u.y * v.z - u.z * v.y;
    const double cy = u.z * v.x - u.x * v.z;
    const double cz = u.x * v.y - u.y * v.x;
    const double dot = u.x * v.x + u.y * v.y + u.z * v.z;
    return degrees(std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), dot)) * arcseconds_per_degree;
}

// Direction of b as seen from a, from north through east, in degrees from 0 to 360. With both on
// the equator and b one hour less in right ascension, atan2 gives −90 and the result is 270. Right
// ascensions on either side of 24h need no care, as only the sine and cosine of their difference
// are used.
double position_angle(const EquatorialPosition& a, const EquatorialPosition& b) {
    const double da = radians(15.0 * (b.right_ascension - a.right_ascension));
    const double d1 = radians(a.declination);
    const double d2 = radians(b.declination);
    const double angle = degrees(
        std::atan2(std::sin(da) * std::cos(d2),
                   std::cos(d1) * std::sin(d2) - std::sin(d1) * std::cos(d2) * std::cos(da)));
    return angle < 0.0 ? angle + 360.0 : angle;
}

// The distance is in astronomical units and must exceed the body's radius, or the arcsine is NaN.
// A radius of 6052 km at 0.289 au gives about 28.9".
double semidiameter_arcseconds(Body body, double distance) {
    return degrees(std::asin(body_facts(body).equatorial_radius_km /
                             (distance * astronomical_unit_km))) *
           arcseconds_per_degree;
}

SeenPlace seen_place(Body body, double jd, const TheoryChoice& precise, const ObserverPlace* place,
                     FaultLocation refusal) {
    BodyPlace geocentric{};
    body_place(body, JulianDate{jd}, precise, refusal, geocentric);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (place == nullptr) {
        return SeenPlace{geocentric.position, geocentric.distance, nan, nan};
    }
    // The apparent sidereal time of the places' equinox.
    const double lst =
        local_sidereal_time(JulianDate{jd}, place->longitude + geocentric.equation_of_equinoxes);
    // Moves the body from the Earth's centre to the observer. Position and distance are both
    // replaced, so the separation and the apparent radii agree with each other.
    const SkyPlace sky = sky_place(geocentric.position, geocentric.distance, lst, *place,
                                   observer_geocentre(*place), standard_atmosphere);
    return SeenPlace{EquatorialPosition{sky.right_ascension, sky.declination}, sky.distance,
                     sky.geometric_altitude, sky.altitude};
}

// Only ΔT survives from the caller's choice. The apparent frame is needed because seen_place pairs
// the positions with apparent sidereal time.
TheoryChoice transit_theory(const TheoryChoice& choice) {
    return TheoryChoice{Theory::precise, choice.delta_t, Frame::apparent};
}

// Returns false, with the transit untouched, when the discs do not meet. The conjunction need only
// be within the window of greatest transit.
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
    // Written as a negation so that a NaN separation is also taken as no transit.
    if (!(at.separation < at.sun_radius + at.planet_radius)) {
        return false;
    }
    // 3. The contact of the sum (side 1) or the difference (side −1) of the radii.
    const auto contacts = [&](double side, JulianDate& begin, JulianDate& end) {
        // Positive while the planet is outside the chosen contact and negative within it, so the
        // contacts are its zeros before and after greatest transit. The unrounded greatest instant
        // is the starting point.
        const auto outside = [&](double jd) {
            const Discs d = discs_at(planet, jd, precise, place);
            return d.separation - (d.sun_radius + side * d.planet_radius);
        };
        contacts_around(outside, greatest, contact_window, begin, end);
    };
    transit.planet = planet;
    transit.at_place = place != nullptr;
    transit.greatest.days = round_to_second(greatest);
    transit.least_separation = at.separation;
    transit.sun_semidiameter = at.sun_radius;
    transit.planet_semidiameter = at.planet_radius;
    contacts(1.0, transit.contact_1, transit.contact_4);
    // Cleared first, as the caller's record may hold an earlier transit. In a grazing transit the
    // planet never lies wholly on the disc and these stay NaN.
    transit.contact_2.days = no_contact();
    transit.contact_3.days = no_contact();
    if (at.separation < at.sun_radius - at.planet_radius) {
        contacts(-1.0, transit.contact_2, transit.contact_3);
    }
    const JulianDate instants[] = {transit.contact_1, transit.contact_2, transit.greatest,
                                   transit.contact_3, transit.contact_4};
    // The altitudes belong to the rounded instants that are reported, in the order I, II,
    // greatest, III, IV.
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

Status search_transits(JulianDate start, JulianDate end, const TheoryChoice& choice,
                       const ObserverPlace* place, std::span<Transit> buffer,
                       AlmanacChunk& chunk) noexcept {
    // The place is checked before the search, and the chunk is set as well, so a refusal leaves no
    // old count behind and resumes at the start.
    if (place != nullptr && place_refused(*place)) {
        chunk = AlmanacChunk{0, start, false};
        return Status{FaultNumber::argument_refused, transits_refusal};
    }
    ConjunctionSearch search{{}, conjunction_margin, sample_margin, transits_refusal};
    search.selection.kinds[static_cast<std::size_t>(AlmanacKind::inferior_conjunction)] = true;
    search.selection.bodies[Body::mercury] = true;
    search.selection.bodies[Body::venus] = true;
    const TheoryChoice precise = transit_theory(choice);
    // The cheap tests stand first: transit_near computes two places for each sample, and runs only
    // for conjunctions inside the margin. It looks one day to either side.
    return records_near_conjunctions(
        start, end, precise, search, buffer, chunk,
        [&precise, place](const AlmanacEvent& event, Transit& transit) {
            return event.kind == AlmanacKind::inferior_conjunction &&
                   event.value < transit_conjunction_margin &&
                   transit_near(event.body, event.time.days, 1.0, precise, place, transit);
        });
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
