// The events mode of planete-tabel: the events of each local day at a place.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "apps/planete-tabel/modes/output_format.hpp"
#include "apps/planete-tabel/run/block_scheduler.hpp"
#include "apps/planete-tabel/values/body_selection.hpp"
#include "apps/planete-tabel/values/instant.hpp"
#include "apps/planete-tabel/values/observer_options.hpp"
#include "apps/planete-tabel/values/time_zone.hpp"
#include <planete/observer.hpp>
#include <planete/theory.hpp>

// Room for a time of day, HH:MM:SS, and its end.
inline constexpr std::size_t time_of_day_size = 9;

// An event's instant rounded to the second, as the local day and the universal
// time tell it.
struct EventTime {
    int local_second; // of the local day, 0 to 86 399
    planete::CivilDateTime
        ut; // the same second in universal time (it may fall on the day before or after)
};

// The instant of 0h local time of the local day n (a day number of
// <planete/calendar.hpp>) at offset_minutes from UT, as a Julian date of UT.
planete::JulianDate local_day_start(std::int64_t n, int offset_minutes);

// The event instant jd of the local day n, rounded to the nearest second
// (the last second of the day at most).
EventTime event_time(planete::JulianDate jd, std::int64_t n, int offset_minutes);

// HH:MM:SS of a second of the day.
void format_time_of_day(int second, std::span<char, time_of_day_size> out);

// Appends the header line of the events' CSV:
// data,corp,eveniment,ut,ora_locala,azimut_grd,alt_grd.
void write_events_csv_header(std::string& out);

// The header of the events: the CSV line or the text's heading line, after
// the line of the precise theory in text (theory_heading of
// values/theory_options.hpp), then that of the place when given
// (place_heading of values/observer_options.hpp).
// With a zone (clock named): in text the zone's line (zone_heading) after the
// theory's and the local column wider, in CSV a column fus after ora_locala.
std::string events_heading(OutputFormat format, const planete::TheoryChoice& theory = {},
                           const LocalClock& clock = {},
                           const planete::ObserverPlace* place = nullptr);

// The most bytes the rows of one day take.
inline constexpr std::size_t day_row_room =
    static_cast<std::size_t>(planete::max_day_events + planete::body_count + 4) * 160;

// The events mode: the local days, of which task numbers count from the
// first, and where and how they are seen.
struct EventDays {
    OutputFormat format = OutputFormat::csv;
    std::int64_t first = 0; // the day number (<planete/calendar.hpp>) of --from
    std::int64_t count = 0; // the local days to --to, both included
    ObserverOptions observer;
    int offset_minutes = 0; // --utc-offset: local time minus UT
    // --time-zone: the local days and times of a zone (offset_minutes unused);
    // its local times are written with the zone's abbreviation.
    LocalClock clock;
    BodySelection bodies; // --bodies: the bodies whose events are written
    // --precise, --delta-t: the theory of the places followed through the day.
    planete::TheoryChoice theory;
    // --altitude: the levels whose crossings join the day's events, degrees
    // of the apparent altitude of the centre (the air of observer).
    std::vector<double> altitudes;
    // --next: the instant (UT) after which the first rising, transit and
    // setting of each body are written, instead of the days; then first is
    // its local day and count 1.
    std::optional<planete::JulianDate> next_after;
};

// The day number of the local day, on the clock of days (its zone, or its
// offset), that holds the event instant jd as its row writes it.
std::int64_t event_local_day(double jd, const EventDays& days);

// The most bytes the rows of one of the days' tasks take: day_row_room and
// the rows of the levels.
std::size_t event_day_room(const EventDays& days);

// Computes the days of the task into the output, a day at a time: the events
// of the local day at days.observer's place, with days.offset_minutes, one
// row per event in time order, then a row per level the body did not cross
// (of the bodies of days.bodies; the twilights are the Sun's);
// in text an empty line before every day but the first. A culmination
// carries the body's altitude then, with the refraction of the observer's
// air as the table has it (CSV: alt_grd, empty on the other
// rows; text: alt, after the azimuth, to 0.1 degree). A day whose computation stops
// with a floating fault, or that the precise theory refuses (its samples
// outside the theory's years), is named in a message and left out (flag
// met_fault); a day with more events than a list holds is named and
// written shortened. Stops early when the output has failed.
// With levels (--altitude), each body's crossings of each level join the
// day's rows in time order (urcare_-8.0, coborare_-8.0; after an event of
// the same instant), and after the day's states, for each level and body,
// a level not crossed (mereu_deasupra_-8.0_grd, mereu_sub_-8.0_grd).
// With next_after (--next), the one task writes each body's first rising,
// transit and setting after it, in time order, each under its local date,
// or a horizon's state under the date of next_after when there is none
// within planete::next_event_search_days.
void compute_event_days(const EventDays& days, const Task& task, BlockOutput& output);
