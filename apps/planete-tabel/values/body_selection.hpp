// Which bodies a run writes: every one, or those a list names by their CSV
// names or their English ones (mercur,marte,luna or mercury,mars,moon). The tables, the events and
// the almanac read the same list the same way.
#pragma once

#include <array>
#include <string_view>

#include "apps/planete-tabel/text/body_names.hpp"
#include "apps/planete-tabel/values/parse_result.hpp"

struct BodySelection {
    planete::BodyTable<bool> chosen = every_body();

    bool has(planete::Body body) const { return chosen[body]; }

    static constexpr planete::BodyTable<bool> every_body() {
        planete::BodyTable<bool> all{};
        all.slot.fill(true);
        return all;
    }
};

// The CSV names of the bodies in table order, the words of the list (and of
// a completion).
inline constexpr std::array<std::string_view, planete::body_count> body_words = [] {
    std::array<std::string_view, planete::body_count> words{};
    for (const planete::Body body : planete::all_bodies) {
        words[planete::body_slot(body)] = name_of(body).column;
    }
    return words;
}();

// Reads a list of bodies: CSV names or the library's English identifiers
// (marte or mars), apart by commas, a blank or more allowed after a comma,
// each body at most once, at least one. The bodies keep the
// order of the table whatever the order of the list. A refusal names the
// name that is wrong.
ParseResult parse_body_selection(std::string_view text, BodySelection& selection);
