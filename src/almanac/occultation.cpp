#include <planete/occultations.hpp>

#include <cmath>
#include <limits>

#include "almanac/conjunction_search.hpp"
#include "almanac/lunar_eclipse.hpp"
#include "almanac/transit.hpp"
#include "common/angles.hpp"
#include "common/root_search.hpp"

namespace planete {

namespace {

constexpr FaultLocation refusal = fault_location(FaultRoutine::occultations, 1);

// The conjunctions looked at: within this of the planet (degrees; the
// Moon's parallax is at most 1.02°, its semidiameter 0.28°).
constexpr double conjunction_limit = 1.5;
// The half-widths of the searches, days: greatest around the geocentric
// conjunction (the parallax moves it by two hours at most), each contact
// around greatest (an occultation lasts at most two hours; 0.2 day from
// greatest the Moon is a degree or more from the planet).
constexpr double greatest_window = 0.3;
constexpr double contact_window = 0.2;
// The conjunctions from a day before the span to a day after it; their
// samples reach three days farther.
constexpr double conjunction_margin = 1.0;
constexpr double sample_margin = 4.0;

// The Moon and the planet seen from the place at one instant.
struct Pair {
    SeenPlace moon;
    SeenPlace planet;
    double separation;    // of the centres, arcseconds
    double moon_radius;   // arcseconds
    double planet_radius; // arcseconds
};

Pair pair_at(PlanetIndex planet, double jd, const TheoryChoice& precise,
             const ObserverPlace& place) {
    Pair p{seen_place(Body::moon, jd, precise, &place, refusal),
           seen_place(planet, jd, precise, &place, refusal), 0.0, 0.0, 0.0};
    p.separation = angle_arcseconds(p.moon.position, p.planet.position);
    p.moon_radius = semidiameter_arcseconds(Body::moon, p.moon.distance);
    p.planet_radius = semidiameter_arcseconds(planet, p.planet.distance);
    return p;
}

double nan() { return std::numeric_limits<double>::quiet_NaN(); }

// Whether the Moon's upper limb is above the horizon at jd.
bool moon_up(double jd, const TheoryChoice& precise, const ObserverPlace& place) {
    const SeenPlace moon = seen_place(Body::moon, jd, precise, &place, refusal);
    return moon.apparent_altitude + semidiameter_arcseconds(Body::moon, moon.distance) / 3600.0 >
           0.0;
}

// The occultation near a conjunction of the Moon with a planet, if one is
// seen. Steps:
//   1. greatest: the least distance of the centres within greatest_window
//      of the conjunction, by golden section;
//   2. none unless it is less than the sum of the semidiameters;
//   3. the contacts: the sum of the semidiameters (outer), the Moon's
//      semidiameter (the centre) when the least distance is less, their
//      difference (inner) when it is less still; each bisected on the
//      contact_window before or after greatest;
//   4. none unless the Moon's upper limb is up at the first contact, at
//      greatest or at the last contact;
//   5. the limb, position angle and altitudes at the centre's instants,
//      and the Moon's phase at greatest.
bool occultation_near(PlanetIndex planet, double conjunction, const TheoryChoice& precise,
                      const ObserverPlace& place, Occultation& o) {
    // 1.
    const auto separation = [&](double jd) {
        return pair_at(planet, jd, precise, place).separation;
    };
    double least = 0.0;
    const double greatest =
        golden_section_extreme(separation, conjunction - greatest_window,
                               conjunction + greatest_window, -1.0, almanac_precision, least);
    // 2.
    const Pair at = pair_at(planet, greatest, precise, place);
    if (!(at.separation < at.moon_radius + at.planet_radius)) {
        return false;
    }
    // 3. The contact of the level moon_radius + side·planet_radius.
    const auto contacts = [&](double side, JulianDate& begin, JulianDate& end) {
        const auto outside = [&](double jd) {
            const Pair p = pair_at(planet, jd, precise, place);
            return p.separation - (p.moon_radius + side * p.planet_radius);
        };
        contacts_around(outside, greatest, contact_window, begin, end);
    };
    o.planet = planet;
    o.greatest.days = round_to_second(greatest);
    o.least_separation = at.separation;
    o.moon_semidiameter = at.moon_radius;
    o.planet_semidiameter = at.planet_radius;
    o.graze = !(at.separation < at.moon_radius - at.planet_radius);
    contacts(1.0, o.first_contact, o.last_contact);
    o.disappearance.days = nan();
    o.reappearance.days = nan();
    o.hidden.days = nan();
    o.uncovered.days = nan();
    if (at.separation < at.moon_radius) {
        contacts(0.0, o.disappearance, o.reappearance);
    }
    if (!o.graze) {
        contacts(-1.0, o.hidden, o.uncovered);
    }
    // 4.
    if (!moon_up(o.first_contact.days, precise, place) && !moon_up(greatest, precise, place) &&
        !moon_up(o.last_contact.days, precise, place)) {
        return false;
    }
    // 5.
    const double instants[2] = {std::isnan(o.disappearance.days) ? greatest : o.disappearance.days,
                                std::isnan(o.reappearance.days) ? greatest : o.reappearance.days};
    for (std::size_t k = 0; k < 2; ++k) {
        const Pair p = pair_at(planet, instants[k], precise, place);
        const SeenPlace sun = seen_place(Body::sun, instants[k], precise, &place, refusal);
        o.position_angle[k] = position_angle(p.moon.position, p.planet.position);
        const double bright = position_angle(p.moon.position, sun.position);
        o.bright_limb[k] = std::fabs(wrap_180(o.position_angle[k] - bright)) < 90.0;
        o.planet_altitude[k] = p.planet.altitude;
        o.sun_altitude[k] = sun.altitude;
    }
    const SeenPlace moon = seen_place(Body::moon, greatest, precise, nullptr, refusal);
    const SeenPlace sun = seen_place(Body::sun, greatest, precise, nullptr, refusal);
    // The phase angle at the Moon from the elongation ψ and the distances:
    // tan i = R·sin ψ / (Δ − R·cos ψ).
    const double elongation = radians(angle_arcseconds(moon.position, sun.position) / 3600.0);
    const double phase_angle = std::atan2(sun.distance * std::sin(elongation),
                                          moon.distance - sun.distance * std::cos(elongation));
    o.moon_illuminated_fraction = (1.0 + std::cos(phase_angle)) / 2.0;
    // East of the Sun: the Moon's right ascension ahead of the Sun's.
    o.moon_waxing =
        wrap_180(15.0 * (moon.position.right_ascension - sun.position.right_ascension)) > 0.0;
    return true;
}

} // namespace

Status occultations(JulianDate start, JulianDate end, const TheoryChoice& choice,
                    const ObserverPlace& place, std::span<Occultation> buffer,
                    AlmanacChunk& chunk) noexcept {
    if (place_refused(place)) {
        chunk = AlmanacChunk{0, start, false};
        return Status{FaultNumber::argument_refused, refusal};
    }
    ConjunctionSearch search{{}, conjunction_margin, sample_margin, refusal};
    search.selection.kinds[static_cast<std::size_t>(AlmanacKind::moon_conjunction)] = true;
    search.selection.bodies[Body::moon] = true;
    for (const PlanetIndex p : all_planets) {
        search.selection.bodies[p] = true;
    }
    const TheoryChoice precise = transit_theory(choice);
    return records_near_conjunctions(
        start, end, precise, search, buffer, chunk,
        [&precise, &place](const AlmanacEvent& event, Occultation& occultation) {
            return event.kind == AlmanacKind::moon_conjunction && event.value < conjunction_limit &&
                   occultation_near(event.other, event.time.days, precise, place, occultation);
        });
}

} // namespace planete
