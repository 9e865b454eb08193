#pragma once
// Where a computer side founds its next settlement: a site chosen before
// while it still serves, else the best-scored 2 × 2 block of free inland land
// beside free coast, on land large enough to hold a settlement, preferring
// one within the side's share of the map around a reference cell.

#include "game/scene/geometry.hpp"

#include <cstdint>
#include <optional>

namespace saltmarch {

struct Scene;

// The top-left cell of the chosen site; none when no block qualifies.
std::optional<Cell> plan_building_sites(const Scene& scene, std::uint8_t nation,
                                        std::uint8_t player, std::optional<Cell> keep,
                                        std::optional<Cell> near);

} // namespace saltmarch
