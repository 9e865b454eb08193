#pragma once
// Where the docking ships of a computer flotilla gather: an open cell of a
// rectangle.

#include "game/scene/computer/cell_rect.hpp"

#include <cstdint>

namespace saltmarch {

struct Scene;

// The rectangle's centre when it is open water, else the first open cell
// row by row, else the centre all the same (which may lie off the map, or
// be negative); −1 when the rectangle starts right of or below the map.
std::int32_t first_open_cell_in(const Scene& scene, const CellRect& rect);

} // namespace saltmarch
