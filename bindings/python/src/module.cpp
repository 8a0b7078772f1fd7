// _planete: the loops of the Python package over the public library. Each
// function takes flat, contiguous numpy arrays that the package has already
// checked and broadcast, releases the interpreter's lock and fills a result
// array whose records are the structs of rows.hpp.
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <new>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "blocks.hpp"
#include "program_version.hpp"
#include "rows.hpp"
#include <planete/planete.hpp>

namespace py = pybind11;

using planete::Body;
using planete::JulianDate;

namespace planete_python {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr std::int64_t not_a_time = std::numeric_limits<std::int64_t>::min();
constexpr double arcseconds_per_degree = 3600.0;
constexpr std::int64_t epoch_day_number = 2440588; // 1970-01-01
using planete::seconds_per_day;

using Doubles = py::array_t<double, py::array::c_style>;
using Longs = py::array_t<std::int64_t, py::array::c_style>;

// Ctrl-C during a call. The interpreter runs its signal handlers on its main
// thread only, and a call runs without the lock, so the calling thread, when
// it is the main thread, takes the lock between its blocks (at most every
// tenth of a second) and runs the handlers; an exception of theirs (the
// KeyboardInterrupt of SIGINT) stops the call, and raise_if_stopped raises
// it once the threads have ended. A call from another thread is not
// interrupted: Python delivers no signal there.
class SignalCheck {
public:
    // With the lock held.
    SignalCheck()
        : main_thread_(py::module_::import("threading")
                           .attr("main_thread")()
                           .attr("ident")
                           .cast<unsigned long>() == PyThread_get_thread_ident()) {}

    // Without the lock: false when a handler raised.
    bool operator()() {
        if (!main_thread_) {
            return true;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now - last_ < interval) {
            return true;
        }
        last_ = now;
        py::gil_scoped_acquire locked;
        if (PyErr_CheckSignals() != 0) {
            raised_ = true;
            return false;
        }
        return true;
    }

    // With the lock held, after the call's threads have ended.
    void raise_if_stopped() const {
        if (raised_) {
            throw py::error_already_set();
        }
    }

private:
    static constexpr std::chrono::milliseconds interval{100};
    bool main_thread_;
    bool raised_ = false;
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

// run_blocks with the signal check of the calling thread; raises what a
// handler raised, once every thread has ended.
template <class Work>
void run_interruptible(std::size_t count, int threads, const Work& work,
                       std::size_t block = block_elements) {
    SignalCheck check;
    {
        py::gil_scoped_release unlocked;
        run_blocks(count, threads, work, check, block);
    }
    check.raise_if_stopped();
}

// The theory of a call, as the package hands it over: the Theory and Frame
// codes and ΔT in seconds (NaN for the library's own).
planete::TheoryChoice choice_of(int theory, double delta_t, int frame) {
    if (theory != static_cast<int>(planete::Theory::program) &&
        theory != static_cast<int>(planete::Theory::precise)) {
        throw py::value_error("internal: a theory code out of range");
    }
    if (frame != static_cast<int>(planete::Frame::apparent) &&
        frame != static_cast<int>(planete::Frame::icrs)) {
        throw py::value_error("internal: a frame code out of range");
    }
    return planete::TheoryChoice{static_cast<planete::Theory>(theory), delta_t,
                                 static_cast<planete::Frame>(frame)};
}

// One input of a loop: an array of the loop's length, or one value for
// every element (a scalar, broadcast without a copy).
struct Column {
    const double* data;
    std::size_t step; // 1, or 0 for one value

    double operator[](std::size_t i) const { return data[i * step]; }
};

std::size_t index_of(Body body) { return static_cast<std::size_t>(body) - 1; }

FaultFields fields_of(const planete::Status& status) {
    return FaultFields{static_cast<std::int32_t>(status.fault), status.location.routine,
                       status.location.step};
}

// Clears what follows a row's status: flags, and the padding to the row's
// size, which the result's bytes show.
template <class Row> void clear_after_status(Row& row) {
    constexpr std::size_t after_status = offsetof(Row, status) + sizeof(FaultFields);
    std::memset(reinterpret_cast<unsigned char*>(&row) + after_status, 0,
                sizeof(Row) - after_status);
}

template <class Row> void fill_nan(Row& row) {
    const FaultFields status = row.status;
    // Every double of the row is NaN, what follows the status (flags) false;
    // the status stays.
    auto* first = reinterpret_cast<unsigned char*>(&row);
    const double value = nan;
    for (std::size_t at = 0; at + sizeof(double) <= offsetof(Row, status); at += sizeof(double)) {
        std::memcpy(first + at, &value, sizeof(double));
    }
    row.status = status;
    clear_after_status(row);
}

// The rows of a result array made by the package with the dtype of Row.
template <class Row> Row* rows_of(py::array& out, std::size_t count) {
    if (out.itemsize() != static_cast<py::ssize_t>(sizeof(Row)) ||
        static_cast<std::size_t>(out.size()) != count || (out.flags() & py::array::c_style) == 0 ||
        !out.writeable()) {
        throw py::value_error("internal: result array of the wrong layout");
    }
    return static_cast<Row*>(out.mutable_data());
}

Column column_of(const Doubles& a, std::size_t count) {
    const auto size = static_cast<std::size_t>(a.size());
    if (size != count && size != 1) {
        throw py::value_error("internal: arrays of different sizes");
    }
    return Column{a.data(), size == count ? std::size_t{1} : std::size_t{0}};
}

void put_position(const planete::InstantRecord& record, PositionRow& row) {
    for (const planete::PlanetIndex p : planete::all_planets) {
        const auto i = static_cast<std::size_t>(p) - 1;
        row.ra_hours[i] = record.planets[p].right_ascension;
        row.dec_degrees[i] = record.planets[p].declination;
        row.magnitude[i] = record.magnitudes[p];
        row.r_au[i] = record.geometry[p].r;
        row.delta_au[i] = record.geometry[p].delta;
        row.phase_angle_degrees[i] = record.geometry[p].phase_angle;
    }
    row.ra_hours[index_of(Body::sun)] = record.sun.right_ascension;
    row.dec_degrees[index_of(Body::sun)] = record.sun.declination;
    row.ra_hours[index_of(Body::moon)] = record.moon.right_ascension;
    row.dec_degrees[index_of(Body::moon)] = record.moon.declination;
}

// Fills rows[i] of each instant jd[i] on the threads: the status of
// compute_instant, then put(record, row) when it is ok, NaN values when not.
// Each field of a row is written once, straight into the result (put writes
// every field of Row but the status): no row is cleared first (but the few
// bytes after its status, padding among them), and the record of a block is
// reused from instant to instant.
template <class Row, class Put>
void each_instant(const Doubles& jd, const planete::TheoryChoice& choice, py::array& out,
                  int threads, const Put& put) {
    const auto count = static_cast<std::size_t>(jd.size());
    const double* days = jd.data();
    Row* rows = rows_of<Row>(out, count);
    run_interruptible(count, threads, [&](std::size_t begin, std::size_t end) {
        planete::InstantRecord record{};
        for (std::size_t i = begin; i < end; ++i) {
            const planete::Status status =
                planete::compute_instant({days[i]}, choice, planete::WarningSink{}, record);
            rows[i].status = fields_of(status);
            clear_after_status(rows[i]);
            if (status.ok()) {
                put(JulianDate{days[i]}, record, rows[i]);
            } else {
                fill_nan(rows[i]);
            }
        }
    });
}

void positions(const Doubles& jd, py::array& out, int threads, int theory, double delta_t,
               int frame) {
    each_instant<PositionRow>(jd, choice_of(theory, delta_t, frame), out, threads,
                              [](JulianDate, const planete::InstantRecord& record,
                                 PositionRow& row) { put_position(record, row); });
}

// The record of an instant, computed again only when the instant changes
// (a grid of places at one instant computes it once).
struct RecordCache {
    planete::TheoryChoice choice;
    double days = nan;
    bool valid = false;
    planete::InstantRecord record{};
    planete::Status status{};

    const planete::Status& at(double jd) {
        if (!valid || std::memcmp(&jd, &days, sizeof(double)) != 0) {
            status = planete::compute_instant({jd}, choice, planete::WarningSink{}, record);
            days = jd;
            valid = true;
        }
        return status;
    }
};

void observe(const Doubles& jd, const Doubles& latitude, const Doubles& longitude,
             const Doubles& height, const Doubles& pressure, const Doubles& temperature,
             py::array& out, int threads, int theory, double delta_t) {
    // The observer's places are apparent ones, whatever the frame of positions.
    const planete::TheoryChoice choice =
        choice_of(theory, delta_t, static_cast<int>(planete::Frame::apparent));
    const auto count = static_cast<std::size_t>(out.size());
    const Column days = column_of(jd, count);
    const Column lat = column_of(latitude, count);
    const Column lon = column_of(longitude, count);
    const Column h = column_of(height, count);
    const Column p = column_of(pressure, count);
    const Column t = column_of(temperature, count);
    ObserveRow* rows = rows_of<ObserveRow>(out, count);
    run_interruptible(count, threads, [&](std::size_t begin, std::size_t end) {
        RecordCache cache{choice};
        for (std::size_t i = begin; i < end; ++i) {
            const planete::Status& status = cache.at(days[i]);
            rows[i].status = fields_of(status);
            if (!status.ok()) {
                fill_nan(rows[i]);
                continue;
            }
            planete::ObservedInstant sky{};
            planete::observe_instant({days[i]}, choice, cache.record, {lat[i], lon[i], h[i]},
                                     {p[i], t[i]}, sky);
            for (const Body body : planete::all_bodies) {
                rows[i].altitude_degrees[index_of(body)] = sky.bodies[body].altitude;
                rows[i].azimuth_degrees[index_of(body)] = sky.bodies[body].azimuth;
            }
        }
    });
}

void put_phases(const planete::PhaseRecord& phases, PhaseRow& row) {
    for (const Body body : planete::all_bodies) {
        const std::size_t i = index_of(body);
        row.diameter_arcsec[i] = phases.apparent_diameter[body] * arcseconds_per_degree;
        if (planete::is_planet(body)) {
            const planete::PlanetAspect& aspect = phases.planets[planete::planet_of(body)];
            row.elongation_degrees[i] = aspect.elongation;
            row.illuminated_fraction[i] = aspect.illuminated_fraction;
            row.east[i] = aspect.east;
        }
    }
    const std::size_t sun = index_of(Body::sun);
    const std::size_t moon = index_of(Body::moon);
    row.elongation_degrees[sun] = nan; // the Sun has no elongation from itself
    row.illuminated_fraction[sun] = nan;
    row.east[sun] = false;
    row.elongation_degrees[moon] = phases.moon.elongation;
    row.illuminated_fraction[moon] = phases.moon.illuminated_fraction;
    row.east[moon] = phases.moon.waxing;
    row.moon_phase_angle_degrees = phases.moon.phase_angle;
}

void phases(const Doubles& jd, py::array& out, int threads, int theory, double delta_t) {
    const planete::TheoryChoice choice =
        choice_of(theory, delta_t, static_cast<int>(planete::Frame::apparent));
    each_instant<PhaseRow>(
        jd, choice, out, threads,
        [&choice](JulianDate day, const planete::InstantRecord& record, PhaseRow& row) {
            planete::PhaseRecord phase{};
            planete::phase_and_elongation(day, choice, record, phase);
            put_phases(phase, row);
        });
}

// The day of an event as planete-tabel writes it: the seconds since the start
// of the local day, rounded and kept within the day.
std::int64_t local_second(double jd, double day_start) {
    const double rounded = std::round((jd - day_start) * static_cast<double>(seconds_per_day));
    return rounded < 0.0 ? 0
           : rounded > static_cast<double>(seconds_per_day - 1)
               ? seconds_per_day - 1
               : static_cast<std::int64_t>(rounded);
}

// One crossing of an altitude level, or one level not crossed.
struct LevelRecord {
    Body body;
    std::size_t level; // the index of its altitude
    planete::LevelCrossing crossing;
    planete::DayState state; // crosses on a crossing
};

struct DayResult {
    planete::DayEvents events;
    planete::Status status;
    // The altitudes' crossings in time order (a body's before the next
    // body's at one instant), then the levels not crossed by level and body.
    std::vector<LevelRecord> levels;
};

// The crossings of the altitudes by the nine bodies over the day from
// start, into day.levels; day.status the first refusal or fault.
void day_levels_of(DayResult& day, JulianDate start, const planete::TheoryChoice& choice,
                   const planete::ObserverPlace& place, const planete::Atmosphere& atmosphere,
                   const std::vector<double>& altitudes) {
    std::vector<planete::LevelCrossings> found(altitudes.size());
    std::vector<LevelRecord> states;
    for (const Body body : planete::all_bodies) {
        day.status =
            planete::altitude_crossings(body, start, choice, place, atmosphere, altitudes, found);
        if (!day.status.ok()) {
            return;
        }
        for (std::size_t l = 0; l < found.size(); ++l) {
            for (int k = 0; k < found[l].count; ++k) {
                day.levels.push_back(LevelRecord{body, l,
                                                 found[l].crossing[static_cast<std::size_t>(k)],
                                                 planete::DayState::crosses});
            }
            if (found[l].state != planete::DayState::crosses) {
                states.push_back(LevelRecord{body, l, {}, found[l].state});
            }
        }
    }
    std::stable_sort(day.levels.begin(), day.levels.end(),
                     [](const LevelRecord& a, const LevelRecord& b) {
                         return a.crossing.time.days < b.crossing.time.days;
                     });
    std::stable_sort(states.begin(), states.end(),
                     [](const LevelRecord& a, const LevelRecord& b) { return a.level < b.level; });
    day.levels.insert(day.levels.end(), states.begin(), states.end());
}

// Rows of one computed day: its events in time order, then its levels not
// crossed (the horizon of each body, then the Sun's twilights); a fault row
// alone for a day stopped by a fault.
std::size_t day_rows(const DayResult& day, std::int64_t day_number, int offset_minutes,
                     const planete::Atmosphere& atmosphere, const std::vector<double>& altitudes,
                     std::int32_t day_index, EventRow* out) {
    EventRow base{};
    base.jd = nan;
    base.azimuth_degrees = nan;
    base.altitude_degrees = nan;
    base.level_degrees = nan;
    base.day = day_number - epoch_day_number;
    base.ut = not_a_time;
    base.local_time = not_a_time;
    base.status = fields_of(day.status);
    base.day_index = day_index;
    std::size_t count = 0;
    const auto put = [&](const EventRow& row) {
        if (out != nullptr) {
            out[count] = row;
        }
        ++count;
    };
    if (!day.status.ok()) {
        EventRow row = base;
        row.kind = fault_kind;
        put(row);
        return count;
    }
    const double day_start = static_cast<double>(day_number) - 0.5 - offset_minutes / 1440.0;
    const std::int64_t day_seconds = base.day * seconds_per_day;
    const auto timed = [&](EventRow row, double jd) {
        row.jd = jd;
        const std::int64_t local = local_second(jd, day_start);
        row.local_time = day_seconds + local;
        row.ut = row.local_time - std::int64_t{offset_minutes} * 60;
        put(row);
    };
    std::size_t next_level = 0;
    const auto crossings_until = [&](double jd) {
        for (; next_level < day.levels.size() &&
               day.levels[next_level].state == planete::DayState::crosses &&
               day.levels[next_level].crossing.time.days < jd;
             ++next_level) {
            const LevelRecord& level = day.levels[next_level];
            EventRow row = base;
            row.body = static_cast<std::int32_t>(level.body);
            row.kind = first_level_kind + (level.crossing.upward ? 0 : 1);
            row.azimuth_degrees = level.crossing.azimuth;
            row.level_degrees = altitudes[level.level];
            timed(row, level.crossing.time.days);
        }
    };
    for (int i = 0; i < day.events.count; ++i) {
        const planete::SkyEvent& event = day.events.events[static_cast<std::size_t>(i)];
        crossings_until(event.time.days);
        EventRow row = base;
        row.body = static_cast<std::int32_t>(event.body);
        row.kind = static_cast<std::int32_t>(event.kind);
        row.jd = event.time.days;
        row.azimuth_degrees = event.azimuth;
        if (event.kind == planete::EventKind::transit) {
            row.altitude_degrees = event.altitude + planete::refraction(event.altitude, atmosphere);
        }
        timed(row, event.time.days);
    }
    crossings_until(std::numeric_limits<double>::infinity());
    const auto state = [&](Body body, int level, planete::DayState s) {
        if (s != planete::DayState::crosses) {
            EventRow row = base;
            row.body = static_cast<std::int32_t>(body);
            row.kind =
                first_state_kind + 2 * level + (s == planete::DayState::always_below ? 1 : 0);
            put(row);
        }
    };
    for (const Body body : planete::all_bodies) {
        state(body, 0, day.events.horizon[body]);
    }
    for (std::size_t t = 0; t < day.events.twilight.size(); ++t) {
        state(Body::sun, static_cast<int>(t) + 1, day.events.twilight[t]);
    }
    for (; next_level < day.levels.size(); ++next_level) {
        const LevelRecord& level = day.levels[next_level];
        EventRow row = base;
        row.body = static_cast<std::int32_t>(level.body);
        row.kind = first_level_kind + (level.state == planete::DayState::always_above ? 2 : 3);
        row.level_degrees = altitudes[level.level];
        put(row);
    }
    return count;
}

// The events of local days (day numbers: JD at noon) at one place, as rows.
// Returns a structured array made by `make_rows(count)` of the package.
py::array day_events(const Longs& day_numbers, double latitude, double longitude, double height,
                     int offset_minutes, double pressure, double temperature, int threads,
                     const py::function& make_rows, int theory, double delta_t,
                     const std::vector<double>& altitudes) {
    const planete::TheoryChoice choice =
        choice_of(theory, delta_t, static_cast<int>(planete::Frame::apparent));
    const auto count = static_cast<std::size_t>(day_numbers.size());
    const std::int64_t* numbers = day_numbers.data();
    const planete::ObserverPlace place{latitude, longitude, height};
    const planete::Atmosphere atmosphere{pressure, temperature};
    std::vector<DayResult> days(count);
    std::vector<std::size_t> first_row(count + 1, 0);
    // Blocks of a few days: a day takes about a millisecond.
    constexpr std::size_t block_days = 16;
    run_interruptible(
        count, threads,
        [&](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i) {
                const double start =
                    static_cast<double>(numbers[i]) - 0.5 - offset_minutes / 1440.0;
                days[i].status = planete::day_events({start}, choice, place, days[i].events);
                if (days[i].status.ok() && !altitudes.empty()) {
                    day_levels_of(days[i], {start}, choice, place, atmosphere, altitudes);
                }
            }
        },
        block_days);
    for (std::size_t i = 0; i < count; ++i) {
        first_row[i + 1] = first_row[i] + day_rows(days[i], numbers[i], offset_minutes, atmosphere,
                                                   altitudes, 0, nullptr);
    }
    py::array out = make_rows(first_row[count]);
    EventRow* rows = rows_of<EventRow>(out, first_row[count]);
    run_interruptible(count, threads, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            day_rows(days[i], numbers[i], offset_minutes, atmosphere, altitudes,
                     static_cast<std::int32_t>(i), rows + first_row[i]);
        }
    });
    return out;
}

// The first event of each kind after each instant, for one body at one
// place: rows[i·kinds + k] of after[i] and kinds[k] (EventKind codes).
void next_event(const Doubles& after, int body, const std::vector<int>& kinds, double latitude,
                double longitude, double height, double pressure, double temperature,
                py::array& out, int threads, int theory, double delta_t) {
    const planete::TheoryChoice choice =
        choice_of(theory, delta_t, static_cast<int>(planete::Frame::apparent));
    if (body < 1 || body > bodies) {
        throw py::value_error("internal: a body code out of range");
    }
    const auto count = static_cast<std::size_t>(after.size());
    const double* instants = after.data();
    const planete::ObserverPlace place{latitude, longitude, height};
    const planete::Atmosphere atmosphere{pressure, temperature};
    NextRow* rows = rows_of<NextRow>(out, count * kinds.size());
    run_interruptible(
        count, threads,
        [&](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i) {
                for (std::size_t k = 0; k < kinds.size(); ++k) {
                    planete::NextEvent next{};
                    const planete::Status status = planete::next_day_event(
                        static_cast<Body>(body), static_cast<planete::EventKind>(kinds[k]),
                        {instants[i]}, choice, place, next);
                    NextRow row{};
                    row.jd = nan;
                    row.azimuth_degrees = nan;
                    row.altitude_degrees = nan;
                    row.ut = not_a_time;
                    row.status = fields_of(status);
                    row.kind = kinds[k];
                    row.state = static_cast<std::int32_t>(next.state);
                    if (status.ok() && next.found) {
                        row.jd = next.event.time.days;
                        row.azimuth_degrees = next.event.azimuth;
                        if (next.event.kind == planete::EventKind::transit) {
                            row.altitude_degrees =
                                next.event.altitude +
                                planete::refraction(next.event.altitude, atmosphere);
                        }
                        row.ut =
                            std::llround((row.jd - static_cast<double>(epoch_day_number) + 0.5) *
                                         static_cast<double>(seconds_per_day));
                    }
                    rows[i * kinds.size() + k] = row;
                }
            }
        },
        4);
}

AlmanacRow almanac_row(const planete::AlmanacEvent& event) {
    AlmanacRow row{};
    row.jd = event.time.days;
    row.value = event.value;
    const planete::LunarEclipse& x = event.eclipse;
    row.umbral_magnitude = x.umbral_magnitude;
    row.penumbral_magnitude = x.penumbral_magnitude;
    row.gamma_degrees = x.gamma;
    const JulianDate contacts[] = {x.penumbral_begin, x.partial_begin, x.total_begin,
                                   x.total_end,       x.partial_end,   x.penumbral_end};
    for (std::size_t c = 0; c < std::size(contacts); ++c) {
        row.contacts[c] = contacts[c].days;
    }
    // The instant is already a whole second.
    row.ut = std::llround((event.time.days - static_cast<double>(epoch_day_number) + 0.5) *
                          static_cast<double>(seconds_per_day));
    row.kind = static_cast<std::int32_t>(event.kind);
    row.body = static_cast<std::int32_t>(event.body);
    row.other = static_cast<std::int32_t>(event.other);
    return row;
}

// The search of one part of the span: its events, or the fault that stopped it.
struct AlmanacPart {
    double start = 0.0;
    double end = 0.0;
    std::vector<planete::AlmanacEvent> events;
    planete::Status status{};
};

// The events of [start, end) for a selection: the span cut into the
// library's own parts (almanac_part_days on its grid of Julian dates),
// searched on the threads, each part alone, and joined in time order. The
// library's search of a part does not depend on the rest of the span, so the
// rows are the same for any number of threads. A part stopped by a fault is
// one fault row at its start; the other parts go on. Returns a structured
// array made by `make_rows(count)` of the package.
py::array almanac(double start, double end, const std::vector<bool>& kinds,
                  const std::vector<bool>& bodies_selected, int threads,
                  const py::function& make_rows, int theory, double delta_t) {
    const planete::TheoryChoice choice =
        choice_of(theory, delta_t, static_cast<int>(planete::Frame::apparent));
    if (kinds.size() != static_cast<std::size_t>(planete::almanac_kind_count) ||
        bodies_selected.size() != static_cast<std::size_t>(bodies)) {
        throw py::value_error("internal: a selection of the wrong size");
    }
    planete::AlmanacSelection selection{};
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        selection.kinds[k] = kinds[k];
    }
    for (const Body body : planete::all_bodies) {
        selection.bodies[body] = bodies_selected[index_of(body)];
    }
    // The package has refused a span the library does not take, and one whose
    // rows could not be held, before any work.
    if (!planete::almanac_takes({start}, {end}, choice)) {
        throw py::value_error("internal: a span the almanac does not take");
    }
    std::vector<AlmanacPart> parts;
    parts.reserve(planete::almanac_part_count({start}, {end}));
    for (double from = start; from < end;) {
        const double to =
            planete::almanac_part_end(planete::JulianDate{from}, planete::JulianDate{end}).days;
        parts.push_back(AlmanacPart{from, to, {}, {}});
        from = to;
    }
    std::atomic<bool> out_of_memory{false};
    {
        run_interruptible(
            parts.size(), threads,
            [&](std::size_t begin, std::size_t stop) {
                std::array<planete::AlmanacEvent, 64> buffer{};
                try {
                    for (std::size_t i = begin; i < stop; ++i) {
                        AlmanacPart& part = parts[i];
                        double from = part.start;
                        for (;;) {
                            planete::AlmanacChunk chunk{};
                            part.status = planete::almanac_events({from}, {part.end}, selection,
                                                                  choice, buffer, chunk);
                            if (!part.status.ok()) {
                                part.events.clear();
                                break;
                            }
                            part.events.insert(part.events.end(), buffer.begin(),
                                               buffer.begin() +
                                                   static_cast<std::ptrdiff_t>(chunk.count));
                            if (chunk.complete) {
                                break;
                            }
                            from = chunk.resume.days;
                        }
                    }
                } catch (const std::bad_alloc&) {
                    out_of_memory = true;
                }
            },
            1);
    }
    if (out_of_memory) {
        throw std::bad_alloc();
    }
    std::size_t count = 0;
    for (const AlmanacPart& part : parts) {
        count += part.status.ok() ? part.events.size() : 1;
    }
    py::array out = make_rows(count);
    AlmanacRow* rows = rows_of<AlmanacRow>(out, count);
    std::size_t at = 0;
    for (const AlmanacPart& part : parts) {
        if (!part.status.ok()) {
            AlmanacRow row{};
            fill_nan(row);
            row.jd = part.start;
            row.ut = not_a_time;
            row.status = fields_of(part.status);
            row.kind = almanac_fault_kind;
            rows[at++] = row;
            continue;
        }
        for (const planete::AlmanacEvent& event : part.events) {
            rows[at++] = almanac_row(event);
        }
    }
    return out;
}

// The records of a search in the buffer-and-resume form, the whole span,
// each turned into a tuple. The package has checked the arguments: a
// refusal is an internal error.
template <class Record, class Search, class Tuple>
py::list all_records(double start, double end, Search search, Tuple tuple) {
    std::array<Record, 32> buffer{};
    py::list out;
    planete::JulianDate from{start};
    for (;;) {
        planete::AlmanacChunk chunk{};
        if (!search(from, planete::JulianDate{end}, std::span<Record>(buffer), chunk).ok()) {
            throw py::value_error("internal: a span or a place the search does not take");
        }
        for (std::size_t k = 0; k < chunk.count; ++k) {
            out.append(tuple(buffer[k]));
        }
        if (chunk.complete) {
            return out;
        }
        from = chunk.resume;
    }
}

// transits: (planet, at_place, I, II, greatest, III, IV, least, the Sun's and
// the planet's semidiameter, the Sun's five altitudes) per transit; place
// (latitude, longitude, height) or None.
py::list transit_records(double start, double end, double delta_t,
                         const std::optional<std::array<double, 3>>& place) {
    const planete::TheoryChoice choice{planete::Theory::precise, delta_t};
    const auto search = [&](planete::JulianDate from, planete::JulianDate to,
                            std::span<planete::Transit> buffer, planete::AlmanacChunk& chunk) {
        if (place) {
            const planete::ObserverPlace at{(*place)[0], (*place)[1], (*place)[2]};
            return planete::transits(from, to, choice, at, buffer, chunk);
        }
        return planete::transits(from, to, choice, buffer, chunk);
    };
    return all_records<planete::Transit>(start, end, search, [](const planete::Transit& t) {
        const auto& a = t.sun_altitude;
        return py::make_tuple(index_of(t.planet), t.at_place, t.contact_1.days, t.contact_2.days,
                              t.greatest.days, t.contact_3.days, t.contact_4.days,
                              t.least_separation, t.sun_semidiameter, t.planet_semidiameter,
                              py::make_tuple(a[0], a[1], a[2], a[3], a[4]));
    });
}

// occultations: (planet, first, disappearance, hidden, greatest, uncovered,
// reappearance, last, least, the Moon's and the planet's semidiameter,
// graze, the position angles, bright limbs, planet's and Sun's altitudes (two
// each), illuminated fraction, waxing) per occultation.
py::list occultation_records(double start, double end, double delta_t,
                             const std::array<double, 3>& place) {
    const planete::TheoryChoice choice{planete::Theory::precise, delta_t};
    const planete::ObserverPlace at{place[0], place[1], place[2]};
    const auto search = [&](planete::JulianDate from, planete::JulianDate to,
                            std::span<planete::Occultation> buffer, planete::AlmanacChunk& chunk) {
        return planete::occultations(from, to, choice, at, buffer, chunk);
    };
    return all_records<planete::Occultation>(start, end, search, [](const planete::Occultation& o) {
        return py::make_tuple(index_of(o.planet), o.first_contact.days, o.disappearance.days,
                              o.hidden.days, o.greatest.days, o.uncovered.days, o.reappearance.days,
                              o.last_contact.days, o.least_separation, o.moon_semidiameter,
                              o.planet_semidiameter, o.graze,
                              py::make_tuple(o.position_angle[0], o.position_angle[1]),
                              py::make_tuple(o.bright_limb[0], o.bright_limb[1]),
                              py::make_tuple(o.planet_altitude[0], o.planet_altitude[1]),
                              py::make_tuple(o.sun_altitude[0], o.sun_altitude[1]),
                              o.moon_illuminated_fraction, o.moon_waxing);
    });
}

// Julian dates of civil dates and times, as planete-tabel takes them, each
// checked by the library's calendar. Returns (index, the DateCheck code) of
// the first element refused, or (-1, 0).
py::tuple julian_day(const Longs& year, const Longs& month, const Longs& day, const Longs& hour,
                     const Longs& minute, const Doubles& second, Doubles& out) {
    const auto count = static_cast<std::size_t>(year.size());
    for (const py::ssize_t size :
         {month.size(), day.size(), hour.size(), minute.size(), second.size(), out.size()}) {
        if (static_cast<std::size_t>(size) != count) {
            throw py::value_error("internal: arrays of different sizes");
        }
    }
    const std::int64_t* y = year.data();
    const std::int64_t* mo = month.data();
    const std::int64_t* d = day.data();
    const std::int64_t* h = hour.data();
    const std::int64_t* mi = minute.data();
    const double* s = second.data();
    double* jd = out.mutable_data();
    for (std::size_t i = 0; i < count; ++i) {
        const planete::DateCheck check =
            planete::check_civil_instant(y[i], mo[i], d[i], h[i], mi[i], s[i]);
        if (check != planete::DateCheck::valid) {
            return py::make_tuple(static_cast<py::ssize_t>(i), static_cast<int>(check));
        }
        jd[i] = planete::julian_date(
                    static_cast<std::int16_t>(h[i]), static_cast<std::int16_t>(mi[i]), 0, 0,
                    static_cast<std::int16_t>(d[i]), static_cast<std::int16_t>(mo[i]),
                    static_cast<std::int16_t>(y[i]), s[i])
                    .days;
    }
    return py::make_tuple(-1, static_cast<int>(planete::DateCheck::valid));
}

// The codes of the calendar's answers (DateCheck), by their identifiers.
py::dict date_checks() {
    py::dict d;
    for (int code = 0; code < planete::date_check_count; ++code) {
        d[planete::date_check_identifiers[code]] = code;
    }
    return d;
}

// ΔT (seconds) that a computation of each instant uses under a theory.
void delta_t(const Doubles& jd, int theory, double delta_t_seconds, Doubles& out) {
    const planete::TheoryChoice choice =
        choice_of(theory, delta_t_seconds, static_cast<int>(planete::Frame::apparent));
    const auto count = static_cast<std::size_t>(out.size());
    const Column days = column_of(jd, count);
    double* seconds = out.mutable_data();
    for (std::size_t i = 0; i < count; ++i) {
        seconds[i] = planete::theory_delta_t({days[i]}, choice);
    }
}

void refraction(const Doubles& altitude, const Doubles& pressure, const Doubles& temperature,
                Doubles& out) {
    const auto count = static_cast<std::size_t>(out.size());
    const Column h = column_of(altitude, count);
    const Column p = column_of(pressure, count);
    const Column t = column_of(temperature, count);
    double* r = out.mutable_data();
    for (std::size_t i = 0; i < count; ++i) {
        r[i] = planete::refraction(h[i], {p[i], t[i]});
    }
}

// A row's fields for the package's numpy dtype: [names, formats, offsets,
// itemsize], each format with its axis ("(9,)f8") where it has one.
template <class Row, std::size_t n> py::list describe(const std::array<Field, n>& fields) {
    py::list names;
    py::list formats;
    py::list offsets;
    for (const Field& f : fields) {
        names.append(f.name);
        formats.append(f.count > 0 ? "(" + std::to_string(f.count) + ",)" + f.format
                                   : std::string(f.format));
        offsets.append(f.offset);
    }
    py::list result;
    result.append(names);
    result.append(formats);
    result.append(offsets);
    result.append(sizeof(Row));
    return result;
}

py::dict layouts() {
    py::dict d;
    d["positions"] = describe<PositionRow>(position_fields);
    d["observe"] = describe<ObserveRow>(observe_fields);
    d["phases"] = describe<PhaseRow>(phase_fields);
    d["events"] = describe<EventRow>(event_fields);
    d["almanac"] = describe<AlmanacRow>(almanac_fields);
    d["next"] = describe<NextRow>(next_fields);
    return d;
}

// The library's names of the bodies and of the kinds, in their enumerations'
// order, and the levels that a day's states name ("horizon", "-6deg", ...).
py::dict names() {
    py::dict d;
    py::list bodies;
    for (const planete::BodyFacts& facts : planete::body_table) {
        bodies.append(facts.identifier);
    }
    d["bodies"] = bodies;
    py::list csv_names; // planete-tabel's names of them, which the package takes too
    for (const planete::BodyFacts& facts : planete::body_table) {
        csv_names.append(facts.csv_name);
    }
    d["body_csv_names"] = csv_names;
    d["event_kinds"] = py::cast(std::vector<std::string>(planete::event_kind_identifiers.begin(),
                                                         planete::event_kind_identifiers.end()));
    py::list levels;
    levels.append("horizon");
    for (const double altitude : planete::twilight_altitudes) {
        char text[16];
        std::snprintf(text, sizeof text, "%gdeg", altitude);
        levels.append(text);
    }
    d["day_levels"] = levels;
    d["almanac_kinds"] = py::cast(std::vector<std::string>(
        planete::almanac_kind_identifiers.begin(), planete::almanac_kind_identifiers.end()));
    return d;
}

// The ranges of a place and its air that the programs take, and the air of
// the defaults: {name: (lowest, highest)}, {name: value}.
py::dict observer_limits() {
    const planete::ObserverLimits& l = planete::observer_limits;
    py::dict d;
    const auto range = [](const planete::ValueRange& r) {
        return py::make_tuple(r.lowest, r.highest);
    };
    d["latitude"] = range(l.latitude);
    d["longitude"] = range(l.longitude);
    d["height"] = range(l.height);
    d["pressure"] = range(l.pressure);
    d["temperature"] = range(l.temperature);
    py::dict air;
    air["pressure"] = planete::standard_atmosphere.pressure;
    air["temperature"] = planete::standard_atmosphere.temperature;
    py::dict both;
    both["ranges"] = d;
    both["standard_air"] = air;
    return both;
}

// The eclipses of the Sun (<planete/solar_eclipse.hpp>), always by the
// precise theory with delta_t (NaN: the library's): plain tuples, which the
// package turns into its structured arrays. A refusal is a ValueError.
planete::TheoryChoice eclipse_choice(double delta_t) {
    return planete::TheoryChoice{planete::Theory::precise, delta_t, planete::Frame::apparent};
}

void eclipse_status(const planete::Status& status) {
    if (status.fault == planete::FaultNumber::argument_refused) {
        throw py::value_error("outside the precise theory's years (1000 to 3000) or refused");
    }
    if (!status.ok()) {
        throw std::runtime_error("a floating fault in the eclipses' search");
    }
}

py::tuple eclipse_tuple(const planete::SolarEclipse& e) {
    return py::make_tuple(static_cast<int>(e.kind), e.central, e.greatest.days, e.delta_t,
                          e.latitude, e.longitude, e.magnitude, e.gamma, e.sun_altitude, e.duration,
                          e.width, e.central_begin.days, e.central_end.days);
}

py::list solar_eclipses(double start, double end, double delta_t) {
    py::list out;
    std::array<planete::SolarEclipse, 32> buffer{};
    planete::AlmanacChunk chunk{0, planete::JulianDate{start}, false};
    while (!chunk.complete) {
        eclipse_status(planete::solar_eclipses(chunk.resume, planete::JulianDate{end},
                                               eclipse_choice(delta_t), buffer, chunk));
        for (std::size_t k = 0; k < chunk.count; ++k) {
            out.append(eclipse_tuple(buffer[k]));
        }
    }
    return out;
}

// The eclipse with its greatest eclipse at `greatest` (to the second).
planete::SolarEclipse eclipse_at(double greatest, double delta_t) {
    planete::SolarEclipse e{};
    planete::AlmanacChunk chunk{};
    eclipse_status(planete::solar_eclipses(
        planete::JulianDate{greatest - 0.5}, planete::JulianDate{greatest + 0.5},
        eclipse_choice(delta_t), std::span<planete::SolarEclipse>(&e, 1), chunk));
    if (chunk.count == 0) {
        throw py::value_error("no eclipse of the Sun within half a day of that instant");
    }
    return e;
}

py::tuple local_solar_eclipse(double near, double latitude, double longitude, double height,
                              double delta_t) {
    planete::LocalSolarEclipse e{};
    eclipse_status(planete::local_solar_eclipse(
        planete::JulianDate{near}, {latitude, longitude, height}, eclipse_choice(delta_t), e));
    py::list times;
    for (const planete::JulianDate t : e.times) {
        times.append(t.days);
    }
    return py::make_tuple(
        static_cast<int>(e.kind), e.seen, e.magnitude, e.obscuration, times,
        py::cast(std::vector<double>(e.sun_altitude.begin(), e.sun_altitude.end())),
        py::cast(std::vector<double>(e.sun_azimuth.begin(), e.sun_azimuth.end())), e.sunrise.days,
        e.sunset.days);
}

py::list solar_eclipse_path(double greatest, double step, double delta_t) {
    const planete::SolarEclipse eclipse = eclipse_at(greatest, delta_t);
    py::list out;
    std::array<planete::EclipsePathPoint, 64> buffer{};
    planete::AlmanacChunk chunk{0, planete::JulianDate{-std::numeric_limits<double>::infinity()},
                                false};
    while (!chunk.complete) {
        eclipse_status(planete::solar_eclipse_path(eclipse, step, chunk.resume,
                                                   eclipse_choice(delta_t), buffer, chunk));
        for (std::size_t k = 0; k < chunk.count; ++k) {
            const planete::EclipsePathPoint& p = buffer[k];
            out.append(py::make_tuple(p.time.days, p.central_latitude, p.central_longitude,
                                      p.north_latitude, p.north_longitude, p.south_latitude,
                                      p.south_longitude));
        }
    }
    return out;
}

py::list solar_eclipse_penumbra(double greatest, double step, double delta_t) {
    const planete::SolarEclipse eclipse = eclipse_at(greatest, delta_t);
    py::list out;
    std::array<planete::PenumbraPoint, 64> buffer{};
    planete::AlmanacChunk chunk{0, planete::JulianDate{-std::numeric_limits<double>::infinity()},
                                false};
    while (!chunk.complete) {
        eclipse_status(planete::solar_eclipse_penumbra(eclipse, step, chunk.resume,
                                                       eclipse_choice(delta_t), buffer, chunk));
        for (std::size_t k = 0; k < chunk.count; ++k) {
            const planete::PenumbraPoint& p = buffer[k];
            out.append(py::make_tuple(p.time.days, p.north_latitude, p.north_longitude,
                                      p.south_latitude, p.south_longitude, p.limb_latitude[0],
                                      p.limb_longitude[0], p.limb_latitude[1],
                                      p.limb_longitude[1]));
        }
    }
    return out;
}

} // namespace
} // namespace planete_python

PYBIND11_MODULE(_planete, m) {
    using namespace planete_python;
    m.doc() = "The compiled loops of the planete package; use the package, not this module.";
    m.attr("__version__") = program_version;
    m.attr("body_count") = bodies;
    m.attr("planet_count") = planets;
    m.attr("first_state_kind") = first_state_kind;
    m.attr("fault_kind") = fault_kind;
    m.attr("first_level_kind") = first_level_kind;
    m.attr("event_kind_count") = planete::event_kind_count;
    m.attr("next_event_search_days") = planete::next_event_search_days;
    m.attr("almanac_fault_kind") = almanac_fault_kind;
    m.def("layouts", &layouts);
    m.def("names", &names);
    m.def("observer_limits", &observer_limits);
    m.def("julian_day", &julian_day);
    m.attr("date_checks") = date_checks();
    m.attr("calendar_years") =
        py::make_tuple(planete::calendar_first_year, planete::calendar_last_year);
    // The theory arguments default to the program's theory.
    m.def("positions", &positions, py::arg("jd"), py::arg("out"), py::arg("threads"),
          py::arg("theory") = 0, py::arg("delta_t") = planete_python::nan, py::arg("frame") = 0);
    m.def("observe", &observe, py::arg("jd"), py::arg("latitude"), py::arg("longitude"),
          py::arg("height"), py::arg("pressure"), py::arg("temperature"), py::arg("out"),
          py::arg("threads"), py::arg("theory") = 0, py::arg("delta_t") = planete_python::nan);
    m.def("phases", &phases, py::arg("jd"), py::arg("out"), py::arg("threads"),
          py::arg("theory") = 0, py::arg("delta_t") = planete_python::nan);
    m.def("day_events", &day_events, py::arg("day_numbers"), py::arg("latitude"),
          py::arg("longitude"), py::arg("height"), py::arg("offset_minutes"), py::arg("pressure"),
          py::arg("temperature"), py::arg("threads"), py::arg("make_rows"), py::arg("theory") = 0,
          py::arg("delta_t") = planete_python::nan, py::arg("altitudes") = std::vector<double>{});
    m.def("next_event", &next_event, py::arg("after"), py::arg("body"), py::arg("kinds"),
          py::arg("latitude"), py::arg("longitude"), py::arg("height"), py::arg("pressure"),
          py::arg("temperature"), py::arg("out"), py::arg("threads"), py::arg("theory") = 0,
          py::arg("delta_t") = planete_python::nan);
    m.def("refraction", &refraction);
    m.def("delta_t", &delta_t);
    m.attr("theory_codes") = py::make_tuple(static_cast<int>(planete::Theory::program),
                                            static_cast<int>(planete::Theory::precise));
    m.attr("frame_codes") = py::make_tuple(static_cast<int>(planete::Frame::apparent),
                                           static_cast<int>(planete::Frame::icrs));
    m.attr("precise_first_jd") = planete::precise_first_jd;
    m.attr("precise_last_jd") = planete::precise_last_jd;
    m.attr("almanac_kind_count") = planete::almanac_kind_count;
    m.attr("almanac_part_days") = planete::almanac_part_days;
    m.attr("almanac_most_part_events") = planete::almanac_most_part_events;
    // What the almanac keeps of each event while it searches, bytes.
    m.attr("almanac_event_bytes") = sizeof(planete::AlmanacEvent);
    m.attr("first_computable_jd") = planete::first_computable_jd;
    m.attr("last_computable_jd") = planete::last_computable_jd;
    m.def("almanac_part_count",
          [](double start, double end) { return planete::almanac_part_count({start}, {end}); });
    m.def("almanac_takes", [](double start, double end, int theory, double delta_t) {
        return planete::almanac_takes(
            {start}, {end}, choice_of(theory, delta_t, static_cast<int>(planete::Frame::apparent)));
    });
    m.def("solar_eclipses", &solar_eclipses);
    m.def("local_solar_eclipse", &local_solar_eclipse);
    m.def("solar_eclipse_path", &solar_eclipse_path);
    m.def("solar_eclipse_penumbra", &solar_eclipse_penumbra);
    m.def("almanac", &almanac, py::arg("start"), py::arg("end"), py::arg("kinds"),
          py::arg("bodies"), py::arg("threads"), py::arg("make_rows"), py::arg("theory") = 0,
          py::arg("delta_t") = planete_python::nan);
    m.def("transits", &transit_records, py::arg("start"), py::arg("end"), py::arg("delta_t"),
          py::arg("place"));
    m.def("occultations", &occultation_records, py::arg("start"), py::arg("end"),
          py::arg("delta_t"), py::arg("place"));
}
