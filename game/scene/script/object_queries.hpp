#pragma once
// Read-only questions the missions' hooks and closures ask of the object
// list, in the list's order: the human side's armed objects, hero ships,
// heroes and buildings, and who owns a range of script fleets.

#include "game/scene/cell_rect.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

struct Scene;

struct ArmedSite {
    std::uint32_t kind = 0;
    std::uint32_t type = 0; // 0 for objects without a building type
    Cell cell{};
    bool operator==(const ArmedSite&) const = default;
};

struct TownCandidate {
    ObjectId id = no_object;
    Cell cell{};
    bool operator==(const TownCandidate&) const = default;
};

std::vector<ArmedSite> human_armed_sites(const Scene& scene);
std::vector<Cell> human_armed_cells(const Scene& scene);
std::vector<Cell> hero_ship_cells(const Scene& scene, float scale);
std::vector<std::uint8_t> human_heroes(const Scene& scene, const std::vector<std::uint8_t>& leading,
                                       const std::vector<std::uint8_t>& trailing);
// The start count plus the listed cells inside the rectangle, as the sea
// casters count the human armed cells around a site.
std::uint64_t count_cells_in(const std::vector<Cell>& cells, const CellRect& rect,
                             std::uint64_t start);
// Over fleets first to end - 1 of the brain.
std::optional<Side> first_fleet_owner(const Scene& scene, std::size_t first, std::size_t end);
std::vector<TownCandidate> town_candidates(const Scene& scene, std::uint32_t type,
                                           const std::optional<CellRect>& within);

// The box around a random human town and its settlement, widened by two
// cells and cut at the map's edges; none without a town.
std::optional<CellRect> pick_human_town_area(Scene& scene, const std::optional<CellRect>& within);

} // namespace saltmarch
