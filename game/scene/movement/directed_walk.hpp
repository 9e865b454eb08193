#pragma once
// Walks that build on the grid path search: a walker that turns as little as
// it can from its heading, a trace down a cost field the caller keeps, the
// water cell a ship lands from to reach a target ashore, and cost fields
// flooded from the fronts of buildings.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/movement/walk_path.hpp"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace saltmarch {

struct Scene;

std::optional<WalkPath> walk_with_heading(const WalkGrid& grid, Cell start, Cell goal,
                                          std::uint8_t heading);
// The field is a finished cost field whose source (value 1) is the target.
std::optional<WalkPath> trace_field(const WalkGrid& field, Cell cell);

// Free cells become blocked and blocked (-1) ones free; other values stay.
std::vector<std::int16_t> inverted_grid(std::span<const std::int16_t> cells);

// (water cell, land cell): where a ship stops and where its party goes
// ashore to reach the target. The water grid is searched in place.
std::optional<std::pair<Cell, Cell>> land_approach(const WalkGrid& water, Cell ship, Cell target,
                                                   const Scene& scene);

// One cost field per id, flooded from the cell in front of the building.
std::vector<std::optional<std::vector<std::int16_t>>>
facing_fields(const std::vector<ObjectId>& ids, const Scene& scene,
              std::span<const std::int16_t> grid, std::int32_t width, std::int32_t height);

} // namespace saltmarch
