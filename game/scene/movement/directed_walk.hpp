#pragma once
// Walks that build on the grid path search: the water cell a ship lands
// from to reach a target ashore, and the inverted grid it floods.

#include "game/scene/geometry.hpp"
#include "game/scene/movement/walk_path.hpp"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace saltmarch {

struct Scene;

// Free cells become blocked and blocked (-1) ones free; other values stay.
std::vector<std::int16_t> inverted_grid(std::span<const std::int16_t> cells);

// (water cell, land cell): where a ship stops and where its party goes
// ashore to reach the target. The water grid is searched in place.
std::optional<std::pair<Cell, Cell>> land_approach(const WalkGrid& water, Cell ship, Cell target,
                                                   const Scene& scene);

} // namespace saltmarch
