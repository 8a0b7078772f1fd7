#include "apps/planete-tabel/options/option_docs.hpp"

#include <optional>
#include <span>
#include <vector>

namespace {

using enum OptionId;

bool shown(const OptionSpec& spec) { return !spec.help.empty(); }

// Where --help's descriptions and the usage forms' further lines start, and
// how wide their lines may be.
constexpr std::size_t help_column = 21;
constexpr std::size_t usage_column = 11;               // after "Utilizare: "
constexpr std::size_t form_column = usage_column + 14; // after "planete-tabel "
constexpr std::size_t text_width = 78;

// Appends the words, apart by blanks, from column on; a line is broken
// before a word that would pass text_width, and each further line starts at
// indent.
void append_words(std::string& out, std::span<const std::string> words, std::size_t column,
                  std::size_t indent) {
    bool line_start = true;
    for (const std::string& word : words) {
        if (!line_start && column + 1 + word.size() > text_width) {
            out.append("\n").append(indent, ' ');
            column = indent;
            line_start = true;
        }
        if (!line_start) {
            out.push_back(' ');
            ++column;
        }
        out.append(word);
        column += word.size();
        line_start = false;
    }
    out.push_back('\n');
}

std::vector<std::string> words_of(std::string_view text) {
    std::vector<std::string> words;
    while (!text.empty()) {
        const std::size_t blank = text.find(' ');
        words.emplace_back(text.substr(0, blank));
        text = blank == std::string_view::npos ? std::string_view{} : text.substr(blank + 1);
    }
    return words;
}

// "  -h, --help", "  --location, --loc LAT,LON[,H]".
std::string help_head(const OptionSpec& spec) {
    std::string head = "  ";
    if (!spec.short_name.empty()) {
        head.append(spec.short_name).append(", ");
    }
    head.append(spec.name);
    if (!spec.old_name.empty()) {
        head.append(", ").append(spec.old_name);
    }
    if (!spec.value_name.empty()) {
        head.append(" ").append(spec.value_name);
    }
    return head;
}

// The usage lines.

// A word of a usage form: an option and its value (the row's, or another
// one, ZI for the day of a mode of days), in brackets when it may be left
// out; or a text.
struct UsageWord {
    std::optional<OptionId> option;
    std::string_view text = {}; // the text, or the option's value when not the row's
    bool optional = false;
};

constexpr UsageWord required(OptionId id, std::string_view value = {}) { return {id, value}; }
constexpr UsageWord optional(OptionId id) { return {id, {}, true}; }
constexpr UsageWord text(std::string_view words) { return {std::nullopt, words}; }

// The forms of the command line: the instants as arguments, as a range, as
// lines of standard input; the events; the almanac.
constexpr UsageWord instants_form[] = {optional(format), text("MOMENT...")};
constexpr UsageWord range_form[] = {optional(format), required(from), required(to), required(step)};
constexpr UsageWord input_form[] = {optional(format), text("< fisier_cu_un_moment_pe_linie")};
constexpr UsageWord events_form[] = {required(events),   required(location),   required(from, "ZI"),
                                     required(to, "ZI"), optional(utc_offset), optional(format)};
constexpr UsageWord almanac_form[] = {required(almanac), required(from, "ZI"), required(to, "ZI"),
                                      optional(utc_offset), optional(format)};
// What each form of the table also takes.
constexpr OptionId table_options[] = {location, phases, pressure, temperature};

std::string usage_word(const UsageWord& word) {
    if (!word.option) {
        return std::string(word.text);
    }
    const OptionSpec& spec = option_spec(*word.option);
    std::string out(spec.name);
    const std::string_view value = word.text.empty() ? spec.value_name : word.text;
    if (!value.empty()) {
        out.append(" ").append(value);
    }
    return word.optional ? "[" + out + "]" : out;
}

void append_form(std::string& out, std::span<const UsageWord> form) {
    std::vector<std::string> words{"planete-tabel"};
    for (const UsageWord& word : form) {
        words.push_back(usage_word(word));
    }
    out.append(out.empty() ? "Utilizare: " : std::string(usage_column, ' '));
    append_words(out, words, usage_column, form_column);
}

// Words apart by commas: "(cu --location LAT,LON[,H], --phases, ...)".
void append_list(std::string& out, std::string_view lead, std::vector<std::string> words,
                 std::string_view end) {
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        words[i].push_back(',');
    }
    words.back().append(end);
    words.insert(words.begin(), std::string(lead));
    out.append(usage_column, ' ');
    append_words(out, words, usage_column, usage_column + (lead.starts_with("(") ? 1 : 0));
}

// The manual page.

// A name in roff: its hyphens as minus signs.
std::string roff_name(std::string_view name) {
    std::string out;
    for (const char c : name) {
        out.append(c == '-' ? "\\-" : std::string(1, c));
    }
    return out;
}

// A value in roff, to follow a bold name in .BI's italics: its brackets,
// bars and dots in roman.
std::string roff_value(std::string_view value) {
    std::string out;
    bool roman = false;
    for (const char c : value) {
        const bool mark = c == '[' || c == ']' || c == '|' || c == '.';
        if (mark != roman) {
            out.append(mark ? "\\fR" : "\\fP");
            roman = mark;
        }
        out.push_back(c);
    }
    return roman ? out + "\\fP" : out;
}

// A name heading an entry: ".B \-\-phases", ".BI \-\-jobs " N"",
// ".BR \-h ", " \-\-help".
std::string manual_head(const OptionSpec& spec, std::string_view name) {
    const std::string_view value = spec.manual_value.empty() ? spec.value_name : spec.manual_value;
    if (!spec.short_name.empty()) {
        return ".BR " + roff_name(spec.short_name) + " \", \" " + roff_name(name);
    }
    if (value.empty()) {
        return ".B " + roff_name(name);
    }
    return ".BI " + roff_name(name) + " \" " + roff_value(value) + "\"";
}

// What the manual page says after the entries of the options: "--", the
// form --option=value.
constexpr std::string_view manual_after_entries = R"roff(.TP
.B \-\-
Every argument after it is an instant.
.PP
Each option that takes a value also takes it as
.BI \-\-option= value\fR.
)roff";

// Bold names in running roff text, "A", "A and B", "A, B and C".
std::string bold_list(const std::vector<std::string>& items) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        out.append(i == 0 ? "" : (i + 1 == items.size() ? "\nand\n" : ",\n")).append(items[i]);
    }
    return out;
}

// A name in bold in running text, never hyphenated.
std::string bold(std::string_view name) { return "\\fB\\%" + roff_name(name) + "\\fR"; }

void append_spellings(std::string& out, const OptionSpec& spec) {
    out.append(spec.name);
    for (const std::string_view other : {spec.old_name, spec.short_name}) {
        if (!other.empty()) {
            out.append(" ").append(other);
        }
    }
}

// The completion.

std::string spellings(const OptionSpec& spec) {
    std::string out;
    append_spellings(out, spec);
    return out;
}

std::string choice_words(const OptionSpec& spec) {
    std::string out;
    for (const std::string_view word : spec.choices) {
        out.append(out.empty() ? "" : " ").append(word);
    }
    return out;
}

// The case pattern of an option's spellings: --location|--loc.
std::string pattern(const OptionSpec& spec) {
    std::string out = spellings(spec);
    for (char& c : out) {
        c = c == ' ' ? '|' : c;
    }
    return out;
}

} // namespace

std::string option_help() {
    std::string out;
    for (const OptionSpec& spec : option_table()) {
        if (!shown(spec)) {
            continue;
        }
        const std::string head = help_head(spec);
        out.append(head);
        // Two blanks at least between the head and its description.
        if (head.size() + 2 > help_column) {
            out.append("\n").append(help_column, ' ');
        } else {
            out.append(help_column - head.size(), ' ');
        }
        append_words(out, words_of(spec.help), help_column, help_column);
    }
    return out;
}

std::string usage_lines() {
    std::string out;
    append_form(out, instants_form);
    append_form(out, range_form);
    append_form(out, input_form);
    std::vector<std::string> also;
    for (const OptionId id : table_options) {
        also.push_back(usage_word(required(id)));
    }
    append_list(out, "(cu", also, ")");
    append_form(out, events_form);
    append_form(out, almanac_form);
    std::vector<std::string> romanian;
    for (const OptionSpec& spec : option_table()) {
        if (shown(spec) && !spec.old_name.empty()) {
            romanian.emplace_back(spec.old_name);
        }
    }
    append_list(out, "Merg si numele romanesti:", romanian, "");
    return out;
}

std::string manual_options(std::string_view version) {
    std::string out;
    bool open = false; // the entry has names and waits for its text
    for (const OptionSpec& spec : option_table()) {
        if (!shown(spec)) {
            continue;
        }
        out.append(open ? ".TQ\n" : ".TP\n").append(manual_head(spec, spec.name)).append("\n");
        if (!spec.old_name.empty()) {
            out.append(".TQ\n").append(manual_head(spec, spec.old_name)).append("\n");
        }
        open = spec.shares_entry;
        if (open) {
            continue;
        }
        // The text after its line end, with the version in.
        std::string_view text = spec.manual.substr(1);
        constexpr std::string_view placeholder = "@PROJECT_VERSION@";
        for (std::size_t at = text.find(placeholder); at != std::string_view::npos;
             at = text.find(placeholder)) {
            out.append(text.substr(0, at)).append(version);
            text.remove_prefix(at + placeholder.size());
        }
        out.append(text).append("\n");
    }
    out.append(manual_after_entries);
    std::vector<std::string> winners;
    std::vector<std::string> romanian;
    for (const OptionSpec& spec : option_table()) {
        if (spec.wins) {
            winners.push_back(bold(spec.name));
        }
        if (shown(spec) && !spec.old_name.empty()) {
            romanian.push_back(bold(spec.old_name) + " for " + bold(spec.name));
        }
    }
    out.append(bold_list(winners))
        .append("\nwin over the rest of the command line.\n"
                ".PP\n"
                "The Romanian names, those of version 1.0 among them, stay accepted:\n")
        .append(bold_list(romanian))
        .append(".\n"
                "A message names an option as it was typed, and an option that was not typed\n"
                "in the spelling of the option the message is about, so that a command line\n"
                "of 1.0 gets the message lines of 1.0 byte for byte; the usage lines of\n"
                ".B \\-\\-help\n"
                "name the options in English and list the Romanian names.\n");
    return out;
}

std::string_view value_kind_word(ValueKind kind) {
    switch (kind) {
    case ValueKind::none:
        return "none";
    case ValueKind::choice:
        return "choice";
    case ValueKind::instant:
        return "instant";
    case ValueKind::duration:
        return "duration";
    case ValueKind::count:
        return "count";
    case ValueKind::place:
        return "place";
    case ValueKind::number:
        return "number";
    case ValueKind::offset:
        return "offset";
    case ValueKind::zone:
        return "zone";
    case ValueKind::pair:
        return "pair";
    case ValueKind::list:
        return "list";
    }
    return "none";
}

std::string option_listing() {
    std::string out;
    for (const OptionSpec& spec : option_table()) {
        if (!shown(spec)) {
            continue;
        }
        append_spellings(out, spec);
        out.append("\t").append(value_kind_word(spec.kind));
        if (!spec.choices.empty()) {
            out.append("\t").append(choice_words(spec));
        }
        out.append("\n");
    }
    return out;
}

std::string completion_script() {
    std::string options;
    std::string values;
    for (const OptionSpec& spec : option_table()) {
        if (!shown(spec)) {
            continue;
        }
        options.append(options.empty() ? "" : " ").append(spellings(spec));
        if (spec.takes != Takes::value) {
            continue;
        }
        values.append("        ").append(pattern(spec)).append(")\n");
        switch (spec.kind) {
        case ValueKind::choice:
            values.append("            COMPREPLY=($(compgen -W \"")
                .append(choice_words(spec))
                .append("\" -- \"$cur\"))\n");
            break;
        case ValueKind::list:
            values.append("            _planete_tabel_list \"")
                .append(choice_words(spec))
                .append("\"\n");
            break;
        case ValueKind::instant:
            values.append(
                "            COMPREPLY=($(compgen -W \"now acum today azi\" -- \"$cur\"))\n");
            break;
        case ValueKind::zone:
            // The names of the system's database: its files, without the
            // tables beside them (zone.tab, tzdata.zi, ...).
            values.append(
                "            COMPREPLY=($(compgen -W \"$(cd /usr/share/zoneinfo 2>/dev/null "
                "&& find -L * -type f ! -name '*.*' ! -name '[a-z]*' ! -path 'posix/*' "
                "! -path 'right/*' 2>/dev/null)\" -- "
                "\"$cur\"))\n");
            break;
        default:
            values.append("            COMPREPLY=()\n");
            break;
        }
        values.append("            return\n            ;;\n");
    }
    std::string out =
        "# bash completion for planete-tabel                             -*- shell-script -*-\n"
        "# Made at build time from the program's option table.\n"
        "\n"
        "# The words of a list apart by commas: the last one completed after the\n"
        "# ones before it.\n"
        "_planete_tabel_list()\n"
        "{\n"
        "    local head=\"\" last=$cur\n"
        "    if [[ $cur == *,* ]]; then\n"
        "        head=${cur%,*},\n"
        "        last=${cur##*,}\n"
        "    fi\n"
        "    COMPREPLY=($(compgen -P \"$head\" -W \"$1\" -- \"$last\"))\n"
        "    [[ ${#COMPREPLY[@]} -eq 1 ]] && compopt -o nospace 2>/dev/null\n"
        "}\n"
        "\n"
        "# The word under the cursor and the one before it, from bash's own\n"
        "# COMP_WORDS, so that nothing else need be loaded first: an option's\n"
        "# value after '=' (--format=t) is the option's, split says so.\n"
        "_planete_tabel()\n"
        "{\n"
        "    local cur=${COMP_WORDS[COMP_CWORD]} prev=\"\" split=false\n"
        "    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD-1]}\n"
        "    if [[ $cur == = && $prev == -* ]]; then\n"
        "        cur=\"\" split=true\n"
        "    elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then\n"
        "        prev=${COMP_WORDS[COMP_CWORD-2]} split=true\n"
        "    fi\n"
        "\n"
        "    case $prev in\n";
    out.append(values);
    out.append("    esac\n"
               "    $split && return\n"
               "\n"
               "    if [[ $cur == -* ]]; then\n"
               "        COMPREPLY=($(compgen -W \"")
        .append(options)
        .append("\" -- \"$cur\"))\n"
                "    else\n"
                "        COMPREPLY=($(compgen -W \"now acum\" -- \"$cur\"))\n"
                "    fi\n"
                "} &&\n"
                "    complete -F _planete_tabel planete-tabel\n"
                "\n"
                "# ex: filetype=sh\n");
    return out;
}
