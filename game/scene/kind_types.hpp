#pragma once
// The type number of a building or of a barbarian structure, each alone: the
// searches for ports and docks tell the two apart.

#include "game/scene/object.hpp"

#include <cstdint>
#include <optional>
#include <variant>

namespace saltmarch {

inline std::optional<std::uint32_t> building_number(const Object& o) {
    if (const auto* b = std::get_if<ObjectKind::Building>(&o.kind.value)) return b->type;
    return std::nullopt;
}

inline std::optional<std::uint32_t> barbarian_number(const Object& o) {
    if (const auto* b = std::get_if<ObjectKind::Barbarian>(&o.kind.value)) return b->type;
    return std::nullopt;
}

} // namespace saltmarch
