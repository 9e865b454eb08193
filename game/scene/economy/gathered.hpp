#pragma once
// Where a ship sent to gather does so: the resource, the deposit's cell and
// the window of cells it looks in.

#include "game/scene/cell_rect.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/resource.hpp"

namespace saltmarch {

struct Gathered {
    // Saved under the key "class".
    Resource class_ = Resource::Amber;
    Cell cell{};
    // Saved as its two corners; an unset window is the one cell (0, 0).
    CellRect rect = CellRect::from_corners(0, 0, 0, 0);

    bool operator==(const Gathered&) const = default;
};

} // namespace saltmarch
