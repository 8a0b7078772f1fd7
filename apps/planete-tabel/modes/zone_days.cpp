#include "apps/planete-tabel/modes/zone_days.hpp"

#include <cmath>

#include <planete/calendar.hpp>

using planete::DayEvents;
using planete::DayState;
using planete::EventKind;
using planete::JulianDate;

namespace {

constexpr std::int64_t micro = planete::microseconds_per_second;

// The level that an event crosses: 0 the horizon, 1 to 3 the twilights by
// planete::Twilight + 1; -1 for a transit.
int level_of(EventKind kind) {
    switch (kind) {
    case EventKind::rise:
    case EventKind::set:
        return 0;
    case EventKind::civil_dawn:
    case EventKind::civil_dusk:
        return 1;
    case EventKind::nautical_dawn:
    case EventKind::nautical_dusk:
        return 2;
    case EventKind::astronomical_dawn:
    case EventKind::astronomical_dusk:
        return 3;
    case EventKind::transit:
        break;
    }
    return -1;
}

// Whether the body goes up through the level at the event.
bool rising(EventKind kind) {
    return kind == EventKind::rise || kind == EventKind::civil_dawn ||
           kind == EventKind::nautical_dawn || kind == EventKind::astronomical_dawn;
}

DayState& state_of(DayEvents& events, planete::Body body, int level) {
    return level == 0 ? events.horizon[body] : events.twilight[static_cast<std::size_t>(level - 1)];
}

// The states of the levels of the kept events: a level with an event kept
// crosses; one whose crossings all fell outside the day keeps the side
// before the first of them; one not crossed in the whole search, its side.
void settle_states(const DayEvents& searched, DayEvents& kept) {
    kept.horizon = searched.horizon;
    kept.twilight = searched.twilight;
    for (int i = 0; i < searched.count; ++i) {
        const planete::SkyEvent& event = searched.events[static_cast<std::size_t>(i)];
        const int level = level_of(event.kind);
        if (level < 0) {
            continue;
        }
        bool crossed = false;
        for (int k = 0; k < kept.count; ++k) {
            const planete::SkyEvent& other = kept.events[static_cast<std::size_t>(k)];
            crossed = crossed || (other.body == event.body && level_of(other.kind) == level);
        }
        DayState& state = state_of(kept, event.body, level);
        if (!crossed && state == DayState::crosses) {
            state = rising(event.kind) ? DayState::always_below : DayState::always_above;
        }
    }
}

// The start of the 24 hours searched for the day number n from the instant
// start (its day's local midnight, or the one before the next midnight): as
// the fixed offset of whole minutes that it is (local_day_start, so that a
// day of a zone is searched as that day at its offset, to the bit), else
// the instant itself.
JulianDate searched_start(std::int64_t n, std::int64_t start) {
    const std::int64_t offset = n * planete::microseconds_per_day - start;
    if (offset % planete::microseconds_per_minute == 0) {
        return local_day_start(n, static_cast<int>(offset / planete::microseconds_per_minute));
    }
    return count_julian_date(start);
}

} // namespace

ZoneDaySearches zone_day_searches(const LocalClock& clock, std::int64_t n) {
    const std::int64_t start = clock.day_start(n);
    const std::int64_t end = clock.day_start(n + 1);
    const std::int64_t length = end - start;
    return ZoneDaySearches{searched_start(n, start), count_julian_date(end),
                           length == planete::microseconds_per_day,
                           length > planete::microseconds_per_day,
                           searched_start(n, end - planete::microseconds_per_day)};
}

planete::Status zone_day_events(const LocalClock& clock, std::int64_t n,
                                const planete::TheoryChoice& theory,
                                const planete::ObserverPlace& place, DayEvents& events) {
    const std::int64_t start = clock.day_start(n);
    const std::int64_t end = clock.day_start(n + 1);
    const JulianDate first = searched_start(n, start);
    const JulianDate last = count_julian_date(end);
    DayEvents searched{};
    planete::Status status = planete::day_events(first, theory, place, searched);
    if (!status.ok() || end - start == planete::microseconds_per_day) {
        events = searched;
        return status;
    }
    events = searched;
    events.count = 0;
    for (int i = 0; i < searched.count; ++i) {
        const planete::SkyEvent& event = searched.events[static_cast<std::size_t>(i)];
        if (event.time.days < last.days) {
            events.events[static_cast<std::size_t>(events.count++)] = event;
        }
    }
    if (end - start < planete::microseconds_per_day) {
        settle_states(searched, events);
        return status;
    }
    // The hours after the first 24: from the day that ends with this one.
    DayEvents later{};
    status = planete::day_events(searched_start(n, end - planete::microseconds_per_day), theory,
                                 place, later);
    if (!status.ok()) {
        return status;
    }
    const double after = first.days + 1.0;
    for (int i = 0; i < later.count; ++i) {
        const planete::SkyEvent& event = later.events[static_cast<std::size_t>(i)];
        if (event.time.days < after) {
            continue;
        }
        if (events.count == planete::max_day_events) {
            events.complete = false;
            break;
        }
        events.events[static_cast<std::size_t>(events.count++)] = event;
        const int level = level_of(event.kind);
        if (level >= 0) {
            state_of(events, event.body, level) = DayState::crosses;
        }
    }
    events.complete = events.complete && later.complete;
    return status;
}

EventTime zone_event_time(JulianDate jd, std::int64_t n, const LocalClock& clock,
                          std::span<char, zone_mark_size> mark) {
    const std::int64_t first = planete::floor_div(clock.day_start(n), micro);
    const std::int64_t last = planete::floor_div(clock.day_start(n + 1), micro) - 1;
    std::int64_t second =
        std::llround((jd.days + 0.5) * static_cast<double>(planete::seconds_per_day));
    second = second < first ? first : (second > last ? last : second);
    const std::int64_t local = planete::floor_div(clock.local_count(second * micro), micro);
    std::int64_t of_day = local - n * planete::seconds_per_day;
    of_day = of_day < 0
                 ? 0
                 : (of_day >= planete::seconds_per_day ? planete::seconds_per_day - 1 : of_day);
    (void)clock.mark(second * micro, mark);
    return EventTime{static_cast<int>(of_day), planete::civil_date_time(second * micro)};
}
