#pragma once
// The ground a landing party walks on: a land region cut into sub-cells of 16
// pixels, with the coast's edges blocked so that a party keeps off the
// water side of a beach tile.

#include "game/scene/geometry.hpp"

#include <cstdint>
#include <vector>

namespace saltmarch {

struct Scene;

struct LandWindow {
    // The map cell of sub-cell (0, 0).
    Cell origin{};
    // In sub-cells: four per map cell.
    std::int32_t width = 0;
    std::int32_t height = 0;
    // 0 free, -1 blocked, row by row.
    std::vector<std::int16_t> cells;
};

// The walk grid of the land region holding the site cell; the sub-cells of
// the site and the other cell are always free.
LandWindow land_walk_window(const Scene& scene, Cell site, Cell other);

// Whether a party can walk from one cell to the other inside the land region
// of the second.
bool walk_path_within_area(const Scene& scene, Cell from, Cell to);

} // namespace saltmarch
