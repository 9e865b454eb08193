#pragma once
// The hold of a siren's song on one ship, by the ship's id.

#include "game/scene/geometry.hpp"

#include <cstdint>
#include <optional>

namespace saltmarch {

struct Charm {
    // The cell of the siren whose song first charmed the ship.
    Cell cell{};
    // Strength of the last song, added to `acc` each tick.
    std::uint32_t share = 0;
    std::uint32_t acc = 0;
    std::uint32_t since = 0;
    // Ticks from `since`.
    std::uint32_t len = 0;
    // The cell the ship is steered toward.
    std::optional<Cell> sent;

    bool operator==(const Charm&) const = default;
};

} // namespace saltmarch
