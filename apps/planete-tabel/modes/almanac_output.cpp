#include "apps/planete-tabel/modes/almanac_output.hpp"

#include <planete/solar_eclipse.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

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
    {"periheliu", "periheliu"},
    {"afeliu", "afeliu"},
    // The transits.
    {"tranzit", "tranzit"},
    {"tranzit_local", "tranzit local"},
    {"ocultatie", "ocultatie"},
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
constexpr ValueForm arcseconds{"arcsec", 0};

// put_fixed, but a value written as zero carries no sign: 0.00 rather than
// the -0.00 of a declination a hair below zero (the March equinox's). The
// sign's place becomes a blank of the right-aligned field.
char* put_unsigned_zero(char* out, double value, int width, int decimals) {
    char* const start = out;
    char* const end = put_fixed(out, value, width, decimals);
    char* const minus = std::find(start, end, '-');
    if (minus != end && std::none_of(minus, end, [](char c) { return c >= '1' && c <= '9'; })) {
        *minus = ' ';
    }
    return end;
}

constexpr ValueForm value_form(AlmanacKind kind) {
    switch (kind) {
    case AlmanacKind::opposition:
    case AlmanacKind::perihelion:
    case AlmanacKind::aphelion:
    case AlmanacKind::true_perihelion:
    case AlmanacKind::true_aphelion:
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
    case AlmanacKind::transit:
    case AlmanacKind::transit_at_place:
    case AlmanacKind::occultation:
        return arcseconds;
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
           event.kind == AlmanacKind::planet_conjunction ||
           event.kind == AlmanacKind::occultation || is_solar_eclipse(event.kind);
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

// The fields of a CSV row up to the unit.
char* put_csv_event(char* out, const AlmanacEvent& event, const AlmanacTime& time,
                    const AlmanacDays& days) {
    out = put_date(out, time.local_date);
    *out++ = ',';
    out = put_ut(out, time.ut);
    *out++ = ',';
    out = put_time_of_day(out, time.local_second / 3600, time.local_second / 60 % 60,
                          time.local_second % 60);
    *out++ = ',';
    if (days.clock.named()) {
        out = put_text(out, time.mark);
        *out++ = ',';
    }
    out = put_text(out, name_of(event.body).column);
    *out++ = ',';
    if (has_other(event)) {
        out = put_text(out, name_of(event.other).column);
    }
    *out++ = ',';
    out = put_text(out, almanac_kind_name(event.kind).csv);
    out = put_csv_number(out, event.value);
    *out++ = ',';
    return put_text(out, almanac_value_unit(event.kind));
}

// The six contact fields, empty where the instant is NaN.
char* put_csv_contacts(char* out, const std::array<JulianDate, 6>& instants) {
    for (const JulianDate at : instants) {
        *out++ = ',';
        if (!std::isnan(at.days)) {
            out = put_ut(out, civil_instant(seconds_of(at)));
        }
    }
    return out;
}

char* put_csv_row(char* out, const AlmanacEvent& event, const AlmanacTime& time,
                  const AlmanacDays& days) {
    out = put_csv_event(out, event, time, days);
    if (is_eclipse(event.kind)) {
        out = put_csv_number(out, event.eclipse.umbral_magnitude);
        out = put_csv_number(out, event.eclipse.penumbral_magnitude);
        std::array<JulianDate, 6> instants{};
        for (std::size_t k = 0; k < contacts.size(); ++k) {
            instants[k] = event.eclipse.*contacts[k].time;
        }
        out = put_csv_contacts(out, instants);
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

// The width of the local time with a zone's abbreviation: "03:30:00 EEST".
constexpr int zone_time_width = 13;

char* put_text_row(char* out, const AlmanacEvent& event, const AlmanacTime& time,
                   const AlmanacDays& days) {
    char date[32];
    *put_date(date, time.local_date) = '\0';
    out = put_left(out, date, date_width);
    *out++ = ' ';
    if (days.local_time) {
        out = put_ut(out, time.ut);
    } else {
        out = put_time_of_day(out, time.ut.hour, time.ut.minute,
                              static_cast<int>(time.ut.microsecond / 1'000'000));
    }
    *out++ = ' ';
    if (days.clock.named()) {
        char local[zone_time_width + zone_mark_size];
        char* end = put_time_of_day(local, time.local_second / 3600, time.local_second / 60 % 60,
                                    time.local_second % 60);
        *end++ = ' ';
        *put_text(end, time.mark) = '\0';
        out = put_left(out, local, zone_time_width);
    } else {
        out = put_time_of_day(out, time.local_second / 3600, time.local_second / 60 % 60,
                              time.local_second % 60);
    }
    out = put_text(out, "  ");
    char bodies[32];
    *put_text_bodies(bodies, event) = '\0';
    out = put_left(out, bodies, bodies_width);
    out = put_text(out, "  ");
    out = put_left(out, almanac_kind_name(event.kind).text, almanac_text_kind_width);
    out = put_text(out, "  ");
    const ValueForm form = value_form(event.kind);
    const auto unit_width = static_cast<int>(std::strlen(form.unit));
    out = put_unsigned_zero(out, event.value, value_width - 1 - unit_width, form.decimals);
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
        if (ut.date.year != time.local_date.year || ut.date.month != time.local_date.month ||
            ut.date.day != time.local_date.day) {
            out = put_date(out, ut.date);
            *out++ = ' ';
        }
        out =
            put_time_of_day(out, ut.hour, ut.minute, static_cast<int>(ut.microsecond / 1'000'000));
        *out++ = ' ';
    }
    out[-1] = '\n'; // for the blank after the last contact
    return out;
}

// The contacts of a transit, in the CSV's columns of the eclipses' contacts
// (P1, U1, U2, U3, U4, P4): I, II, -, -, III, IV; greatest transit between
// II and III in text.
struct TransitContact {
    const char* name;
    JulianDate planete::Transit::*time;
    std::size_t altitude; // its place in Transit::sun_altitude
};
constexpr std::array<TransitContact, 5> transit_contacts = {{
    {"I", &planete::Transit::contact_1, 0},
    {"II", &planete::Transit::contact_2, 1},
    {"max", &planete::Transit::greatest, 2},
    {"III", &planete::Transit::contact_3, 3},
    {"IV", &planete::Transit::contact_4, 4},
}};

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

// A CSV row that ends at `end` given the empty columns of what the place
// sees of an eclipse of the Sun, when the almanac has a place (the rows of
// its transits and occultations, and the almanac's transits); text as it is.
char* with_local_columns(char* end, OutputFormat format, const planete::ObserverPlace* place) {
    if (format != OutputFormat::csv || place == nullptr) {
        return end;
    }
    return put_local_csv(end - 1, nullptr);
}

// The local time of day of a UT instant, "HH:MM:SS".
char* put_local_clock(char* out, JulianDate at, const AlmanacDays& days) {
    const AlmanacTime time = almanac_time(at, days);
    return put_time_of_day(out, time.local_second / 3600, time.local_second / 60 % 60,
                           time.local_second % 60);
}

// The text lines of what the place sees (ora locala).
char* put_local_text(char* out, const planete::LocalSolarEclipse& local, const AlmanacDays& days) {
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
        out = put_local_clock(out, local.times[k], days);
        out = put_text(out, "  Soarele: altitudine ");
        out = put_fixed(out, local.sun_altitude[k], 0, 1);
        out = put_text(out, " grd, azimut ");
        out = put_fixed(out, local.sun_azimuth[k], 0, 1);
        out = put_text(out, " grd\n");
    }
    if (!std::isnan(local.sunrise.days)) {
        out = put_text(out, "    rasarit in timpul eclipsei ");
        out = put_local_clock(out, local.sunrise, days);
        out = put_text(out, "\n");
    }
    if (!std::isnan(local.sunset.days)) {
        out = put_text(out, "    apus in timpul eclipsei ");
        out = put_local_clock(out, local.sunset, days);
        out = put_text(out, "\n");
    }
    return out;
}

// Where the sink writes: the task's output and its form, the first day of
// the task whose rows may still come, and the end of the days it counts.
// A place's transit or occultation, for the rows that --location adds.
struct LocalRecord {
    bool transit; // else an occultation
    planete::Transit at_place;
    planete::Occultation occultation;
    JulianDate time() const { return transit ? at_place.greatest : occultation.greatest; }
};

struct SinkContext {
    const AlmanacInput* input;
    BlockOutput* output;
    std::int64_t day;
    std::int64_t end_day;
    std::size_t rows; // written of that day
    // The place's records of the task, in time order, and the next to write.
    std::vector<LocalRecord> local;
    std::size_t next_local;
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

// The contacts of the almanac's transit row: the library's transit of the
// same planet within two minutes of it, with the theory's ΔT (the one the
// almanac searched it with). False when there is none (never met).
bool transit_of(const AlmanacEvent& event, const planete::TheoryChoice& theory,
                planete::Transit& found) {
    constexpr double margin = 120.0 / static_cast<double>(seconds_per_day);
    std::array<planete::Transit, 2> buffer{};
    planete::AlmanacChunk chunk{};
    if (!planete::transits(JulianDate{event.time.days - margin},
                           JulianDate{event.time.days + margin}, theory, buffer, chunk)
             .ok()) {
        return false;
    }
    for (std::size_t k = 0; k < chunk.count; ++k) {
        if (buffer[k].planet == event.body) {
            found = buffer[k];
            return true;
        }
    }
    return false;
}

// Makes room for a row at `time`: the days before its own done, and a day of
// more rows than its room (none is known) handed over early (the progress
// line then counts the day twice). False to stop.
bool row_room(SinkContext& sink, JulianDate time) {
    if (!days_done(sink, almanac_time(time, sink.input->days).local_day)) {
        return false;
    }
    if (sink.rows == almanac_day_rows && !sink.output->instant_done()) {
        return false;
    }
    sink.rows = sink.rows == almanac_day_rows ? 1 : sink.rows + 1;
    return true;
}

// The place's records before `time` (those of the same second come after
// the almanac's events). False to stop.
bool write_local(SinkContext& sink, double time) {
    const AlmanacDays& days = sink.input->days;
    for (; sink.next_local < sink.local.size(); ++sink.next_local) {
        const LocalRecord& r = sink.local[sink.next_local];
        if (!(r.time().days < time) || !row_room(sink, r.time())) {
            return r.time().days >= time;
        }
        BlockOutput& output = *sink.output;
        const planete::ObserverPlace* place = sink.input->place ? &*sink.input->place : nullptr;
        output.row_written(with_local_columns(
            r.transit
                ? put_transit_row(output.row_room(), sink.input->format, r.at_place, days)
                : put_occultation_row(output.row_room(), sink.input->format, r.occultation, days),
            sink.input->format, place));
    }
    return true;
}

bool write_event(void* context, const AlmanacEvent& event) {
    auto& sink = *static_cast<SinkContext*>(context);
    const AlmanacDays& days = sink.input->days;
    if (!write_local(sink, event.time.days) || !row_room(sink, event.time)) {
        return false;
    }
    BlockOutput& output = *sink.output;
    const planete::ObserverPlace* place = sink.input->place ? &*sink.input->place : nullptr;
    planete::Transit transit{};
    if (event.kind == AlmanacKind::transit && transit_of(event, sink.input->theory, transit)) {
        output.row_written(with_local_columns(
            put_transit_row(output.row_room(), sink.input->format, transit, days),
            sink.input->format, place));
        return true;
    }
    output.row_written(put_almanac_row(output.row_room(), sink.input->format, event, days, place));
    return true;
}

} // namespace

const AlmanacKindName& almanac_kind_name(AlmanacKind kind) {
    return kind_names[static_cast<std::size_t>(kind)];
}

const char* almanac_value_unit(AlmanacKind kind) { return value_form(kind).unit; }

namespace {

// An instant's UT time of day, or "--:--:--" for NaN.
char* put_clock(char* out, JulianDate at) {
    if (std::isnan(at.days)) {
        return put_text(out, "--:--:--");
    }
    const CivilDateTime ut = civil_instant(seconds_of(at));
    return put_time_of_day(out, ut.hour, ut.minute, static_cast<int>(ut.microsecond / 1'000'000));
}

// The row of an event whose contacts the caller writes: no eclipse.
AlmanacEvent plain_event(AlmanacKind kind, Body body, Body other, JulianDate time, double value) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const planete::LunarEclipse none{nan, nan, nan, {nan}, {nan}, {nan}, {nan}, {nan}, {nan}};
    return AlmanacEvent{kind, body, other, time, value, none};
}

} // namespace

char* put_occultation_row(char* out, OutputFormat format, const planete::Occultation& o,
                          const AlmanacDays& days) {
    const AlmanacEvent event =
        plain_event(AlmanacKind::occultation, Body::moon, o.planet, o.greatest, o.least_separation);
    const AlmanacTime time = almanac_time(event.time, days);
    if (format == OutputFormat::csv) {
        out = put_text(put_csv_event(out, event, time, days), ",,");
        out = put_csv_contacts(out, {o.first_contact, o.disappearance, o.hidden, o.uncovered,
                                     o.reappearance, o.last_contact});
        *out++ = '\n';
        return out;
    }
    out = put_text_row(out, event, time, days);
    const JulianDate centre[2] = {o.disappearance, o.reappearance};
    const char* names[2] = {"  disparitie ", "  reaparitie "};
    for (std::size_t k = 0; k < 2; ++k) {
        out = put_text(out, std::isnan(centre[k].days) ? "  la maxim   " : names[k]);
        out = put_clock(out, std::isnan(centre[k].days) ? o.greatest : centre[k]);
        out = put_text(out, o.bright_limb[k] ? " luminata   UP " : " intunecata UP ");
        out = put_fixed(out, o.position_angle[k], 3, 0);
        out = put_text(out, " planeta ");
        out = put_fixed(out, o.planet_altitude[k], 5, 1);
        out = put_text(out, " Soare ");
        out = put_fixed(out, o.sun_altitude[k], 5, 1);
        out = put_text(out, " (grd)\n");
    }
    out = put_text(out, "  discul (UT):");
    const std::pair<const char*, JulianDate> disc[4] = {{" I ", o.first_contact},
                                                        {"  II ", o.hidden},
                                                        {"  III ", o.uncovered},
                                                        {"  IV ", o.last_contact}};
    for (const auto& [name, at] : disc) {
        if (!std::isnan(at.days)) {
            out = put_clock(put_text(out, name), at);
        }
    }
    out = put_text(out, "\n  Luna luminata ");
    out = put_fixed(out, o.moon_illuminated_fraction, 0, 3);
    out = put_text(out, o.moon_waxing ? ", in crestere" : ", in descrestere");
    out = put_text(out, o.graze ? "; ocultatie razanta\n" : "\n");
    return out;
}

char* put_transit_row(char* out, OutputFormat format, const planete::Transit& transit,
                      const AlmanacDays& days) {
    const AlmanacKind kind =
        transit.at_place ? AlmanacKind::transit_at_place : AlmanacKind::transit;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const AlmanacEvent event = plain_event(kind, transit.planet, transit.planet, transit.greatest,
                                           transit.least_separation);
    const AlmanacTime time = almanac_time(event.time, days);
    if (format == OutputFormat::csv) {
        out = put_text(put_csv_event(out, event, time, days), ",,");
        out = put_csv_contacts(out, {transit.contact_1, transit.contact_2, JulianDate{nan},
                                     JulianDate{nan}, transit.contact_3, transit.contact_4});
        *out++ = '\n';
        return out;
    }
    out = put_text_row(out, event, time, days);
    out = put_text(out, "  contacte (UT):\n ");
    for (const TransitContact& contact : transit_contacts) {
        const JulianDate at = transit.*contact.time;
        if (!std::isnan(at.days)) {
            out = put_text(out, " ");
            out = put_text(put_text(out, contact.name), " ");
            out = put_text(put_clock(out, at), " ");
        }
    }
    out[-1] = '\n';
    if (!transit.at_place) {
        return out;
    }
    out = put_text(out, "  inaltimea Soarelui (grd):");
    for (const TransitContact& contact : transit_contacts) {
        if (!std::isnan((transit.*contact.time).days)) {
            out = put_text(put_text(out, " "), contact.name);
            out = put_fixed(put_text(out, " "), transit.sun_altitude[contact.altitude], 0, 1);
            out = put_text(out, " ");
        }
    }
    out[-1] = '\n';
    return out;
}

AlmanacTime almanac_time(JulianDate jd, const AlmanacDays& days) {
    const std::int64_t ut = seconds_of(jd);
    const std::int64_t offset =
        days.clock.named() ? days.clock.offset_seconds(ut * planete::microseconds_per_second)
                           : std::int64_t{days.offset_minutes} * 60;
    const std::int64_t local = ut + offset;
    const std::int64_t day = planete::floor_div(local, seconds_per_day);
    AlmanacTime time{day,
                     planete::civil_date(day),
                     static_cast<int>(local - day * seconds_per_day),
                     civil_instant(ut),
                     {}};
    if (days.clock.named()) {
        (void)days.clock.mark(ut * planete::microseconds_per_second, time.mark);
    }
    return time;
}

void write_almanac_heading(std::string& out, OutputFormat format, const AlmanacDays& days,
                           bool place) {
    if (format == OutputFormat::csv) {
        out += days.clock.named() ? "data,ut,ora_locala,fus," : "data,ut,ora_locala,";
        out += "corp,corp2,eveniment,valoare,unitate,magnitudine_umbrala,"
               "magnitudine_penumbrala,p1_ut,u1_ut,u2_ut,u3_ut,u4_ut,p4_ut";
        if (place) {
            out += almanac_local_columns;
        }
        out += '\n';
        return;
    }
    char line[160];
    std::snprintf(line, sizeof line, "%-*s %-*s %-*s  %-*s  %-*s  %*s\n", date_width, "data",
                  days.local_time ? 19 : 8, "UT", days.clock.named() ? zone_time_width : 8,
                  "locala", bodies_width, "corp", almanac_text_kind_width, "eveniment", value_width,
                  "valoare");
    out += line;
}

char* put_almanac_row(char* out, OutputFormat format, const AlmanacEvent& event,
                      const AlmanacDays& days) {
    const AlmanacTime time = almanac_time(event.time, days);
    return format == OutputFormat::csv ? put_csv_row(out, event, time, days)
                                       : put_text_row(out, event, time, days);
}

char* put_almanac_row(char* out, OutputFormat format, const AlmanacEvent& event,
                      const AlmanacDays& days, const planete::ObserverPlace* place) {
    char* end = put_almanac_row(out, format, event, days);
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
    return have ? put_local_text(end, local, days) : end;
}

AlmanacSpan almanac_span(const AlmanacDays& days, std::int64_t first, std::int64_t count) {
    const auto start_of = [&days](std::int64_t n) {
        if (days.clock.named()) {
            return count_julian_date(days.clock.day_start(n));
        }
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
        return Border{at, almanac_time(at, days).local_day};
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
SpanDays span_days(const AlmanacSpan& span, const AlmanacDays& days) {
    const std::int64_t first = almanac_time(span.start, days).local_day;
    const JulianDate last_second{span.end.days - 1.0 / static_cast<double>(seconds_per_day)};
    return SpanDays{first, std::max(first, almanac_time(last_second, days).local_day)};
}

// The transits and occultations seen from the place whose greatest instant
// lies in the span, in time order: searched in one call each, or, where the
// precise theory refuses the span, a local day at a time, a refused day
// without them.
std::vector<LocalRecord> local_records(const AlmanacInput& input, const AlmanacSpan& span) {
    std::vector<LocalRecord> records;
    if (!input.place) {
        return records;
    }
    // --bodies: a transit needs its planet, an occultation the Moon and the
    // planet; the kinds of the almanac are all searched.
    const planete::BodyTable<bool>& bodies = input.selection.bodies;
    const auto search = [&](JulianDate from, JulianDate to) {
        std::array<planete::Transit, 4> transits{};
        std::array<planete::Occultation, 16> occultations{};
        for (JulianDate at = from; at.days < to.days;) {
            planete::AlmanacChunk chunk{};
            if (!planete::transits(at, to, input.theory, *input.place, transits, chunk).ok()) {
                return false;
            }
            for (std::size_t k = 0; k < chunk.count; ++k) {
                if (bodies[transits[k].planet]) {
                    records.push_back(LocalRecord{true, transits[k], {}});
                }
            }
            at = chunk.resume;
        }
        for (JulianDate at = from; at.days < to.days;) {
            planete::AlmanacChunk chunk{};
            if (!planete::occultations(at, to, input.theory, *input.place, occultations, chunk)
                     .ok()) {
                return false;
            }
            for (std::size_t k = 0; k < chunk.count; ++k) {
                if (bodies[Body::moon] && bodies[occultations[k].planet]) {
                    records.push_back(LocalRecord{false, {}, occultations[k]});
                }
            }
            at = chunk.resume;
        }
        return true;
    };
    if (!search(span.start, span.end)) {
        records.clear();
        const SpanDays days = span_days(span, input.days);
        for (std::int64_t day = days.first; day <= days.last; ++day) {
            const AlmanacSpan whole = almanac_span(input.days, day - input.days.first, 1);
            const std::size_t before = records.size();
            if (!search(JulianDate{std::max(whole.start.days, span.start.days)},
                        JulianDate{std::min(whole.end.days, span.end.days)})) {
                records.resize(before);
            }
        }
    }
    std::stable_sort(
        records.begin(), records.end(),
        [](const LocalRecord& a, const LocalRecord& b) { return a.time().days < b.time().days; });
    return records;
}

// The span of the task searched a local day at a time, where the precise
// theory refuses some of its days: a day is refused or searched whole, so
// that a day that two tasks share (a border within it) has one fate in
// both. A refused day is named by the task that counts it
// (task.first_day to task.end_day − 1) and searched by neither; the task's
// part of each other day is searched apart.
void search_day_by_day(const AlmanacInput& input, const AlmanacTask& task, SinkContext& context) {
    const SpanDays days = span_days(task.span, input.days);
    for (std::int64_t day = days.first; day <= days.last; ++day) {
        const AlmanacSpan whole = almanac_span(input.days, day - input.days.first, 1);
        const AlmanacSpan part{JulianDate{std::max(whole.start.days, task.span.start.days)},
                               JulianDate{std::min(whole.end.days, task.span.end.days)}};
        const bool counted = day >= task.first_day && day < task.end_day;
        // A day refused whole: the library's refusal of it, nothing searched.
        const AlmanacSpan searched =
            planete::almanac_takes(whole.start, whole.end, input.theory) ? part : whole;
        const planete::Status status =
            planete::almanac_events(searched.start, searched.end, input.selection, input.theory,
                                    planete::AlmanacSink{write_event, &context});
        if (status.ok() || !counted) {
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

// Whether the precise theory takes every local day that the task's span
// touches, whole.
bool takes_whole_days(const AlmanacInput& input, const AlmanacSpan& span) {
    const SpanDays days = span_days(span, input.days);
    const AlmanacSpan whole{almanac_span(input.days, days.first - input.days.first, 1).start,
                            almanac_span(input.days, days.last - input.days.first, 1).end};
    return planete::almanac_takes(whole.start, whole.end, input.theory);
}

} // namespace

void compute_almanac_task(const AlmanacInput& input, AlmanacCut cut, const Task& task,
                          BlockOutput& output) {
    const AlmanacTask part = almanac_task(input.days, cut, task.first, task.count);
    SinkContext context{
        &input, &output, part.first_day, part.end_day, 0, local_records(input, part.span), 0};
    if (!takes_whole_days(input, part.span)) {
        // The one argument refused: the precise theory's days beyond its
        // years (the days are far within the computable ones).
        search_day_by_day(input, part, context);
        (void)(write_local(context, std::numeric_limits<double>::infinity()) &&
               days_done(context, part.end_day));
        return;
    }
    const planete::Status status =
        planete::almanac_events(part.span.start, part.span.end, input.selection, input.theory,
                                planete::AlmanacSink{write_event, &context});
    if (status.ok()) {
        (void)(write_local(context, std::numeric_limits<double>::infinity()) &&
               days_done(context, part.end_day));
        return;
    }
    const SpanDays days = span_days(part.span, input.days);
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
    (void)(write_local(context, std::numeric_limits<double>::infinity()) &&
           days_done(context, part.end_day));
}
