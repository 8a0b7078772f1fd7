// The almanac mode of planete-tabel: the events of the library's almanac
// between two local days, one row per event in time order.
#pragma once

#include <optional>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "apps/planete-tabel/modes/output_format.hpp"
#include "apps/planete-tabel/run/block_scheduler.hpp"
#include "apps/planete-tabel/values/instant.hpp"
#include "apps/planete-tabel/values/time_zone.hpp"
#include <planete/almanac.hpp>
#include <planete/occultations.hpp>
#include <planete/transits.hpp>

// The name of an almanac kind: in CSV lowercase ASCII with underscores, in
// text the words for a reader (at most almanac_text_kind_width characters).
struct AlmanacKindName {
    const char* csv;
    const char* text;
};

inline constexpr int almanac_text_kind_width = 21;

const AlmanacKindName& almanac_kind_name(planete::AlmanacKind kind);

// The unit of an event's value, as the rows write it after the value:
// grd (degrees), ua (astronomical units), km, mag (an eclipse's magnitude,
// without unit).
const char* almanac_value_unit(planete::AlmanacKind kind);

// An event's instant, rounded to the second, as the local day and the
// universal time tell it.
struct AlmanacTime {
    std::int64_t local_day; // its day number (<planete/calendar.hpp>)
    planete::CivilDate local_date;
    int local_second;          // of the local day, 0 to 86 399
    planete::CivilDateTime ut; // the same second in universal time
    // The clock's mark at that second (zone_mark_size), empty for a fixed
    // offset: EET, EEST.
    char mark[zone_mark_size];
};

// The most bytes of one event's row (CSV) or lines (text, three for an
// eclipse).
inline constexpr std::size_t almanac_row_room = 1024;

// The room of the rows of one local day: far more than a day holds (each
// kind of each body and pair of bodies comes at most once a day, and most
// never meet on one day; 1900-2100 has at most 8 events on a day).
inline constexpr std::size_t almanac_day_rows = 128;
inline constexpr std::size_t almanac_day_room = almanac_day_rows * almanac_row_room;

// The CSV columns that --location adds: what the place sees of an eclipse of
// the Sun (empty on the other rows).
inline constexpr const char* almanac_local_columns =
    ",loc_eclipsa,loc_vazuta,loc_magnitudine,loc_acoperire,c1_ut,c2_ut,maxim_ut,c3_ut,c4_ut,"
    "soare_alt_c1_grd,soare_alt_maxim_grd,soare_alt_c4_grd,rasarit_ut,apus_ut";

// What the almanac of a run covers: the local days first to last, both
// included, as day numbers of <planete/calendar.hpp>.
struct AlmanacDays {
    std::int64_t first;
    std::int64_t last;
    int offset_minutes;
    // --time-zone: the local days and times of the zone (the offset then
    // unused); and whether a local time was asked for (--utc-offset or
    // --time-zone), which writes the text's UT in full.
    LocalClock clock = {};
    bool local_time = false;
};

// Writes the row of a transit (kind transit, or transit_at_place for one
// seen from a place), at greatest transit, the least distance of the centres
// its value. CSV: the contacts I, II, III and IV in the columns p1_ut,
// u1_ut, u4_ut and p4_ut (the outer contacts in the outer ones), the others
// empty. Text: the event's line, then the contacts in UT, and at a place
// the Sun's altitude at each.
char* put_transit_row(char* out, OutputFormat format, const planete::Transit& transit,
                      const AlmanacDays& days);

// Writes the row of an occultation seen from a place (kind occultation, the
// Moon and the planet), at greatest, the least distance of the centres its
// value. CSV: the disc's first contact in p1_ut, the centre's disappearance
// in u1_ut, the disc wholly hidden in u2_ut, coming out in u3_ut, the
// centre's reappearance in u4_ut, the last contact in p4_ut (empty those
// that do not happen). Text: the event's line, then a line each for the
// disappearance and the reappearance (the limb, dark or bright, the
// position angle UP, the planet's and the Sun's altitude, degrees), the
// disc's contacts I to IV in UT, and the Moon's phase (and a graze said so).
char* put_occultation_row(char* out, OutputFormat format, const planete::Occultation& occultation,
                          const AlmanacDays& days);

// The instant jd (UT) in the local time of the days.
AlmanacTime almanac_time(planete::JulianDate jd, const AlmanacDays& days);

// Writes the row of one event at out (at most almanac_row_room bytes) in the
// local time of the days and returns its end. CSV: data,ut,ora_locala,corp,
// corp2,eveniment,valoare,unitate,magnitudine_umbrala,
// magnitudine_penumbrala,p1_ut,u1_ut,u2_ut,u3_ut,u4_ut,p4_ut, the eclipse's
// fields empty on the other rows and the contacts an eclipse has not; with
// a zone a column fus (the abbreviation) after ora_locala. Text: one line
// within 80 columns (for years of four digits; with a local time the UT
// column in full, YYYY-MM-DDTHH:MM:SS, since the row's date is the local
// one; with a zone the local time followed by the zone's abbreviation), and
// for an eclipse two more, indented: its magnitudes, then its contacts in
// UT, a contact on another date than the row's with its date before its
// time.
char* put_almanac_row(char* out, OutputFormat format, const planete::AlmanacEvent& event,
                      const AlmanacDays& days);
// The same with a place (--location, or none): an eclipse of the Sun adds
// what the place sees of it (planete::local_solar_eclipse with the ΔT of the
// eclipse): in CSV the columns of almanac_local_columns, in text a line of
// the kind, the magnitude and the obscuration and a line for each contact
// with the Sun's altitude and azimuth (local times), and one for a sunrise
// or a sunset during the eclipse.
char* put_almanac_row(char* out, OutputFormat format, const planete::AlmanacEvent& event,
                      const AlmanacDays& days, const planete::ObserverPlace* place);

// Appends the header line of the almanac's CSV or the heading line of its
// text for the days (with a zone: its column); with a place (--location)
// the CSV has the columns of the local eclipses of the Sun after the others
// (almanac_local_columns).
void write_almanac_heading(std::string& out, OutputFormat format, const AlmanacDays& days,
                           bool place = false);

// The span of the local days, UT Julian dates [start, end): from 0h local
// time of the first day to 0h of the day after the last. An event belongs to
// the local day of its instant rounded to the second.
struct AlmanacSpan {
    planete::JulianDate start;
    planete::JulianDate end;
};
AlmanacSpan almanac_span(const AlmanacDays& days, std::int64_t first, std::int64_t count);

// The almanac mode: its local days, and the kinds and bodies it searches
// (every kind; the bodies of --bodies: the phases and the Moon's own events
// need the Moon, the seasons the Sun, and a conjunction both of its bodies).
struct AlmanacInput {
    OutputFormat format = OutputFormat::csv;
    AlmanacDays days{};
    planete::AlmanacSelection selection = planete::almanac_everything();
    // --precise, --delta-t: the theory of the places searched.
    planete::TheoryChoice theory;
    // --location: the place whose transits, occultations and view of the
    // eclipses of the Sun the almanac adds.
    std::optional<planete::ObserverPlace> place;
    // --eclipse-path: the GeoJSON of the eclipses' paths instead of the rows.
    bool eclipse_path = false;
};

// Where the borders between the tasks of the almanac fall. The days are
// handed out in tasks of whole days (task numbers count them from
// days.first); each border between two tasks is
enum class AlmanacCut {
    // moved to the end of the library's part of the search that holds it
    // (planete::almanac_part_end): each part is then searched by one task
    // only, as a search of the whole span searches it, and no task samples
    // again the days that the next one samples;
    at_parts,
    // left at the local midnight between the days (the tests' --test-block,
    // which put a border anywhere).
    at_days,
};

// One task of the almanac: the span it searches, and the local days that it
// counts as done, first_day to end_day − 1: those that end within its span
// (start, end]. Tasks of adjacent days share their border, and each day is
// counted by one task.
struct AlmanacTask {
    AlmanacSpan span;
    std::int64_t first_day;
    std::int64_t end_day;
};
AlmanacTask almanac_task(const AlmanacDays& days, AlmanacCut cut, std::int64_t first,
                         std::int64_t count);

// The task of the days days.first + task.first to days.first + task.first +
// task.count − 1, cut as cut says. Its events are searched and written one
// row each, and each day that it counts counts as one instant of the blocks
// (for the progress line, in days) once its rows are written: the rows of a
// day fit almanac_day_room. A floating fault is named on standard error
// (flag met_fault), with the local days that the task searched; the events
// found before it are written. When the precise theory refuses one of the
// local days that the task's span touches, taken whole (its samples leave
// the theory's years), the span is searched a local day at a time (the
// library finds the events of adjacent spans as those of their union): a
// day refused whole is searched by no task and named on standard error
// (flag met_fault) by the task that counts it, so that a day two tasks
// share is named once and never listed in part; the task's part of every
// other day is written. Stops early when the output has failed.
void compute_almanac_task(const AlmanacInput& input, AlmanacCut cut, const Task& task,
                          BlockOutput& output);

// The days per task when the command line does not set them: two of the
// library's parts, so that a century keeps 256 workers busy.
inline constexpr std::int64_t almanac_days_per_task = 64;
static_assert(static_cast<double>(almanac_days_per_task) == 2 * planete::almanac_part_days);
