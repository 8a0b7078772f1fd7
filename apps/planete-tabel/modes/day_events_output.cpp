#include "apps/planete-tabel/modes/day_events_output.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <string_view>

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
constexpr auto day_seconds_f = static_cast<double>(planete::seconds_per_day);

// The name of an event kind in CSV and in text.
struct KindName {
    const char* csv;
    const char* text;
};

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
    const char* date;
    Body body;
    const KindName* kind;
    const planete::SkyEvent* event; // null for a state
};

// In text a culmination's altitude has a field of its own, alt, after the
// azimuth; the other rows end at the azimuth.
constexpr const char* text_heading_format = "%-10s  %-8s  %-16s  %-19s  %-8s  %8s  %5s\n";

void write_row(std::string& out, const EventDays& days, const EventRow& row, std::int64_t day) {
    if (!days.bodies.has(row.body)) {
        return;
    }
    const BodyName& name = name_of(row.body);
    const bool csv = days.format == OutputFormat::csv;
    if (row.event == nullptr) {
        if (csv) {
            append_format(out, "%s,%s,%s,,,,\n", row.date, name.column, row.kind->csv);
        } else {
            append_format(out, "%-10s  %-8s  %s\n", row.date, name.label, row.kind->text);
        }
        return;
    }
    const EventTime time = event_time(row.event->time, day, days.offset_minutes);
    char ut[instant_text_size];
    const int ut_length = static_cast<int>(format_instant(Instant{true, time.ut, 0.0}, ut));
    char local[time_of_day_size];
    format_time_of_day(time.local_second, local);
    // A culmination carries its altitude, apparent as in the table.
    const bool transit = row.event->kind == EventKind::transit;
    const double altitude =
        row.event->altitude + planete::refraction(row.event->altitude, days.observer.atmosphere);
    if (csv) {
        char azimuth[shortest_size + 1];
        *put_shortest(azimuth, row.event->azimuth) = '\0';
        char alt[shortest_size + 1] = "";
        if (transit) {
            *put_shortest(alt, altitude) = '\0';
        }
        append_format(out, "%s,%s,%s,%.*s,%s,%s,%s\n", row.date, name.column, row.kind->csv,
                      ut_length, ut, local, azimuth, alt);
    } else {
        append_format(out, "%-10s  %-8s  %-16s  %-19.*s  %-8s  %8.3f", row.date, name.label,
                      row.kind->text, ut_length, ut, local, row.event->azimuth);
        if (transit) {
            append_format(out, "  %5.1f", altitude);
        }
        out += '\n';
    }
}

void write_day(std::string& out, const EventDays& days, const DayEvents& events, const char* date,
               std::int64_t day) {
    for (int i = 0; i < events.count; ++i) {
        const planete::SkyEvent& event = events.events[static_cast<std::size_t>(i)];
        const EventRow row{date, event.body, &kind_names[static_cast<std::size_t>(event.kind)],
                           &event};
        write_row(out, days, row, day);
    }
    const auto state_row = [&](Body body, std::size_t level, DayState state) {
        if (state != DayState::crosses) {
            const std::size_t side = state == DayState::always_above ? 0 : 1;
            write_row(out, days, EventRow{date, body, &state_names[level][side], nullptr}, day);
        }
    };
    for (const Body body : planete::all_bodies) {
        state_row(body, 0, events.horizon[body]);
    }
    for (std::size_t t = 0; t < events.twilight.size(); ++t) {
        state_row(Body::sun, t + 1, events.twilight[t]);
    }
}

} // namespace

JulianDate local_day_start(std::int64_t n, int offset_minutes) {
    return JulianDate{static_cast<double>(n) - 0.5 - offset_minutes / 1440.0};
}

EventTime event_time(JulianDate jd, std::int64_t n, int offset_minutes) {
    const double since_start = (jd.days - local_day_start(n, offset_minutes).days) * day_seconds_f;
    const double rounded = std::round(since_start);
    const int local = rounded < 0.0               ? 0
                      : rounded > day_seconds - 1 ? day_seconds - 1
                                                  : static_cast<int>(rounded);
    const int since_ut_midnight = local - offset_minutes * 60;
    const int shift = since_ut_midnight < 0 ? -1 : (since_ut_midnight >= day_seconds ? 1 : 0);
    const int second = since_ut_midnight - shift * day_seconds;
    return EventTime{local, CivilDateTime{planete::civil_date(n + shift), second / 3600,
                                          second / 60 % 60, std::int64_t{second % 60} * 1'000'000}};
}

void format_time_of_day(int second, std::span<char, time_of_day_size> out) {
    *put_time_of_day(out.data(), second / 3600, second / 60 % 60, second % 60) = '\0';
}

void write_events_csv_header(std::string& out) {
    out += "data,corp,eveniment,ut,ora_locala,azimut_grd,alt_grd\n";
}

std::string events_heading(OutputFormat format, const planete::TheoryChoice& theory,
                           const planete::ObserverPlace* place) {
    std::string out;
    if (format == OutputFormat::csv) {
        write_events_csv_header(out);
    } else {
        out = theory_heading(theory);
        if (place != nullptr) {
            out += place_heading(*place);
        }
        append_format(out, text_heading_format, "data", "corp", "eveniment", "UT", "locala",
                      "azimut", "alt");
    }
    return out;
}

void compute_event_days(const EventDays& days, const Task& task, BlockOutput& output) {
    std::string out;
    out.reserve(day_row_room);
    for (std::int64_t n = days.first + task.first; n < days.first + task.first + task.count; ++n) {
        char date[date_text_size];
        *put_date(date, planete::civil_date(n)) = '\0';
        DayEvents events{};
        const planete::Status status = planete::day_events(
            local_day_start(n, days.offset_minutes), days.theory, days.observer.place, events);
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
        } else if (!events.complete) {
            append_format(message,
                          "planete-tabel: %s: prea multe evenimente; lista este scurtata\n", date);
        }
        if (!message.empty()) {
            output.note(message);
        }
        if (status.ok()) {
            out.clear();
            if (days.format == OutputFormat::text && n != days.first) {
                out += '\n';
            }
            write_day(out, days, events, date, n);
            const std::size_t size = std::min(out.size(), day_row_room);
            char* room = output.row_room();
            std::copy_n(out.data(), size, room);
            output.row_written(room + size);
        }
        if (!output.instant_done()) {
            return;
        }
    }
}
