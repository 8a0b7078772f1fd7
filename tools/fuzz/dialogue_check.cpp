#include "tools/fuzz/dialogue_check.hpp"

#include <span>
#include <string_view>

#include "apps/planete/run_dialogue.hpp"
#include "tests/data/screen_texts.hpp"
#include "tools/fuzz/fuzz_input.hpp"

namespace {

// The dialogue's fixed texts, from tests/data/screen_texts.txt.
namespace screen = planete::test_data::screen;
constexpr std::span<const std::string_view> title_lines = screen::title;
constexpr std::string_view clear_screen = "\x1b[H\x1b[2J";
constexpr std::string_view first_prompt = screen::prompts[0];
constexpr std::span<const std::string_view> later_prompts =
    std::span<const std::string_view>(screen::prompts).subspan(1);
constexpr std::string_view table_heading = screen::heading;
constexpr std::string_view table_credit = screen::credit;
constexpr std::span<const std::string_view> planet_labels = screen::planet_labels;
constexpr std::string_view sun_label = screen::sun_label;
constexpr std::string_view moon_label = screen::moon_label;
constexpr std::string_view crlf = "\r\n";
constexpr std::string_view break_echo = "^C\r\n";

// A reading position in one stretch of output.
struct Cursor {
    std::string_view rest;

    bool take(std::string_view text) {
        if (!rest.starts_with(text)) {
            return false;
        }
        rest.remove_prefix(text.size());
        return true;
    }
    // Takes text and the line end after it, or nothing.
    bool take_line(std::string_view text) {
        if (!rest.starts_with(text) || !rest.substr(text.size()).starts_with("\r\n")) {
            return false;
        }
        rest.remove_prefix(text.size() + 2);
        return true;
    }
    // Takes one or more characters for which `is` holds, at most `most`.
    template <class Is> std::size_t take_while(Is is, std::size_t most = std::string_view::npos) {
        std::size_t n = 0;
        while (n < rest.size() && n < most && is(rest[n])) {
            ++n;
        }
        rest.remove_prefix(n);
        return n;
    }
    bool at_end() const { return rest.empty(); }
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_upper_hex(char c) { return is_digit(c) || (c >= 'A' && c <= 'F'); }

// A cursor movement by row and column: up a row (or n), then to a column; or to a
// column alone.
bool take_row_and_column(Cursor& c) {
    const Cursor before = c;
    if (c.take("\x1b[")) {
        c.take_while(is_digit);
        if (!c.take("A")) {
            c = before;
        }
    }
    if (c.take("\x1b[") && c.take_while(is_digit) > 0 && c.take("G")) {
        return true;
    }
    c = before;
    return false;
}

// One letter drawn again by the erasing, at the right margin: a character of code 32
// or more (UTF-8 bytes on a UTF-8 terminal) with the marks that join it.
bool take_letter(Cursor& c) {
    if (c.rest.empty() || static_cast<unsigned char>(c.rest[0]) < 32 || c.rest[0] == 127) {
        return false;
    }
    c.rest.remove_prefix(1);
    c.take_while([](char ch) { return static_cast<unsigned char>(ch) >= 0x80; });
    return true;
}

// The erasing of the typed line by Esc, as the editor writes it, letter by letter:
// the cursor to the letter's first cell (backspaces, or by row and column), its one
// or two cells blanked, the cursor back on the first (as many backspaces, or by
// column); then, where the letter was typed elsewhere than there (after a line
// break), the cursor moved there by row and column, and where that is after the right
// margin, the letter before drawn again (the prompt's last one before the first). In front, U+FFFD
// for each byte of a character that the key cut off (UTF-8), each after a line end where it would
// pass the 80th column.
void skip_erasing(Cursor& c) {
    for (;;) {
        const Cursor before = c;
        c.take(crlf);
        if (!c.take("\xEF\xBF\xBD")) {
            c = before;
            break;
        }
    }
    for (;;) {
        const Cursor before = c;
        if (c.take_while([](char ch) { return ch == '\b'; }, 2) == 0) {
            take_row_and_column(c);
        }
        const std::size_t cells = c.take_while([](char ch) { return ch == ' '; }, 2);
        const bool back =
            cells > 0 && (c.take(std::string_view("\b\b", cells)) || take_row_and_column(c));
        if (!back) {
            c = before;
            return;
        }
        if (take_row_and_column(c)) {
            const Cursor moved = c;
            // A letter drawn again is followed by more erasing, the line end or "^C".
            if (take_letter(c) && !c.rest.starts_with("\b") && !c.rest.starts_with("\x1b[") &&
                !c.rest.starts_with(crlf) && !c.rest.starts_with(break_echo)) {
                c = moved;
            }
        }
    }
}

// A number in fixed point as the table prints it: right-justified in `width`
// columns or wider, with `decimals` decimals.
bool take_fixed(Cursor& c, std::size_t width, std::size_t decimals) {
    const std::size_t before = c.rest.size();
    c.take_while([](char ch) { return ch == ' '; });
    c.take("-");
    if (c.take_while(is_digit) == 0 || !c.take(".") ||
        c.take_while(is_digit, decimals) != decimals) {
        return false;
    }
    return before - c.rest.size() >= width;
}

bool take_position(Cursor& c, std::string_view label) {
    return c.take(label) && take_fixed(c, 6, 3) && c.take(screen::declination) &&
           take_fixed(c, 6, 3);
}

// The table from its first blank line to the credit's line end.
bool take_table(Cursor& c) {
    if (!c.take(crlf) || !c.take(table_heading) || !c.take(crlf) || !c.take(crlf)) {
        return false;
    }
    for (const std::string_view label : planet_labels) {
        if (!take_position(c, label) || !c.take(screen::magnitude) || !take_fixed(c, 3, 1) ||
            !c.take(crlf)) {
            return false;
        }
    }
    return c.take(crlf) && take_position(c, sun_label) && c.take(crlf) &&
           take_position(c, moon_label) && c.take(crlf) && c.take(crlf) && c.take(table_credit) &&
           c.take(crlf);
}

// What the program writes in answer to the Enter that ends the sixth answer: the line
// end, the Moon's warning line if any, the table.
bool is_table_stretch(std::string_view stretch) {
    Cursor c{stretch};
    skip_erasing(c);
    if (!c.take(crlf)) {
        return false;
    }
    c.take_line(screen::moon_warning);
    return take_table(c) && c.at_end();
}

struct Report {
    int number;
    unsigned routine;
};

std::optional<Report> take_report(Cursor& c) {
    if (!c.take("Runtime error ")) {
        return std::nullopt;
    }
    const std::string_view digits = c.rest.substr(0, 3);
    if (c.take_while(is_digit, 3) != 3 || !c.take(" at ")) {
        return std::nullopt;
    }
    const std::string_view routine = c.rest.substr(0, 4);
    if (c.take_while(is_upper_hex, 4) != 4 || !c.take(":") || c.take_while(is_upper_hex, 4) != 4 ||
        !c.take(".") || !c.take(crlf)) {
        return std::nullopt;
    }
    const int number = (digits[0] - '0') * 100 + (digits[1] - '0') * 10 + (digits[2] - '0');
    return Report{number, static_cast<unsigned>(std::stoul(std::string(routine), nullptr, 16))};
}

// The last stretch of a run that a report ends: the Enter's echo, the warning line
// where a computation made it, the report. Returns what is wrong, or nothing.
std::optional<std::string> report_stretch_finding(std::string_view stretch, int exit_code) {
    Cursor c{stretch};
    skip_erasing(c);
    if (!c.take(crlf)) {
        return "no line end before the run-time error report";
    }
    const bool malformed = exit_code == 106;
    if (!malformed) {
        c.take_line(screen::moon_warning);
    }
    const std::optional<Report> report = take_report(c);
    if (!report || !c.at_end()) {
        return "the output after the last answer is not one run-time error report";
    }
    if (report->number != exit_code) {
        return "the report's number is not the exit code";
    }
    const unsigned subsystem = report->routine >> 8;
    const bool from_reader = report->routine == 0x0102 || report->routine == 0x0103;
    if (malformed ? !from_reader : subsystem < 2 || subsystem > 5) {
        return "a report from a routine that cannot make it";
    }
    return std::nullopt;
}

// "^C" and a line end, after the erasing of an Esc, or after the echo of a line that
// the end of the input cut off; in the dialogue also after the prompt that came next,
// or after the cleared screen and the first prompt when the byte after the title key
// was Ctrl-C (read with the key, to tell where the key ends).
bool is_break_stretch(std::string_view stretch, bool output_terminal, bool after_prompt) {
    Cursor c{stretch};
    skip_erasing(c);
    c.take(crlf);
    if (after_prompt) {
        const Cursor before = c;
        if (!(c.take(output_terminal ? clear_screen : "") && c.take(first_prompt))) {
            c = before;
            for (const std::string_view prompt : later_prompts) {
                if (c.take(prompt)) {
                    break;
                }
            }
        }
    }
    return c.take(break_echo) && c.at_end();
}

// The output between reads: before the first, between each two, after the last.
std::vector<std::string_view> stretches_of(const DialogueRun& run) {
    std::vector<std::string_view> stretches;
    const std::string_view output(run.output);
    std::size_t start = 0;
    for (const std::size_t mark : run.output_at_read) {
        stretches.push_back(output.substr(start, mark - start));
        start = mark;
    }
    stretches.push_back(output.substr(start));
    return stretches;
}

std::string title_screen(bool terminal) {
    std::string screen(terminal ? clear_screen : std::string_view());
    for (const std::string_view line : title_lines) {
        screen.append(line).append(crlf);
    }
    return screen;
}

} // namespace

std::string_view output_after_last_read(const std::string& output,
                                        const std::vector<std::size_t>& output_at_read) {
    const std::size_t start = output_at_read.empty() ? 0 : output_at_read.back();
    return std::string_view(output).substr(start);
}

bool ends_by_break(std::string_view last_stretch) {
    return is_break_stretch(last_stretch, false, false);
}

DialogueRun run_dialogue_on(const std::uint8_t* data, std::size_t size) {
    const FuzzSettings settings = settings_of(data, size);
    ScriptedDevice device = device_for(settings, keys_of(data, size));
    const int exit_code = run_console(device, [] { run_dialogue(); });
    return DialogueRun{settings.output_terminal, std::move(device.output),
                       std::move(device.output_at_read), exit_code};
}

std::optional<std::string> dialogue_finding(const DialogueRun& run) {
    if (run.output_at_read.empty()) {
        return "the program ended without reading a key";
    }
    const std::vector<std::string_view> stretches = stretches_of(run);
    if (stretches.front() != title_screen(run.output_terminal)) {
        return "the title screen is not what comes before the first key";
    }
    std::size_t after_title = 1;
    while (after_title < stretches.size() && stretches[after_title].empty()) {
        ++after_title;
    }
    const bool left_at_title = after_title == stretches.size();
    if (!left_at_title) {
        const std::string_view next = stretches[after_title];
        const std::string prompt =
            std::string(run.output_terminal ? clear_screen : std::string_view()) +
            std::string(first_prompt);
        if (!next.starts_with(prompt) && !(next == break_echo && run.exit_code == 255)) {
            return "the title key is not followed by the cleared screen and the first prompt";
        }
    }
    std::size_t tables = 0;
    for (std::size_t i = 1; i < stretches.size(); ++i) {
        tables += is_table_stretch(stretches[i]) ? 1U : 0U;
    }
    const std::string_view last = stretches.back();
    switch (run.exit_code) {
    case 0:
        if (left_at_title) {
            return std::nullopt;
        }
        if (tables != 1) {
            return "an ordinary end without exactly one table";
        }
        if (!is_table_stretch(last)) {
            Cursor c{last};
            skip_erasing(c);
            c.take(crlf);
            if (!c.at_end()) {
                return "something written after the closing line";
            }
        }
        return std::nullopt;
    case 255:
        if (tables > 1) {
            return "more than one table";
        }
        if (!is_break_stretch(last, run.output_terminal, true)) {
            return "exit 255 without ^C and a line end at the end";
        }
        return std::nullopt;
    case 106:
    case 200:
    case 205:
    case 207:
        if (tables != 0) {
            return "a table before the run-time error report";
        }
        return report_stretch_finding(last, run.exit_code);
    default:
        return "an exit code the program does not have: " + std::to_string(run.exit_code);
    }
}
