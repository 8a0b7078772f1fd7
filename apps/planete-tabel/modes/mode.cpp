#include "apps/planete-tabel/modes/mode.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <planete/solar_eclipse.hpp>

#include "apps/planete-tabel/modes/eclipse_geojson.hpp"
#include "apps/planete-tabel/rows/observer_columns.hpp"
#include "apps/planete-tabel/rows/row_output.hpp"
#include "apps/planete-tabel/run/block_scheduler.hpp"
#include "apps/planete-tabel/run/platform.hpp"
#include "apps/planete-tabel/run/table_writer.hpp"
#include "apps/planete-tabel/values/theory_options.hpp"

namespace {

// Sizes of the work. A task's rows fit one block: a CSV row or a text block
// takes about 900 bytes, so a task of 256 instants fills about 230 kB. A
// worker has two blocks; it waits when a task needs more and the writer is
// busy with earlier tasks, so more instants per task would slow it down.
// Above 64 jobs, blocks and tasks are four times smaller, so that the blocks
// of 256 workers take at most 2 * 256 * (65 536 + row_size) bytes, 42 MB.
struct WorkSizes {
    std::size_t block_bytes;
    std::int64_t instants_per_task;
};
WorkSizes work_sizes(int jobs) {
    return jobs <= 64 ? WorkSizes{262144, 256} : WorkSizes{65536, 64};
}
// Standard input is cut into tasks of at most this many bytes of lines.
constexpr std::size_t task_line_bytes = 16384;
constexpr std::size_t read_chunk = 65536;

// How the reading of standard input ended.
struct InputEnd {
    bool delivered; // false: the output failed, and the reading stopped
    int read_error; // the errno of a read that failed; 0 at the end of the input
};

// Cuts standard input into tasks of whole lines. Of a line only its first
// kept_line_bytes are kept, whatever its length: the rest is skipped to its
// line end, and compute_task refuses the line by its length. Before a read
// that would wait, everything already read is computed and written, so that
// a program that writes one instant and waits gets its row.
InputEnd submit_standard_input(BlockScheduler& scheduler, std::int64_t lines_per_task) {
    const bool never_waits = is_regular_file(standard_input);
    std::vector<char> chunk(read_chunk);
    std::string partial; // the kept part of a line not yet ended
    partial.reserve(kept_line_bytes);
    Task task{0, 0, {}, 1};
    std::int64_t next_line = 1;
    auto submit_task = [&] {
        const bool ok = scheduler.submit(std::move(task));
        task = Task{0, 0, {}, next_line};
        return ok;
    };
    auto add_line = [&](std::string_view line) {
        task.lines.append(line).push_back('\n');
        ++task.count;
        ++next_line;
        return (task.count < lines_per_task && task.lines.size() < task_line_bytes) ||
               submit_task();
    };
    auto keep = [&](std::string_view piece) {
        partial.append(piece.substr(0, kept_line_bytes - partial.size()));
    };
    int read_error = 0;
    for (;;) {
        if (!never_waits && !input_ready(standard_input)) {
            if ((task.count > 0 && !submit_task()) || !scheduler.drain()) {
                return InputEnd{false, 0};
            }
        }
        const long got = read_some(standard_input, chunk.data(), chunk.size());
        if (got < 0) {
            read_error = errno; // read_some leaves the reason there
            break;
        }
        if (got == 0) {
            break;
        }
        std::string_view data(chunk.data(), static_cast<std::size_t>(got));
        for (std::size_t end = data.find('\n'); end != std::string_view::npos;
             end = data.find('\n')) {
            keep(data.substr(0, end));
            data.remove_prefix(end + 1);
            if (!add_line(partial)) {
                return InputEnd{false, 0};
            }
            partial.clear();
        }
        keep(data);
    }
    // A last line without its line end counts; after a failed read it may be
    // the beginning of a line, but it is all that was read of it.
    if (!partial.empty() && !add_line(partial)) {
        return InputEnd{false, 0};
    }
    return InputEnd{task.count == 0 || submit_task(), read_error};
}

// Writes all of text to standard error; a message that cannot be written is
// lost.
void write_message(std::string_view text) {
    (void)write_all(standard_error, text.data(), text.size());
}

// The exit code of a run, and its message when the output failed (with the
// errno of the write, write_error) or the input could not be read.
int exit_code(bool delivered, const TableWriter& writer, int read_error = 0) {
    if (!delivered) {
        write_message(std::string("planete-tabel: eroare la scrierea iesirii: ") +
                      std::strerror(writer.write_error()) + "\n");
        return 1;
    }
    const unsigned flags = writer.flags();
    if (read_error != 0) {
        write_message(std::string("planete-tabel: eroare la citirea intrarii: ") +
                      std::strerror(read_error) + "\n");
        return 1;
    }
    return (flags & met_bad_input) != 0 ? 2 : ((flags & met_fault) != 0 ? 1 : 0);
}

// The scheduler's settings of a run: its jobs, its blocks (a byte at a
// time to a terminal, where each row is written as soon as it is made) and
// the room of one instant's or one day's rows.
SchedulerSettings scheduler_settings(const RunSettings& run, bool output_is_terminal,
                                     std::size_t row_room) {
    SchedulerSettings settings;
    settings.jobs = run.jobs > 0 ? run.jobs : std::min(available_cpus(), most_jobs);
    settings.byte_limit = output_is_terminal ? 1
                          : run.block_bytes  ? run.block_bytes
                                             : work_sizes(settings.jobs).block_bytes;
    settings.row_room = row_room;
    // The tasks queued (at most two per job) with their lines, a chunk of
    // the input, and a megabyte for the messages and the rest.
    settings.reserve_bytes =
        2 * static_cast<std::size_t>(settings.jobs) * task_line_bytes + read_chunk + (1 << 20);
    return settings;
}

int run_table(const TableInput& input, const RunSettings& run) {
    const auto* range = std::get_if<InstantRange>(&input.instants);
    const auto* given = std::get_if<std::vector<Instant>>(&input.instants);
    const bool reads_input = std::holds_alternative<StandardInput>(input.instants);
    if (reads_input && is_terminal(standard_input)) {
        // Someone at a terminal who typed the bare name: say what is awaited.
        write_message(run.terminal_input_hint);
    }
    const std::int64_t range_size = range != nullptr ? range_count(*range) : 0;
    const bool output_is_terminal = is_terminal(standard_output);
    TableWriter writer(ProgressSettings{run.progress, range_size,
                                        static_cast<double>(run.test_rate), "momente",
                                        is_terminal(standard_error), output_is_terminal});
    BodyFilter filter;
    filter.listed = input.bodies.chosen;
    filter.columns = input.shown_columns;
    std::string header =
        csv_header(input.offset_minutes || input.time_zone, filter, shows_delta_t(input));
    // Before the line end.
    header.insert(header.size() - 1, observer_csv_header(input.columns, filter));
    if (input.format == OutputFormat::csv && !writer.write_output(header)) {
        return exit_code(false, writer);
    }
    if (input.format == OutputFormat::text && input.time_zone &&
        !writer.write_output(zone_heading(*input.time_zone))) {
        return exit_code(false, writer);
    }
    // In text, a place heads the blocks as it was read.
    if (input.format == OutputFormat::text && input.columns.observer &&
        !writer.write_output(place_heading(input.columns.observer->place) + "\n")) {
        return exit_code(false, writer);
    }
    // From a terminal each line is read, computed and written in turn.
    const SchedulerSettings settings =
        scheduler_settings(run, output_is_terminal, row_size + observer_row_size);
    const std::int64_t per_task = run.task_instants > 0 ? run.task_instants
                                  : reads_input && is_terminal(standard_input)
                                      ? 1
                                      : work_sizes(settings.jobs).instants_per_task;
    BlockScheduler scheduler(
        settings,
        [&input](const Task& task, BlockOutput& output) { compute_task(input, task, output); },
        writer);
    int read_error = 0;
    if (range != nullptr) {
        scheduler.run_numbered(range_size, per_task);
    } else if (given != nullptr) {
        scheduler.run_numbered(static_cast<std::int64_t>(given->size()), per_task);
    } else {
        read_error = submit_standard_input(scheduler, per_task).read_error;
    }
    const bool delivered = scheduler.finish();
    writer.end_progress();
    return exit_code(delivered, writer, read_error);
}

// Whole local days per task of the events: a day takes about a millisecond.
constexpr std::int64_t days_per_task = 32;

// How a mode of whole local days runs: its heading, the most bytes of one
// day's rows, the days per task unless --test-block sets them, and the work
// of a task.
struct DayWork {
    std::string heading;
    std::size_t day_room;
    std::int64_t days_per_task;
    TaskWork compute;
};

// The days of --from to --to on the workers of --jobs, whole days per task,
// with the progress line of the days.
int run_days(const RunSettings& run, std::int64_t day_count, const DayWork& work) {
    const bool output_is_terminal = is_terminal(standard_output);
    TableWriter writer(ProgressSettings{run.progress, day_count, static_cast<double>(run.test_rate),
                                        "zile", is_terminal(standard_error), output_is_terminal});
    if (!writer.write_output(work.heading)) {
        return exit_code(false, writer);
    }
    BlockScheduler scheduler(scheduler_settings(run, output_is_terminal, work.day_room),
                             work.compute, writer);
    scheduler.run_numbered(day_count,
                           run.task_instants > 0 ? run.task_instants : work.days_per_task);
    const bool delivered = scheduler.finish();
    writer.end_progress();
    return exit_code(delivered, writer);
}

// The events mode: the events of each local day at a place.
int run_events(const EventDays& days, const RunSettings& run) {
    return run_days(
        run, days.count,
        DayWork{events_heading(days.format, days.theory, days.clock, &days.observer.place),
                event_day_room(days), days_per_task,
                [&days](const Task& task, BlockOutput& output) {
                    compute_event_days(days, task, output);
                }});
}

// The almanac of the local days from --from to --to, in tasks that the
// workers search apart, cut at the ends of the library's parts (at the
// days' own borders when --test-block sets the days of a task); the library
// finds the events of adjacent spans as those of their union, so the rows
// are the same for any number of jobs and any cut.
// --eclipse-path: the eclipses of the Sun of the days, their paths as one
// GeoJSON FeatureCollection on standard output. Exit 1 on a fault (named) or
// an output that could not be written.
int run_eclipse_path(const AlmanacInput& input) {
    const AlmanacSpan span = almanac_span(input.days, 0, input.days.last - input.days.first + 1);
    planete::TheoryChoice choice{};
    choice.theory = planete::Theory::precise;
    choice.delta_t =
        input.theory.theory == planete::Theory::precise ? input.theory.delta_t : choice.delta_t;
    std::vector<planete::SolarEclipse> eclipses;
    std::array<planete::SolarEclipse, 16> buffer{};
    planete::AlmanacChunk chunk{0, span.start, false};
    planete::Status status{};
    while (!chunk.complete) {
        status = planete::solar_eclipses(chunk.resume, span.end, choice, buffer, chunk);
        if (!status.ok()) {
            break;
        }
        eclipses.insert(eclipses.end(), buffer.begin(),
                        buffer.begin() + static_cast<std::ptrdiff_t>(chunk.count));
    }
    std::string out;
    if (status.ok() && eclipse_geojson(eclipses, choice, out, status)) {
        const bool written = std::fwrite(out.data(), 1, out.size(), stdout) == out.size() &&
                             std::fflush(stdout) == 0;
        if (written) {
            return 0;
        }
        std::fputs("planete-tabel: iesirea nu a putut fi scrisa\n", stderr);
        return 1;
    }
    std::fprintf(stderr, "planete-tabel: eroare de calcul %03d (la %04X:%04X)%s\n",
                 static_cast<int>(status.fault), static_cast<unsigned>(status.location.routine),
                 static_cast<unsigned>(status.location.step),
                 status.fault == planete::FaultNumber::argument_refused
                     ? ": eclipsele de Soare se calculeaza doar pentru anii 1000-3000"
                     : "");
    return 1;
}

int run_almanac(const AlmanacInput& input, const RunSettings& run) {
    if (input.eclipse_path) {
        return run_eclipse_path(input);
    }
    // In text, the precise theory's line before the heading.
    std::string heading = input.format == OutputFormat::text ? theory_heading(input.theory) : "";
    if (input.format == OutputFormat::text && input.days.clock.named()) {
        heading += zone_heading(input.days.clock);
    }
    write_almanac_heading(heading, input.format, input.days, input.place.has_value());
    const AlmanacCut cut = run.task_instants > 0 ? AlmanacCut::at_days : AlmanacCut::at_parts;
    return run_days(run, input.days.last - input.days.first + 1,
                    DayWork{std::move(heading), almanac_day_room, almanac_days_per_task,
                            [&input, cut](const Task& task, BlockOutput& output) {
                                compute_almanac_task(input, cut, task, output);
                            }});
}

} // namespace

int run_mode(const Mode& mode, const RunSettings& settings) {
    if (const auto* table = std::get_if<TableInput>(&mode)) {
        return run_table(*table, settings);
    }
    if (const auto* days = std::get_if<EventDays>(&mode)) {
        return run_events(*days, settings);
    }
    return run_almanac(std::get<AlmanacInput>(mode), settings);
}
