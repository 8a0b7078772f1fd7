#include "apps/planete-tabel/rows/column_choice.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "apps/common/terminal_text.hpp"

namespace {

// The words, as a refusal lists them: "alfa (ra), delta (dec), ..., diam".
std::string known_words() {
    std::string text;
    std::vector<std::string_view> seen;
    const auto add = [&](const auto& table) {
        for (const auto& column : table) {
            if (std::find(seen.begin(), seen.end(), column.word) != seen.end()) {
                continue;
            }
            seen.push_back(column.word);
            text.append(text.empty() ? "" : ", ").append(column.word);
            if (!column.english.empty()) {
                text.append(" (").append(column.english).append(")");
            }
        }
    };
    add(record_columns::table);
    add(observer_column_table::table);
    return text;
}

// The columns of the table that the word names.
template <class Table> ColumnMask named_columns(const Table& table, std::string_view word) {
    ColumnMask mask = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].word == word || (!table[i].english.empty() && table[i].english == word)) {
            mask |= ColumnMask{1} << i;
        }
    }
    return mask;
}

} // namespace

ParseResult parse_column_choice(std::string_view text, ColumnChoice& choice) {
    ColumnChoice read{0, 0};
    bool more = true;
    while (more) {
        const std::size_t comma = text.find(',');
        const std::string_view word = text.substr(0, comma);
        more = comma != std::string_view::npos;
        text = more ? text.substr(comma + 1) : std::string_view{};
        if (more) {
            text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
        }
        if (word.empty()) {
            return fail("lipseste numele unei coloane; coloanele sunt ", known_words());
        }
        const ColumnMask record = named_columns(record_columns::table, word);
        const ColumnMask observer = named_columns(observer_column_table::table, word);
        if (record == 0 && observer == 0) {
            std::string quoted;
            append_terminal_safe(quoted, word, quoted_characters);
            return fail("coloana necunoscuta '", quoted, "'; coloanele sunt ", known_words());
        }
        if ((read.record & record) != 0 || (read.observer & observer) != 0) {
            return fail("coloana '", word, "' apare de doua ori");
        }
        read.record |= record;
        read.observer |= observer;
    }
    choice = read;
    return accepted();
}

std::size_t column_not_had(const ColumnChoice& choice, ColumnMask available) {
    using observer_column_table::table;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::string_view word = table[i].word;
        if ((choice.observer >> i & 1U) != 0 && (available >> i & 1U) == 0 &&
            (named_columns(record_columns::table, word) & choice.record) == 0 &&
            (named_columns(table, word) & choice.observer & available) == 0) {
            return i;
        }
    }
    return table.size();
}
