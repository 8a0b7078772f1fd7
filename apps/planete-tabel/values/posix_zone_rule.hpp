// The rule of a zone after the last change its file lists: the TZ string
// of POSIX that ends a TZif file (RFC 8536, section 3.3), as
// "EET-2EEST,M3.5.0/3,M10.5.0/4": a standard time and, where the zone has
// one, a summer time with the dates and times of its start and end each
// year. The system's files list the changes to 2037; the rule gives them
// for every year after.
//
// Instants are seconds of UT from 1970 January 1 (the proleptic Gregorian
// calendar); offsets are seconds east of UT (local time minus UT).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct PosixZoneRule {
    // A date of the rule in a year: Mm.w.d (day d of the week, 0 Sunday, of
    // week w, 5 the last, of month m), Jn (day n of 1 to 365, February 29
    // never counted) or n (day n of 0 to 365), and the local time of day of
    // the change (seconds, may be negative or past 24 h).
    struct ChangeDate {
        char form = 'M'; // 'M', 'J' or 'n'
        int month = 0;
        int week = 0;
        int weekday = 0;
        int number = 0;
        std::int64_t time = 7200;
    };
    std::string standard_name;
    std::int64_t standard_offset = 0;
    bool has_summer = false;
    std::string summer_name;
    std::int64_t summer_offset = 0;
    ChangeDate summer_start; // in standard time
    ChangeDate summer_end;   // in summer time
};

// Reads a TZ string; false when it is not one this reader knows.
bool parse_posix_zone_rule(std::string_view text, PosixZoneRule& rule);

// Whether summer time is in force at the UT instant (seconds from 1970).
bool posix_summer_at(const PosixZoneRule& rule, std::int64_t ut);

// The offset and the abbreviation in force at the UT instant.
std::int64_t posix_offset_at(const PosixZoneRule& rule, std::int64_t ut);
const std::string& posix_abbreviation_at(const PosixZoneRule& rule, std::int64_t ut);

// The UT of a local time (seconds from 1970) by the rule, with the offset
// in force before a change that skips or repeats it (fold=0).
std::int64_t posix_universal(const PosixZoneRule& rule, std::int64_t local);
