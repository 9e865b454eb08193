/*
 * Answers questions about buildings from an object's kind, its cell and the scene's construction
 * list, changing nothing. The type lookup feeds the yard and settlement tests, and the footprint
 * test combines the cell with the settlement test.
 */
#include "game/scene/buildings.hpp"

#include "game/scene/building_type.hpp"

#include <algorithm>
#include <variant>

namespace saltmarch {

std::optional<std::uint32_t> building_kind_of(const Object& object) {
    if (const auto* b = std::get_if<ObjectKind::Building>(&object.kind.value)) return b->type;
    return std::nullopt;
}

bool is_yard_building(const Object& object) {
    const std::optional<std::uint32_t> type = building_kind_of(object);
    return type && is_yard(*type);
}

std::optional<Cell> building_cell_of(const Object& object) {
    if (!is_building_like(object)) return std::nullopt;
    return object.cell;
}

bool is_settlement_object(const Object& object) {
    auto type = building_kind_of(object);
    return type && is_settlement(*type);
}

bool footprint_covers(const Object& object, std::int64_t x, std::int64_t y) {
    auto cell = building_cell_of(object);
    if (!cell) return false;
    // A settlement at (5, 7) covers columns 5 and 6 and rows 7 and 8. The 64-bit size keeps the
    // far edge from overflowing.
    std::int64_t size = is_settlement_object(object) ? 2 : 1;
    return x >= cell->x && x < cell->x + size && y >= cell->y && y < cell->y + size;
}

bool under_construction(const Scene& scene, ObjectId id) {
    return std::any_of(scene.economy.constructions.begin(), scene.economy.constructions.end(),
                       [id](const Construction& c) { return c.site == id; });
}

} // namespace saltmarch
