#pragma once
// Cells of a row-major grid of one value per map cell, as the formation
// fields and slots keep them.

#include "game/scene/geometry.hpp"

#include <cstddef>
#include <cstdint>

namespace saltmarch {

inline bool grid_inside(Cell c, std::int32_t width, std::int32_t height) {
    return c.x >= 0 && c.y >= 0 && c.x < width && c.y < height;
}

// Only for cells inside the grid.
inline std::size_t grid_index(Cell c, std::int32_t width) {
    return static_cast<std::size_t>(c.x) +
           static_cast<std::size_t>(c.y) * static_cast<std::size_t>(width);
}

} // namespace saltmarch
