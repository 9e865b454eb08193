#pragma once
// The water cell from which ships come alongside a building: to load at it,
// land at it or close in on it.

#include "game/scene/geometry.hpp"

#include <cstddef>

namespace saltmarch {

struct Scene;

// A fort's first water neighbour (below, right, left, above); any other
// building's cell moved by its facing word. (-1, -1) for none.
Cell water_cell_by_building(const Scene& scene, std::size_t index);

} // namespace saltmarch
