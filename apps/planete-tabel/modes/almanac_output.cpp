#include "apps/planete-tabel/modes/almanac_output.hpp"

#include <planete/solar_eclipse.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "apps/planete-tabel/run/table_writer.hpp"
#include "apps/planete-tabel/text/body_names.hpp"
#include "apps/planete-tabel/text/number_text.hpp"
#include "apps/planete-tabel/values/theory_options.hpp"

using planete::AlmanacEvent;
using planete::AlmanacKind;
using planete::Body;
using planete::CivilDateTime;
using planete::JulianDate;
using planete::seconds_per_day;

namespace {

// In AlmanacKind order.
constexpr std::array<AlmanacKindName, planete::almanac_kind_count> kind_names = {{
    {"luna_noua", "luna noua"},
    {"primul_patrar", "primul patrar"},
    {"luna_plina", "luna plina"},
    {"ultimul_patrar", "ultimul patrar"},
    {"echinoctiu_primavara", "echinoctiu primavara"},
    {"solstitiu_vara", "solstitiu vara"},
    {"echinoctiu_toamna", "echinoctiu toamna"},
    {"solstitiu_iarna", "solstitiu iarna"},
    {"conjunctie", "conjunctie"},
    {"conjunctie_inferioara", "conjunctie inferioara"},
    {"conjunctie_superioara", "conjunctie superioara"},
    {"opozitie", "opozitie"},
    {"elongatie_maxima_est", "elongatie maxima est"},
    {"elongatie_maxima_vest", "elongatie maxima vest"},
    {"statie_retrograda", "statie retrograda"},
    {"statie_directa", "statie directa"},
    {"periheliu_mediu", "periheliu mediu"},
    {"afeliu_mediu", "afeliu mediu"},
    {"perigeu", "perigeu"},
    {"apogeu", "apogeu"},
    {"nod_ascendent", "nod ascendent"},
    {"nod_descendent", "nod descendent"},
    {"conjunctie_luna", "conjunctie luna"},
    {"conjunctie_planete", "conjunctie planete"},
    {"eclipsa_penumbrala_luna", "eclipsa penumbrala"},
    {"eclipsa_partiala_luna", "eclipsa partiala"},
    {"eclipsa_totala_luna", "eclipsa totala"},
    {"eclipsa_partiala_soare", "ecl. Soare partiala"},
    {"eclipsa_inelara_soare", "ecl. Soare inelara"},
    {"eclipsa_totala_soare", "ecl. Soare totala"},
    {"eclipsa_hibrida_soare", "ecl. Soare hibrida"},
}};
static_assert(kind_names.back().csv != nullptr, "a name for every AlmanacKind");

// The value's unit and its decimals in text.
struct ValueForm {
    const char* unit;
    int decimals;
};

constexpr ValueForm degrees{"grd", 2};
constexpr ValueForm astronomical_units{"ua", 4};
constexpr ValueForm kilometres{"km", 0};
constexpr ValueForm magnitude{"mag", 4};

constexpr ValueForm value_form(AlmanacKind kind) {
    switch (kind) {
    case AlmanacKind::opposition:
    case AlmanacKind::perihelion:
    case AlmanacKind::aphelion:
        return astronomical_units;
    case AlmanacKind::perigee:
    case AlmanacKind::apogee:
        return kilometres;
    case AlmanacKind::penumbral_eclipse:
    case AlmanacKind::partial_eclipse:
    case AlmanacKind::total_eclipse:
    case AlmanacKind::solar_partial_eclipse:
    case AlmanacKind::solar_annular_eclipse:
    case AlmanacKind::solar_total_eclipse:
    case AlmanacKind::solar_hybrid_eclipse:
        return magnitude;
    default:
        return degrees;
    }
}

constexpr bool is_eclipse(AlmanacKind kind) {
    return kind == AlmanacKind::penumbral_eclipse || kind == AlmanacKind::partial_eclipse ||
           kind == AlmanacKind::total_eclipse;
}

constexpr bool is_solar_eclipse(AlmanacKind kind) {
    return kind == AlmanacKind::solar_partial_eclipse ||
           kind == AlmanacKind::solar_annular_eclipse || kind == AlmanacKind::solar_total_eclipse ||
           kind == AlmanacKind::solar_hybrid_eclipse;
}

// Whether the event names a second body: the conjunctions of two bodies,
// the eclipses of the Sun (SOARE-LUNA).
constexpr bool has_other(const AlmanacEvent& event) {
    return event.kind == AlmanacKind::moon_conjunction ||
           event.kind == AlmanacKind::planet_conjunction || is_solar_eclipse(event.kind);
}

// A count of seconds since 0h UT of day number 0 as a civil instant.
CivilDateTime civil_instant(std::int64_t seconds) {
    return planete::civil_date_time(seconds * planete::microseconds_per_second);
}

// Seconds since 0h UT of day number 0 (JD −0.5), rounded.
std::int64_t seconds_of(JulianDate jd) {
    return static_cast<std::int64_t>(
        std::llround((jd.days + 0.5) * static_cast<double>(seconds_per_day)));
}

// The UT date-time of an instant, to the second, at out; the end.
char* put_ut(char* out, const CivilDateTime& ut) {
    char text[instant_text_size];
    const std::size_t length = format_instant(Instant{true, ut, 0.0}, text);
    return put_text(out, std::string_view(text, length));
}

// The body or bodies of the event: CSV corp and corp2, text "LUNA-MARTE".
char* put_text_bodies(char* out, const AlmanacEvent& event) {
    out = put_text(out, name_of(event.body).label);
    if (has_other(event)) {
        out = put_text(out, "-");
        out = put_text(out, name_of(event.other).label);
    }
    return out;
}

// The contacts of an eclipse, in the order of their fields.
struct Contact {
    const char* name;
    JulianDate planete::LunarEclipse::*time;
};
constexpr std::array<Contact, 6> contacts = {{
    {"P1", &planete::LunarEclipse::penumbral_begin},
    {"U1", &planete::LunarEclipse::partial_begin},
    {"U2", &planete::LunarEclipse::total_begin},
    {"U3", &planete::LunarEclipse::total_end},
    {"U4", &planete::LunarEclipse::partial_end},
    {"P4", &planete::LunarEclipse::penumbral_end},
}};

char* put_csv_row(char* out, const AlmanacEvent& event, const AlmanacTime& time) {
    out = put_date(out, time.local_date);
    *out++ = ',';
    out = put_ut(out, time.ut);
    *out++ = ',';
    out = put_time_of_day(out, time.local_second / 3600, time.local_second / 60 % 60,
                          time.local_second % 60);
    *out++ = ',';
    out = put_text(out, name_of(event.body).column);
    *out++ = ',';
    if (has_other(event)) {
        out = put_text(out, name_of(event.other).column);
    }
    *out++ = ',';
    out = put_text(out, almanac_kind_name(event.kind).csv);
    out = put_csv_number(out, event.value);
    *out++ = ',';
    out = put_text(out, almanac_value_unit(event.kind));
    if (is_eclipse(event.kind)) {
        out = put_csv_number(out, event.eclipse.umbral_magnitude);
        out = put_csv_number(out, event.eclipse.penumbral_magnitude);
        for (const Contact& contact : contacts) {
            *out++ = ',';
            const JulianDate at = event.eclipse.*contact.time;
            if (!std::isnan(at.days)) {
                out = put_ut(out, civil_instant(seconds_of(at)));
            }
        }
    } else {
        out = put_text(out, ",,,,,,,,");
    }
    *out++ = '\n';
    return out;
}

// A place as "25.30N 104.17V".
char* put_place(char* out, double latitude, double longitude) {
    out = put_fixed(out, std::fabs(latitude), 0, 2);
    *out++ = latitude < 0.0 ? 'S' : 'N';
    *out++ = ' ';
    out = put_fixed(out, std::fabs(longitude), 0, 2);
    *out++ = longitude < 0.0 ? 'V' : 'E';
    return out;
}

// A duration in seconds as "4m28s".
char* put_duration(char* out, double seconds) {
    const long whole = std::lround(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%ldm%02lds", whole / 60, whole % 60);
    return put_text(out, text);
}

// The lines under an eclipse of the Sun: gamma, the place of greatest
// eclipse and the Sun's altitude there; for a central one the central
// phase's duration there and the path's width.
char* put_solar_eclipse_line(char* out, const planete::SolarEclipse& e) {
    out = put_text(out, "  gamma ");
    out = put_fixed(out, e.gamma, 0, 4);
    out = put_text(out, ", maximul la ");
    out = put_place(out, e.latitude, e.longitude);
    out = put_text(out, ", Soarele la ");
    out = put_fixed(out, e.sun_altitude, 0, 0);
    out = put_text(out, " grd\n");
    if (e.central && !std::isnan(e.duration)) {
        out = put_text(out, "  faza centrala ");
        out = put_duration(out, e.duration);
        out = put_text(out, " acolo, latimea drumului ");
        out = put_fixed(out, e.width, 0, 0);
        out = put_text(out, " km\n");
    }
    return out;
}

// The columns of a text line: date, UT, local time, bodies, kind, value.
constexpr int date_width = 10;
constexpr int bodies_width = 14; // "JUPITER-SATURN"
constexpr int value_width = 10;  // "359.99 grd", "30.3313 ua"

char* put_text_row(char* out, const AlmanacEvent& event, const AlmanacTime& time) {
    char date[32];
    *put_date(date, time.local_date) = '\0';
    out = put_left(out, date, date_width);
    *out++ = ' ';
    out = put_time_of_day(out, time.ut.hour, time.ut.minute,
                          static_cast<int>(time.ut.microsecond / 1'000'000));
    *out++ = ' ';
    out = put_time_of_day(out, time.local_second / 3600, time.local_second / 60 % 60,
                          time.local_second % 60);
    out = put_text(out, "  ");
    char bodies[32];
    *put_text_bodies(bodies, event) = '\0';
    out = put_left(out, bodies, bodies_width);
    out = put_text(out, "  ");
    out = put_left(out, almanac_kind_name(event.kind).text, almanac_text_kind_width);
    out = put_text(out, "  ");
    const ValueForm form = value_form(event.kind);
    const auto unit_width = static_cast<int>(std::strlen(form.unit));
    out = put_fixed(out, event.value, value_width - 1 - unit_width, form.decimals);
    *out++ = ' ';
    out = put_text(out, form.unit);
    *out++ = '\n';
    if (is_solar_eclipse(event.kind)) {
        return put_solar_eclipse_line(out, event.solar);
    }
    if (!is_eclipse(event.kind)) {
        return out;
    }
    out = put_text(out, "  magnitudine umbrala ");
    out = put_fixed(out, event.eclipse.umbral_magnitude, 0, 4);
    out = put_text(out, ", penumbrala ");
    out = put_fixed(out, event.eclipse.penumbral_magnitude, 0, 4);
    out = put_text(out, "; contacte (UT):\n ");
    for (const Contact& contact : contacts) {
        const JulianDate at = event.eclipse.*contact.time;
        if (std::isnan(at.days)) {
            continue;
        }
        const CivilDateTime ut = civil_instant(seconds_of(at));
        out = put_text(out, " ");
        out = put_text(out, contact.name);
        *out++ = ' ';
        out =
            put_time_of_day(out, ut.hour, ut.minute, static_cast<int>(ut.microsecond / 1'000'000));
        *out++ = ' ';
    }
    out[-1] = '\n'; // for the blank after the last contact
    return out;
}

// The Romanian names of what a place sees, by LocalEclipseKind.
constexpr std::array<const char*, 4> local_kind_names = {"fara", "partiala", "inelara", "totala"};
constexpr std::array<const char*, planete::local_contact_count> local_contact_names = {
    "C1", "C2", "maxim", "C3", "C4"};

// The local columns of a CSV row at out (the row's line end); the end.
char* put_local_csv(char* out, const planete::LocalSolarEclipse* local) {
    if (local == nullptr) {
        out = put_text(out, ",,,,,,,,,,,,,,");
        *out++ = '\n';
        return out;
    }
    *out++ = ',';
    out = put_text(out, local_kind_names[static_cast<std::size_t>(local->kind)]);
    *out++ = ',';
    out = put_text(out, local->seen ? "da" : "nu");
    if (local->kind == planete::LocalEclipseKind::none) {
        out = put_text(out, ",,,,,,,,,,,,");
        *out++ = '\n';
        return out;
    }
    out = put_csv_number(out, local->magnitude);
    out = put_csv_number(out, local->obscuration);
    for (const JulianDate at : local->times) {
        *out++ = ',';
        if (!std::isnan(at.days)) {
            out = put_ut(out, civil_instant(seconds_of(at)));
        }
    }
    for (const planete::LocalContact c :
         {planete::LocalContact::first, planete::LocalContact::maximum,
          planete::LocalContact::fourth}) {
        out = put_csv_number(out, local->sun_altitude[static_cast<std::size_t>(c)]);
    }
    for (const JulianDate at : {local->sunrise, local->sunset}) {
        *out++ = ',';
        if (!std::isnan(at.days)) {
            out = put_ut(out, civil_instant(seconds_of(at)));
        }
    }
    *out++ = '\n';
    return out;
}

// The time of day of a UT instant plus the offset, "HH:MM:SS".
char* put_local_clock(char* out, JulianDate at, int offset_minutes) {
    const AlmanacTime time = almanac_time(at, offset_minutes);
    return put_time_of_day(out, time.local_second / 3600, time.local_second / 60 % 60,
                           time.local_second % 60);
}

// The text lines of what the place sees (ora locala).
char* put_local_text(char* out, const planete::LocalSolarEclipse& local, int offset_minutes) {
    out = put_text(out, "  din loc: ");
    out = put_text(out, local_kind_names[static_cast<std::size_t>(local.kind)]);
    if (local.kind == planete::LocalEclipseKind::none) {
        return put_text(out, "\n");
    }
    out = put_text(out, local.seen ? ", vazuta" : ", sub orizont");
    out = put_text(out, "; magnitudine ");
    out = put_fixed(out, local.magnitude, 0, 4);
    out = put_text(out, ", acoperire ");
    out = put_fixed(out, local.obscuration, 0, 4);
    out = put_text(out, "\n");
    for (std::size_t k = 0; k < local.times.size(); ++k) {
        if (std::isnan(local.times[k].days)) {
            continue;
        }
        out = put_text(out, "    ");
        out = put_left(out, local_contact_names[k], 6);
        out = put_local_clock(out, local.times[k], offset_minutes);
        out = put_text(out, "  Soarele: altitudine ");
        out = put_fixed(out, local.sun_altitude[k], 0, 1);
        out = put_text(out, " grd, azimut ");
        out = put_fixed(out, local.sun_azimuth[k], 0, 1);
        out = put_text(out, " grd\n");
    }
    if (!std::isnan(local.sunrise.days)) {
        out = put_text(out, "    rasarit in timpul eclipsei ");
        out = put_local_clock(out, local.sunrise, offset_minutes);
        out = put_text(out, "\n");
    }
    if (!std::isnan(local.sunset.days)) {
        out = put_text(out, "    apus in timpul eclipsei ");
        out = put_local_clock(out, local.sunset, offset_minutes);
        out = put_text(out, "\n");
    }
    return out;
}

// Where the sink writes: the task's output and its form, the first day of
// the task whose rows may still come, and the end of the days it counts.
struct SinkContext {
    const AlmanacInput* input;
    BlockOutput* output;
    std::int64_t day;
    std::int64_t end_day;
    std::size_t rows; // written of that day
};

// The days before `day` are done, as far as the task counts them.
bool days_done(SinkContext& sink, std::int64_t day) {
    for (; sink.day < std::min(day, sink.end_day); ++sink.day) {
        if (!sink.output->instant_done()) {
            return false;
        }
        sink.rows = 0;
    }
    return true;
}

bool write_event(void* context, const AlmanacEvent& event) {
    auto& sink = *static_cast<SinkContext*>(context);
    const int offset = sink.input->days.offset_minutes;
    if (!days_done(sink, almanac_time(event.time, offset).local_day)) {
        return false;
    }
    // A day of more rows than its room (none is known) hands its rows over
    // early; the progress line then counts the day twice.
    if (sink.rows == almanac_day_rows && !sink.output->instant_done()) {
        return false;
    }
    sink.rows = sink.rows == almanac_day_rows ? 1 : sink.rows + 1;
    BlockOutput& output = *sink.output;
    const planete::ObserverPlace* place = sink.input->place ? &*sink.input->place : nullptr;
    output.row_written(
        put_almanac_row(output.row_room(), sink.input->format, event, offset, place));
    return true;
}

} // namespace

const AlmanacKindName& almanac_kind_name(AlmanacKind kind) {
    return kind_names[static_cast<std::size_t>(kind)];
}

const char* almanac_value_unit(AlmanacKind kind) { return value_form(kind).unit; }

AlmanacTime almanac_time(JulianDate jd, int offset_minutes) {
    const std::int64_t ut = seconds_of(jd);
    const std::int64_t local = ut + std::int64_t{offset_minutes} * 60;
    const std::int64_t day = planete::floor_div(local, seconds_per_day);
    return AlmanacTime{day, planete::civil_date(day),
                       static_cast<int>(local - day * seconds_per_day), civil_instant(ut)};
}

void write_almanac_heading(std::string& out, OutputFormat format, bool place) {
    if (format == OutputFormat::csv) {
        out += "data,ut,ora_locala,corp,corp2,eveniment,valoare,unitate,magnitudine_umbrala,"
               "magnitudine_penumbrala,p1_ut,u1_ut,u2_ut,u3_ut,u4_ut,p4_ut";
        if (place) {
            out += almanac_local_columns;
        }
        out += '\n';
        return;
    }
    char line[128];
    std::snprintf(line, sizeof line, "%-*s %-8s %-8s  %-*s  %-*s  %*s\n", date_width, "data", "UT",
                  "locala", bodies_width, "corp", almanac_text_kind_width, "eveniment", value_width,
                  "valoare");
    out += line;
}

char* put_almanac_row(char* out, OutputFormat format, const AlmanacEvent& event,
                      int offset_minutes) {
    const AlmanacTime time = almanac_time(event.time, offset_minutes);
    return format == OutputFormat::csv ? put_csv_row(out, event, time)
                                       : put_text_row(out, event, time);
}

char* put_almanac_row(char* out, OutputFormat format, const AlmanacEvent& event, int offset_minutes,
                      const planete::ObserverPlace* place) {
    char* end = put_almanac_row(out, format, event, offset_minutes);
    if (place == nullptr) {
        return end;
    }
    planete::LocalSolarEclipse local{};
    bool have = false;
    if (is_solar_eclipse(event.kind)) {
        planete::TheoryChoice choice{};
        choice.theory = planete::Theory::precise;
        choice.delta_t = event.solar.delta_t;
        have = planete::local_solar_eclipse(event.time, *place, choice, local).ok();
    }
    if (format == OutputFormat::csv) {
        return put_local_csv(end - 1, have ? &local : nullptr);
    }
    return have ? put_local_text(end, local, offset_minutes) : end;
}

AlmanacSpan almanac_span(const AlmanacDays& days, std::int64_t first, std::int64_t count) {
    const auto start_of = [&days](std::int64_t n) {
        return JulianDate{static_cast<double>(n) - 0.5 - days.offset_minutes / 1440.0};
    };
    return AlmanacSpan{start_of(days.first + first), start_of(days.first + first + count)};
}

AlmanacTask almanac_task(const AlmanacDays& days, AlmanacCut cut, std::int64_t first,
                         std::int64_t count) {
    const std::int64_t day_count = days.last - days.first + 1;
    const AlmanacSpan whole = almanac_span(days, 0, day_count);
    // The border before the day first + k, and the first day after it that
    // its task counts (the day that holds it).
    struct Border {
        JulianDate at;
        std::int64_t day;
    };
    const auto border = [&](std::int64_t k) {
        const JulianDate midnight = almanac_span(days, k, 0).start;
        if (cut == AlmanacCut::at_days || k == 0 || k == day_count) {
            return Border{midnight, days.first + k};
        }
        const JulianDate at = planete::almanac_part_end(midnight, whole.end);
        return Border{at, almanac_time(at, days.offset_minutes).local_day};
    };
    const Border from = border(first);
    const Border to = border(first + count);
    return AlmanacTask{AlmanacSpan{from.at, to.at}, from.day, to.day};
}

namespace {

// The local days of a span: from its start to its last second.
struct SpanDays {
    std::int64_t first;
    std::int64_t last;
};
SpanDays span_days(const AlmanacSpan& span, int offset) {
    const std::int64_t first = almanac_time(span.start, offset).local_day;
    const JulianDate last_second{span.end.days - 1.0 / static_cast<double>(seconds_per_day)};
    return SpanDays{first, std::max(first, almanac_time(last_second, offset).local_day)};
}

// The span of the task searched again a local day at a time, after the
// precise theory refused it whole: each day's part of the span is searched
// apart, and one that is refused too is named.
void search_day_by_day(const AlmanacInput& input, const AlmanacSpan& span, SinkContext& context) {
    const int offset = input.days.offset_minutes;
    const SpanDays days = span_days(span, offset);
    for (std::int64_t day = days.first; day <= days.last; ++day) {
        const AlmanacSpan whole = almanac_span(input.days, day - input.days.first, 1);
        const AlmanacSpan part{JulianDate{std::max(whole.start.days, span.start.days)},
                               JulianDate{std::min(whole.end.days, span.end.days)}};
        const planete::Status status =
            planete::almanac_events(part.start, part.end, input.selection, input.theory,
                                    planete::AlmanacSink{write_event, &context});
        if (status.ok()) {
            continue;
        }
        if (!days_done(context, day)) {
            return;
        }
        char date[32];
        *put_date(date, planete::civil_date(day)) = '\0';
        char message[320];
        std::snprintf(
            message, sizeof message,
            "planete-tabel: ziua %s: eroare de calcul %03d (la %04X:%04X)%s%s; "
            "evenimentele ei sunt omise\n",
            date, static_cast<int>(status.fault), static_cast<unsigned>(status.location.routine),
            static_cast<unsigned>(status.location.step),
            status.fault == planete::FaultNumber::argument_refused ? ": " : "",
            status.fault == planete::FaultNumber::argument_refused ? outside_precise_years().c_str()
                                                                   : "");
        context.output->note(message);
        context.output->set_flags(met_fault);
    }
}

} // namespace

void compute_almanac_task(const AlmanacInput& input, AlmanacCut cut, const Task& task,
                          BlockOutput& output) {
    const AlmanacTask part = almanac_task(input.days, cut, task.first, task.count);
    SinkContext context{&input, &output, part.first_day, part.end_day, 0};
    const planete::Status status =
        planete::almanac_events(part.span.start, part.span.end, input.selection, input.theory,
                                planete::AlmanacSink{write_event, &context});
    if (status.fault == planete::FaultNumber::argument_refused) {
        // The one argument refused: the precise theory's span beyond its
        // years (the days are far within the computable ones).
        search_day_by_day(input, part.span, context);
    }
    if (status.ok() || status.fault == planete::FaultNumber::argument_refused) {
        (void)days_done(context, part.end_day);
        return;
    }
    const SpanDays days = span_days(part.span, input.days.offset_minutes);
    const std::int64_t first_day = days.first;
    const std::int64_t last_day = days.last;
    char first[32];
    char last[32];
    *put_date(first, planete::civil_date(first_day)) = '\0';
    *put_date(last, planete::civil_date(last_day)) = '\0';
    char message[256];
    std::snprintf(message, sizeof message,
                  "planete-tabel: zilele %s - %s: eroare de calcul %03d (la %04X:%04X); "
                  "evenimentele lor de la eroare incolo sunt omise\n",
                  first, last, static_cast<int>(status.fault),
                  static_cast<unsigned>(status.location.routine),
                  static_cast<unsigned>(status.location.step));
    output.note(message);
    output.set_flags(met_fault);
    (void)days_done(context, part.end_day);
}
