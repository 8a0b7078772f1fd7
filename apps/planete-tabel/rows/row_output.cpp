#include "apps/planete-tabel/rows/row_output.hpp"

#include "apps/planete-tabel/rows/observer_columns.hpp"

using planete::InstantRecord;
using planete::JulianDate;

namespace {

constexpr Columns<InstantRecord> columns(record_columns::table);

// A row writes the record's columns and the observer's side by side.
static_assert(csv_names_distinct(columns, columns, true) &&
                  csv_names_distinct(observer_column_table::all, observer_column_table::all,
                                     true) &&
                  csv_names_distinct(columns, observer_column_table::all, false),
              "every CSV name of a row distinct");
static_assert(sexagesimal_headings_fit(columns) &&
                  sexagesimal_headings_fit(observer_column_table::all),
              "a sexagesimal heading as long as the decimal one");

} // namespace

std::string csv_header(bool ut_column, const BodyFilter& filter, bool delta_t_column) {
    std::string header = ut_column ? "instant,ut,jd" : "instant,jd";
    if (delta_t_column) {
        header.append(",delta_t_s");
    }
    append_csv_names(header, columns, filter, filter.columns.record);
    return header.append("\n");
}

char* put_csv_row(char* out, std::string_view instant, JulianDate jd, const InstantRecord& record,
                  std::string_view ut, const BodyFilter& filter, const TheoryShown& theory) {
    out = put_text(out, instant);
    if (!ut.empty()) {
        *out++ = ',';
        out = put_text(out, ut);
    }
    out = put_csv_number(out, jd.days);
    if (theory.shown) {
        out = put_csv_number(out, theory.delta_t);
    }
    out = put_csv_values<record_columns::table>(out, record, filter, filter.columns.record);
    *out++ = '\n';
    return out;
}

char* put_text_block(char* out, std::string_view instant, JulianDate jd,
                     const InstantRecord& record, std::string_view ut, const BodyFilter& filter,
                     const TheoryShown& theory) {
    out = put_text(out, instant);
    if (!ut.empty()) {
        out = put_text(put_text(out, "  UT "), ut);
    }
    out = put_text(out, "  JD ");
    out = put_fixed(out, jd.days, 0, 9);
    *out++ = '\n';
    if (theory.shown) {
        out = put_text(out, precise_theory_line(theory.frame));
        out = put_text(put_fixed(out, theory.delta_t, 0, theory_line_decimals), " s\n");
    }
    out = put_text_table<record_columns::table>(out, record, filter, filter.columns.record);
    *out++ = '\n';
    return out;
}
