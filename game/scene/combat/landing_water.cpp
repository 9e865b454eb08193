/*
 * Finds the cell where a ship lies to reach a building: a fortress gets the first fitting
 * neighbour, other buildings their quay cell. A building without a known type also takes the quay
 * route.
 */
#include "game/scene/combat/landing_water.hpp"

#include "game/scene/building_type.hpp"
#include "game/scene/economy/unload.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

#include <array>

namespace saltmarch {

Cell water_cell_by_building(const Scene& scene, std::size_t index) {
    constexpr Cell none{-1, -1};
    if (index >= scene.objects.size()) return none;
    const Object& o = scene.objects[index];
    if (!is_building_like(o)) return none;
    const auto type = building_type(o);
    if (!type || !is_fortress(*type)) return quay_cell(o).value_or(none);
    constexpr std::array<Cell, 4> around{{{0, 1}, {1, 0}, {-1, 0}, {0, -1}}};
    const TerrainGrid& terrain = scene.map.terrain;
    for (const Cell& step : around) {
        const std::int64_t x = std::int64_t{o.cell.x} + step.x;
        const std::int64_t y = std::int64_t{o.cell.y} + step.y;
        if (!in_map(scene, x, y)) continue;
        const std::size_t i =
            static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * std::size_t{terrain.width};
        // A column past the grid's width would otherwise read a cell of the next row.
        if (x >= terrain.width || i >= terrain.words.size()) continue;
        // Only the low four bits count, so a word such as 0x51 still passes as kind 1 whatever
        // code sits above them.
        const std::uint32_t kind = terrain.words[i] & 0xFU;
        if (kind == 1 || kind == 7)
            return {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
    }
    return none;
}

} // namespace saltmarch
