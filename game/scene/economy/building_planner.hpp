#pragma once
// The building planner: where a settlement puts a new building, judged over
// the free land cells that touch it, and the land regions it shares with the
// settlement site search.

#include "game/scene/economy/candidate_sort.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace saltmarch {

struct Scene;
struct Object;

// Connected regions of a passage grid (255 blocked, bit k: no way out toward
// direction k), numbered from 1 in scan order; 0 for blocked cells.
std::vector<std::int32_t> label_regions(const std::vector<std::uint8_t>& bytes, std::uint32_t width,
                                        std::uint32_t height);

// The land passage grid of the whole map: a cell whose layer-0 terrain code
// is 8 gets its tile's passage byte, every other cell 255.
std::vector<std::uint8_t> collect_land_cells(const Scene& scene);

// The side's forts at positions first to last - 1 of the object list that
// stand on the map, in list order.
std::vector<std::size_t> collect_site_candidates(const Scene& scene, Side side, std::size_t first,
                                                 std::size_t last);
// The distinct owners of the objects (or the sides), by nation then player.
std::set<Side> owner_sides(const std::vector<Object>& objects);

struct PlannedSite {
    std::int32_t x = 0;
    std::int32_t y = 0;
    // 0, 2, 4 or 6; 0 for a fort without water; 255 for inland kinds.
    std::uint8_t facing = 255;
    bool operator==(const PlannedSite&) const = default;
};
std::optional<PlannedSite> plan_building(const Scene& scene, ObjectId settlement,
                                         std::uint32_t kind);
// The cells judged for the kind around the settlement, in the order the scan
// reached them, with their facings (-1 for none) and scores: the list the
// planner orders.
std::vector<SiteCandidate> building_candidates(const Scene& scene, ObjectId settlement,
                                               std::uint32_t kind);

} // namespace saltmarch
