// The labels of the rows of the dialogue's result table, from the bodies'
// text names: ten blanks, the name filled with blanks to 8 characters, then
// ":  ALFA = ".
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include <planete/bodies.hpp>

inline constexpr std::string_view label_indent = "          ";
inline constexpr std::size_t label_name_width = 8;
inline constexpr std::string_view label_tail = ":  ALFA = ";
inline constexpr std::size_t body_label_length =
    label_indent.size() + label_name_width + label_tail.size();

// One label, 28 characters.
struct BodyLabel {
    std::array<char, body_label_length> text;

    constexpr std::string_view view() const { return {text.data(), text.size()}; }
};

constexpr BodyLabel make_body_label(planete::Body body) {
    BodyLabel label{};
    std::size_t n = 0;
    for (const char c : label_indent) {
        label.text[n++] = c;
    }
    const std::string_view name = planete::body_facts(body).text_name;
    for (std::size_t k = 0; k < label_name_width; ++k) {
        label.text[n++] = k < name.size() ? name[k] : ' ';
    }
    for (const char c : label_tail) {
        label.text[n++] = c;
    }
    return label;
}

constexpr bool every_text_name_fits() {
    for (const planete::BodyFacts& facts : planete::body_table) {
        if (std::string_view(facts.text_name).size() > label_name_width) {
            return false;
        }
    }
    return true;
}
static_assert(every_text_name_fits(), "a label keeps a name of 8 characters at most");

inline constexpr std::array<BodyLabel, planete::body_count> body_labels = [] {
    std::array<BodyLabel, planete::body_count> labels{};
    for (const planete::Body body : planete::all_bodies) {
        labels[planete::body_slot(body)] = make_body_label(body);
    }
    return labels;
}();

// The label of a body's row.
constexpr std::string_view body_label(planete::Body body) {
    return body_labels[planete::body_slot(body)].view();
}
