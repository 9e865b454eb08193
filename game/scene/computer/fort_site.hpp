#pragma once
// Two of the fort site planner's whole-map grids, row by row: the open water
// reached from the ships and docks, and the fire cover of a side's forts.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/scene.hpp"

#include <cstdint>
#include <vector>

namespace saltmarch {

struct FortSiteGrids {
    // 1 on open water connected to a ship's cell or a dock's water cell.
    std::vector<std::uint8_t> sea;
    // The fire / 100 of the fort whose disc reaches the cell last in the
    // forts' cell order.
    std::vector<std::int32_t> cover;
};

// The grids as the planner sees them for side and its site cell; empty for a
// site off the map. A deliberate seam for the tests: plan_fort_site builds
// these same grids through the same code and reads them where it stands, so
// the water and cover rules are checked cell by cell here rather than only
// through the site they lead to.
FortSiteGrids fort_site_grids(const Scene& scene, Side side, Cell site);

} // namespace saltmarch
