#pragma once
// A ship still being built at a yard.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

namespace saltmarch {

// A hit taken while building: the shot's kind and 15 × its damage.
using BuildHit = std::pair<std::uint8_t, std::uint32_t>;
// The cell to sail to when the build is done, and the move's priority.
using PendingMove = std::pair<Cell, std::uint8_t>;

// A new build's `since`, so that its first step comes at once.
inline constexpr std::uint32_t new_build_since = 8;

struct Build {
    ObjectId yard = no_object;
    std::uint32_t since = 0;
    std::int32_t frame = 0;
    bool cancelled = false;
    // The two purse amounts paid, given back when a cancelled build is undone.
    std::pair<std::uint32_t, std::uint32_t> price{};
    std::array<BuildHit, 4> hits{};
    std::uint8_t hit_count = 0;
    std::optional<PendingMove> pending_move{};
    // Whether the ship's building pictures are loaded. Not saved: a build read
    // from a saved game loads them on the ship's next tick.
    bool pictures_ready = false;

    bool operator==(const Build&) const = default;
};

} // namespace saltmarch
