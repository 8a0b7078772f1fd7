// The local days of a named time zone for the events mode: from one local
// midnight to the next, 24 hours, or 23 and 25 on the days of a change.
#pragma once

#include <cstdint>

#include "apps/planete-tabel/modes/day_events_output.hpp"
#include "apps/planete-tabel/values/time_zone.hpp"
#include <planete/observer.hpp>
#include <planete/theory.hpp>

// The events of the local day n (a day number) of the clock's zone at the
// place, as planete::day_events gives those of a day of 24 hours:
// [start of n, start of n + 1). A longer day joins the events of the 24
// hours from its start with those of the 24 hours to its end that fall
// after the first; a shorter one keeps the events before its end. A level
// crossed only outside a shorter day is, for the day, on the side it was
// before that crossing. More events than a list holds leave it incomplete.
planete::Status zone_day_events(const LocalClock& clock, std::int64_t n,
                                const planete::TheoryChoice& theory,
                                const planete::ObserverPlace& place, planete::DayEvents& events);

// The 24-hour searches that make the local day n of the clock's zone: the
// first from its start; on a day that is not 24 hours long, `end` before
// which its events fall and, for a longer day, the second search, the 24
// hours to its end, whose events after first + 1 it adds.
struct ZoneDaySearches {
    planete::JulianDate first;
    planete::JulianDate end;
    bool whole;  // 24 hours: the first search alone, every event of it
    bool longer; // 25 hours (or more): the second search too
    planete::JulianDate second;
};
ZoneDaySearches zone_day_searches(const LocalClock& clock, std::int64_t n);

// The event instant jd of the local day n of the clock, rounded to the
// second (within the day), as the local time and the universal time tell
// it; mark gets the zone's abbreviation then.
EventTime zone_event_time(planete::JulianDate jd, std::int64_t n, const LocalClock& clock,
                          std::span<char, zone_mark_size> mark);
