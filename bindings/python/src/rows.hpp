// The records the extension writes for each element: plain structs whose
// layout is also the numpy dtype of the results. Each struct has one table
// of its fields (name, numpy format, count, offset) beside it, from which
// the package builds the dtype; a check at compile time holds the table to
// the struct (every field in it, none overlapping another).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include <planete/planete.hpp>

namespace planete_python {

inline constexpr int bodies = planete::body_count;
inline constexpr int planets = planete::planet_count;

// A floating fault of an element: its number (0, 200, 205, 207) and location.
struct FaultFields {
    std::int32_t fault;
    std::uint16_t fault_routine;
    std::uint16_t fault_step;
};

// positions: the record of compute_instant, bodies in Body order.
struct PositionRow {
    double ra_hours[bodies];
    double dec_degrees[bodies];
    double magnitude[planets];
    double r_au[planets];
    double delta_au[planets];
    double phase_angle_degrees[planets];
    FaultFields status;
};

// observe: the sky of one place at one instant.
struct ObserveRow {
    double altitude_degrees[bodies];
    double azimuth_degrees[bodies];
    FaultFields status;
};

// phases: phase, elongation and apparent size.
struct PhaseRow {
    double elongation_degrees[bodies];
    double illuminated_fraction[bodies];
    double diameter_arcsec[bodies];
    double moon_phase_angle_degrees;
    FaultFields status;
    bool east[bodies];
};

// day_events: one event, one level not crossed, or one day stopped by a fault.
// Times are counts from 1970-01-01T00:00 (numpy's datetime64 of seconds and
// of days).
struct EventRow {
    double jd;               // the event's instant, UT (NaN for a state)
    double azimuth_degrees;  // NaN for a state
    double altitude_degrees; // apparent, at a transit only; else NaN
    double level_degrees;    // the altitude level of a crossing or its state; else NaN
    std::int64_t day;        // the local day, days
    std::int64_t ut;         // the event rounded to the second, seconds of UT
    std::int64_t local_time; // the same second on the local clock
    FaultFields status;      // of the day
    std::int32_t body;       // Body, 0 on a fault row
    std::int32_t kind;       // see event_kind_names
    std::int32_t day_index;  // the position of the day in the call's days
};

// Kind codes of EventRow: EventKind, then the states of each level not
// crossed (the horizon, then the Sun's twilights, each above then below),
// then a fault.
inline constexpr int day_levels = 1 + static_cast<int>(planete::twilight_altitudes.size());
inline constexpr int first_state_kind = planete::event_kind_count; // + 2·level + (below ? 1 : 0)
inline constexpr int fault_kind = first_state_kind + 2 * day_levels;
// Then the altitude levels' kinds: a crossing up, down, a level not crossed
// (the body above it, below it).
inline constexpr int first_level_kind = fault_kind + 1;
inline constexpr int level_kind_count = 4;

// next_event: the first event of one kind after one instant.
struct NextRow {
    double jd;               // the event's instant, UT; NaN when none or on a fault
    double azimuth_degrees;  // NaN when none
    double altitude_degrees; // apparent, at a transit only; else NaN
    std::int64_t ut;         // the event rounded to the second, seconds of UT since 1970
    FaultFields status;      // of the search
    std::int32_t kind;       // EventKind
    std::int32_t state;      // DayState: 0 found, 1 above, 2 below the level all the search
};

// almanac: one event, or one part of the span stopped by a fault.
inline constexpr int lunar_contacts = 6;
struct AlmanacRow {
    double jd;    // the event's instant, UT; on a fault row the start of the part it stopped
    double value; // see AlmanacKind; NaN on a fault row
    double umbral_magnitude;         // eclipses; else NaN
    double penumbral_magnitude;      // eclipses; else NaN
    double gamma_degrees;            // eclipses; else NaN
    double contacts[lunar_contacts]; // P1, U1, U2, U3, U4, P4 (JD, UT); NaN where none
    std::int64_t ut;                 // the event's second, seconds of UT since 1970
    FaultFields status;              // of the part, on a fault row; else zero
    std::int32_t kind;               // AlmanacKind, or almanac_fault_kind
    std::int32_t body;               // Body, 0 on a fault row
    std::int32_t other;              // Body, 0 on a fault row
};

inline constexpr int almanac_fault_kind = planete::almanac_kind_count;

// One field of a row: its name, its numpy format of one value ("f8", "i4",
// "M8[s]", ...), the number of values (0 for one value, n for an axis of n),
// its offset and its size in bytes.
struct Field {
    const char* name;
    const char* format;
    int count;
    std::size_t offset;
    std::size_t size;
};

// The fault fields of a row whose FaultFields member is at `at`.
constexpr std::array<Field, 3> status_fields(std::size_t at) {
    return {
        {{"fault", "i4", 0, at + offsetof(FaultFields, fault), sizeof(std::int32_t)},
         {"fault_routine", "u2", 0, at + offsetof(FaultFields, fault_routine),
          sizeof(std::uint16_t)},
         {"fault_step", "u2", 0, at + offsetof(FaultFields, fault_step), sizeof(std::uint16_t)}}};
}

template <std::size_t n, std::size_t m>
constexpr std::array<Field, n + m> joined(const std::array<Field, n>& a,
                                          const std::array<Field, m>& b) {
    std::array<Field, n + m> all{};
    for (std::size_t i = 0; i < n; ++i) {
        all[i] = a[i];
    }
    for (std::size_t i = 0; i < m; ++i) {
        all[n + i] = b[i];
    }
    return all;
}

// The table holds the struct: fields that do not overlap and that leave no
// gap but the padding the compiler puts before a field (less than that
// field's alignment) or at the end (less than the struct's), so a field of
// the struct left out of the table fails to compile.
template <class Row, std::size_t n> constexpr bool fields_hold(const std::array<Field, n>& fields) {
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t end = fields[i].offset + fields[i].size;
        std::size_t next = sizeof(Row);
        std::size_t alignment = alignof(Row);
        bool first = true;
        for (std::size_t j = 0; j < n; ++j) {
            if (j == i) {
                continue;
            }
            if (fields[j].offset < end && fields[i].offset < fields[j].offset + fields[j].size) {
                return false; // overlap
            }
            if (fields[j].offset < fields[i].offset) {
                first = false;
            }
            if (fields[j].offset >= end && fields[j].offset < next) {
                next = fields[j].offset;
                const std::size_t value =
                    fields[j].size /
                    static_cast<std::size_t>(fields[j].count > 0 ? fields[j].count : 1);
                alignment = value < alignof(Row) ? value : alignof(Row);
            }
        }
        if (next < end || next - end >= alignment || (first && fields[i].offset != 0)) {
            return false;
        }
    }
    return true;
}

#define PLANETE_ROW_FIELD(Row, member, format, count)                                              \
    Field { #member, format, count, offsetof(Row, member), sizeof(Row::member) }

inline constexpr auto position_fields =
    joined(std::array<Field, 6>{{
               PLANETE_ROW_FIELD(PositionRow, ra_hours, "f8", bodies),
               PLANETE_ROW_FIELD(PositionRow, dec_degrees, "f8", bodies),
               PLANETE_ROW_FIELD(PositionRow, magnitude, "f8", planets),
               PLANETE_ROW_FIELD(PositionRow, r_au, "f8", planets),
               PLANETE_ROW_FIELD(PositionRow, delta_au, "f8", planets),
               PLANETE_ROW_FIELD(PositionRow, phase_angle_degrees, "f8", planets),
           }},
           status_fields(offsetof(PositionRow, status)));

inline constexpr auto observe_fields =
    joined(std::array<Field, 2>{{
               PLANETE_ROW_FIELD(ObserveRow, altitude_degrees, "f8", bodies),
               PLANETE_ROW_FIELD(ObserveRow, azimuth_degrees, "f8", bodies),
           }},
           status_fields(offsetof(ObserveRow, status)));

inline constexpr auto phase_fields =
    joined(std::array<Field, 5>{{
               PLANETE_ROW_FIELD(PhaseRow, elongation_degrees, "f8", bodies),
               PLANETE_ROW_FIELD(PhaseRow, east, "?", bodies),
               PLANETE_ROW_FIELD(PhaseRow, illuminated_fraction, "f8", bodies),
               PLANETE_ROW_FIELD(PhaseRow, diameter_arcsec, "f8", bodies),
               PLANETE_ROW_FIELD(PhaseRow, moon_phase_angle_degrees, "f8", 0),
           }},
           status_fields(offsetof(PhaseRow, status)));

inline constexpr auto event_fields =
    joined(std::array<Field, 10>{{
               PLANETE_ROW_FIELD(EventRow, jd, "f8", 0),
               PLANETE_ROW_FIELD(EventRow, azimuth_degrees, "f8", 0),
               PLANETE_ROW_FIELD(EventRow, altitude_degrees, "f8", 0),
               PLANETE_ROW_FIELD(EventRow, level_degrees, "f8", 0),
               PLANETE_ROW_FIELD(EventRow, day, "M8[D]", 0),
               PLANETE_ROW_FIELD(EventRow, ut, "M8[s]", 0),
               PLANETE_ROW_FIELD(EventRow, local_time, "M8[s]", 0),
               PLANETE_ROW_FIELD(EventRow, body, "i4", 0),
               PLANETE_ROW_FIELD(EventRow, kind, "i4", 0),
               PLANETE_ROW_FIELD(EventRow, day_index, "i4", 0),
           }},
           status_fields(offsetof(EventRow, status)));

inline constexpr auto almanac_fields =
    joined(std::array<Field, 10>{{
               PLANETE_ROW_FIELD(AlmanacRow, jd, "f8", 0),
               PLANETE_ROW_FIELD(AlmanacRow, value, "f8", 0),
               PLANETE_ROW_FIELD(AlmanacRow, umbral_magnitude, "f8", 0),
               PLANETE_ROW_FIELD(AlmanacRow, penumbral_magnitude, "f8", 0),
               PLANETE_ROW_FIELD(AlmanacRow, gamma_degrees, "f8", 0),
               PLANETE_ROW_FIELD(AlmanacRow, contacts, "f8", lunar_contacts),
               PLANETE_ROW_FIELD(AlmanacRow, ut, "M8[s]", 0),
               PLANETE_ROW_FIELD(AlmanacRow, kind, "i4", 0),
               PLANETE_ROW_FIELD(AlmanacRow, body, "i4", 0),
               PLANETE_ROW_FIELD(AlmanacRow, other, "i4", 0),
           }},
           status_fields(offsetof(AlmanacRow, status)));

inline constexpr auto next_fields =
    joined(std::array<Field, 6>{{
               PLANETE_ROW_FIELD(NextRow, jd, "f8", 0),
               PLANETE_ROW_FIELD(NextRow, azimuth_degrees, "f8", 0),
               PLANETE_ROW_FIELD(NextRow, altitude_degrees, "f8", 0),
               PLANETE_ROW_FIELD(NextRow, ut, "M8[s]", 0),
               PLANETE_ROW_FIELD(NextRow, kind, "i4", 0),
               PLANETE_ROW_FIELD(NextRow, state, "i4", 0),
           }},
           status_fields(offsetof(NextRow, status)));

#undef PLANETE_ROW_FIELD

static_assert(fields_hold<PositionRow>(position_fields));
static_assert(fields_hold<ObserveRow>(observe_fields));
static_assert(fields_hold<PhaseRow>(phase_fields));
static_assert(fields_hold<EventRow>(event_fields));
static_assert(fields_hold<AlmanacRow>(almanac_fields));
static_assert(fields_hold<NextRow>(next_fields));

} // namespace planete_python
