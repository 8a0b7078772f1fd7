// The records the extension writes for each element: plain structs whose
// layout is also the numpy dtype of the results (the package builds the dtype
// from the fields the extension lists, names, formats and offsets).
#pragma once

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
    std::int64_t day;        // the local day, days
    std::int64_t ut;         // the event rounded to the second, seconds of UT
    std::int64_t local_time; // the same second on the local clock
    FaultFields status;      // of the day
    std::int32_t body;       // Body, 0 on a fault row
    std::int32_t kind;       // see event_kind_names
    std::int32_t day_index;  // the position of the day in the call's days
};

// Kind codes of EventRow: EventKind, then the states, then a fault.
inline constexpr int first_state_kind = 9; // + 2·level + (below ? 1 : 0)
inline constexpr int fault_kind = 17;

// almanac: one event, or one part of the span stopped by a fault.
struct AlmanacRow {
    double jd;    // the event's instant, UT; on a fault row the start of the part it stopped
    double value; // see AlmanacKind; NaN on a fault row
    double umbral_magnitude;    // eclipses; else NaN
    double penumbral_magnitude; // eclipses; else NaN
    double gamma_degrees;       // eclipses; else NaN
    double contacts[6];         // P1, U1, U2, U3, U4, P4 (JD, UT); NaN where none
    std::int64_t ut;            // the event's second, seconds of UT since 1970
    FaultFields status;         // of the part, on a fault row; else zero
    std::int32_t kind;          // AlmanacKind, or almanac_fault_kind
    std::int32_t body;          // Body, 0 on a fault row
    std::int32_t other;         // Body, 0 on a fault row
};

inline constexpr int almanac_fault_kind = planete::almanac_kind_count;

} // namespace planete_python
