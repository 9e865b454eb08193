#pragma once
// The deposits of the scene by cell, for scans over many cells of one
// unchanged object list.

#include "game/scene/geometry.hpp"

#include <cstddef>
#include <map>

namespace saltmarch {

struct Scene;

// deposit_at for every cell at once: the cells that hold a deposit and the
// first deposit object (in object order) standing on each.
std::map<Cell, std::size_t> deposits_by_cell(const Scene& scene);

} // namespace saltmarch
