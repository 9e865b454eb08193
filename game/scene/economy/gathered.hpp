#pragma once
// Where a ship sent to gather does so: the resource, the deposit's cell and
// the window of cells it looks in.

#include "game/scene/economy/resource.hpp"
#include "game/scene/geometry.hpp"

#include <array>
#include <cstdint>

namespace saltmarch {

// Cells x0, y0, x1, y1, both corners included.
using CellRect = std::array<std::int32_t, 4>;

struct Gathered {
    // Saved under the key "class".
    Resource class_ = Resource::Amber;
    Cell cell{};
    CellRect rect{};

    bool operator==(const Gathered&) const = default;
};

} // namespace saltmarch
