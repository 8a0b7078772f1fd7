// The columns --columns picks, by the words of the record's and the
// observer's column tables: alfa or ra, delta or dec, magn, r, d, faza,
// alt, az, elong, iluminat, diam.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "apps/planete-tabel/rows/column_table.hpp"
#include "apps/planete-tabel/rows/observer_columns.hpp"
#include "apps/planete-tabel/rows/row_output.hpp"
#include "apps/planete-tabel/values/parse_result.hpp"

namespace column_choice_detail {

using observer_column_table::table;
inline constexpr std::size_t spellings = 2 * (record_columns::table.size() + table.size());

// Whether words[0, count) holds word.
constexpr bool holds(const std::array<std::string_view, spellings>& words, std::size_t count,
                     std::string_view word) {
    for (std::size_t i = 0; i < count; ++i) {
        if (words[i] == word) {
            return true;
        }
    }
    return false;
}

// Each word and English name once, the record's columns first, in the
// order of the tables; the rest of the array empty.
inline constexpr std::array<std::string_view, spellings> words = [] {
    std::array<std::string_view, spellings> all{};
    std::size_t count = 0;
    const auto add = [&](std::string_view word) {
        if (!word.empty() && !holds(all, count, word)) {
            all[count++] = word;
        }
    };
    for (const auto& column : record_columns::table) {
        add(column.word);
        add(column.english);
    }
    for (const auto& column : table) {
        add(column.word);
        add(column.english);
    }
    return all;
}();

inline constexpr std::size_t word_count = [] {
    std::size_t count = 0;
    while (count < words.size() && !words[count].empty()) {
        ++count;
    }
    return count;
}();

} // namespace column_choice_detail

// The words --columns takes (and a completion offers): every column's word
// and English name, each once.
inline constexpr std::array<std::string_view, column_choice_detail::word_count> column_words = [] {
    std::array<std::string_view, column_choice_detail::word_count> words{};
    for (std::size_t i = 0; i < words.size(); ++i) {
        words[i] = column_choice_detail::words[i];
    }
    return words;
}();

// Reads a list of columns: words of column_words apart by commas, a blank
// or more allowed after a comma, each column at most once, at least one. A
// word picks every column of either table that has it as its word or its
// English name (faza: the planets' phase angle and the Moon's; elong: the
// elongation and its side). The columns keep the order of the tables,
// whatever the order of the list. A refusal names the word that is wrong,
// with the words there are.
ParseResult parse_column_choice(std::string_view text, ColumnChoice& choice);

// The first column of the observer's table that choice names by a word of
// which the run has no column (the record's columns it always has; of the
// observer's those of available), or the table's size when there is none:
// for a refusal naming the word and what its column needs.
std::size_t column_not_had(const ColumnChoice& choice, ColumnMask available);
