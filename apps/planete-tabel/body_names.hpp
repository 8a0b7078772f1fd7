// How planete-tabel names the bodies: in CSV columns and values, and in text.
#pragma once

#include <array>

#include <planete/observer.hpp>

struct BodyName {
    const char* column; // CSV: mercur ... neptun, soare, luna
    const char* label;  // text, as the dialogue names the body
};

inline constexpr std::array<BodyName, planete::body_count> body_names = {{
    {"mercur", "MERCUR"},
    {"venus", "VENUS"},
    {"marte", "MARTE"},
    {"jupiter", "JUPITER"},
    {"saturn", "SATURN"},
    {"uranus", "URANUS"},
    {"neptun", "NEPTUN"},
    {"soare", "SOARELE"},
    {"luna", "LUNA"},
}};

constexpr const BodyName& name_of(planete::Body body) {
    return body_names[static_cast<std::size_t>(body) - 1];
}
