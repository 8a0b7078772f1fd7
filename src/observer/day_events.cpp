#include <planete/observer.hpp>

#include <cmath>

#include "common/angles.hpp"
#include "common/distances.hpp"
#include "common/fp_fault.hpp"
#include "ephemeris/body_place.hpp"
#include "observer/event_search.hpp"
#include "observer/place_nodes.hpp"

namespace planete {

namespace {

// What the track of one body needs.
struct BodyTrack {
    Body body;
    const TheoryChoice& choice;
    FaultLocation refusal;
    ObserverPlace place;
    ObserverGeocentre geocentre;
    PlaceNodes nodes; // the day's exact places the estimate interpolates
    double sin_latitude;
    double cos_latitude;
};

SkyPlace sky_of(const BodyTrack& track, double jd, const BodyPlace& geocentric) {
    const double lst = local_sidereal_time(JulianDate{jd}, track.place.longitude +
                                                               geocentric.equation_of_equinoxes);
    return sky_place(geocentric.position, geocentric.distance, lst, track.place, track.geocentre,
                     no_atmosphere);
}

// The body's geometric topocentric sky place at jd, with the sidereal time
// of the place's equinox.
SkyPlace sky_at(const BodyTrack& track, double jd) {
    BodyPlace geocentric{};
    body_place(track.body, JulianDate{jd}, track.choice, track.refusal, geocentric);
    return sky_of(track, jd, geocentric);
}

// The body's track for the day that starts at day_start: the exact places
// at the nodes first.
BodyTrack body_track(Body body, double day_start, const TheoryChoice& choice, FaultLocation refusal,
                     const ObserverPlace& place) {
    BodyTrack track{body,
                    choice,
                    refusal,
                    place,
                    observer_geocentre(place),
                    {},
                    std::sin(radians(place.latitude)),
                    std::cos(radians(place.latitude))};
    fill_place_nodes(
        day_start,
        [&](double jd, BodyPlace& geocentric) {
            body_place(body, JulianDate{jd}, choice, refusal, geocentric);
        },
        track.nodes);
    return track;
}

// The Moon's topocentric semidiameter at a distance (AU), degrees.
double moon_semidiameter(double distance) {
    return degrees(
        std::asin(body_facts(Body::moon).equatorial_radius_km / (distance * astronomical_unit_km)));
}

// The value compared with the levels: the geometric altitude of the centre,
// for the Moon of its upper limb.
void put_point(const BodyTrack& track, const SkyPlace& sky, TrackPoint& point) {
    point.value = sky.geometric_altitude;
    if (track.body == Body::moon) {
        point.value += moon_semidiameter(sky.distance);
    }
    point.hour_angle = sky.hour_angle;
}

void evaluate_body(const void* context, double jd, TrackPoint& point) {
    const BodyTrack& track = *static_cast<const BodyTrack*>(context);
    put_point(track, sky_at(track, jd), point);
}

// The estimate: sky_place's altitude and hour angle of the interpolated
// place, in fewer functions (the topocentric direction's sines and cosines
// from the vector itself, the altitude by its sine; the azimuth left out).
void estimate_body(const void* context, double jd, TrackPoint& point) {
    const BodyTrack& track = *static_cast<const BodyTrack*>(context);
    const BodyPlace place = interpolated_place(track.nodes, jd);
    const double lst =
        local_sidereal_time(JulianDate{jd}, track.place.longitude + place.equation_of_equinoxes);
    const double h = radians(hour_angle(lst, place.position.right_ascension));
    const double delta = radians(place.position.declination);
    const double d = place.distance * (astronomical_unit_km / earth_radius_km);
    const double x = d * std::cos(delta) * std::cos(h) - track.geocentre.rho_cos_phi;
    const double y = d * std::cos(delta) * std::sin(h);
    const double z = d * std::sin(delta) - track.geocentre.rho_sin_phi;
    // hypot as sky_place: no overflow of the squares for any height taken.
    const double across = std::hypot(x, y);
    const double distance = std::hypot(across, z);
    const double up = (z * track.sin_latitude + x * track.cos_latitude) / distance;
    point.value = degrees(std::asin(up));
    if (track.body == Body::moon) {
        point.value += moon_semidiameter(distance / (astronomical_unit_km / earth_radius_km));
    }
    point.hour_angle = degrees(std::atan2(y, x));
}

void add_event(DayEvents& events, const BodyTrack& track, EventKind kind, double jd) {
    if (events.count == max_day_events) {
        events.complete = false;
        return;
    }
    const SkyPlace sky = sky_at(track, jd);
    events.events[static_cast<std::size_t>(events.count++)] =
        SkyEvent{track.body, kind, JulianDate{jd}, sky.azimuth, sky.geometric_altitude};
}

// The events of one level: rising through it gives `up`, setting `down`.
DayState add_level(DayEvents& events, const BodyTrack& track, const Track& curve,
                   const TrackSamples& samples, double level, EventKind up, EventKind down) {
    CrossingList crossings{};
    level_crossings(curve, samples, level, crossings);
    events.complete = events.complete && crossings.complete;
    for (int k = 0; k < crossings.count; ++k) {
        const Crossing& c = crossings.item[static_cast<std::size_t>(k)];
        add_event(events, track, c.upward ? up : down, c.jd);
    }
    if (crossings.count > 0) {
        return DayState::crosses;
    }
    return samples.point[first_inside_sample].value >= level ? DayState::always_above
                                                             : DayState::always_below;
}

// Appends one body's events (steps 2 to 6 of body_day_events) and sets its
// states. Throws FloatingFault.
void append_body_events(Body body, JulianDate day_start, const TheoryChoice& choice,
                        FaultLocation refusal, const ObserverPlace& place, DayEvents& events) {
    const BodyTrack track = body_track(body, day_start.days, choice, refusal, place);
    const Track curve{evaluate_body, &track, estimate_body};
    // 2.
    TrackSamples samples{};
    sample_track(curve, day_start.days, samples);
    // 3., 4.
    const double horizon = body == Body::sun ? sun_horizon_altitude : horizon_altitude;
    events.horizon[body] =
        add_level(events, track, curve, samples, horizon, EventKind::rise, EventKind::set);
    if (body == Body::sun) {
        constexpr EventKind dawn[] = {EventKind::civil_dawn, EventKind::nautical_dawn,
                                      EventKind::astronomical_dawn};
        constexpr EventKind dusk[] = {EventKind::civil_dusk, EventKind::nautical_dusk,
                                      EventKind::astronomical_dusk};
        for (std::size_t k = 0; k < twilight_altitudes.size(); ++k) {
            events.twilight[k] =
                add_level(events, track, curve, samples, twilight_altitudes[k], dawn[k], dusk[k]);
        }
    }
    // 5.
    CrossingList passages{};
    meridian_passages(curve, samples, passages);
    for (int k = 0; k < passages.count; ++k) {
        add_event(events, track, EventKind::transit, passages.item[static_cast<std::size_t>(k)].jd);
    }
}

// Step 6 of body_day_events, 3 of day_events: a stable insertion sort by time.
void sort_events(DayEvents& events) {
    for (int i = 1; i < events.count; ++i) {
        const SkyEvent e = events.events[static_cast<std::size_t>(i)];
        int k = i;
        while (k > 0 && events.events[static_cast<std::size_t>(k - 1)].time.days > e.time.days) {
            events.events[static_cast<std::size_t>(k)] =
                events.events[static_cast<std::size_t>(k - 1)];
            --k;
        }
        events.events[static_cast<std::size_t>(k)] = e;
    }
}

void clear_events(DayEvents& events) {
    events.count = 0;
    events.complete = true;
    for (const Body b : all_bodies) {
        events.horizon[b] = DayState::always_below;
    }
    events.twilight.fill(DayState::always_below);
}

// Step 1 of both routines: a day that is a number, a place on the Earth and
// a day whose samples the theory computes. The comparisons are false for
// NaN, so a NaN latitude or longitude is refused with the others.
bool are_day_and_place(JulianDate day_start, const TheoryChoice& choice,
                       const ObserverPlace& place) {
    const double margin = first_inside_sample * event_scan_step;
    return std::isfinite(day_start.days) && place.latitude >= -90.0 && place.latitude <= 90.0 &&
           place.longitude >= -180.0 && place.longitude <= 180.0 && std::isfinite(place.height) &&
           theory_computes(JulianDate{day_start.days - margin},
                           JulianDate{day_start.days + 1.0 + margin}, choice);
}

// The observer's places are the apparent ones whatever the frame asked for.
TheoryChoice apparent(const TheoryChoice& choice) {
    return TheoryChoice{choice.theory, choice.delta_t, Frame::apparent};
}

Status refused(FaultRoutine routine) {
    return Status{FaultNumber::argument_refused, fault_location(routine, 1)};
}

} // namespace

Status body_day_events(Body body, JulianDate day_start, const TheoryChoice& choice,
                       const ObserverPlace& place, DayEvents& events) noexcept {
    const TheoryChoice choice_of_day = apparent(choice);
    clear_events(events);
    // 1.
    if (!are_day_and_place(day_start, choice_of_day, place)) {
        return refused(FaultRoutine::body_day_events);
    }
    try {
        fp_clear_flags();
        append_body_events(body, day_start, choice_of_day,
                           fault_location(FaultRoutine::body_day_events, 1), place, events);
    } catch (const FloatingFault& fault) {
        return Status{fault.number, fault.location};
    }
    // 6.
    sort_events(events);
    return Status{FaultNumber::none, {}};
}

Status body_day_events(Body body, JulianDate day_start, const ObserverPlace& place,
                       DayEvents& events) noexcept {
    return body_day_events(body, day_start, TheoryChoice{}, place, events);
}

Status day_events(JulianDate day_start, const TheoryChoice& choice, const ObserverPlace& place,
                  DayEvents& events) noexcept {
    const TheoryChoice choice_of_day = apparent(choice);
    clear_events(events);
    // 1.
    if (!are_day_and_place(day_start, choice_of_day, place)) {
        return refused(FaultRoutine::day_events);
    }
    try {
        fp_clear_flags();
        // 2.
        for (const Body body : all_bodies) {
            append_body_events(body, day_start, choice_of_day,
                               fault_location(FaultRoutine::day_events, 1), place, events);
        }
    } catch (const FloatingFault& fault) {
        return Status{fault.number, fault.location};
    }
    // 3.
    sort_events(events);
    return Status{FaultNumber::none, {}};
}

Status day_events(JulianDate day_start, const ObserverPlace& place, DayEvents& events) noexcept {
    return day_events(day_start, TheoryChoice{}, place, events);
}

} // namespace planete
