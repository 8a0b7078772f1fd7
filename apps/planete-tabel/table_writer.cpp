#include "apps/planete-tabel/table_writer.hpp"

#include <cstdio>
#include <string>

#include "apps/planete-tabel/platform.hpp"

namespace {

// The estimate of an automatic line is made after this much work; the line
// is shown when the whole range looks longer than two seconds.
constexpr auto first_rows_time = std::chrono::milliseconds(250);
constexpr double shown_beyond_seconds = 2.0;
constexpr auto update_interval = std::chrono::milliseconds(200);

} // namespace

TableWriter::TableWriter(const ProgressSettings& progress)
    : progress_(progress), start_(Clock::now()) {
    if (progress_.total <= 0 ||
        (progress_.mode == ProgressMode::automatic && !progress_.error_is_terminal)) {
        progress_.mode = ProgressMode::never;
    }
    if (progress_.mode != ProgressMode::never) {
        erase_progress_on_interruption();
    }
}

bool TableWriter::write_output(std::string_view bytes) {
    return write_all(standard_output, bytes.data(), bytes.size());
}

bool TableWriter::write(const Block& block) {
    if (showing_ && (progress_.output_is_terminal || !block.notes.empty())) {
        erase_progress();
    }
    std::size_t written = 0;
    for (const BlockNote& note : block.notes) {
        if (!write_all(standard_output, block.data_at(written), note.at - written)) {
            return false;
        }
        written = note.at;
        // A message that cannot be written is lost; the rows go on.
        (void)write_all(standard_error, note.text.data(), note.text.size());
    }
    if (!write_all(standard_output, block.data_at(written), block.bytes.size() - written)) {
        return false;
    }
    flags_ |= block.flags;
    update_progress(block.instants);
    return true;
}

void TableWriter::update_progress(std::int64_t instants) {
    done_ += instants;
    if (progress_.mode == ProgressMode::never || done_ <= 0) {
        return;
    }
    const Clock::time_point now = Clock::now();
    const double elapsed = std::chrono::duration<double>(now - start_).count();
    if (progress_.mode == ProgressMode::automatic && !decided_) {
        if (now - start_ < first_rows_time) {
            return;
        }
        decided_ = true;
        const double estimate =
            elapsed / static_cast<double>(done_) * static_cast<double>(progress_.total);
        if (estimate <= shown_beyond_seconds) {
            progress_.mode = ProgressMode::never;
            return;
        }
    }
    if (showing_ && now - last_update_ < update_interval) {
        return;
    }
    last_update_ = now;
    const double rate = elapsed > 0.0 ? static_cast<double>(done_) / elapsed : 0.0;
    const auto left = static_cast<long long>(
        rate > 0.0 ? static_cast<double>(progress_.total - done_) / rate + 0.5 : 0.0);
    char line[160];
    const int length =
        std::snprintf(line, sizeof line,
                      "\rplanete-tabel: %lld din %lld momente, %.0f momente/s, mai raman "
                      "%lld:%02lld:%02lld",
                      static_cast<long long>(done_), static_cast<long long>(progress_.total), rate,
                      left / 3600, left / 60 % 60, left % 60);
    if (length <= 0) {
        return;
    }
    std::string text(line, static_cast<std::size_t>(length));
    const std::size_t visible = text.size() - 1;
    if (visible < shown_length_) {
        text.append(shown_length_ - visible, ' '); // covers the end of a longer line
    }
    shown_length_ = visible;
    showing_ = true;
    set_progress_columns(text.size() - 1); // with the blanks over a longer line
    (void)write_all(standard_error, text.data(), text.size());
}

void TableWriter::erase_progress() {
    std::string blank = "\r";
    blank.append(shown_length_, ' ').append("\r");
    (void)write_all(standard_error, blank.data(), blank.size());
    set_progress_columns(0);
    showing_ = false;
    shown_length_ = 0;
}

void TableWriter::end_progress() {
    if (showing_) {
        erase_progress();
    }
}
