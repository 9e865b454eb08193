#include "game/scene/tick/pending.hpp"

#include "game/scene/movement/sea_grid.hpp"
#include "game/scene/movement/sea_view.hpp"

namespace saltmarch {

bool strait_open(const Scene& scene) {
    return strait_open(sea_view(scene));
}

// pending: computer players
Computer new_computer(const Scene&, SidePair side) {
    Computer computer{};
    computer.owner = side;
    return computer;
}

void closing_step(Scene&, const GameData&, SpriteTables&) {}

std::array<std::int32_t, 4> site_reach(const Scene& scene, std::size_t object) {
    const Object& o = scene.objects[object];
    if (is_building_like(o)) {
        const auto type = building_type(o);
        return {o.cell.first, o.cell.second, type && (*type == 50 || *type == 51) ? 2 : 1, 1};
    }
    const CellXY c = position_cell(o);
    return {c.first, c.second, 1, 1};
}

} // namespace saltmarch
