#include "apps/planete-tabel/values/time_zone.hpp"

#include "apps/planete-tabel/values/posix_zone_rule.hpp"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iterator>
#include <mutex>

#include <planete/calendar.hpp>

#if !defined(_WIN32)
#include <chrono>
#include <date/tz.h>
#endif

namespace {

constexpr std::int64_t micro = planete::microseconds_per_second;
char* put_two(char* out, std::int64_t value) {
    *out++ = static_cast<char>('0' + value / 10 % 10);
    *out++ = static_cast<char>('0' + value % 10);
    return out;
}

} // namespace

char* put_offset(char* out, std::int64_t seconds) {
    const std::int64_t size = seconds < 0 ? -seconds : seconds;
    *out++ = seconds < 0 ? '-' : '+';
    out = put_two(out, size / 3600);
    *out++ = ':';
    out = put_two(out, size / 60 % 60);
    if (size % 60 != 0) {
        *out++ = ':';
        out = put_two(out, size % 60);
    }
    return out;
}

LocalClock LocalClock::fixed(int offset_minutes) {
    LocalClock clock;
    clock.fixed_seconds_ = std::int64_t{offset_minutes} * 60;
    return clock;
}

LocalClock LocalClock::of_zone(const ZoneRules& zone) {
    LocalClock clock;
    clock.zone_ = &zone;
    return clock;
}

std::int64_t LocalClock::local_count(std::int64_t ut) const noexcept {
    return ut + offset_seconds(ut) * micro;
}

std::int64_t LocalClock::day_start(std::int64_t n) const noexcept {
    return universal_count(n * planete::microseconds_per_day);
}

#if !defined(_WIN32)

struct ZoneRules {
    const date::time_zone* zone = nullptr;
    std::string name;
    // After the last change that the zone's file lists (tail_from, seconds
    // from 1970), the rule of its TZ string, where the file has one: the
    // date library reads the changes only.
    bool has_tail = false;
    std::int64_t tail_from = 0;
    PosixZoneRule tail;
};

namespace {

// The day number of 1970 January 1, the epoch of the date library's clock.
constexpr std::int64_t epoch_seconds = 2440588 * planete::seconds_per_day;

// The second of the date library's clock that holds the instant count.
std::int64_t epoch_second(std::int64_t count) {
    return planete::floor_div(count, micro) - epoch_seconds;
}

// The zones opened by the run; they stay until it ends.
std::deque<ZoneRules>& opened_zones() {
    static std::deque<ZoneRules> zones;
    return zones;
}

date::sys_info info_at(const ZoneRules& rules, std::int64_t ut) {
    return rules.zone->get_info(date::sys_seconds{std::chrono::seconds{epoch_second(ut)}});
}

bool in_tail(const ZoneRules& rules, std::int64_t second) {
    return rules.has_tail && second >= rules.tail_from;
}

std::int64_t zone_offset(const ZoneRules& rules, std::int64_t ut) {
    const std::int64_t second = epoch_second(ut);
    return in_tail(rules, second) ? posix_offset_at(rules.tail, second)
                                  : info_at(rules, ut).offset.count();
}

// The offset before a change at the local time: the first of the two. A
// day past the file's last change, the rule of its TZ string.
std::int64_t zone_offset_of_local(const ZoneRules& rules, std::int64_t local) {
    const std::int64_t second = epoch_second(local);
    if (in_tail(rules, second - planete::seconds_per_day)) {
        return second - posix_universal(rules.tail, second);
    }
    return rules.zone->get_info(date::local_seconds{std::chrono::seconds{second}})
        .first.offset.count();
}

std::string zone_abbreviation(const ZoneRules& rules, std::int64_t ut) {
    const std::int64_t second = epoch_second(ut);
    return in_tail(rules, second) ? posix_abbreviation_at(rules.tail, second)
                                  : info_at(rules, ut).abbrev;
}

// The zone's TZ string, the last line of its file (RFC 8536: the footer
// between two line ends), from the database where the date library reads
// it; and the instant of the file's last change.
void read_tail(ZoneRules& rules) {
    std::ifstream file("/usr/share/zoneinfo/" + rules.name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    if (bytes.size() < 2 || bytes.back() != '\n') {
        return;
    }
    const std::size_t start = bytes.rfind('\n', bytes.size() - 2);
    if (start == std::string::npos ||
        !parse_posix_zone_rule(std::string_view(bytes).substr(start + 1, bytes.size() - start - 2),
                               rules.tail)) {
        return;
    }
    // The information of the year 3000 begins at the last change listed.
    const date::sys_info last =
        rules.zone->get_info(date::sys_seconds{std::chrono::seconds{32503680000}});
    rules.tail_from = last.begin.time_since_epoch().count();
    rules.has_tail = rules.tail.has_summer;
}

} // namespace

ParseResult open_time_zone(std::string_view name, LocalClock& clock) {
    static std::mutex lock;
    const std::lock_guard<std::mutex> hold(lock);
    try {
        const date::time_zone* zone = date::locate_zone(name);
        // The zone's file is read at its first use: here, where a failure
        // can still be told.
        (void)zone->get_info(date::sys_seconds{});
        ZoneRules rules;
        rules.zone = zone;
        rules.name = std::string(name);
        read_tail(rules);
        opened_zones().push_back(std::move(rules));
    } catch (const std::exception&) {
        return fail("zona orara nu exista in baza de date a sistemului (/usr/share/zoneinfo); "
                    "numele sunt ca Europe/Bucharest sau UTC");
    }
    clock = LocalClock::of_zone(opened_zones().back());
    return accepted();
}

#else

// The build for Windows: no database of zones to read, and the C runtime's
// own reading of TZ does not follow the zones' rules, so names are refused
// and no clock has a zone.
struct ZoneRules {
    std::string name;
};

namespace {
std::int64_t zone_offset(const ZoneRules&, std::int64_t) { return 0; }
std::int64_t zone_offset_of_local(const ZoneRules&, std::int64_t) { return 0; }
std::string zone_abbreviation(const ZoneRules&, std::int64_t) { return {}; }
} // namespace

ParseResult open_time_zone(std::string_view, LocalClock&) {
    return fail("zonele orare cu nume lipsesc din versiunea pentru Windows (nu are baza de date "
                "IANA); folositi --utc-offset");
}

#endif

std::int64_t LocalClock::offset_seconds(std::int64_t ut) const noexcept {
    return zone_ == nullptr ? fixed_seconds_ : zone_offset(*zone_, ut);
}

std::int64_t LocalClock::universal_count(std::int64_t local) const noexcept {
    const std::int64_t offset =
        zone_ == nullptr ? fixed_seconds_ : zone_offset_of_local(*zone_, local);
    return local - offset * micro;
}

std::size_t LocalClock::mark(std::int64_t ut, std::span<char, zone_mark_size> out) const noexcept {
    if (zone_ == nullptr) {
        char* end = put_offset(out.data(), fixed_seconds_);
        *end = '\0';
        return static_cast<std::size_t>(end - out.data());
    }
    const std::string abbreviation = zone_abbreviation(*zone_, ut);
    const std::size_t size = std::min(abbreviation.size(), zone_mark_size - 1);
    abbreviation.copy(out.data(), size);
    out[size] = '\0';
    return size;
}

std::string_view LocalClock::zone_name() const noexcept {
    return zone_ == nullptr ? std::string_view{} : std::string_view(zone_->name);
}

std::string time_zone_data_version() {
#if defined(_WIN32)
    return {};
#else
    std::FILE* file = std::fopen("/usr/share/zoneinfo/tzdata.zi", "r");
    if (file == nullptr) {
        return {};
    }
    char line[64] = "";
    const bool read = std::fgets(line, sizeof line, file) != nullptr;
    std::fclose(file);
    constexpr std::string_view head = "# version ";
    std::string_view text(line);
    if (!read || !text.starts_with(head)) {
        return {};
    }
    text.remove_prefix(head.size());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
        text.remove_suffix(1);
    }
    return std::string(text);
#endif
}

ParseResult clock_universal_instant(const Instant& instant, const LocalClock& clock, Instant& ut) {
    if (!instant.is_civil || instant.marked_ut) {
        ut = instant;
        return accepted();
    }
    constexpr std::int64_t first = planete::calendar_first_day * planete::microseconds_per_day;
    constexpr std::int64_t end = (planete::calendar_last_day + 1) * planete::microseconds_per_day;
    const std::int64_t count = clock.universal_count(planete::microsecond_count(instant.civil));
    if (count < first || count >= end) {
        return fail("in ora locala a zonei, momentul iese din anii ", planete::calendar_first_year,
                    " la ", planete::calendar_last_year);
    }
    ut = instant;
    ut.civil = planete::civil_date_time(count);
    ut.marked_ut = true;
    return accepted();
}

Instant clock_local_instant(const Instant& ut, const LocalClock& clock) {
    if (!ut.is_civil) {
        return ut;
    }
    Instant local = ut;
    local.civil = planete::civil_date_time(clock.local_count(planete::microsecond_count(ut.civil)));
    local.marked_ut = false;
    return local;
}

Instant resolve_today(const Instant& instant, const LocalClock& clock) {
    if (!instant.today) {
        return instant;
    }
    const Instant local = clock_local_instant(run_instant(), clock);
    return Instant{true, planete::CivilDateTime{local.civil.date, 0, 0, 0}, 0.0};
}

planete::JulianDate count_julian_date(std::int64_t count) {
    const std::int64_t day = planete::floor_div(count, planete::microseconds_per_day);
    const std::int64_t rest = count - day * planete::microseconds_per_day;
    return planete::JulianDate{static_cast<double>(day) - 0.5 +
                               static_cast<double>(rest) /
                                   static_cast<double>(planete::microseconds_per_day)};
}

std::string zone_heading(const LocalClock& clock) {
    const std::string version = time_zone_data_version();
    return "ora locala: " + std::string(clock.zone_name()) + " (tzdata " +
           (version.empty() ? std::string("versiune necunoscuta") : version) + ")\n";
}
