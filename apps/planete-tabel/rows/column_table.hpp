// The columns of planete-tabel's rows, each described once: the word that
// --columns picks it by, its CSV name after the body's, the bodies that have
// it, how its value is taken, and its text form. The CSV header and values,
// the text heading and lines, the words --columns takes and the most bytes
// a row takes all follow from a table of such columns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "apps/planete-tabel/text/body_names.hpp"
#include "apps/planete-tabel/text/number_text.hpp"
#include "apps/planete-tabel/text/sexagesimal.hpp"
#include "apps/planete-tabel/values/body_selection.hpp"
#include <planete/observer.hpp>

// A number: the shortest form in CSV, " %<width>.<decimals>f" in text. A
// side: E when the value is not 0, V when it is, in CSV and in text.
enum class ColumnForm { number, side };

template <class Values> struct Column {
    std::string_view word;    // --columns: the name that picks it (Romanian)
    std::string_view english; // --columns: its English name, or empty when the same
    const char* field;        // CSV: <body>_<field>
    std::string_view heading; // what the column adds to a text heading line
    ColumnForm form;
    int width; // text: a space, then the value in this many characters
    int decimals;
    bool (*has)(planete::Body);
    double (*value)(const Values&, planete::Body);
    // Its text form when the places are asked for in sexagesimal, and its
    // heading then (as long as the decimal one).
    Sexagesimal sexagesimal = Sexagesimal::none;
    std::string_view sexagesimal_heading = {};
};

// The columns of a table that a run shows: bit i for the table's column i.
using ColumnMask = std::uint32_t;
inline constexpr ColumnMask every_column = ~ColumnMask{0};

// The columns --columns picks, of the record's table and of the observer's.
struct ColumnChoice {
    ColumnMask record = every_column;
    ColumnMask observer = every_column;
};

// Which bodies a row writes: a body not listed has no columns (CSV) and no
// line (text); a listed one that is blanked keeps its columns with empty
// fields (CSV) and loses its line (text). And which columns it writes.
struct BodyFilter {
    planete::BodyTable<bool> listed = BodySelection::every_body();
    planete::BodyTable<bool> blank{};
    bool sexagesimal = false; // text: the columns that have a sexagesimal form use it
    ColumnChoice columns;     // --columns

    bool has_line(planete::Body body) const { return listed[body] && !blank[body]; }
};

inline constexpr BodyFilter every_body_filter{};

template <class Values> using Columns = std::span<const Column<Values>>;

namespace column_detail {

constexpr std::size_t max_size(std::size_t a, std::size_t b) { return a > b ? a : b; }

template <class Values> constexpr std::size_t csv_field_size(const Column<Values>& column) {
    return 1 + (column.form == ColumnForm::side ? 1 : shortest_size);
}

template <class Values> constexpr std::size_t text_field_size(const Column<Values>& column) {
    return 1 + (column.form == ColumnForm::side ? 1
                                                : max_size(static_cast<std::size_t>(column.width),
                                                           fixed_size(column.decimals)));
}

// The characters of a field that a body without the column leaves blank.
template <class Values> constexpr int blank_width(const Column<Values>& column) {
    return 1 + (column.form == ColumnForm::side ? 1 : column.width);
}

constexpr bool same_text(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

constexpr bool shows(ColumnMask shown, std::size_t i) { return (shown >> i & 1U) != 0; }

// Calls f(std::integral_constant<std::size_t, I>{}) for I = 0 to N - 1, so
// that f takes column I of a table as a constant.
template <std::size_t N, class F> constexpr void for_each_index(F&& f) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (f(std::integral_constant<std::size_t, I>{}), ...);
    }
    (std::make_index_sequence<N>{});
}

// The nine bodies' text names, blank-padded to 8 characters.
inline constexpr std::size_t label_width = 8;
inline constexpr auto padded_labels = [] {
    planete::BodyTable<std::array<char, label_width>> labels{};
    for (const planete::Body body : planete::all_bodies) {
        labels[body].fill(' ');
        const char* label = name_of(body).label;
        for (std::size_t i = 0; label[i] != '\0'; ++i) {
            labels[body][i] = label[i];
        }
    }
    return labels;
}();

} // namespace column_detail

// No two columns give one body the same CSV name <body>_<field>: of one
// table (itself_too: a column against each other column), or of two tables
// (each column of one against each of the other). With the body names
// distinct, every CSV name of a row is then distinct.
template <class A, class B>
constexpr bool csv_names_distinct(Columns<A> a, Columns<B> b, bool one_table) {
    for (const planete::Body body : planete::all_bodies) {
        for (std::size_t i = 0; i < a.size(); ++i) {
            for (std::size_t j = one_table ? i + 1 : 0; j < b.size(); ++j) {
                if (a[i].has(body) && b[j].has(body) &&
                    column_detail::same_text(a[i].field, b[j].field)) {
                    return false;
                }
            }
        }
    }
    return true;
}

// A table's sexagesimal headings are as long as the decimal ones, which
// they replace, and only a column with a sexagesimal form has one.
template <class Values> constexpr bool sexagesimal_headings_fit(Columns<Values> columns) {
    for (const Column<Values>& column : columns) {
        if ((column.sexagesimal == Sexagesimal::none) != column.sexagesimal_heading.empty() ||
            (!column.sexagesimal_heading.empty() &&
             column.sexagesimal_heading.size() != column.heading.size())) {
            return false;
        }
    }
    return true;
}

// Most bytes of the CSV fields of the columns, over the nine bodies.
template <class Values> constexpr std::size_t csv_columns_size(Columns<Values> columns) {
    std::size_t size = 0;
    for (const planete::Body body : planete::all_bodies) {
        for (const Column<Values>& column : columns) {
            size += column.has(body) ? column_detail::csv_field_size(column) : 0;
        }
    }
    return size;
}

// Most bytes the columns add to the heading line.
template <class Values> constexpr std::size_t text_heading_size(Columns<Values> columns) {
    std::size_t size = 0;
    for (const Column<Values>& column : columns) {
        size += column.heading.size();
    }
    return size;
}
// Most bytes of the nine bodies' lines: the name in 8 characters, each
// column's field or its blanks, the line end.
template <class Values> constexpr std::size_t text_lines_size(Columns<Values> columns) {
    std::size_t size = 0;
    for (const planete::Body body : planete::all_bodies) {
        size += column_detail::label_width + 1;
        for (const Column<Values>& column : columns) {
            size += column.has(body) ? column_detail::text_field_size(column)
                                     : static_cast<std::size_t>(column_detail::blank_width(column));
        }
    }
    return size;
}

// Appends ",<body>_<field>" per body (in the order of the bodies) and per
// column the body has, of the columns shown.
template <class Values>
void append_csv_names(std::string& header, Columns<Values> columns,
                      const BodyFilter& filter = every_body_filter,
                      ColumnMask shown = every_column) {
    for (const planete::Body body : planete::all_bodies) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (column_detail::shows(shown, i) && columns[i].has(body) && filter.listed[body]) {
                header.append(",")
                    .append(name_of(body).column)
                    .append("_")
                    .append(columns[i].field);
            }
        }
    }
}

// The writers of a row take the table itself (a constexpr array of
// columns) as a constant, so that each column's width, decimals, form and
// accessors are known where its field is written.

// Writes a comma and the value per body and per column the body has, of
// the columns shown, in the order of append_csv_names; a blanked body's
// fields are empty. Returns the end.
template <const auto& table, class Values>
char* put_csv_values(char* out, const Values& values, const BodyFilter& filter, ColumnMask shown) {
    for (const planete::Body body : planete::all_bodies) {
        if (!filter.listed[body]) {
            continue;
        }
        const bool blank = filter.blank[body];
        column_detail::for_each_index<table.size()>([&](auto i) {
            constexpr const auto& column = table[decltype(i)::value];
            if (!column_detail::shows(shown, i) || !column.has(body)) {
                return;
            }
            if (blank) {
                *out++ = ',';
                return;
            }
            const double value = column.value(values, body);
            if constexpr (column.form == ColumnForm::side) {
                *out++ = ',';
                *out++ = value != 0.0 ? 'E' : 'V';
            } else {
                out = put_csv_number(out, value);
            }
        });
    }
    return out;
}

// Whether the body has one of the columns shown.
template <const auto& table> bool has_shown_column(planete::Body body, ColumnMask shown) {
    bool any = false;
    column_detail::for_each_index<table.size()>([&](auto i) {
        any = any || (column_detail::shows(shown, i) && table[decltype(i)::value].has(body));
    });
    return any;
}

// Writes "corp", then the headings of the columns shown (their sexagesimal
// ones when asked for) and the line end. Returns the end.
template <const auto& table> char* put_text_heading(char* out, ColumnMask shown, bool sexagesimal) {
    out = put_text(out, "corp    ");
    column_detail::for_each_index<table.size()>([&](auto i) {
        constexpr const auto& column = table[decltype(i)::value];
        if (!column_detail::shows(shown, i)) {
            return;
        }
        if constexpr (column.sexagesimal != Sexagesimal::none) {
            out = put_text(out, sexagesimal ? column.sexagesimal_heading : column.heading);
        } else {
            out = put_text(out, column.heading);
        }
    });
    *out++ = '\n';
    return out;
}

// Writes the body's line: its name in 8 characters, then its fields of the
// columns shown, blanks for a column the body does not have and nothing
// after its last column, and the line end. Returns the end.
template <const auto& table, class Values>
char* put_text_line(char* out, const Values& values, planete::Body body, ColumnMask shown,
                    bool sexagesimal) {
    out = put_text(out, std::string_view(column_detail::padded_labels[body].data(),
                                         column_detail::label_width));
    int blanks = 0;
    column_detail::for_each_index<table.size()>([&](auto i) {
        constexpr const auto& column = table[decltype(i)::value];
        if (!column_detail::shows(shown, i)) {
            return;
        }
        if (!column.has(body)) {
            blanks += column_detail::blank_width(column);
            return;
        }
        out = put_blanks(out, blanks);
        blanks = 0;
        *out++ = ' ';
        const double value = column.value(values, body);
        if constexpr (column.form == ColumnForm::side) {
            *out++ = value != 0.0 ? 'E' : 'V';
        } else if constexpr (column.sexagesimal != Sexagesimal::none) {
            out = sexagesimal ? put_sexagesimal(out, value, column.sexagesimal, column.width,
                                                column.decimals)
                              : put_fixed(out, value, column.width, column.decimals);
        } else {
            out = put_fixed(out, value, column.width, column.decimals);
        }
    });
    *out++ = '\n';
    return out;
}

// Writes a text table of the columns shown: the heading line and the line
// of each body that the filter gives a line and that has one of the
// columns; nothing when no column is shown. Returns the end.
template <const auto& table, class Values>
char* put_text_table(char* out, const Values& values, const BodyFilter& filter, ColumnMask shown) {
    if ((shown & ((ColumnMask{1} << table.size()) - 1)) == 0) {
        return out;
    }
    out = put_text_heading<table>(out, shown, filter.sexagesimal);
    for (const planete::Body body : planete::all_bodies) {
        if (filter.has_line(body) && has_shown_column<table>(body, shown)) {
            out = put_text_line<table>(out, values, body, shown, filter.sexagesimal);
        }
    }
    return out;
}
