#include "apps/planete-tabel/values/body_selection.hpp"

#include <algorithm>
#include <string>

#include "apps/common/terminal_text.hpp"

namespace {

std::string known_names() {
    std::string names;
    for (const std::string_view word : body_words) {
        names.append(names.empty() ? "" : ",").append(word);
    }
    return names;
}

} // namespace

ParseResult parse_body_selection(std::string_view text, BodySelection& selection) {
    BodySelection read;
    read.chosen = planete::BodyTable<bool>{};
    bool more = true;
    while (more) {
        const std::size_t comma = text.find(',');
        std::string_view name = text.substr(0, comma);
        more = comma != std::string_view::npos;
        text = more ? text.substr(comma + 1) : std::string_view{};
        if (more) {
            text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
        }
        if (name.empty()) {
            return fail("lipseste numele unui corp; corpurile sunt ", known_names());
        }
        const planete::Body* found = nullptr;
        for (const planete::Body& body : planete::all_bodies) {
            if (name == body_words[planete::body_slot(body)] ||
                name == planete::body_facts(body).identifier) {
                found = &body;
            }
        }
        if (found == nullptr) {
            std::string quoted;
            append_terminal_safe(quoted, name, quoted_characters);
            return fail("corp necunoscut '", quoted, "'; corpurile sunt ", known_names());
        }
        if (read.chosen[*found]) {
            return fail("corpul '", name, "' apare de doua ori");
        }
        read.chosen[*found] = true;
    }
    selection = read;
    return accepted();
}
