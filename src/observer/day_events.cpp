/*
 * Finds when a body rises, sets, crosses the meridian or passes a chosen altitude in the day that
 * starts at a given instant. A BodyTrack carries the observer, the theory and the day's
 * interpolation nodes; it is wrapped in a Track holding an exact function and a cheaper estimate
 * of the same altitude and hour angle. The day is sampled once per body, and each level search and
 * the transit search work on those samples. The events found are then computed again from an exact
 * place, which supplies their azimuth and altitude. The public routines check their arguments
 * first, clear the floating-point flags before any computation, and turn a FloatingFault into a
 * Status, so none of them lets it out.
 */
#include <planete/observer.hpp>

#include <algorithm>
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
    // Held by reference, so the choice must outlive the track; the public routines keep theirs in
    // a local for the whole call.
    const TheoryChoice& choice;
    FaultLocation refusal;
    ObserverPlace place;
    ObserverGeocentre geocentre;
    PlaceNodes nodes; // the day's exact places the estimate interpolates
    // Kept here because the latitude is fixed for the day while the estimate needs both values at
    // each instant.
    double sin_latitude;
    double cos_latitude;
    // The Moon's rise and set compare its upper limb; an altitude level its
    // centre.
    bool moon_limb = true;
};

SkyPlace sky_of(const BodyTrack& track, double jd, const BodyPlace& geocentric) {
    // The equation of the equinoxes is added to the longitude because both shift the local
    // sidereal time by the same angle.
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
    // The values follow the member order of BodyTrack. The nodes start empty and moon_limb keeps
    // its default of true, which altitude_crossings changes afterwards.
    BodyTrack track{body,
                    choice,
                    refusal,
                    place,
                    observer_geocentre(place),
                    {},
                    std::sin(radians(place.latitude)),
                    std::cos(radians(place.latitude))};
    // The nodes must be filled before the track is used, since estimate_body reads its places from
    // them alone. A fault in body_place leaves through here as an exception.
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
    // The sine of the semidiameter is radius over distance, both in km: a ratio of 0.0045 gives
    // about 0.26°. The distance is the one from the observer, not from the Earth's centre.
    return degrees(
        std::asin(body_facts(Body::moon).equatorial_radius_km / (distance * astronomical_unit_km)));
}

// The value compared with the levels: the geometric altitude of the centre,
// for the Moon of its upper limb.
void put_point(const BodyTrack& track, const SkyPlace& sky, TrackPoint& point) {
    point.value = sky.geometric_altitude;
    if (track.body == Body::moon && track.moon_limb) {
        point.value += moon_semidiameter(sky.distance);
    }
    point.hour_angle = sky.hour_angle;
}

// The context must point to a BodyTrack, the type each Track in this code is built with; another
// type would be misread by the cast without any diagnosis.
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
    // Still the geocentric hour angle; the shift to the observer is made on the vector below, and
    // the topocentric one is taken from that.
    const double h = radians(hour_angle(lst, place.position.right_ascension));
    const double delta = radians(place.position.declination);
    // AU to Earth radii, the unit of rho_cos_phi and rho_sin_phi, which are subtracted from the
    // vector next.
    const double d = place.distance * (astronomical_unit_km / earth_radius_km);
    // Axes of the vector from the observer to the body: x in the equator towards the meridian, y
    // in the equator towards the west, z towards the north pole. The observer lies in the meridian
    // plane, so y needs no correction.
    const double x = d * std::cos(delta) * std::cos(h) - track.geocentre.rho_cos_phi;
    const double y = d * std::cos(delta) * std::sin(h);
    const double z = d * std::sin(delta) - track.geocentre.rho_sin_phi;
    // hypot as sky_place: no overflow of the squares for any height taken.
    const double across = std::hypot(x, y);
    const double distance = std::hypot(across, z);
    // The scalar product with the zenith direction (cos φ, 0, sin φ), divided by the length, is
    // the sine of the altitude. At the pole, where cos φ is practically 0, it reduces to z /
    // distance.
    const double up = (z * track.sin_latitude + x * track.cos_latitude) / distance;
    point.value = degrees(std::asin(up));
    // The same limb correction as in put_point; without it the estimate and the exact value would
    // differ by a semidiameter. The distance goes back to AU, as moon_semidiameter takes it.
    if (track.body == Body::moon && track.moon_limb) {
        point.value += moon_semidiameter(distance / (astronomical_unit_km / earth_radius_km));
    }
    // The two-argument arctangent gives the hour angle within ±180°, negative east of the
    // meridian, and copes with x = 0.
    point.hour_angle = degrees(std::atan2(y, x));
}

// Appends one event with the exact sky place at its time. When the list is full the event is
// dropped and complete turns false, with the stored events kept. The altitude stored is that of
// the centre: a Moon rise found at level L with a semidiameter of 0.26° is stored with about L −
// 0.26°.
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
    // complete can only go from true to false here, so one incomplete level marks the whole list.
    events.complete = events.complete && crossings.complete;
    for (int k = 0; k < crossings.count; ++k) {
        const Crossing& c = crossings.item[static_cast<std::size_t>(k)];
        add_event(events, track, c.upward ? up : down, c.jd);
    }
    // Decided by the crossings found, not by the events stored, so the state holds even when
    // add_event had no room.
    if (crossings.count > 0) {
        return DayState::crosses;
    }
    // Without a crossing the curve stays on one side of the level, so a single sample tells which.
    // A value equal to the level counts as above.
    return samples.point[first_inside_sample].value >= level ? DayState::always_above
                                                             : DayState::always_below;
}

// Appends one body's events (steps 2 to 6 of body_day_events) and sets its
// states. Throws FloatingFault.
void append_body_events(Body body, JulianDate day_start, const TheoryChoice& choice,
                        FaultLocation refusal, const ObserverPlace& place, DayEvents& events) {
    const BodyTrack track = body_track(body, day_start.days, choice, refusal, place);
    // The curve keeps the address of the track, which therefore has to stay in place until the
    // last search below is done.
    const Track curve{evaluate_body, &track, estimate_body};
    // 2.
    TrackSamples samples{};
    sample_track(curve, day_start.days, samples);
    // 3., 4.
    const double horizon = body == Body::sun ? sun_horizon_altitude : horizon_altitude;
    // The state is stored under the body itself, so the states of other bodies in the same
    // DayEvents are left as they were.
    events.horizon[body] =
        add_level(events, track, curve, samples, horizon, EventKind::rise, EventKind::set);
    if (body == Body::sun) {
        // dawn, dusk, twilight_altitudes and events.twilight share the index k, and level_state
        // reads the result by the Twilight enumerators. The order civil, nautical, astronomical
        // must therefore agree in all of them.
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
    // The events before i are already in order; later ones move up one place until e fits. Times
    // 3, 1, 2 become 1, 3, 2 and then 1, 2, 3. The strict comparison leaves events of equal time
    // in the order they were added. Lists of none or one pass unchanged.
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

// Gives the defined empty result that a refused call returns. The state of a body that is not
// computed afterwards stays always_below, so it means something only for the bodies asked for.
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
    // The samples reach beyond both ends of the day, so the theory has to cover the margin as
    // well: the range tested is day_start − margin to day_start + 1 + margin.
    const double margin = first_inside_sample * event_scan_step;
    return std::isfinite(day_start.days) && place.latitude >= -90.0 && place.latitude <= 90.0 &&
           place.longitude >= -180.0 && place.longitude <= 180.0 && std::isfinite(place.height) &&
           theory_computes(JulianDate{day_start.days - margin},
                           JulianDate{day_start.days + 1.0 + margin}, choice);
}

// The observer's places are the apparent ones whatever the frame asked for.
TheoryChoice apparent(const TheoryChoice& choice) {
    // Returns a new value; theory and delta_t are kept and only the frame is replaced.
    return TheoryChoice{choice.theory, choice.delta_t, Frame::apparent};
}

// Step 1 is the argument check in each routine that calls this, so the location needs only the
// routine.
Status refused(FaultRoutine routine) {
    return Status{FaultNumber::argument_refused, fault_location(routine, 1)};
}

// Step 1 of altitude_crossings beyond the day and the place: a level for
// each list, every level an altitude, an air the refraction takes.
bool are_levels_and_air(const Atmosphere& atmosphere, std::span<const double> altitudes,
                        std::span<LevelCrossings> crossings) {
    // Two empty lists match and are accepted. A NaN altitude fails both comparisons and is
    // refused; zero pressure is accepted and means no refraction.
    return altitudes.size() == crossings.size() && std::isfinite(atmosphere.pressure) &&
           atmosphere.pressure >= 0.0 && std::isfinite(atmosphere.temperature) &&
           atmosphere.temperature > -273.0 &&
           std::all_of(altitudes.begin(), altitudes.end(),
                       [](double h) { return h >= -90.0 && h <= 90.0; });
}

// Step 2 of altitude_crossings: the geometric altitude whose apparent
// altitude is `level`. The refraction is at most a few degrees, so the
// answer lies in [level − 5, level].
double geometric_level(double level, const Atmosphere& atmosphere) {
    // No refraction to undo: the air has no pressure, or the level is at or below the altitude
    // where the refraction has faded out.
    if (atmosphere.pressure == 0.0 || level <= refraction_fade_bottom) {
        return level;
    }
    // Bisection on the geometric altitude: when mid plus its refraction is still below the level,
    // the answer is higher and low moves up, otherwise high moves down. The interval of 5° falls
    // below 1e-9° after 33 halvings. With a refraction of 0.5° at the answer, level 10 gives 9.5.
    double low = level - 5.0;
    double high = level;
    while (high - low > 1e-9) {
        const double mid = 0.5 * (low + high);
        (mid + refraction(mid, atmosphere) < level ? low : high) = mid;
    }
    return 0.5 * (low + high);
}

// Step 4 of altitude_crossings for one level, with step 5.
void level_events(const BodyTrack& track, const Track& curve, const TrackSamples& samples,
                  double level, LevelCrossings& out) {
    CrossingList list{};
    level_crossings(curve, samples, level, list);
    // The element belongs to the caller and may hold an earlier result, so count and complete are
    // set before anything is appended.
    out.count = 0;
    out.complete = list.complete;
    for (int k = 0; k < list.count; ++k) {
        // The search list can hold more crossings than the caller's; those beyond
        // max_level_crossings are left out and complete tells so.
        if (out.count == max_level_crossings) {
            out.complete = false;
            break;
        }
        const Crossing& c = list.item[static_cast<std::size_t>(k)];
        const SkyPlace sky = sky_at(track, c.jd);
        out.crossing[static_cast<std::size_t>(out.count++)] =
            LevelCrossing{JulianDate{c.jd}, c.upward, sky.azimuth, sky.geometric_altitude};
    }
    out.state = out.count > 0                                       ? DayState::crosses
                : samples.point[first_inside_sample].value >= level ? DayState::always_above
                                                                    : DayState::always_below;
}

// Whether the kind is an event of the body: rise, transit and set of every
// body, the twilights of the Sun.
bool is_kind_of(Body body, EventKind kind) {
    // The range test refuses integers cast to EventKind that name no event. The second test relies
    // on the enumeration order: rise, transit and set come first, and whatever follows set is a
    // twilight.
    const int k = static_cast<int>(kind);
    return k >= 0 && k < event_kind_count &&
           (k <= static_cast<int>(EventKind::set) || body == Body::sun);
}

// The state of the level that gives the kind, in a day's events.
DayState level_state(const DayEvents& events, Body body, EventKind kind) {
    // Rise and set share the horizon level, as dawn and dusk share their twilight level. A transit
    // has no level, hence the fixed answer. The default serves astronomical dawn and dusk, since
    // is_kind_of has refused values outside the enumeration.
    switch (kind) {
    case EventKind::rise:
    case EventKind::set:
        return events.horizon[body];
    case EventKind::transit:
        return DayState::crosses;
    case EventKind::civil_dawn:
    case EventKind::civil_dusk:
        return events.twilight[static_cast<std::size_t>(Twilight::civil)];
    case EventKind::nautical_dawn:
    case EventKind::nautical_dusk:
        return events.twilight[static_cast<std::size_t>(Twilight::nautical)];
    default:
        return events.twilight[static_cast<std::size_t>(Twilight::astronomical)];
    }
}

} // namespace

// After a fault the events may hold a part of the day, not yet sorted; they are complete and in
// order only with FaultNumber::none and complete still true.
Status body_day_events(Body body, JulianDate day_start, const TheoryChoice& choice,
                       const ObserverPlace& place, DayEvents& events) noexcept {
    const TheoryChoice choice_of_day = apparent(choice);
    clear_events(events);
    // 1.
    if (!are_day_and_place(day_start, choice_of_day, place)) {
        return refused(FaultRoutine::body_day_events);
    }
    try {
        // A flag left by earlier arithmetic of the caller would otherwise be reported by the next
        // checkpoint as a fault of this call.
        fp_clear_flags();
        // The refusal location is the one refused() gives for this routine, so both kinds of
        // refusal point to step 1.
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

// The bodies share one list and its max_day_events places, and the list is sorted once, after the
// last body. A fault in one body ends the loop, so those after it keep their cleared states.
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

// altitudes[i] is answered in crossings[i]. A refused call writes nothing to crossings; a fault
// during the loop leaves the earlier elements filled and the later ones untouched.
Status altitude_crossings(Body body, JulianDate day_start, const TheoryChoice& choice,
                          const ObserverPlace& place, const Atmosphere& atmosphere,
                          std::span<const double> altitudes,
                          std::span<LevelCrossings> crossings) noexcept {
    const TheoryChoice choice_of_day = apparent(choice);
    // 1.
    if (!are_day_and_place(day_start, choice_of_day, place) ||
        !are_levels_and_air(atmosphere, altitudes, crossings)) {
        return refused(FaultRoutine::altitude_crossings);
    }
    try {
        fp_clear_flags();
        BodyTrack track = body_track(body, day_start.days, choice_of_day,
                                     fault_location(FaultRoutine::altitude_crossings, 1), place);
        // Must be set before sample_track, because both functions of the curve read it; samples
        // taken with the limb would not fit levels meant for the centre.
        track.moon_limb = false;
        const Track curve{evaluate_body, &track, estimate_body};
        // 3.
        TrackSamples samples{};
        // The samples do not depend on the level, so one set serves all the altitudes.
        sample_track(curve, day_start.days, samples);
        for (std::size_t i = 0; i < altitudes.size(); ++i) {
            // 2., 4., 5.
            level_events(track, curve, samples, geometric_level(altitudes[i], atmosphere),
                         crossings[i]);
        }
    } catch (const FloatingFault& fault) {
        return Status{fault.number, fault.location};
    }
    return Status{FaultNumber::none, {}};
}

Status altitude_crossings(Body body, JulianDate day_start, const ObserverPlace& place,
                          const Atmosphere& atmosphere, std::span<const double> altitudes,
                          std::span<LevelCrossings> crossings) noexcept {
    return altitude_crossings(body, day_start, TheoryChoice{}, place, atmosphere, altitudes,
                              crossings);
}

Status next_day_event(Body body, EventKind kind, JulianDate after, const TheoryChoice& choice,
                      const ObserverPlace& place, NextEvent& next) noexcept {
    const TheoryChoice choice_of_day = apparent(choice);
    next.found = false;
    next.state = DayState::always_below;
    // 1.
    if (!std::isfinite(after.days) || !is_kind_of(body, kind) ||
        !are_day_and_place(after, TheoryChoice{}, place)) {
        return refused(FaultRoutine::next_day_event);
    }
    const FaultLocation refusal = fault_location(FaultRoutine::next_day_event, 1);
    try {
        fp_clear_flags();
        DayEvents events{};
        // 2.
        for (int k = 0; k < next_event_search_days; ++k) {
            // The windows are whole days counted from after, not from midnight: with after = 100.3
            // they start at 100.3, 101.3 and so on, without gaps.
            const JulianDate start{after.days + k};
            // Tested day by day, so an event found early is returned even if a later day of the
            // search would lie outside the theory's range.
            if (!are_day_and_place(start, choice_of_day, place)) {
                return refused(FaultRoutine::next_day_event);
            }
            // Without this the events of the day before would stay in the list and use up its
            // places.
            clear_events(events);
            append_body_events(body, start, choice_of_day, refusal, place, events);
            sort_events(events);
            for (int i = 0; i < events.count; ++i) {
                const SkyEvent& event = events.events[static_cast<std::size_t>(i)];
                // The margin lets a caller pass the time of the event just found as the new after
                // and get the following one, although the recomputed time may differ slightly. The
                // list is sorted, so the first match is the earliest.
                if (event.kind == kind && event.time.days > after.days + event_precision) {
                    next.found = true;
                    next.event = event;
                    next.state = DayState::crosses;
                    return Status{FaultNumber::none, {}};
                }
            }
            // Overwritten each day, so after a search without success it describes the last day
            // searched.
            next.state = level_state(events, body, kind);
        }
    } catch (const FloatingFault& fault) {
        return Status{fault.number, fault.location};
    }
    // Finding nothing is no fault: the status is none, and found, still false, gives the answer.
    return Status{FaultNumber::none, {}};
}

Status next_day_event(Body body, EventKind kind, JulianDate after, const ObserverPlace& place,
                      NextEvent& next) noexcept {
    return next_day_event(body, kind, after, TheoryChoice{}, place, next);
}

} // namespace planete
