#pragma once
// The building planner: where a settlement puts a new building, judged over
// the free land cells that touch it, and the land regions it shares with the
// settlement site search.

#include "game/scene/ids.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

struct Scene;

// Connected regions of a passage grid (255 blocked, bit k: no way out toward
// direction k), numbered from 1 in scan order; 0 for blocked cells.
std::vector<std::int32_t> label_regions(const std::vector<std::uint8_t>& bytes, std::uint32_t width,
                                        std::uint32_t height);

struct PlannedSite {
    std::int32_t x = 0;
    std::int32_t y = 0;
    // 0, 2, 4 or 6; 0 for a fort without water; 255 for inland kinds.
    std::uint8_t facing = 255;
    bool operator==(const PlannedSite&) const = default;
};
std::optional<PlannedSite> plan_building(const Scene& scene, ObjectId settlement,
                                         std::uint32_t kind);

} // namespace saltmarch
