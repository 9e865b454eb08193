#pragma once
// What the per-tick steps of the brain's fleets and the computer players'
// flotillas share: the task modes their `block` holds, and the cell distance
// by which they judge how near a ship is.

#include "game/scene/geometry.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace saltmarch {

namespace task_mode {
inline constexpr std::uint32_t move = 100;
inline constexpr std::uint32_t guard = 110;
inline constexpr std::uint32_t zone_attack = 112;
inline constexpr std::uint32_t gather = 120;
inline constexpr std::uint32_t repair = 130;
inline constexpr std::uint32_t found = 140;
inline constexpr std::uint32_t treasure = 190;
inline constexpr std::uint32_t dock = 200;
} // namespace task_mode

// Two per straight step and three per diagonal one: 2 or 3 is next door.
inline std::int64_t cell_steps(Cell a, Cell b) {
    const std::int64_t dx = std::abs(std::int64_t{a.x} - b.x);
    const std::int64_t dy = std::abs(std::int64_t{a.y} - b.y);
    return 2 * std::max(dx, dy) + std::min(dx, dy);
}

} // namespace saltmarch
