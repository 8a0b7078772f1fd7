#include "apps/planete-tabel/row_output.hpp"

using planete::InstantRecord;
using planete::JulianDate;

namespace {

constexpr Columns<InstantRecord> columns(record_columns::table);

} // namespace

std::string csv_header() {
    std::string header = "instant,jd";
    append_csv_names(header, columns);
    return header.append("\n");
}

char* put_csv_row(char* out, std::string_view instant, JulianDate jd, const InstantRecord& record) {
    out = put_text(out, instant);
    out = put_csv_number(out, jd.days);
    out = put_csv_values(out, columns, record);
    *out++ = '\n';
    return out;
}

char* put_text_block(char* out, std::string_view instant, JulianDate jd,
                     const InstantRecord& record) {
    out = put_text(out, instant);
    out = put_text(out, "  JD ");
    out = put_fixed(out, jd.days, 0, 9);
    *out++ = '\n';
    out = put_text_heading(put_text(out, "corp    "), columns);
    *out++ = '\n';
    for (const planete::Body body : planete::all_bodies) {
        out = put_text_fields(put_left(out, name_of(body).label, 8), columns, record, body);
        *out++ = '\n';
    }
    *out++ = '\n';
    return out;
}
