#pragma once
// Cells of a row-major grid of one value per map cell, as the formation
// fields and slots keep them.

#include "game/scene/geometry.hpp"

#include <cstddef>
#include <cstdint>

namespace saltmarch {

inline bool grid_inside(CellXY c, std::int32_t width, std::int32_t height) {
    return c.first >= 0 && c.second >= 0 && c.first < width && c.second < height;
}

// Only for cells inside the grid.
inline std::size_t grid_index(CellXY c, std::int32_t width) {
    return static_cast<std::size_t>(c.first) +
           static_cast<std::size_t>(c.second) * static_cast<std::size_t>(width);
}

} // namespace saltmarch
