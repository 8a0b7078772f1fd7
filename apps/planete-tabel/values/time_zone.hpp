// The local time of a run: universal time, a fixed offset from it
// (--utc-offset) or a named zone of the IANA database (--time-zone), whose
// offset follows the zone's rules at each instant (summer time, the
// changes of its history).
//
// The zones are read from the database the system ships (Debian's tzdata,
// /usr/share/zoneinfo) through Howard Hinnant's date library; they live in
// the program only, the library takes offsets. The build for Windows has no
// database and refuses a zone by name.
//
// Instants are counts of microseconds from 0h of day number 0, as
// planete::microsecond_count gives them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "apps/planete-tabel/values/instant.hpp"
#include "apps/planete-tabel/values/parse_result.hpp"
#include <planete/julian_date.hpp>

// One zone of the database, opened for the whole run.
struct ZoneRules;

// Room for a zone's abbreviation (EEST, +0530) or an offset (+02:00) and its end.
inline constexpr std::size_t zone_mark_size = 16;

class LocalClock {
public:
    // Universal time.
    LocalClock() = default;
    // Local time offset_minutes ahead of UT.
    static LocalClock fixed(int offset_minutes);
    // Local time in an opened zone (open_time_zone).
    static LocalClock of_zone(const ZoneRules& zone);

    // Whether the clock is a named zone.
    bool named() const { return zone_ != nullptr; }

    // The offset of the local time from UT at the UT instant ut, seconds.
    std::int64_t offset_seconds(std::int64_t ut) const noexcept;

    // The local time of the UT instant ut.
    std::int64_t local_count(std::int64_t ut) const noexcept;

    // The UT of a local time. A local time that a change skips (the hour
    // that summer time leaves out) or that happens twice (the hour repeated
    // when it ends) is read with the offset in force before the change, as
    // Python's fold=0: 03:30 of 2027-03-28 in Europe/Bucharest is 01:30 UT
    // (03:30 EET, shown as 04:30 EEST); 03:30 of 2027-10-31 is the first of
    // the two, 00:30 UT (EEST).
    std::int64_t universal_count(std::int64_t local) const noexcept;

    // The UT of 0h local time of the day number n (the day's start; where
    // midnight is skipped, the instant of the change).
    std::int64_t day_start(std::int64_t n) const noexcept;

    // The mark of the local time at the UT instant ut: a zone's
    // abbreviation (EET, EEST, -03), or the offset as +HH:MM for a fixed
    // clock. Written with its end; returns the length.
    std::size_t mark(std::int64_t ut, std::span<char, zone_mark_size> out) const noexcept;

    // The zone's name, empty for a fixed clock.
    std::string_view zone_name() const noexcept;

private:
    std::int64_t fixed_seconds_ = 0;
    const ZoneRules* zone_ = nullptr;
};

// Opens the zone name of the database (Europe/Bucharest, UTC) for the run,
// or refuses it with the reason: a name the database does not hold, a
// system without the database, the build for Windows.
ParseResult open_time_zone(std::string_view name, LocalClock& clock);

// The version of the database, from the first line of tzdata.zi
// ("# version 2025b"), or empty when it cannot be read.
std::string time_zone_data_version();

// Writes an offset in seconds as +HH:MM (with :SS when it has seconds, as
// the local mean times of the zones' histories). Returns the end.
char* put_offset(char* out, std::int64_t seconds);

// The instant in UT of an instant given in the clock's local time: a
// date-time without its Z by the clock's rule (LocalClock::universal_count);
// a Julian date, a date-time with Z and the present instant are UT already.
// Refused when the UT falls outside the years of the calendar.
ParseResult clock_universal_instant(const Instant& instant, const LocalClock& clock, Instant& ut);

// The local time of an instant in UT (a date-time, with or without its Z),
// without its Z; a Julian date stays as it is.
Instant clock_local_instant(const Instant& ut, const LocalClock& clock);

// today: 0h local time of the clock's date at the run's reading of the
// system clock (run_instant); any other instant as it is.
Instant resolve_today(const Instant& instant, const LocalClock& clock);

// The Julian date of an instant count (microseconds from 0h of day number 0).
planete::JulianDate count_julian_date(std::int64_t count);

// The line that heads a text output in a zone's time: the zone and the
// version of the database, "ora locala: Europe/Bucharest (tzdata 2025b)".
std::string zone_heading(const LocalClock& clock);
