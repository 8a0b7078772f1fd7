// The instants of the batch program: a UT date-time or a Julian date.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "apps/planete-tabel/values/parse_result.hpp"
#include <planete/calendar.hpp>
#include <planete/julian_date.hpp>

// Room for the longest written instant: a Julian date of any double, in
// decimals without exponent.
inline constexpr std::size_t instant_text_size = 400;

// One instant as the user gave it: a date-time, or a Julian date in days.
struct Instant {
    bool is_civil;
    planete::CivilDateTime civil; // when is_civil
    double julian;                // when not is_civil
    // A date-time written with its trailing Z: in UT whatever the offset of
    // the local time.
    bool marked_ut = false;
    // A reading of the system clock (now): written to the second in text.
    bool of_clock = false;
    // today: the local date of the run's reading of the clock at 0h, its
    // date known once the local time is (resolve_today of time_zone.hpp).
    bool today = false;
};

// Which reading of the system clock the words for the present instant stand for.
enum class PresentReading {
    of_run, // the one reading of the run, taken the first time it is asked for
    fresh,  // a reading of its own
};

// Reads an instant:
//   YYYY-MM-DD[THH:MM[:SS[.ffffff]]][Z] — a date-time in universal time; the
//   year has an optional sign and 4 or 5 digits (astronomical numbering,
//   -32768 to 32767), the seconds up to 6 decimals; a date alone is 0h; a
//   blank may stand for the T.
//   JD<number> — a Julian date, an optional sign, digits, an optional point
//   and decimals, no exponent.
//   now, acum — the present instant of the system clock, as present says.
//   today, azi — 0h local time of the present day (Instant::today).
// Ranges: month 01-12, day within the month of the calendar of julian_day_0h
// (1582 October 5 to 14 do not exist), hour 00-23, minute and second 00-59.
// A refusal's reason names the part that is wrong.
ParseResult parse_instant(std::string_view text, Instant& instant,
                          PresentReading present = PresentReading::of_run);

// Reads an end of a mode of local days (--from and --to of --events and
// --almanac): what parse_instant reads, but a text that is no date-time is
// refused with the days' own form, "forma asteptata: AAAA-LL-ZZ", since the
// modes take no Julian date (a malformed JD<...> among them). A well-formed
// Julian date and now are read, for the mode to refuse as no local day.
ParseResult parse_day(std::string_view text, Instant& instant);

// The present instant of the system clock, a date-time in universal time to
// the microsecond (the clock's UTC, within a second of UT1; a leap second
// reads as the second after it).
Instant clock_instant();

// The run's one reading of clock_instant, taken at the first call, the same
// for every thread.
const Instant& run_instant();

// The instant in UT of an instant given in local time offset_minutes ahead
// of UT: a date-time without its Z moves back by the offset (across days,
// months and years); a Julian date, a date-time with Z and the present
// instant are UT already. Refused when the UT falls outside the years of the
// calendar.
ParseResult universal_instant(const Instant& instant, int offset_minutes, Instant& ut);

// The same instant in the local time offset_minutes ahead of UT: the inverse
// of universal_instant for a date-time with Z (which then loses its Z).
ParseResult local_instant(const Instant& instant, int offset_minutes, Instant& local);

// The Julian date of an instant: for a date-time the same julian_date call as
// the dialogue makes (hour, minute, 0, 0, day, month, year, second).
planete::JulianDate instant_julian_date(const Instant& instant);

// Writes the date as [-]YYYY-MM-DD: the year with at least four digits and a
// sign when negative. Returns the end.
char* put_date(char* out, const planete::CivilDate& date);

// Writes HH:MM:SS. Returns the end.
char* put_time_of_day(char* out, int hour, int minute, int second);

// Writes the instant as text that parse_instant reads back to the same
// instant: YYYY-MM-DDTHH:MM:SS[.f...] (decimals without trailing zeros) or
// JD<shortest decimal of the value, without exponent>. Returns the length.
std::size_t format_instant(const Instant& instant, std::span<char, instant_text_size> out);
