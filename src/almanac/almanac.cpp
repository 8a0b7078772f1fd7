#include <planete/almanac.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "almanac/almanac_places.hpp"
#include "almanac/almanac_search.hpp"
#include "almanac/lunar_eclipse.hpp"
#include "almanac/solar_eclipse_search.hpp"
#include "almanac/transit.hpp"
#include "common/distances.hpp"
#include "common/fp_fault.hpp"
#include "common/root_search.hpp"
#include "common/types.hpp"
#include "ephemeris/body_place.hpp"
#include "sun/sun_position.hpp"

namespace planete {

namespace {

// What is followed through time.
enum class Measure {
    phase,            // the Moon's longitude less the Sun's, less the level
    sun_longitude,    // the Sun's, less the level
    planet_sun,       // a planet's less the Sun's, less the level
    elongation,       // the angle between a planet and the Sun
    planet_longitude, // a planet's less a reference
    mean_anomaly,     // a planet's mean anomaly, less the level
    sun_distance,     // a planet's distance from the Sun (the precise theory), AU
    moon_distance,    // km
    moon_latitude,    // degrees
    moon_planet,      // the Moon's longitude less a planet's
    planet_planet,    // a planet's less another's
};

struct Quantity {
    Measure measure;
    PlanetIndex p;
    PlanetIndex q;
    double level; // the level, or the reference of planet_longitude
};

PlaceNeeds needs_of(const Quantity& quantity) {
    PlaceNeeds needs{};
    switch (quantity.measure) {
    case Measure::phase:
    case Measure::moon_distance:
    case Measure::moon_latitude:
        needs.moon = true;
        break;
    case Measure::sun_longitude:
        break;
    case Measure::sun_distance:
        needs.planets[quantity.p] = true;
        needs.sun_distances = true;
        break;
    case Measure::moon_planet:
        needs.moon = true;
        needs.planets[quantity.p] = true;
        break;
    case Measure::planet_planet:
        needs.planets[quantity.p] = true;
        needs.planets[quantity.q] = true;
        break;
    default:
        needs.planets[quantity.p] = true;
        break;
    }
    return needs;
}

double measure(const Quantity& quantity, const AlmanacPlaces& places) {
    const EclipticPlace& planet = places.planets[quantity.p];
    switch (quantity.measure) {
    case Measure::phase:
        return wrap_180(places.moon.longitude - places.sun.longitude - quantity.level);
    case Measure::sun_longitude:
        return wrap_180(places.sun.longitude - quantity.level);
    case Measure::planet_sun:
        return wrap_180(planet.longitude - places.sun.longitude - quantity.level);
    case Measure::elongation:
        return separation(planet, places.sun);
    case Measure::planet_longitude:
        return wrap_180(planet.longitude - quantity.level);
    case Measure::mean_anomaly:
        return wrap_180(places.elements[quantity.p].mean_anomaly - quantity.level);
    case Measure::sun_distance:
        return places.sun_distances[quantity.p];
    case Measure::moon_distance:
        return places.moon.distance * astronomical_unit_km;
    case Measure::moon_latitude:
        return places.moon.latitude;
    case Measure::moon_planet:
        return wrap_180(places.moon.longitude - planet.longitude);
    case Measure::planet_planet:
        return wrap_180(planet.longitude - places.planets[quantity.q].longitude);
    }
    return 0.0;
}

double measure_at(const Quantity& quantity, double jd, const TheoryChoice& choice,
                  AlmanacPlaces& places) {
    if (quantity.measure == Measure::sun_distance) {
        // The planet's series alone.
        return precise_sun_distance(quantity.p, jd, choice);
    }
    almanac_places(jd, needs_of(quantity), choice, places);
    return measure(quantity, places);
}

// Samples from two steps before the part to two after it.
inline constexpr int margin_samples = 2;
inline constexpr int max_samples =
    static_cast<int>(almanac_part_days / almanac_scan_step) + 2 * margin_samples + 3;

struct Samples {
    TheoryChoice choice; // the theory of the places (Frame::apparent)
    int count;
    std::array<AlmanacPlaces, max_samples> places;
    double time(int k) const { return places[static_cast<std::size_t>(k)].jd; }
    const AlmanacPlaces& at(int k) const { return places[static_cast<std::size_t>(k)]; }
};

// The most events one part can hold: far more than 32 days bring.
inline constexpr int max_part_events = static_cast<int>(almanac_most_part_events);

struct PartEvents {
    std::array<AlmanacEvent, max_part_events> item;
    int count;
};

LunarEclipse no_eclipse() {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return LunarEclipse{nan, nan, nan, {nan}, {nan}, {nan}, {nan}, {nan}, {nan}};
}

// What one part's search needs beside its samples.
struct PartSearch {
    double start; // the part [start, end)
    double end;
    const AlmanacSelection& selection;
    const Samples& samples;
    PartEvents& events;

    bool wanted(AlmanacKind kind) const { return selection.kinds[static_cast<std::size_t>(kind)]; }

    // Keeps an event whose rounded instant lies in the part.
    void add(AlmanacKind kind, Body body, Body other, double jd, double value,
             const LunarEclipse& eclipse, const SolarEclipse& solar = no_solar_eclipse()) {
        const double time = round_to_second(jd);
        if (!(time >= start && time < end) || !wanted(kind)) {
            return;
        }
        if (events.count == max_part_events) {
            // Never met (at most 35 events in any part of 1900-2100), and
            // never silent: the part's search stops as a result too large.
            throw FloatingFault{FaultNumber::overflow,
                                fault_location(FaultRoutine::almanac_events, 2)};
        }
        events.item[static_cast<std::size_t>(events.count++)] =
            AlmanacEvent{kind, body, other, JulianDate{time}, value, eclipse, solar};
    }
    void add(AlmanacKind kind, Body body, Body other, double jd, double value) {
        add(kind, body, other, jd, value, no_eclipse());
    }
};

// A crossing of zero by a quantity, found between samples k and k + 1.
struct Found {
    double jd;
    bool upward;
};

// Calls found(Found) for each crossing of zero by the quantity between two
// neighbouring samples (a jump of more than 180°, the turn of an angle, is
// none); with `grazing`, also for the two crossings of a sampled extreme
// within grazing_margin of zero that passes it between its neighbours.
inline constexpr double grazing_margin = 1.0; // degrees

template <class Found_>
void crossings(const Samples& samples, const Quantity& quantity, bool grazing, Found_ found) {
    AlmanacPlaces scratch{};
    const auto value = [&quantity, &scratch, &samples](double jd) {
        return measure_at(quantity, jd, samples.choice, scratch);
    };
    const auto v = [&](int k) { return measure(quantity, samples.at(k)); };
    for (int k = 0; k + 1 < samples.count; ++k) {
        const double v0 = v(k);
        const double v1 = v(k + 1);
        if ((v0 >= 0.0) != (v1 >= 0.0) && std::fabs(v1 - v0) < 180.0) {
            const double jd = bisect_crossing(value, 0.0, samples.time(k), samples.time(k + 1),
                                              v0 >= 0.0, almanac_precision);
            found(Found{jd, v0 < 0.0});
        }
    }
    if (!grazing) {
        return;
    }
    for (int k = 1; k + 1 < samples.count; ++k) {
        const double a = v(k - 1);
        const double b = v(k);
        const double c = v(k + 1);
        if (std::fabs(b) > grazing_margin || std::fabs(b - a) >= 180.0 ||
            std::fabs(c - b) >= 180.0) {
            continue;
        }
        const bool below = a < 0.0 && b < 0.0 && c < 0.0;
        const bool above = a >= 0.0 && b >= 0.0 && c >= 0.0;
        const bool maximum = b > a && b >= c;
        const bool minimum = b < a && b <= c;
        if (!((maximum && below) || (minimum && above))) {
            continue;
        }
        double extreme = 0.0;
        const double te = golden_section_extreme(value, samples.time(k - 1), samples.time(k + 1),
                                                 maximum ? 1.0 : -1.0, almanac_precision, extreme);
        if ((extreme >= 0.0) != above) {
            found(Found{
                bisect_crossing(value, 0.0, samples.time(k - 1), te, above, almanac_precision),
                maximum});
            found(Found{
                bisect_crossing(value, 0.0, te, samples.time(k + 1), !above, almanac_precision),
                !maximum});
        }
    }
}

// Calls found(jd, maximum) for each sampled extreme of the quantity, refined
// by golden section on its two neighbouring steps. `relative`: the quantity
// is a longitude, compared with its value at the middle sample.
template <class Found_>
void extremes(const Samples& samples, Quantity quantity, bool relative, Found_ found) {
    AlmanacPlaces scratch{};
    for (int k = 1; k + 1 < samples.count; ++k) {
        if (relative) {
            quantity.level = 0.0;
            quantity.level = measure(quantity, samples.at(k));
        }
        const double a = measure(quantity, samples.at(k - 1));
        const double b = measure(quantity, samples.at(k));
        const double c = measure(quantity, samples.at(k + 1));
        const bool maximum = b > a && b >= c;
        const bool minimum = b < a && b <= c;
        if (!maximum && !minimum) {
            continue;
        }
        const auto value = [&quantity, &scratch, &samples](double jd) {
            return measure_at(quantity, jd, samples.choice, scratch);
        };
        double extreme = 0.0;
        const double te = golden_section_extreme(value, samples.time(k - 1), samples.time(k + 1),
                                                 maximum ? 1.0 : -1.0, almanac_precision, extreme);
        found(te, maximum);
    }
}

// The places of every body at jd, for the value of an event.
AlmanacPlaces places_at(double jd, const PlaceNeeds& needs, const TheoryChoice& choice) {
    AlmanacPlaces places{};
    almanac_places(jd, needs, choice, places);
    return places;
}

constexpr std::array<AlmanacKind, 4> phase_kinds = {
    AlmanacKind::new_moon, AlmanacKind::first_quarter, AlmanacKind::full_moon,
    AlmanacKind::last_quarter};
constexpr std::array<AlmanacKind, 4> season_kinds = {
    AlmanacKind::march_equinox, AlmanacKind::june_solstice, AlmanacKind::september_equinox,
    AlmanacKind::december_solstice};

constexpr std::array<AlmanacKind, 4> solar_eclipse_kinds = {
    AlmanacKind::solar_partial_eclipse, AlmanacKind::solar_annular_eclipse,
    AlmanacKind::solar_total_eclipse, AlmanacKind::solar_hybrid_eclipse};

// The eclipse of the Sun near a new moon, by the precise theory: with the
// choice's ΔT under it, the library's own under the program's theory (which
// takes no ΔT).
void search_solar_eclipse(PartSearch& search, double new_moon) {
    const TheoryChoice precise = search.samples.choice.theory == Theory::program
                                     ? precise_choice(TheoryChoice{})
                                     : precise_choice(search.samples.choice);
    // Greatest eclipse is searched within a quarter of a day of the new
    // moon: one farther from the part than that gives none of its events
    // (the new moons of the samples beyond the part are its neighbours').
    constexpr double reach = 0.3;
    if (new_moon < search.start - reach || new_moon >= search.end + reach) {
        return;
    }
    SolarEclipse eclipse{};
    if (!precise_span(new_moon - 1.0, new_moon + 1.0, precise) ||
        !solar_eclipse_near(new_moon, precise, eclipse)) {
        return;
    }
    const AlmanacKind kind = solar_eclipse_kinds[static_cast<std::size_t>(eclipse.kind)];
    search.add(kind, Body::sun, Body::moon, eclipse.greatest.days, eclipse.magnitude, no_eclipse(),
               eclipse);
}

void search_phases(PartSearch& search, bool solar_eclipses) {
    for (std::size_t i = 0; i < phase_kinds.size(); ++i) {
        const bool full = phase_kinds[i] == AlmanacKind::full_moon;
        const bool eclipses = search.wanted(AlmanacKind::penumbral_eclipse) ||
                              search.wanted(AlmanacKind::partial_eclipse) ||
                              search.wanted(AlmanacKind::total_eclipse);
        const bool solar = solar_eclipses && phase_kinds[i] == AlmanacKind::new_moon;
        if (!search.wanted(phase_kinds[i]) && !(full && eclipses) && !solar) {
            continue;
        }
        const Quantity quantity{Measure::phase, PlanetIndex::mercury, PlanetIndex::mercury,
                                90.0 * static_cast<double>(i)};
        crossings(search.samples, quantity, false, [&](Found f) {
            const AlmanacPlaces places = places_at(f.jd, needs_of(quantity), search.samples.choice);
            search.add(phase_kinds[i], Body::moon, Body::moon, f.jd, places.moon.longitude);
            if (solar) {
                search_solar_eclipse(search, f.jd);
            }
            if (!full || !eclipses) {
                return;
            }
            double greatest = 0.0;
            AlmanacKind kind{};
            LunarEclipse eclipse{};
            if (lunar_eclipse(f.jd, search.samples.choice, greatest, kind, eclipse)) {
                const double value = kind == AlmanacKind::penumbral_eclipse
                                         ? eclipse.penumbral_magnitude
                                         : eclipse.umbral_magnitude;
                search.add(kind, Body::moon, Body::moon, greatest, value, eclipse);
            }
        });
    }
}

// The Sun's declination at an instant, from its apparent longitude and the
// obliquity of sun_position; the precise theory's apparent one of the date.
double sun_declination(double jd, const TheoryChoice& choice) {
    if (choice.theory != Theory::program) {
        BodyPlace place{};
        body_place(Body::sun, JulianDate{jd}, choice,
                   fault_location(FaultRoutine::almanac_events, 1), place);
        return place.position.declination;
    }
    EquatorialPosition position{};
    SunVector vector{};
    sun_position(JulianDate{jd}, vector, position);
    return position.declination;
}

void search_seasons(PartSearch& search) {
    for (std::size_t i = 0; i < season_kinds.size(); ++i) {
        if (!search.wanted(season_kinds[i])) {
            continue;
        }
        const Quantity quantity{Measure::sun_longitude, PlanetIndex::mercury, PlanetIndex::mercury,
                                90.0 * static_cast<double>(i)};
        crossings(search.samples, quantity, false, [&](Found f) {
            search.add(season_kinds[i], Body::sun, Body::sun, f.jd,
                       sun_declination(f.jd, search.samples.choice));
        });
    }
}

// The transit near an inferior conjunction of the part's theory, if there
// is one, on the precise theory: within a day and a half of the conjunction
// (the program theory's are within hours of the precise one's), when the
// precise theory computes it.
void search_transit(PartSearch& search, PlanetIndex p, double conjunction, double separation) {
    constexpr double window = 1.5;
    const TheoryChoice precise = transit_theory(
        search.samples.choice.theory == Theory::precise ? search.samples.choice : TheoryChoice{});
    if (!(separation < transit_conjunction_margin) ||
        !theory_computes(JulianDate{conjunction - window - 1.0},
                         JulianDate{conjunction + window + 1.0}, precise)) {
        return;
    }
    Transit transit{};
    if (transit_near(p, conjunction, window, precise, nullptr, transit)) {
        search.add(AlmanacKind::transit, p, p, transit.greatest.days, transit.least_separation);
    }
}

void search_planet(PartSearch& search, PlanetIndex p) {
    const Body body = p;
    const bool inner = p == PlanetIndex::mercury || p == PlanetIndex::venus;
    const Quantity conjunction{Measure::planet_sun, p, p, 0.0};
    crossings(search.samples, conjunction, false, [&](Found f) {
        const AlmanacPlaces places = places_at(f.jd, needs_of(conjunction), search.samples.choice);
        const EclipticPlace& planet = places.planets[p];
        const AlmanacKind kind = !inner ? AlmanacKind::conjunction
                                 : planet.distance < places.sun.distance
                                     ? AlmanacKind::inferior_conjunction
                                     : AlmanacKind::superior_conjunction;
        search.add(kind, body, body, f.jd, separation(planet, places.sun));
        if (kind == AlmanacKind::inferior_conjunction && search.wanted(AlmanacKind::transit)) {
            search_transit(search, p, f.jd, separation(planet, places.sun));
        }
    });
    if (!inner && search.wanted(AlmanacKind::opposition)) {
        const Quantity opposition{Measure::planet_sun, p, p, 180.0};
        crossings(search.samples, opposition, false, [&](Found f) {
            const AlmanacPlaces places =
                places_at(f.jd, needs_of(opposition), search.samples.choice);
            search.add(AlmanacKind::opposition, body, body, f.jd, places.planets[p].distance);
        });
    }
    if (inner && (search.wanted(AlmanacKind::greatest_elongation_east) ||
                  search.wanted(AlmanacKind::greatest_elongation_west))) {
        const Quantity elongation{Measure::elongation, p, p, 0.0};
        extremes(search.samples, elongation, false, [&](double jd, bool maximum) {
            if (!maximum) {
                return;
            }
            const AlmanacPlaces places = places_at(jd, needs_of(elongation), search.samples.choice);
            const bool east = wrap_180(places.planets[p].longitude - places.sun.longitude) > 0.0;
            search.add(east ? AlmanacKind::greatest_elongation_east
                            : AlmanacKind::greatest_elongation_west,
                       body, body, jd, separation(places.planets[p], places.sun));
        });
    }
    if (search.wanted(AlmanacKind::station_retrograde) ||
        search.wanted(AlmanacKind::station_direct)) {
        const Quantity longitude{Measure::planet_longitude, p, p, 0.0};
        extremes(search.samples, longitude, true, [&](double jd, bool maximum) {
            const AlmanacPlaces places = places_at(jd, needs_of(longitude), search.samples.choice);
            search.add(maximum ? AlmanacKind::station_retrograde : AlmanacKind::station_direct,
                       body, body, jd, places.planets[p].longitude);
        });
    }
    for (const bool perihelion : {true, false}) {
        const AlmanacKind kind = perihelion ? AlmanacKind::perihelion : AlmanacKind::aphelion;
        // The mean elements are the program theory's alone.
        if (!search.wanted(kind) || search.samples.choice.theory != Theory::program) {
            continue;
        }
        const Quantity anomaly{Measure::mean_anomaly, p, p, perihelion ? 0.0 : 180.0};
        crossings(search.samples, anomaly, false, [&](Found f) {
            const AlmanacPlaces places = places_at(f.jd, needs_of(anomaly), search.samples.choice);
            const PlanetElements& e = places.elements[p];
            const double sign = perihelion ? -1.0 : 1.0;
            search.add(kind, body, body, f.jd, e.semi_major_axis * (1.0 + sign * e.eccentricity));
        });
    }
    // The true distance's extremes, every one (see AlmanacKind::true_perihelion).
    if (search.samples.choice.theory == Theory::precise &&
        (search.wanted(AlmanacKind::true_perihelion) ||
         search.wanted(AlmanacKind::true_aphelion))) {
        const Quantity distance{Measure::sun_distance, p, p, 0.0};
        extremes(search.samples, distance, false, [&](double jd, bool maximum) {
            search.add(maximum ? AlmanacKind::true_aphelion : AlmanacKind::true_perihelion, body,
                       body, jd, precise_sun_distance(p, jd, search.samples.choice));
        });
    }
}

void search_moon(PartSearch& search) {
    if (search.wanted(AlmanacKind::perigee) || search.wanted(AlmanacKind::apogee)) {
        const Quantity distance{Measure::moon_distance, PlanetIndex::mercury, PlanetIndex::mercury,
                                0.0};
        extremes(search.samples, distance, false, [&](double jd, bool maximum) {
            AlmanacPlaces places{};
            search.add(maximum ? AlmanacKind::apogee : AlmanacKind::perigee, Body::moon, Body::moon,
                       jd, measure_at(distance, jd, search.samples.choice, places));
        });
    }
    if (search.wanted(AlmanacKind::ascending_node) || search.wanted(AlmanacKind::descending_node)) {
        const Quantity latitude{Measure::moon_latitude, PlanetIndex::mercury, PlanetIndex::mercury,
                                0.0};
        crossings(search.samples, latitude, false, [&](Found f) {
            const AlmanacPlaces places = places_at(f.jd, needs_of(latitude), search.samples.choice);
            search.add(f.upward ? AlmanacKind::ascending_node : AlmanacKind::descending_node,
                       Body::moon, Body::moon, f.jd, places.moon.longitude);
        });
    }
}

void search_moon_conjunctions(PartSearch& search, PlanetIndex p) {
    const Quantity quantity{Measure::moon_planet, p, p, 0.0};
    crossings(search.samples, quantity, false, [&](Found f) {
        const AlmanacPlaces places = places_at(f.jd, needs_of(quantity), search.samples.choice);
        search.add(AlmanacKind::moon_conjunction, Body::moon, p, f.jd,
                   separation(places.moon, places.planets[p]));
    });
}

void search_planet_conjunctions(PartSearch& search, PlanetIndex p, PlanetIndex q) {
    const Quantity quantity{Measure::planet_planet, p, q, 0.0};
    crossings(search.samples, quantity, true, [&](Found f) {
        const AlmanacPlaces places = places_at(f.jd, needs_of(quantity), search.samples.choice);
        search.add(AlmanacKind::planet_conjunction, p, q, f.jd,
                   separation(places.planets[p], places.planets[q]));
    });
}

bool any_of(const AlmanacSelection& selection, std::span<const AlmanacKind> kinds) {
    for (const AlmanacKind kind : kinds) {
        if (selection.kinds[static_cast<std::size_t>(kind)]) {
            return true;
        }
    }
    return false;
}

constexpr std::array<AlmanacKind, 11> moon_kinds = {
    AlmanacKind::new_moon,        AlmanacKind::first_quarter,   AlmanacKind::full_moon,
    AlmanacKind::last_quarter,    AlmanacKind::perigee,         AlmanacKind::apogee,
    AlmanacKind::ascending_node,  AlmanacKind::descending_node, AlmanacKind::penumbral_eclipse,
    AlmanacKind::partial_eclipse, AlmanacKind::total_eclipse};

constexpr std::array<AlmanacKind, 13> planet_kinds = {AlmanacKind::conjunction,
                                                      AlmanacKind::inferior_conjunction,
                                                      AlmanacKind::superior_conjunction,
                                                      AlmanacKind::opposition,
                                                      AlmanacKind::greatest_elongation_east,
                                                      AlmanacKind::greatest_elongation_west,
                                                      AlmanacKind::station_retrograde,
                                                      AlmanacKind::station_direct,
                                                      AlmanacKind::perihelion,
                                                      AlmanacKind::aphelion,
                                                      AlmanacKind::true_perihelion,
                                                      AlmanacKind::true_aphelion,
                                                      AlmanacKind::transit};

// The events of the part [start, end), which lies within one part of the
// fixed grid, sorted. Throws FloatingFault.
void search_part(double start, double end, const AlmanacSelection& selection, double step,
                 const TheoryChoice& choice, Samples& samples, PartEvents& events) {
    events.count = 0;
    samples.choice = choice;
    const BodyTable<bool>& bodies = selection.bodies;
    const bool moon = bodies[Body::moon];
    const bool solar_eclipses = moon && bodies[Body::sun] && any_of(selection, solar_eclipse_kinds);
    const bool moon_events = moon && (any_of(selection, moon_kinds) || solar_eclipses);
    const bool moon_conjunctions =
        moon && selection.kinds[static_cast<std::size_t>(AlmanacKind::moon_conjunction)];
    const bool planet_events = any_of(selection, planet_kinds);
    const bool pairs = selection.kinds[static_cast<std::size_t>(AlmanacKind::planet_conjunction)];
    PlaceNeeds needs{};
    needs.moon = moon_events || moon_conjunctions;
    needs.sun_distances =
        choice.theory == Theory::precise &&
        (selection.kinds[static_cast<std::size_t>(AlmanacKind::true_perihelion)] ||
         selection.kinds[static_cast<std::size_t>(AlmanacKind::true_aphelion)]);
    int planets_wanted = 0;
    for (const PlanetIndex p : all_planets) {
        needs.planets[p] = bodies[p] && (planet_events || pairs || moon_conjunctions);
        planets_wanted += needs.planets[p] ? 1 : 0;
    }
    // The samples: on the grid of whole days, from margin_samples before the
    // part to margin_samples after it.
    const double first = std::floor(start / step) - margin_samples;
    const double last = std::ceil(end / step) + margin_samples;
    samples.count = static_cast<int>(last - first) + 1;
    for (int k = 0; k < samples.count; ++k) {
        almanac_places((first + k) * step, needs, choice,
                       samples.places[static_cast<std::size_t>(k)]);
    }
    PartSearch search{start, end, selection, samples, events};
    if (moon_events) {
        search_phases(search, solar_eclipses);
        search_moon(search);
    }
    if (bodies[Body::sun]) {
        search_seasons(search);
    }
    for (const PlanetIndex p : all_planets) {
        if (!needs.planets[p]) {
            continue;
        }
        if (planet_events) {
            search_planet(search, p);
        }
        if (moon_conjunctions) {
            search_moon_conjunctions(search, p);
        }
        if (!pairs || planets_wanted < 2) {
            continue;
        }
        for (const PlanetIndex q : all_planets) {
            if (static_cast<int>(q) > static_cast<int>(p) && needs.planets[q]) {
                search_planet_conjunctions(search, p, q);
            }
        }
    }
    const auto key = [](const AlmanacEvent& e) {
        return std::make_tuple(e.time.days, static_cast<int>(e.kind), static_cast<int>(e.body),
                               static_cast<int>(e.other));
    };
    std::sort(events.item.begin(), events.item.begin() + events.count,
              [&key](const AlmanacEvent& a, const AlmanacEvent& b) { return key(a) < key(b); });
}

// The parts of [start, end) on the fixed grid of `length` days: calls
// part(from, to) for each in time order until it returns false.
double part_end(double from, double end, double length) {
    double grid = (std::floor(from / length) + 1.0) * length;
    if (grid <= from) {
        grid += length; // from a border that the division rounded below
    }
    if (grid <= from) {
        // The doubles here are farther apart than a part: the next one.
        grid = std::nextafter(from, std::numeric_limits<double>::infinity());
    }
    return std::min(end, grid);
}

template <class Part> void for_each_part(double start, double end, double length, Part part) {
    double from = start;
    while (from < end) {
        const double to = part_end(from, end, length);
        if (!part(from, to)) {
            return;
        }
        from = to;
    }
}

// The working memory of one search, about 50 kB, on the stack of the call.
struct Workspace {
    Samples samples;
    PartEvents events;
};

} // namespace

namespace {

// Step 1 of both forms: instants within the dates that compute in full
// (NaN is not) and, for a buffer, room enough to go on.
bool computable(double jd) { return jd >= first_computable_jd && jd <= last_computable_jd; }

// The almanac's places are the apparent ones whatever the frame asked for.
TheoryChoice apparent(const TheoryChoice& choice) {
    return TheoryChoice{choice.theory, choice.delta_t, Frame::apparent};
}

// With the samples of the span, from a step and two before its first whole
// day to two after its last, within the theory's instants.
bool arguments_refused(JulianDate start, JulianDate end, std::size_t room, double step,
                       const TheoryChoice& choice) {
    if (!computable(start.days) || !computable(end.days) || room < almanac_least_buffer) {
        return true;
    }
    const double margin = (margin_samples + 1) * step;
    return !theory_computes(JulianDate{start.days - margin},
                            JulianDate{std::max(start.days, end.days) + margin}, choice);
}

constexpr Status refused{FaultNumber::argument_refused,
                         fault_location(FaultRoutine::almanac_events, 1)};

} // namespace

bool almanac_takes(JulianDate start, JulianDate end, const TheoryChoice& choice) noexcept {
    return !arguments_refused(start, end, almanac_least_buffer, almanac_scan_step,
                              apparent(choice));
}

JulianDate almanac_part_end(JulianDate from, JulianDate end) noexcept {
    return JulianDate{part_end(from.days, end.days, almanac_part_days)};
}

std::size_t almanac_part_count(JulianDate start, JulianDate end) noexcept {
    if (!(end.days > start.days)) {
        return 0;
    }
    // The borders of the grid strictly inside (start, end), plus one; in
    // doubles for spans so long that their grid count would not fit.
    const double first = std::floor(start.days / almanac_part_days) + 1.0;
    const double last = std::ceil(end.days / almanac_part_days) - 1.0;
    const double inside = std::max(0.0, last - first + 1.0);
    const double most = static_cast<double>(std::numeric_limits<std::size_t>::max() / 2);
    return inside >= most ? static_cast<std::size_t>(most) : static_cast<std::size_t>(inside) + 1;
}

Status almanac_search(JulianDate start, JulianDate end, const AlmanacSelection& selection,
                      double step, const TheoryChoice& choice, const AlmanacSink& sink) noexcept {
    const TheoryChoice choice_of_search = apparent(choice);
    if (arguments_refused(start, end, almanac_least_buffer, step, choice_of_search)) {
        return refused;
    }
    Workspace workspace{};
    try {
        fp_clear_flags();
        const double length = step * (almanac_part_days / almanac_scan_step);
        for_each_part(start.days, end.days, length, [&](double from, double to) {
            search_part(from, to, selection, step, choice_of_search, workspace.samples,
                        workspace.events);
            for (int k = 0; k < workspace.events.count; ++k) {
                if (!sink.event(sink.context, workspace.events.item[static_cast<std::size_t>(k)])) {
                    return false;
                }
            }
            return true;
        });
    } catch (const FloatingFault& fault) {
        return Status{fault.number, fault.location};
    }
    return Status{FaultNumber::none, {}};
}

Status almanac_search(JulianDate start, JulianDate end, const AlmanacSelection& selection,
                      double step, const AlmanacSink& sink) noexcept {
    return almanac_search(start, end, selection, step, TheoryChoice{}, sink);
}

Status almanac_events(JulianDate start, JulianDate end, const AlmanacSelection& selection,
                      const TheoryChoice& choice, const AlmanacSink& sink) noexcept {
    return almanac_search(start, end, selection, almanac_scan_step, choice, sink);
}

Status almanac_events(JulianDate start, JulianDate end, const AlmanacSelection& selection,
                      const AlmanacSink& sink) noexcept {
    return almanac_search(start, end, selection, almanac_scan_step, TheoryChoice{}, sink);
}

Status almanac_events(JulianDate start, JulianDate end, const AlmanacSelection& selection,
                      const TheoryChoice& choice, std::span<AlmanacEvent> buffer,
                      AlmanacChunk& chunk) noexcept {
    chunk = AlmanacChunk{0, start, false};
    const TheoryChoice choice_of_search = apparent(choice);
    if (arguments_refused(start, end, buffer.size(), almanac_scan_step, choice_of_search)) {
        return refused;
    }
    Workspace workspace{};
    try {
        fp_clear_flags();
        bool full = false;
        for_each_part(start.days, end.days, almanac_part_days, [&](double from, double to) {
            chunk.resume.days = from;
            search_part(from, to, selection, almanac_scan_step, choice_of_search, workspace.samples,
                        workspace.events);
            for (int k = 0; k < workspace.events.count; ++k) {
                const AlmanacEvent& e = workspace.events.item[static_cast<std::size_t>(k)];
                if (chunk.count == buffer.size()) {
                    // Events of the same second go together into the next call.
                    chunk.resume = e.time;
                    while (chunk.count > 0 && buffer[chunk.count - 1].time.days == e.time.days) {
                        --chunk.count;
                    }
                    full = true;
                    return false;
                }
                buffer[chunk.count++] = e;
            }
            return true;
        });
        if (!full) {
            chunk.resume = end;
            chunk.complete = true;
        }
    } catch (const FloatingFault& fault) {
        return Status{fault.number, fault.location};
    }
    return Status{FaultNumber::none, {}};
}

Status almanac_events(JulianDate start, JulianDate end, const AlmanacSelection& selection,
                      std::span<AlmanacEvent> buffer, AlmanacChunk& chunk) noexcept {
    return almanac_events(start, end, selection, TheoryChoice{}, buffer, chunk);
}

} // namespace planete
