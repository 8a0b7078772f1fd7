#include "apps/planete-tabel/options/option_table.hpp"

#include <algorithm>
#include <iterator>

#include "apps/planete-tabel/options/typed_options.hpp"
#include "apps/planete-tabel/rows/column_choice.hpp"
#include "apps/planete-tabel/values/body_selection.hpp"
#include "apps/planete-tabel/values/decimal_number.hpp"

namespace {

constexpr std::string_view format_choices[] = {"csv", "text"};

ParseResult read_format(std::string_view value, Options& options) {
    if (value == format_choices[0] || value == format_choices[1]) {
        options.format = value == format_choices[0] ? OutputFormat::csv : OutputFormat::text;
        return accepted();
    }
    return fail("formatul este ", format_choices[0], " sau ", format_choices[1]);
}

ParseResult read_end(std::string_view value, const Options& options, Instant& end) {
    return options.lists_days ? parse_day(value, end) : parse_instant(value, end);
}

ParseResult read_from(std::string_view value, Options& options) {
    return read_end(value, options, options.range.from);
}

ParseResult read_to(std::string_view value, Options& options) {
    return read_end(value, options, options.range.to);
}

ParseResult read_step(std::string_view value, Options& options) {
    return parse_step(value, options.range.step_microseconds);
}

ParseResult read_jobs(std::string_view value, Options& options) {
    if (read_whole(value, 1, most_jobs, options.jobs)) {
        return accepted();
    }
    return fail("--jobs ia un numar intreg de la 1 la ", most_jobs);
}

ParseResult read_progress(std::string_view, Options& options) {
    options.progress = ProgressMode::always;
    return accepted();
}

ParseResult read_no_progress(std::string_view, Options& options) {
    options.progress = ProgressMode::never;
    return accepted();
}

ParseResult read_location(std::string_view value, Options& options) {
    planete::ObserverPlace place{0.0, 0.0, 0.0};
    const ParseResult result = parse_place(value, place);
    options.place = place;
    return result;
}

ParseResult read_pressure(std::string_view value, Options& options) {
    return parse_pressure(value, options.atmosphere.pressure);
}

ParseResult read_temperature(std::string_view value, Options& options) {
    return parse_temperature(value, options.atmosphere.temperature);
}

ParseResult read_phases(std::string_view, Options& options) {
    options.phases = true;
    return accepted();
}

ParseResult read_events(std::string_view, Options& options) {
    options.events = true;
    return accepted();
}

ParseResult read_altitude(std::string_view value, Options& options) {
    return parse_altitudes(value, options.altitudes);
}

ParseResult read_next(std::string_view value, Options& options) {
    Instant after{};
    const ParseResult result = parse_instant(value, after);
    options.next = after;
    return result;
}

ParseResult read_almanac(std::string_view, Options& options) {
    options.almanac = true;
    return accepted();
}

ParseResult read_eclipse_path(std::string_view, Options& options) {
    options.eclipse_path = true;
    return accepted();
}

ParseResult read_utc_offset(std::string_view value, Options& options) {
    int minutes = 0;
    const ParseResult result = parse_offset(value, minutes);
    options.offset_minutes = minutes;
    return result;
}

ParseResult read_time_zone(std::string_view value, Options& options) {
    LocalClock clock;
    const ParseResult result = open_time_zone(value, clock);
    options.time_zone = clock;
    return result;
}

ParseResult read_bodies(std::string_view value, Options& options) {
    return parse_body_selection(value, options.bodies);
}

ParseResult read_columns(std::string_view value, Options& options) {
    ColumnChoice choice;
    const ParseResult result = parse_column_choice(value, choice);
    options.columns = choice;
    return result;
}

ParseResult read_above_horizon(std::string_view, Options& options) {
    options.above_horizon = true;
    return accepted();
}

ParseResult read_sexagesimal(std::string_view, Options& options) {
    options.sexagesimal = true;
    return accepted();
}

ParseResult read_precise(std::string_view, Options& options) {
    options.precise = true;
    return accepted();
}

ParseResult read_delta_t(std::string_view value, Options& options) {
    double seconds = 0.0;
    const ParseResult result = parse_delta_t(value, seconds);
    options.delta_t = seconds;
    return result;
}

ParseResult read_frame(std::string_view value, Options& options) {
    planete::Frame frame = planete::Frame::apparent;
    const ParseResult result = parse_frame(value, frame);
    options.frame = frame;
    return result;
}

ParseResult read_help(std::string_view, Options& options) {
    options.action = Options::Action::help;
    return accepted();
}

ParseResult read_version(std::string_view, Options& options) {
    options.action = Options::Action::version;
    return accepted();
}

// I,B: tasks of I instants, blocks of B bytes.
ParseResult read_test_block(std::string_view value, Options& options) {
    const std::size_t comma = value.find(',');
    if (comma != std::string_view::npos &&
        read_whole<std::int64_t>(value.substr(0, comma), 1, 1'000'000, options.task_instants) &&
        read_whole<std::size_t>(value.substr(comma + 1), 1, 1 << 30, options.block_bytes)) {
        return accepted();
    }
    return fail("--test-block ia doua numere: momente,octeti");
}

// R: the progress line shows R instants a second.
ParseResult read_test_rate(std::string_view value, Options& options) {
    if (read_whole<std::int64_t>(value, 1, 999'999'999'999, options.test_rate)) {
        return accepted();
    }
    return fail("--test-rate ia un numar intreg de momente pe secunda");
}

// The figures that the descriptions below write out.
static_assert(most_jobs == 256);
static_assert(planete::standard_atmosphere.pressure == 1010.0 &&
              planete::standard_atmosphere.temperature == 10.0);
static_assert(planete::calendar_first_year + 1 == -32767 &&
              planete::calendar_last_year - 1 == 32766);
static_assert(largest_offset_minutes == 14 * 60);
static_assert(largest_pressure == 1200.0 && lowest_temperature == -100.0 &&
              highest_temperature == 60.0);
static_assert(largest_delta_t == 86400.0 && precise_first_year == 1000 &&
              precise_last_year == 3000);
static_assert(frame_words[0] == "apparent" && frame_words[1] == "icrs");

using enum OptionId;
using enum Takes;
using enum ValueKind;

constexpr OptionSpec options_table[] = {
    {.id = format,
     .name = "--format",
     .value_name = "csv|text",
     .kind = choice,
     .choices = format_choices,
     .apply = read_format,
     .help = "forma iesirii (implicit csv)",
     .manual = R"roff(
The form of the output: CSV (the default) or aligned text.)roff"},
    {.id = from,
     .name = "--from",
     .value_name = "MOMENT",
     .kind = instant,
     .apply = read_from,
     .help = "primul moment al intervalului; cu --events si --almanac prima zi locala, "
             "AAAA-LL-ZZ",
     .shares_entry = true},
    {.id = to,
     .name = "--to",
     .value_name = "MOMENT",
     .kind = instant,
     .apply = read_to,
     .help = "ultimul moment al intervalului, inclus; cu --events si --almanac ultima zi "
             "locala",
     .shares_entry = true},
    {.id = step,
     .name = "--step",
     .value_name = "PAS",
     .kind = duration,
     .apply = read_step,
     .help = "pasul intervalului; --from, --to si --step merg impreuna",
     .manual = R"roff(
A range of instants, from
.B \-\-from
to
.BR \-\-to ,
both included, one every
.IR PAS .
The three go together and do not mix with instants given as arguments.
Both ends are date-times or both Julian dates.
A Julian-date end within the rounding of its double (a few units in the last
place) counts as reached.
A Julian-date range from an instant to itself is one instant, whatever the
step; otherwise a step below the spacing of doubles at its larger end (41
microseconds near JD 2.4e6, 10.5 s near JD 1e12) is refused with the least
step there (exit status 2).)roff"},
    {.id = jobs,
     .name = "--jobs",
     .value_name = "N",
     .kind = count,
     .apply = read_jobs,
     .help = "momentele se calculeaza pe N fire (1-256), iesirea ramane aceeasi; implicit cate "
             "procesoare poate folosi programul",
     .manual = R"roff(
Computes the instants on
.I N
threads, 1 to 256; the default is the number of CPUs the process may run on
(its CPU affinity, as
.BR taskset (1)
sets it).
.B \-\-jobs\~1
computes on one thread.
The output is the same for every
.IR N .
.B \-\-events
and
.B \-\-almanac
compute whole days per task on the threads, in the same way.)roff"},
    {.id = progress,
     .name = "--progress",
     .takes = nothing_whole,
     .apply = read_progress,
     .help = "linia de progres a unui interval pe eroarea standard, oriunde ar merge aceasta; "
             "implicit doar la un terminal, cand intervalul pare sa dureze peste 2 s; cat incape "
             "in latimea terminalului",
     .shares_entry = true},
    {.id = no_progress,
     .name = "--no-progress",
     .takes = nothing_whole,
     .once_with = progress,
     .apply = read_no_progress,
     .help = "fara linia de progres",
     .manual = R"roff(
The progress line of a range on standard error: the instants done of the
total, the rate and the time left, rewritten in place and erased at the end.
By default it is shown only when standard error is a terminal and the range
looks longer than two seconds from its first rows;
.B \-\-progress
shows it wherever standard error goes and without that estimate,
.B \-\-no\-progress
never.
It never changes standard output.
On a terminal the line keeps within the terminal's width, read again at
every update (80 columns when standard error is no terminal), and leaves the
last column free; where the whole line does not fit it drops, first to last:
the program's name, the rate, the word
.B momente
(with
.B \-\-events
and
.BR \-\-almanac ,
.BR zile ),
the counts (for the percentage done), the words
.BR "mai raman" ,
the time left; below that it is cut.
With
.B \-\-events
and
.B \-\-almanac
it counts days.)roff"},
    {.id = location,
     .name = "--location",
     .old_name = "--loc",
     .value_name = "LAT,LON[,H]",
     .kind = place,
     .apply = read_location,
     .help = "locul observatorului: latitudinea si longitudinea in grade zecimale, nord si est "
             "pozitive (46.77,23.59 sau 46.77N,23.59E; S, W sau V), inaltimea in metri (implicit "
             "0); adauga altitudinea si azimutul fiecarui corp la fiecare rand; in text locul "
             "asa cum a fost citit la inceput (Loc: 46.77 grd N 23.59 grd E, 360 m); cu "
             "--almanac ce se vede din loc: tranzitele, ocultatiile, eclipsele de Soare",
     .manual = R"roff(
The observer's place: latitude and longitude in decimal degrees, north and
east positive
.RB ( 46.77,23.59 ),
or unsigned with
.BR N / S
and
.BR E / W
(also
.B V
for west):
.BR 46.77N,23.59E ;
the height above sea level in metres (0 if left out).
Adds the altitude and azimuth columns to the table; the place of
.BR \-\-events .
In text the table and the events begin with the place as it was read,
.BR "Loc: 46.77 grd N 23.59 grd E, 360 m" ,
so that swapped coordinates or a decimal comma
.RB ( 46,77 )
show at once.)roff"},
    {.id = pressure,
     .name = "--pressure",
     .old_name = "--presiune",
     .value_name = "HPA",
     .kind = number,
     .apply = read_pressure,
     .help = "presiunea aerului pentru refractie (implicit 1010 hPa; 0: fara refractie), in "
             "altitudinile tabelului, la culminatie si in --altitude; cere --location",
     .shares_entry = true},
    {.id = temperature,
     .name = "--temperature",
     .old_name = "--temperatura",
     .value_name = "C",
     .kind = number,
     .apply = read_temperature,
     .help = "temperatura aerului, grade Celsius (implicit 10)",
     .manual = R"roff(
The air of the refraction in the altitudes of
.BR \-\-location ,
in the culmination altitudes of
.B \-\-events
and in the levels of
.BR \-\-altitude :
pressure 0 to 1200 hPa (1010 by default; 0 is no refraction), temperature
\-100 to 60\(deC (10 by default).)roff"},
    {.id = phases,
     .name = "--phases",
     .old_name = "--faze",
     .takes = nothing,
     .apply = read_phases,
     .help = "adauga faza, elongatia si diametrul aparent",
     .manual = R"roff(
Adds the elongation, illuminated fraction, the Moon's phase angle and the
apparent diameters to the table; needs no place.)roff"},
    {.id = events,
     .name = "--events",
     .old_name = "--evenimente",
     .takes = nothing,
     .apply = read_events,
     .help = "in loc de tabel: rasaritul, culminatia, apusul si crepusculul fiecarei zile locale "
             "de la --from la --to (zile AAAA-LL-ZZ din anii -32767 la 32766, fara --step), la "
             "locul din --location",
     .manual = R"roff(
The events of each local day from
.B \-\-from
to
.B \-\-to
(dates
.IR YYYY \- MM \- DD
of the years \-32767 to 32766,
no
.BR \-\-step )
at the place of
.BR \-\-location ,
instead of the table (see
.BR "The observer's sky" ).
Takes neither instants nor
.BR \-\-phases .)roff"},
    {.id = altitude,
     .name = "--altitude",
     .value_name = "GRADE,...",
     .kind = number,
     .apply = read_altitude,
     .help = "cu --events: si trecerile corpurilor prin aceste altitudini (grade de la -90 la 90, "
             "cu cel mult o zecimala, pana la 8, despartite prin virgule: -8,6), in sus (urcare) "
             "si in jos (coborare); altitudinea aparenta a centrului, cu refractia din --pressure "
             "si --temperature (0 hPa: cea geometrica)",
     .manual_value = "GRADE[,GRADE...]",
     .manual = R"roff(
With
.BR \-\-events ,
the crossings of these altitudes as well, for each body of
.BR \-\-bodies :
degrees from \-90 to 90 with at most one decimal, up to 8 of them, apart by
commas
.RB ( "\-8,6" :
the blue hour and the golden hour of the Sun).
A level is the apparent topocentric altitude of the body's centre, with the
refraction of
.B \-\-pressure
and
.B \-\-temperature
(the refraction of the table; from \-6\(de down it is nothing, and
.B \-\-pressure\~0
makes every level geometric); the Moon's centre too, unlike its rise and
set.
The twilights are the Sun's centre at geometric \-6\(de, \-12\(de and
\-18\(de, so that
.B \-\-altitude\~\-6
gives the civil twilight's instants again.
Each crossing is a row among the day's events, of kind
.BI urcare_ H
or
.BI coborare_ H
(text:
.BI "urcare " H,
.BI "coborare " H),
.I H
the level with one decimal
.RB ( urcare_\-8.0 );
a level not crossed on the day gives, after the day's other rows,
.BI mereu_deasupra_ H _grd
or
.BI mereu_sub_ H _grd
(text with blanks).)roff"},
    {.id = almanac,
     .name = "--almanac",
     .old_name = "--almanah",
     .takes = nothing,
     .apply = read_almanac,
     .help = "in loc de tabel: almanahul geocentric al zilelor locale de la --from la --to, "
             "ambele incluse (zile AAAA-LL-ZZ din anii -32767 la 32766, fara --step): fazele "
             "Lunii, anotimpurile, evenimentele planetelor, eclipsele de Luna si de Soare "
             "(acestea cu teoria precisa), tranzitele; cu --location adauga ce se vede din acel "
             "loc: tranzitele, ocultatiile, eclipsele de Soare",
     .manual = R"roff(
The almanac of the local days from
.B \-\-from
to
.B \-\-to
(dates
.IR YYYY \- MM \- DD
of the years \-32767 to 32766, no
.BR \-\-step )
instead of the table (see
.BR "The almanac" ).
With
.B \-\-location
it adds what is seen from that place: the transits, the occultations and
the place's view of the eclipses of the Sun; the rest stays geocentric.
Takes neither instants nor
.BR \-\-phases ,
.BR \-\-pressure ,
.BR \-\-temperature
or
.BR \-\-events ;
with
.B \-\-location
it adds what the place sees of each eclipse of the Sun (its kind, the
magnitude and the obscuration, the contacts C1 to C4 and the maximum with
the Sun's altitude and azimuth, a sunrise or a sunset during the eclipse;
in CSV the columns
.BR loc_eclipsa ", " loc_vazuta ", " loc_magnitudine ", " loc_acoperire ,
.BR c1_ut " ... " c4_ut ", " maxim_ut ,
.BR soare_alt_c1_grd ", " soare_alt_maxim_grd ", " soare_alt_c4_grd ,
.BR rasarit_ut ", " apus_ut
after the others).
With
.B \-\-almanac
or
.BR \-\-events ,
wherever the mode stands on the command line, a value of
.B \-\-from
or
.B \-\-to
that is no date is refused with the days' form,
.RB \(lq "forma asteptata: AAAA\-LL\-ZZ" \(rq,
which offers no Julian date (the table's form offers
.BR JD <numar>).)roff"},
    {.id = next,
     .name = "--next",
     .value_name = "MOMENT",
     .kind = instant,
     .apply = read_next,
     .help = "in loc de tabel: primul rasarit, prima culminatie si primul apus al fiecarui corp "
             "dupa MOMENT (in cel mult 366 de zile), la locul din --location, ca randurile din "
             "--events",
     .manual = R"roff(
Instead of the table: the first rising, transit and setting of each body of
.B \-\-bodies
after
.I MOMENT
(a date-time, local with
.BR \-\-utc\-offset ,
a Julian date or
.BR now ),
at the place of
.BR \-\-location ,
as rows of
.B \-\-events
in time order, each under its own local date; the same levels and the same
search, so that the next rising after a day's start is that day's rising.
An event comes more than a second after
.IR MOMENT :
the instant of a rising gives the next rising.
A body that does not rise or set within 366 days (near the poles) gives a
row
.B mereu_deasupra_orizontului
or
.B mereu_sub_orizont
under the date of
.IR MOMENT .
Takes
.BR \-\-bodies ,
.BR \-\-utc\-offset ,
.BR \-\-pressure
and
.B \-\-temperature
(the altitude of a transit),
.BR \-\-precise
and
.BR \-\-format ;
no range, no instants, no other mode.)roff"},
    {.id = eclipse_path,
     .name = "--eclipse-path",
     .takes = nothing,
     .apply = read_eclipse_path,
     .help = "cu --almanac, in locul randurilor: drumul eclipselor de Soare ale zilelor, "
             "GeoJSON (RFC 7946): linia centrala (LineString), drumul umbrei (Polygon), "
             "limitele penumbrei si curbele eclipsei la rasarit si la apus, un punct pe "
             "minut, taiate la meridianul de 180 grd",
     .manual = R"roff(
With
.BR \-\-almanac ,
instead of its rows: the paths of the eclipses of the Sun whose greatest
eclipse falls in those days, as one GeoJSON FeatureCollection (RFC 7946): for
each central or umbral eclipse a Feature of its central line (a LineString,
a MultiLineString where it crosses the antimeridian) and one of the
umbra's path between its northern and southern limits (a Polygon, a
MultiPolygon where cut at the antimeridian), a point a minute (the instants
where both limits are on the Earth for the polygon); for every eclipse the
northern and southern limits of the penumbra and the curves where the
eclipse begins or ends at sunrise or sunset (LineStrings, or
MultiLineStrings); each Feature's property
.B feature
names it
.RB ( central_line ", " umbra_path ", " penumbra_north_limit ,
.BR penumbra_south_limit ", " rising_setting_curves ),
with the properties
.BR kind ", " greatest_ut ", " magnitude ", " gamma ", " duration_s ", " width_km ;
longitude before latitude, degrees. Always by the precise theory. Takes no
.BR \-\-format ,
.B \-\-location
or
.BR \-\-bodies .)roff"},
    {.id = utc_offset,
     .name = "--utc-offset",
     .old_name = "--fus",
     .value_name = "+HH:MM",
     .kind = offset,
     .apply = read_utc_offset,
     .help = "ora locala = UT + fus (implicit +00:00, intre -14:00 si +14:00): momentele date "
             "ca data si ora sunt locale (argumente, interval, intrarea standard), JD si cele cu Z "
             "la sfarsit sunt UT; adauga coloana ut langa instant; cu --events si --almanac "
             "ziua locala si orele",
     .manual_value = "\\(+-HH[:MM]",
     .manual = R"roff(
The local time as a fixed offset from universal time, from \-14:00 to
+14:00
.RB ( +02:00 ,
.BR \-03:30 ,
.BR +5 ),
in every mode: a date-time given (an argument, an end of the range, a line
of standard input) is local time, while a Julian date, a date-time with a
trailing
.B Z
and
.B now
are universal time.
The column
.B instant
shows the instant as it was given (a
.B Z
after a date-time given with one), and a column
.B ut
beside it gives its universal time (in text, a field
.B UT
on the instant's line); the Julian date is the universal time's.
A range runs in the time of its
.BR \-\-from .
With
.B \-\-events
and
.BR \-\-almanac ,
the local day and the local times of the events.
A fixed offset has no summer time: for that, see
.BR \-\-time\-zone .
Without the option every date-time is universal time and there is no
.B ut
column.)roff"},
    {.id = time_zone,
     .name = "--time-zone",
     .value_name = "ZONA",
     .kind = zone,
     .apply = read_time_zone,
     .help = "ora locala a unei zone orare din baza de date IANA a sistemului (Europe/Bucharest, "
             "UTC), cu ora de vara si schimbarile din istoria ei, in locul lui --utc-offset: "
             "fiecare moment cu fusul zonei la momentul lui; ora locala sarita sau repetata la o "
             "schimbare se citeste cu fusul de dinaintea schimbarii; orele locale cu prescurtarea "
             "zonei (EET, EEST); zile locale de 23 si 25 de ore",
     .manual = R"roff(
The local time of a zone of the IANA time zone database that the system
ships (Debian's
.BR tzdata ,
under
.IR /usr/share/zoneinfo ;
its version, from
.IR tzdata.zi ,
on the first line of a text output,
.RB \(lq "ora locala: Europe/Bucharest (tzdata 2025b)" \(rq),
instead of
.BR \-\-utc\-offset ,
with which it does not go:
.BR Europe/Bucharest ,
.BR America/New_York ,
.BR UTC .
Each instant has the offset of the zone's rules at that instant: summer
time and the changes of the zone's history (before its standard time,
the local mean time of the database).
A date-time given is local time of the zone; one that does not exist (the
hour skipped when summer time begins) or that happens twice (the hour
repeated when it ends) is read with the offset in force before the change,
as Python's
.BR fold=0 :
in Europe/Bucharest 2027\-03\-28 03:30 is 01:30 UT (04:30 EEST), and
2027\-10\-31 03:30 the first of the two, 00:30 UT (EEST).
A range runs in universal time from its
.B \-\-from
to its
.BR \-\-to ,
so its steps are equal across a change.
The local times are shown with the zone's abbreviation
.RB ( EET ,
.BR EEST ;
a zone without letters has its offset,
.BR \-03 ):
in text after the local time (the lines of
.B \-\-events
and
.B \-\-almanac
then reach past 80 columns), in CSV the instant of the table with its
offset
.RI ( YYYY \- MM \- DD T hh : mm : ss +HH:MM )
and a column
.B fus
in
.B \-\-events
and
.BR \-\-almanac .
The local days of
.B \-\-events
and
.B \-\-almanac
run from a local midnight to the next, 23 or 25 hours on the days of a
change.
The system's files list the changes up to 2037; the years after follow the
rule that ends each file (its POSIX TZ string, RFC 8536), as Python's
.B zoneinfo
does.
The build for Windows has no database: it refuses a zone with a message
(exit status 2).)roff"},
    {.id = bodies,
     .name = "--bodies",
     .value_name = "CORP,...",
     .kind = list,
     .choices = body_words,
     .apply = read_bodies,
     .help = "doar corpurile date, cu numele din CSV, despartite prin virgule: mercur, venus, "
             "marte, jupiter, saturn, uranus, neptun, soare, luna (sau cu cele englezesti: "
             "mars, moon, ...); in tabel, in --events si in --almanac",
     .manual_value = "CORP[,CORP...]",
     .manual = R"roff(
Only the bodies named, by their CSV names
.RB ( mercur ,
.BR venus ,
.BR marte ,
.BR jupiter ,
.BR saturn ,
.BR uranus ,
.BR neptun ,
.BR soare ,
.BR luna ),
or by their English names, those of the Python package
.RB ( mercury ,
.BR mars ,
.BR moon ,
\&...; both kinds may be mixed),
apart by commas (blanks allowed after a comma), each body once; they keep
the order of the table.
The columns (CSV), the lines (text) and, with
.B \-\-events
and
.BR \-\-almanac ,
the rows of the other bodies are left out (the twilights and the seasons
are the Sun's, the phases and the eclipses the Moon's; a conjunction needs
both of its bodies).)roff"},
    {.id = columns,
     .name = "--columns",
     .value_name = "COLOANA,...",
     .kind = list,
     .choices = column_words,
     .apply = read_columns,
     .help = "doar coloanele date ale tabelului, despartite prin virgule: alfa (ra), delta "
             "(dec), magn (mag), r, d, faza (phase), alt, az, elong, iluminat (illuminated), "
             "diam; ca in CSV si text, in ordinea tabelului; alt si az cer --location, elong, "
             "iluminat si diam --phases; instant, ut, jd si delta_t_s raman",
     .manual_value = "COLUMN[,COLUMN...]",
     .manual = R"roff(
Only the columns named, of the table (not with
.B \-\-events
or
.BR \-\-almanac ),
apart by commas (blanks allowed after a comma), each once, in CSV and in
text; they keep the order of the table.
The names, each with its English one where it has one:
.B alfa
.RB ( ra ),
.B delta
.RB ( dec ),
.B magn
.RB ( mag ),
.BR r ,
.BR d ,
.B faza
.RB ( phase :
the planets' phase angle, and the Moon's with
.BR \-\-phases ),
.B alt
and
.B az
(they need
.BR \-\-location ),
.B elong
(the elongation and its side),
.B iluminat
.RB ( illuminated )
and
.B diam
(they need
.BR \-\-phases ).
The columns that name the row,
.BR instant ,
.BR ut ,
.B jd
and
.BR delta_t_s ,
stay.
In text a table of the block without a column named is left out, and so
is the line of a body without one (the Sun and the Moon have no
.BR magn ).)roff"},
    {.id = above_horizon,
     .name = "--above-horizon",
     .takes = nothing,
     .apply = read_above_horizon,
     .help = "doar corpurile deasupra orizontului: cu altitudinea aparenta a centrului la 0 grd "
             "sau mai jos un corp are campurile goale in CSV si lipseste din text; cere "
             "--location",
     .manual = R"roff(
Only the bodies above the horizon: a body is above the horizon when the
apparent altitude of its centre (the
.B _alt_grd
column, with the refraction of
.B \-\-pressure
and
.BR \-\-temperature )
is above 0\(de; at 0\(de or below, its fields are empty in CSV (the columns
stay) and its lines are left out in text.
Needs
.BR \-\-location ;
not with
.B \-\-events
or
.BR \-\-almanac .)roff"},
    {.id = sexagesimal,
     .name = "--sexagesimal",
     .takes = nothing,
     .apply = read_sexagesimal,
     .help = "cu --format text: alfa in ore, minute, secunde (HH MM SS.S), delta si "
             "altitudinea in grade, minute, secunde de arc (+DD MM SS), azimutul in grade, "
             "minute, secunde de la 000 la 359 (DDD MM SS); in antet (hms) si (gms)",
     .manual = R"roff(
With
.BR "\-\-format text" :
the right ascension in hours, minutes and seconds of time,
.IR HH " " MM " " SS.S ,
the declination and the altitude in degrees, minutes and seconds of arc,
.RI \(+- DD " " MM " " SS ,
and the azimuth in degrees, minutes and seconds of arc round the circle,
.IR DDD " " MM " " SS
(000 to 359), each rounded once to its last figure with the carry (never
60 in a field; 24 hours are 00 00 00.0 and 360\(de is 000 00 00), the sign
of a declination or an altitude written even when it has no whole degree
(\-00 30 00).
The headings say the form:
.B alfa (hms)
and
.BR "delta (gms)" ,
.B alt (gms)
and
.BR "az (gms)" .
Not with
.B \-\-events
or
.BR \-\-almanac .)roff"},
    {.id = precise,
     .name = "--precise",
     .takes = nothing,
     .apply = read_precise,
     .help = "teoria precisa in locul celei a programului: VSOP87, ELP-2000/82 (Meeus), "
             "precesia IAU 2006 si nutatia IAU 2000B, magnitudinile Mallama si Hilton; timpul "
             "dinamic TT = UT + Delta T; locuri aparente ale datei, la secunde de arc; anii "
             "1000-3000; adauga coloana delta_t_s dupa jd (in text un rand cu teoria si "
             "Delta T); in tabel, in --events si in --almanac",
     .manual = R"roff(
Computes with the precise theory instead of the program's own (see
.BR "The theory" ):
VSOP87 for the Sun and the planets, ELP\-2000/82 in Meeus's truncation for
the Moon, the light time, the Sun's deflection of the light, the annual
aberration, IAU 2006 precession with IAU 2000B nutation, and the magnitudes
of Mallama & Hilton (2018), in dynamical time TT = UT + Delta T.
The places are apparent, of the true equator and equinox of the date
.RB ( \-\-frame ).
It computes the instants whose TT falls in the years 1000 to 3000 (J1000.0
to J3000.0); another instant is named on standard error with the reason,
its row is left out and the exit status is 1.
The CSV gets a column
.B delta_t_s
after
.BR jd ,
the Delta T used, in seconds; a text block gets a line after the instant's
that names the theory and its Delta T.
The altitudes, azimuths and phases of
.B \-\-location
and
.B \-\-phases
are computed from its apparent places, with the apparent sidereal time.
With
.BR \-\-events ,
the events of its apparent places, and in text a line before the heading
that names the theory and its Delta T
.RB ( "din tabel" ,
the library's, which changes with the day); a day whose samples, from two
hours before it to two hours after it, leave its years is named on standard
error and left out, and the exit status is 1.
With
.BR \-\-almanac ,
the events of its apparent longitudes, their instants in universal time,
the same line in text, and instead of the perihelion and aphelion of the
mean elements the true ones
.RB ( periheliu ", " afeliu :
every local extreme of the distance from the Sun); a day
whose search's samples, three days on either side, leave its years is named
and left out, and the exit status is 1.)roff"},
    {.id = delta_t,
     .name = "--delta-t",
     .value_name = "SECUNDE",
     .kind = number,
     .apply = read_delta_t,
     .help = "Delta T = TT - UT, in secunde (intre -86400 si 86400), in locul celui al "
             "bibliotecii; cere --precise",
     .manual = R"roff(
The Delta T = TT \- UT of the precise theory, seconds, from \-86400 to
86400, instead of the library's (the observed values of the IERS from 1962
to 2022, the model of Stephenson, Morrison & Hohenkerk (2016) before them,
an extrapolation after them).
Needs
.BR \-\-precise .)roff"},
    {.id = frame,
     .name = "--frame",
     .value_name = "apparent|icrs",
     .kind = choice,
     .choices = frame_words,
     .apply = read_frame,
     .help = "locurile teoriei precise: apparent (implicit), aparente, ale ecuatorului si "
             "echinoctiului adevarat al datei; icrs, astrometrice (cu timpul luminii si devierea "
             "ei), in ICRS, ca in cataloagele de stele; altitudinea, azimutul si fazele raman "
             "ale locurilor aparente; cere --precise",
     .manual = R"roff(
The places of the precise theory:
.B apparent
(the default), the apparent places of the true equator and equinox of the
date, where a body is seen; or
.BR icrs ,
the astrometric places (with the light time and the deflection, without
the aberration) in the ICRS, the frame of star catalogues and charts and of
telescope mounts that take J2000 coordinates (it differs from the mean
equator and equinox of J2000 by the frame bias, a few hundredths of an
arcsecond).
The altitudes, azimuths and phases of
.B \-\-location
and
.B \-\-phases
stay those of the apparent places, where a body is seen.
Needs
.BR \-\-precise ;
not with
.BR \-\-events ,
whose events are those of the apparent places.)roff"},
    {.id = help,
     .name = "--help",
     .short_name = "-h",
     .takes = nothing_whole,
     .wins = true,
     .apply = read_help,
     .help = "acest text",
     .manual = R"roff(
Writes the usage, the forms of
.I MOMENT
and
.IR PAS ,
the options and the exit statuses, in Romanian, to standard output and
exits.)roff"},
    {.id = version,
     .name = "--version",
     .short_name = "-V",
     .takes = nothing_whole,
     .wins = true,
     .apply = read_version,
     .help = "versiunea programului",
     .manual = R"roff(
Writes
.RB \(lq "planete\-tabel @PROJECT_VERSION@" \(rq
to standard output and exits.)roff"},
    {.id = test_block,
     .name = "--test-block",
     .value_name = "I,B",
     .kind = pair,
     .apply = read_test_block},
    {.id = test_rate,
     .name = "--test-rate",
     .value_name = "R",
     .kind = count,
     .apply = read_test_rate},
};

static_assert(std::size(options_table) == option_count);

// Each row in the order of OptionId, with its reader. A row shown in --help
// has its entry in the manual page, its own or that of the next row (which is
// shown too), and a hidden row has neither; an entry starts on a line of its
// own, after the names that head it. A short name takes no value (its head in
// the manual page has none).
constexpr bool well_formed() {
    for (std::size_t i = 0; i < option_count; ++i) {
        const OptionSpec& spec = options_table[i];
        const bool shown = !spec.help.empty();
        const bool next_shown = i + 1 < option_count && !options_table[i + 1].help.empty();
        if (spec.id != static_cast<OptionId>(i) || spec.apply == nullptr ||
            (shown && spec.shares_entry == !spec.manual.empty()) ||
            (!shown && (spec.shares_entry || !spec.manual.empty())) ||
            (spec.shares_entry && !next_shown) ||
            (!spec.manual.empty() && !spec.manual.starts_with("\n")) ||
            (!spec.short_name.empty() && spec.takes == Takes::value)) {
            return false;
        }
    }
    return true;
}
static_assert(well_formed(), "every row in order, with its reader and its documentation");

} // namespace

std::span<const OptionSpec> option_table() { return options_table; }

const OptionSpec& option_spec(OptionId id) { return options_table[static_cast<std::size_t>(id)]; }

const OptionSpec* find_option(std::string_view name) {
    const auto named = [name](const OptionSpec& spec) {
        return name == spec.name ||
               (!name.empty() && (name == spec.short_name || name == spec.old_name));
    };
    const auto* found = std::find_if(std::begin(options_table), std::end(options_table), named);
    return found == std::end(options_table) ? nullptr : found;
}

bool GivenOptions::given_once(OptionId id) const {
    const OptionId group = once_group(option_spec(id));
    return std::any_of(
        std::begin(options_table), std::end(options_table),
        [&](const OptionSpec& spec) { return once_group(spec) == group && has(spec.id); });
}

std::string_view GivenOptions::named(OptionId id, OptionId like) const {
    if (has(id)) {
        return typed_[index(id)];
    }
    const OptionSpec& spec = option_spec(id);
    const OptionSpec& other = option_spec(like);
    const bool old_spelling = !other.old_name.empty() && typed_[index(like)] == other.old_name;
    return old_spelling && !spec.old_name.empty() ? spec.old_name : spec.name;
}
