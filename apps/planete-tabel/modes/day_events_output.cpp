/*
 * Works out the rising, culmination, setting, twilight and altitude-crossing rows of a task's
 * local days and hands each day's text to the output. compute_event_days drives it: for each day
 * it fills a DayEvents and a BodyLevels, by fixed offset or by named zone, or builds the rows of
 * --next directly. write_day merges the two lists in time order and write_row formats each row,
 * dropping bodies that are not selected. The text gathers in one string, cleared for each day, and
 * is copied out when the day's status is ok. Fields and widths in write_row and events_heading
 * must change together.
 */
#include "apps/planete-tabel/modes/day_events_output.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "apps/planete-tabel/modes/zone_days.hpp"
#include "apps/planete-tabel/run/table_writer.hpp"
#include "apps/planete-tabel/text/body_names.hpp"
#include "apps/planete-tabel/text/number_text.hpp"
#include "apps/planete-tabel/values/observer_options.hpp"
#include "apps/planete-tabel/values/theory_options.hpp"

using planete::Body;
using planete::CivilDateTime;
using planete::DayEvents;
using planete::DayState;
using planete::EventKind;
using planete::JulianDate;

namespace {

// The seconds of a day as the int and the double the event times are counted in.
constexpr auto day_seconds = static_cast<int>(planete::seconds_per_day);
// event_time scales a fraction of a day with the double and clamps the rounded second with the
// int.
constexpr auto day_seconds_f = static_cast<double>(planete::seconds_per_day);

// The name of an event kind in CSV and in text.
struct KindName {
    // Has no spaces, so a CSV reader sees one plain word.
    const char* csv;
    const char* text;
};

// Indexed by the numeric value of EventKind, so the order here must be that of the enum.
constexpr std::array<KindName, planete::event_kind_count> kind_names = {{
    {"rasarit", "rasarit"},
    {"culminatie", "culminatie"},
    {"apus", "apus"},
    {"zori_astronomici", "zori astronomici"},
    {"zori_nautici", "zori nautici"},
    {"zori_civili", "zori civili"},
    {"amurg_civil", "amurg civil"},
    {"amurg_nautic", "amurg nautic"},
    {"amurg_astronomic", "amurg astronomic"},
}};
// An array with too few initialisers fills its tail with null pointers, so testing the last entry
// catches a kind added without a name. It does not check the order.
static_assert(kind_names.back().csv != nullptr, "a name for every EventKind");

// The states of a level not crossed: the horizon, then the twilights by
// planete::Twilight, each above and below.
constexpr std::array<std::array<KindName, 2>, 4> state_names = {{
    {{{"mereu_deasupra_orizontului", "mereu deasupra orizontului"},
      {"mereu_sub_orizont", "mereu sub orizont"}}},
    {{{"mereu_deasupra_-6_grd", "mereu deasupra -6 grd"},
      {"mereu_sub_-6_grd", "mereu sub -6 grd"}}},
    {{{"mereu_deasupra_-12_grd", "mereu deasupra -12 grd"},
      {"mereu_sub_-12_grd", "mereu sub -12 grd"}}},
    {{{"mereu_deasupra_-18_grd", "mereu deasupra -18 grd"},
      {"mereu_sub_-18_grd", "mereu sub -18 grd"}}},
}};

// Room for a date, [-]YYYYY-MM-DD, and its end.
constexpr std::size_t date_text_size = 16;

// Appends printf's text of the format and the values to out.
#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
void append_format(std::string& out, const char* format, ...) {
    // vsnprintf returns the length the whole text would have had, so the append is held to the 255
    // bytes that are really in the buffer. A negative return, an encoding error, appends nothing.
    char text[256];
    std::va_list values;
    va_start(values, format);
    const int length = std::vsnprintf(text, sizeof text, format, values);
    va_end(values);
    if (length > 0) {
        out.append(text, std::min(static_cast<std::size_t>(length), sizeof text - 1));
    }
}

// One row: an event (with its times and azimuth) or a state (kind only).
struct EventRow {
    // The row borrows its pointers: date, kind and event must outlive the call of write_row that
    // reads them.
    const char* date;
    Body body;
    const KindName* kind;
    const planete::SkyEvent* event; // null for a state
};

// The width of a local time with a zone's abbreviation: "03:30:00 EEST".
constexpr int zone_time_width = 13;

// In text a culmination's altitude has a field of its own, alt, after the
// azimuth; the other rows end at the azimuth.
constexpr const char* text_heading_format = "%-10s  %-8s  %-16s  %-19s  %-*s  %8s  %5s\n";

// The filter on the selected bodies sits here, so write_day can pass rows of any body. day is the
// local day number that date spells, needed to turn the event's instant into a time of that day.
void write_row(std::string& out, const EventDays& days, const EventRow& row, std::int64_t day) {
    if (!days.bodies.has(row.body)) {
        return;
    }
    const BodyName& name = name_of(row.body);
    const bool csv = days.format == OutputFormat::csv;
    if (row.event == nullptr) {
        if (csv) {
            // A state fills three fields and leaves the rest empty: five commas give the eight
            // columns of a named zone, four give the seven columns without one.
            append_format(out, days.clock.named() ? "%s,%s,%s,,,,,\n" : "%s,%s,%s,,,,\n", row.date,
                          name.column, row.kind->csv);
        } else {
            append_format(out, "%-10s  %-8s  %s\n", row.date, name.label, row.kind->text);
        }
        return;
    }
    char mark[zone_mark_size] = "";
    const bool zone = days.clock.named();
    const EventTime time = zone ? zone_event_time(row.event->time, day, days.clock, mark)
                                : event_time(row.event->time, day, days.offset_minutes);
    char ut[instant_text_size];
    // The length goes to printf as the precision of %.*s below, which bounds how much of ut is
    // read.
    const int ut_length = static_cast<int>(format_instant(Instant{true, time.ut, 0.0}, ut));
    // With a zone, its abbreviation after the time: in CSV its own field.
    char local[time_of_day_size + zone_mark_size];
    format_time_of_day(time.local_second,
                       std::span<char, time_of_day_size>(local, time_of_day_size));
    // The separator overwrites the terminator of HH:MM:SS at index 8, and the size passed is
    // exactly what remains of local from there. In CSV "03:30:00" becomes "03:30:00,EEST", so a
    // single %s later yields two fields; in text a space takes the comma's place.
    if (zone) {
        std::snprintf(local + time_of_day_size - 1, zone_mark_size + 1, "%c%s", csv ? ',' : ' ',
                      mark);
    }
    // A culmination carries its altitude, apparent as in the table.
    const bool transit = row.event->kind == EventKind::transit;
    const double altitude =
        row.event->altitude + planete::refraction(row.event->altitude, days.observer.atmosphere);
    if (csv) {
        // put_shortest returns the end of what it wrote, where the terminator is then stored; the
        // extra byte is for that.
        char azimuth[shortest_size + 1];
        *put_shortest(azimuth, row.event->azimuth) = '\0';
        // Stays empty for events other than a culmination, which leaves the last CSV field blank
        // but present.
        char alt[shortest_size + 1] = "";
        if (transit) {
            *put_shortest(alt, altitude) = '\0';
        }
        append_format(out, "%s,%s,%s,%.*s,%s,%s,%s\n", row.date, name.column, row.kind->csv,
                      ut_length, ut, local, azimuth, alt);
    } else {
        // The widths repeat those of text_heading_format, with 13 or 8 for the local time as in
        // events_heading. The newline is added last because the altitude may or may not follow.
        append_format(out, "%-10s  %-8s  %-16s  %-19.*s  %-*s  %8.3f", row.date, name.label,
                      row.kind->text, ut_length, ut, zone ? zone_time_width : 8, local,
                      row.event->azimuth);
        if (transit) {
            append_format(out, "  %5.1f", altitude);
        }
        out += '\n';
    }
}

// The crossings of the levels of --altitude, by body, each body's in the
// order of the levels.
using BodyLevels = planete::BodyTable<std::vector<planete::LevelCrossings>>;

// A level's names: its kind up or down, or its state above or below.
struct LevelNames {
    // The longest pattern, mereu_deasupra_ with _grd, takes 19 characters, which leaves 12 for the
    // number and one for the end. snprintf cuts anything longer.
    char csv[32];
    char text[32];
};

// csv and text are printf formats and must each take exactly one double. The names are returned by
// value, so a caller has to keep them alive while a KindName points into them.
LevelNames level_name(const char* csv, const char* text, double level) {
    LevelNames names{};
    std::snprintf(names.csv, sizeof names.csv, csv, level);
    std::snprintf(names.text, sizeof names.text, text, level);
    return names;
}

// The levels' crossings as events of the day, in time order (a body's
// before the next body's at the same instant, then by level).
std::vector<std::pair<planete::SkyEvent, double>> level_events(const BodyLevels& levels,
                                                               const EventDays& days) {
    std::vector<std::pair<planete::SkyEvent, double>> all;
    for (const Body body : planete::all_bodies) {
        // levels[body] is either empty, for a body that was not searched, or has one entry per
        // level of days.altitudes, so l indexes both.
        for (std::size_t l = 0; l < levels[body].size(); ++l) {
            const planete::LevelCrossings& crossings = levels[body][l];
            for (int k = 0; k < crossings.count; ++k) {
                const planete::LevelCrossing& c = crossings.crossing[static_cast<std::size_t>(k)];
                // Never a transit: its row carries no altitude.
                all.push_back({planete::SkyEvent{body, c.upward ? EventKind::rise : EventKind::set,
                                                 c.time, c.azimuth, c.altitude},
                               days.altitudes[l]});
            }
        }
    }
    // The order among equal instants comes from the order of the pushes above, which a stable sort
    // preserves and std::sort need not.
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
        return a.first.time.days < b.first.time.days;
    });
    return all;
}

// Merges the day's events with the level crossings, then adds the rows for what was not crossed:
// horizon, twilights, levels. The merge relies on events.events being in time order already.
void write_day(std::string& out, const EventDays& days, const DayEvents& events,
               const BodyLevels& levels, const char* date, std::int64_t day) {
    const auto crossings = level_events(levels, days);
    std::size_t next_crossing = 0;
    // Writes the crossings still waiting that fall before jd. next_crossing lives outside the
    // lambda, so each call goes on where the last one stopped and no crossing is written twice.
    // The strict comparison puts a crossing at the very instant of an event after that event.
    const auto crossings_until = [&](double jd) {
        for (; next_crossing < crossings.size() && crossings[next_crossing].first.time.days < jd;
             ++next_crossing) {
            const auto& [event, level] = crossings[next_crossing];
            // names, kind and the row point into one another in turn, so all of them stay in scope
            // until write_row returns.
            const LevelNames names = event.kind == EventKind::rise
                                         ? level_name("urcare_%.1f", "urcare %.1f", level)
                                         : level_name("coborare_%.1f", "coborare %.1f", level);
            const KindName kind{names.csv, names.text};
            write_row(out, days, EventRow{date, event.body, &kind, &event}, day);
        }
    };
    for (int i = 0; i < events.count; ++i) {
        const planete::SkyEvent& event = events.events[static_cast<std::size_t>(i)];
        crossings_until(event.time.days);
        const EventRow row{date, event.body, &kind_names[static_cast<std::size_t>(event.kind)],
                           &event};
        write_row(out, days, row, day);
    }
    // No event is left to wait for, so an infinite limit releases the crossings after the last
    // one.
    crossings_until(std::numeric_limits<double>::infinity());
    // level picks the row of state_names: 0 for the horizon, 1 to 3 for the twilights. A level
    // that was crossed has its event rows already and gets no state.
    const auto state_row = [&](Body body, std::size_t level, DayState state) {
        if (state != DayState::crosses) {
            const std::size_t side = state == DayState::always_above ? 0 : 1;
            write_row(out, days, EventRow{date, body, &state_names[level][side], nullptr}, day);
        }
    };
    for (const Body body : planete::all_bodies) {
        state_row(body, 0, events.horizon[body]);
    }
    // The shift by one skips the horizon's entry at the head of state_names.
    for (std::size_t t = 0; t < events.twilight.size(); ++t) {
        state_row(Body::sun, t + 1, events.twilight[t]);
    }
    for (std::size_t l = 0; l < days.altitudes.size(); ++l) {
        for (const Body body : planete::all_bodies) {
            // A body that was not searched has no entries to index; counting it as crossing gives
            // it no row.
            const DayState state = levels[body].empty() ? DayState::crosses : levels[body][l].state;
            if (state != DayState::crosses) {
                const LevelNames names =
                    state == DayState::always_above
                        ? level_name("mereu_deasupra_%.1f_grd", "mereu deasupra %.1f grd",
                                     days.altitudes[l])
                        : level_name("mereu_sub_%.1f_grd", "mereu sub %.1f grd", days.altitudes[l]);
                const KindName kind{names.csv, names.text};
                write_row(out, days, EventRow{date, body, &kind, nullptr}, day);
            }
        }
    }
}

// The crossings of the levels by the bodies of days.bodies over the day
// from start; the first status that is not ok.
planete::Status level_crossings(const EventDays& days, JulianDate start, BodyLevels& levels) {
    // A body that is not selected, or a run without levels, keeps an empty vector, and the readers
    // of BodyLevels depend on that. On a failure the bodies already done stay filled, but
    // compute_event_days then leaves the whole day out.
    for (const Body body : planete::all_bodies) {
        if (days.altitudes.empty() || !days.bodies.has(body)) {
            continue;
        }
        // altitude_crossings is handed the vector as its place for results, so it must have one
        // entry per level beforehand.
        levels[body].resize(days.altitudes.size());
        const planete::Status status =
            planete::altitude_crossings(body, start, days.theory, days.observer.place,
                                        days.observer.atmosphere, days.altitudes, levels[body]);
        if (!status.ok()) {
            return status;
        }
    }
    return planete::Status{planete::FaultNumber::none, {}};
}

// The levels' crossings of the local day n of a named zone: those of its
// first 24 hours before its end, and on a longer day those of the 24 hours
// to its end after them. A level crossed only outside a shorter day is, for
// the day, on the side it was before that crossing.
planete::Status zone_level_crossings(const EventDays& days, std::int64_t n, BodyLevels& levels) {
    // A day marked whole needs one search and no trimming. Otherwise, on a day of 23 hours the
    // first search runs an hour past the end and that hour is dropped. On one of 25 hours the
    // second search overlaps the first by 23 hours, and just the last hour is taken from it.
    const ZoneDaySearches search = zone_day_searches(days.clock, n);
    planete::Status status = level_crossings(days, search.first, levels);
    if (!status.ok() || search.whole) {
        return status;
    }
    BodyLevels later{};
    if (search.longer) {
        status = level_crossings(days, search.second, later);
        if (!status.ok()) {
            return status;
        }
    }
    for (const Body body : planete::all_bodies) {
        for (std::size_t l = 0; l < levels[body].size(); ++l) {
            planete::LevelCrossings& kept = levels[body][l];
            // A copy, because kept is emptied and refilled in place while the original count and
            // first crossing are still needed to settle the state below.
            const planete::LevelCrossings searched = kept;
            kept.count = 0;
            const auto keep = [&kept](const planete::LevelCrossing& c) {
                // A full list drops the crossing and clears complete, which compute_event_days
                // turns into the message about a shortened list.
                if (kept.count == planete::max_level_crossings) {
                    kept.complete = false;
                    return;
                }
                kept.crossing[static_cast<std::size_t>(kept.count++)] = c;
            };
            for (int k = 0; k < searched.count; ++k) {
                const planete::LevelCrossing& c = searched.crossing[static_cast<std::size_t>(k)];
                // The end belongs to the next day, so a crossing exactly there is left to that
                // day.
                if (c.time.days < search.end.days) {
                    keep(c);
                }
            }
            if (search.longer) {
                const planete::LevelCrossings& more = later[body][l];
                for (int k = 0; k < more.count; ++k) {
                    const planete::LevelCrossing& c = more.crossing[static_cast<std::size_t>(k)];
                    // The first search covers the instants before this limit; taking them again
                    // from the second would list the same crossing twice.
                    if (c.time.days >= search.first.days + 1.0) {
                        keep(c);
                    }
                }
                kept.complete = kept.complete && more.complete;
            }
            // Three cases: a crossing kept means the level was crossed, even if the first search
            // alone saw none. Crossings found but all outside the day give the side before the
            // first of them: below if it goes up, above if it goes down. With none found at all,
            // the state of the first search stands.
            if (kept.count > 0) {
                kept.state = planete::DayState::crosses;
            } else if (searched.count > 0) {
                kept.state = searched.crossing[0].upward ? planete::DayState::always_below
                                                         : planete::DayState::always_above;
            }
        }
    }
    return status;
}

// --next: each body's first rising, transit and setting after the instant.
planete::Status write_next_events(std::string& out, const EventDays& days) {
    // The caller must have checked that next_after holds a value, as compute_event_days does.
    const JulianDate after = *days.next_after;
    std::vector<planete::NextEvent> found;
    // Found and missing events go into one list, three per selected body in the order rising,
    // transit, setting.
    for (const Body body : planete::all_bodies) {
        if (!days.bodies.has(body)) {
            continue;
        }
        for (const EventKind kind : {EventKind::rise, EventKind::transit, EventKind::set}) {
            planete::NextEvent next{};
            const planete::Status status =
                planete::next_day_event(body, kind, after, days.theory, days.observer.place, next);
            if (!status.ok()) {
                return status;
            }
            // Set for a missing event as well, since the loop that writes the rows reads the body
            // and kind of both sorts.
            next.event.body = body;
            next.event.kind = kind;
            found.push_back(next);
        }
    }
    // Found events come first, by time. Missing ones compare equal to each other, so the stable
    // sort leaves them after the found ones in body order, rising before setting.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.found && (!b.found || a.event.time.days < b.event.time.days);
    });
    for (const planete::NextEvent& next : found) {
        // An event that was not found has no instant to date, so its state goes under the first
        // day.
        const std::int64_t day =
            next.found ? event_local_day(next.event.time.days, days) : days.first;
        char date[date_text_size];
        *put_date(date, planete::civil_date(day)) = '\0';
        // A missing setting is passed over when the same body's rising is missing too. A Sun that
        // stays below the horizon thus gets its transit row and one state row from the rising, not
        // a second from the setting.
        if (next.found) {
            write_row(out, days,
                      EventRow{date, next.event.body,
                               &kind_names[static_cast<std::size_t>(next.event.kind)], &next.event},
                      day);
        } else if (next.event.kind != EventKind::set ||
                   std::none_of(found.begin(), found.end(), [&](const auto& other) {
                       return !other.found && other.event.body == next.event.body &&
                              other.event.kind == EventKind::rise;
                   })) {
            // One row of the horizon's state for a body without a rising
            // and a setting.
            const std::size_t side = next.state == DayState::always_above ? 0 : 1;
            write_row(out, days, EventRow{date, next.event.body, &state_names[0][side], nullptr},
                      day);
        }
    }
    return planete::Status{planete::FaultNumber::none, {}};
}

} // namespace

// Agrees with the date under which the row's own local time is right. The fixed offset and the
// zone take separate routes because a zone's offset depends on the instant.
std::int64_t event_local_day(double jd, const EventDays& days) {
    if (!days.clock.named()) {
        // Day number 0 begins at JD -0.5, hence the half day. With jd 0.4 and an offset of 180
        // minutes the sum is 0.4 + 0.5 + 0.125 = 1.025, so local day 1. floor, unlike a plain
        // cast, also holds for days before 0.
        return static_cast<std::int64_t>(std::floor(jd + 0.5 + days.offset_minutes / 1440.0));
    }
    // The second that the row writes, on the zone's clock.
    const std::int64_t second =
        std::llround((jd + 0.5) * static_cast<double>(planete::seconds_per_day));
    // Rounding to the second came first, so an instant 0.4 s before local midnight counts to the
    // new day. The floored division keeps negative counts on the right day.
    return planete::floor_div(days.clock.local_count(second * planete::microseconds_per_second),
                              planete::microseconds_per_day);
}

// For n = 0 and an offset of 120 minutes this gives -0.5 - 0.0833, which is 22:00 UT on the day
// before.
JulianDate local_day_start(std::int64_t n, int offset_minutes) {
    return JulianDate{static_cast<double>(n) - 0.5 - offset_minutes / 1440.0};
}

// Rounds once, to a local second, and derives the universal time from it in whole numbers, so the
// two times of a row differ by exactly the offset.
EventTime event_time(JulianDate jd, std::int64_t n, int offset_minutes) {
    const double since_start = (jd.days - local_day_start(n, offset_minutes).days) * day_seconds_f;
    const double rounded = std::round(since_start);
    // An event 86399.7 seconds into the day rounds to 86400, which would be 24:00:00; it is held
    // at 23:59:59 so that the row stays on day n. The lower bound does the same for an instant
    // just before the start.
    const int local = rounded < 0.0               ? 0
                      : rounded > day_seconds - 1 ? day_seconds - 1
                                                  : static_cast<int>(rounded);
    const int since_ut_midnight = local - offset_minutes * 60;
    // With local 3600 (01:00:00) and an offset of 120 minutes the difference is -3600, so shift is
    // -1 and second 82800: 23:00:00 UT of the day before. One day of shift suffices for offsets up
    // to 1440 minutes either way.
    const int shift = since_ut_midnight < 0 ? -1 : (since_ut_midnight >= day_seconds ? 1 : 0);
    const int second = since_ut_midnight - shift * day_seconds;
    return EventTime{local, CivilDateTime{planete::civil_date(n + shift), second / 3600,
                                          second / 60 % 60, std::int64_t{second % 60} * 1'000'000}};
}

// second must lie within the day, 0 to 86399, for the text to fit the nine bytes.
void format_time_of_day(int second, std::span<char, time_of_day_size> out) {
    *put_time_of_day(out.data(), second / 3600, second / 60 % 60, second % 60) = '\0';
}

void write_events_csv_header(std::string& out) {
    out += "data,corp,eveniment,ut,ora_locala,azimut_grd,alt_grd\n";
}

std::string events_heading(OutputFormat format, const planete::TheoryChoice& theory,
                           const LocalClock& clock, const planete::ObserverPlace* place) {
    std::string out;
    // The CSV stays a single header line: neither the theory nor the place is mentioned in it.
    if (format == OutputFormat::csv) {
        if (clock.named()) {
            out += "data,corp,eveniment,ut,ora_locala,fus,azimut_grd,alt_grd\n";
        } else {
            write_events_csv_header(out);
        }
    } else {
        out = theory_heading(theory);
        if (clock.named()) {
            out += zone_heading(clock);
        }
        if (place != nullptr) {
            out += place_heading(*place);
        }
        append_format(out, text_heading_format, "data", "corp", "eveniment", "UT",
                      clock.named() ? zone_time_width : 8, "locala", "azimut", "alt");
    }
    return out;
}

// Reckons 160 bytes a row and, for each body at each level, the most crossings plus one row for a
// state. The same figure reserves the string and limits the copy in compute_event_days.
std::size_t event_day_room(const EventDays& days) {
    return day_row_room +
           days.altitudes.size() * planete::body_count * (planete::max_level_crossings + 1) * 160;
}

void compute_event_days(const EventDays& days, const Task& task, BlockOutput& output) {
    std::string out;
    out.reserve(event_day_room(days));
    // task.first counts from the first day of the whole run, so several tasks can share one
    // EventDays.
    for (std::int64_t n = days.first + task.first; n < days.first + task.first + task.count; ++n) {
        char date[date_text_size];
        *put_date(date, planete::civil_date(n)) = '\0';
        DayEvents events{};
        // The --next route leaves events untouched, yet the check for a shortened list further
        // down reads this flag on that route too.
        events.complete = true;
        BodyLevels levels{};
        planete::Status status{planete::FaultNumber::none, {}};
        if (days.next_after) {
            // Here the rows go into out at once; the ordinary routes fill events and levels first
            // and leave the writing to write_day.
            out.clear();
            status = write_next_events(out, days);
        } else if (days.clock.named()) {
            status = zone_day_events(days.clock, n, days.theory, days.observer.place, events);
            // The levels are searched only after the events succeeded, so the status reported is
            // that of the first failure.
            if (status.ok()) {
                status = zone_level_crossings(days, n, levels);
            }
        } else {
            const JulianDate start = local_day_start(n, days.offset_minutes);
            status = planete::day_events(start, days.theory, days.observer.place, events);
            if (status.ok()) {
                status = level_crossings(days, start, levels);
            }
        }
        std::string message;
        if (status.fault == planete::FaultNumber::argument_refused) {
            // The one argument refused: the precise theory's day beyond its
            // years (the place is within its ranges, the day finite).
            append_format(message,
                          "planete-tabel: %s: eroare de calcul %03d (la %04X:%04X): %s; ziua este "
                          "omisa\n",
                          date, static_cast<int>(status.fault),
                          static_cast<unsigned>(status.location.routine),
                          static_cast<unsigned>(status.location.step),
                          outside_precise_years().c_str());
            output.set_flags(met_fault);
        } else if (!status.ok()) {
            append_format(message,
                          "planete-tabel: %s: eroare de calcul %03d (la %04X:%04X); ziua este "
                          "omisa\n",
                          date, static_cast<int>(status.fault),
                          static_cast<unsigned>(status.location.routine),
                          static_cast<unsigned>(status.location.step));
            output.set_flags(met_fault);
        } else if (!events.complete ||
                   std::any_of(levels.slot.begin(), levels.slot.end(), [](const auto& body) {
                       return std::any_of(body.begin(), body.end(),
                                          [](const auto& level) { return !level.complete; });
                   })) {
            // The status is ok here, so the day is still written and met_fault is not set.
            append_format(message,
                          "planete-tabel: %s: prea multe evenimente; lista este scurtata\n", date);
        }
        if (!message.empty()) {
            output.note(message);
        }
        if (status.ok()) {
            if (!days.next_after) {
                out.clear();
                // Compared with the first day of the run, not of the task: a task that starts
                // later in the range must open with the empty line that parts it from the day
                // before.
                if (days.format == OutputFormat::text && n != days.first) {
                    out += '\n';
                }
                write_day(out, days, events, levels, date, n);
            }
            // Text beyond the room is cut off, so the copy cannot exceed event_day_room.
            const std::size_t size = std::min(out.size(), event_day_room(days));
            char* room = output.row_room();
            std::copy_n(out.data(), size, room);
            output.row_written(room + size);
        }
        // Reached for a day left out as well, so every day of the task is accounted for until the
        // output asks to stop.
        if (!output.instant_done()) {
            return;
        }
    }
}
