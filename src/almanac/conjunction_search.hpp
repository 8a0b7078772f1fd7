// The search of the transits and the occultations: the almanac's
// conjunctions on the precise theory, each looked at closely, the records
// into a caller's buffer in the buffer-and-resume form of AlmanacChunk.
#pragma once

#include <cmath>
#include <span>

#include <planete/almanac.hpp>

#include "almanac/lunar_eclipse.hpp"
#include "common/fp_fault.hpp"
#include "common/root_search.hpp"
#include "ephemeris/body_place.hpp"

namespace planete {

// Whether a place is out of the routines' ranges: a latitude outside
// [−90, 90], a longitude outside [−180, 180] or a height not finite.
inline bool place_refused(const ObserverPlace& place) {
    return !(place.latitude >= -90.0 && place.latitude <= 90.0) ||
           !(place.longitude >= -180.0 && place.longitude <= 180.0) || !std::isfinite(place.height);
}

// The contacts of one level around greatest: `outside` (a function of the
// instant, days) above 0 before the first and after the second; each
// bisected on the `window` days before or after greatest to
// almanac_precision and rounded to the second.
template <class Outside>
void contacts_around(Outside outside, double greatest, double window, JulianDate& begin,
                     JulianDate& end) {
    begin.days = round_to_second(
        bisect_crossing(outside, 0.0, greatest - window, greatest, true, almanac_precision));
    end.days = round_to_second(
        bisect_crossing(outside, 0.0, greatest, greatest + window, false, almanac_precision));
}

// What a search of records near conjunctions is given.
struct ConjunctionSearch {
    AlmanacSelection selection; // the conjunctions' kind and bodies
    double margin;              // days: the conjunctions from start − margin to end + margin
    double sample_margin;       // days: the TT of the samples that must be computed
    FaultLocation refusal;      // the location of a refusal
};

// The records near the conjunctions of the search, those whose greatest
// instant lies in [start, end), into the buffer.
//   look(event, record): writes the record near one conjunction and returns
//   true, or false when there is none; may throw FloatingFault.
// Steps:
//   1. refused (201 at search.refusal): a start or an end that is NaN, an
//      empty buffer, or samples beyond the precise theory's instants;
//   2. the conjunctions by almanac_events (the sink form) on `precise`;
//      at each the record, kept when it belongs to the span; a full buffer
//      stops the search with resume at the record that did not fit.
template <class Record, class Look>
Status records_near_conjunctions(JulianDate start, JulianDate end, const TheoryChoice& precise,
                                 const ConjunctionSearch& search, std::span<Record> buffer,
                                 AlmanacChunk& chunk, Look look) noexcept {
    chunk = AlmanacChunk{0, start, false};
    const Status refused{FaultNumber::argument_refused, search.refusal};
    const Status ok{FaultNumber::none, {}};
    if (std::isnan(start.days) || std::isnan(end.days) || buffer.empty()) {
        return refused;
    }
    if (!(end.days > start.days)) {
        chunk = AlmanacChunk{0, end, true};
        return ok;
    }
    if (!theory_computes(JulianDate{start.days - search.sample_margin},
                         JulianDate{end.days + search.sample_margin}, precise)) {
        return refused;
    }
    struct Context {
        double start;
        double end;
        std::span<Record> buffer;
        AlmanacChunk& chunk;
        Look& look;
        bool full;
        Status status;
    } context{start.days, end.days, buffer, chunk, look, false, ok};
    const auto on_event = [](void* pointer, const AlmanacEvent& event) {
        auto& c = *static_cast<Context*>(pointer);
        Record record{};
        try {
            fp_clear_flags();
            if (!c.look(event, record)) {
                return true;
            }
        } catch (const FloatingFault& fault) {
            c.status = Status{fault.number, fault.location};
            return false;
        }
        if (!(record.greatest.days >= c.start && record.greatest.days < c.end)) {
            return true;
        }
        if (c.chunk.count == c.buffer.size()) {
            c.chunk.resume = record.greatest;
            c.full = true;
            return false;
        }
        c.buffer[c.chunk.count++] = record;
        return true;
    };
    const Status status =
        almanac_events(JulianDate{start.days - search.margin}, JulianDate{end.days + search.margin},
                       search.selection, precise, AlmanacSink{on_event, &context});
    if (!status.ok()) {
        chunk = AlmanacChunk{0, start, false};
        return status.fault == FaultNumber::argument_refused ? refused : status;
    }
    if (!context.status.ok()) {
        return context.status;
    }
    if (!context.full) {
        chunk = AlmanacChunk{chunk.count, end, true};
    }
    return ok;
}

} // namespace planete
