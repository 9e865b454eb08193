#pragma once
// The spells a ship holds, counted by kind. A ship without spells has none of
// this record.

#include "game/scene/geometry.hpp"

#include <array>
#include <cstdint>
#include <optional>

namespace saltmarch {

inline constexpr std::size_t ship_spell_kinds = 14;

struct ShipMagic {
    std::array<std::uint32_t, ship_spell_kinds> counts{};
    // The side given when the last spell item came aboard.
    std::optional<Side> owner{};

    bool operator==(const ShipMagic&) const = default;
};

} // namespace saltmarch
