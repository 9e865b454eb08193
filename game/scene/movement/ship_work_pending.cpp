// The neutral answers of the services the ship work still waits for.

#include "game/scene/movement/ship_work_pending.hpp"

#include "game/scene/scene.hpp"

namespace saltmarch {

std::array<std::int32_t, 4> land_region_bounds(const Scene& scene, CellXY) {
    return {0, 0, static_cast<std::int32_t>(scene.map.terrain.width),
            static_cast<std::int32_t>(scene.map.terrain.height)};
}

CellXY water_cell_by_building(const Scene&, std::size_t) {
    return {-1, -1};
}

std::optional<std::string> summon_hazard(Scene&, SpellKind, CellXY, std::optional<SidePair>,
                                         std::optional<std::pair<std::uint32_t, std::uint32_t>>,
                                         std::optional<std::uint32_t>, const GameData&,
                                         SpriteTables&) {
    return std::string(texts::not_available);
}

Refusal check_cast_reach(const Scene&, const ShipMagic&, CellXY, SpellKind, std::int32_t,
                         std::int32_t, std::optional<ObjectId>) {
    return refuse(texts::not_available);
}

bool spell_affordable(const Scene&, const ShipMagic&, SpellKind) {
    return true;
}

Refusal cast_spell(Scene&, ShipMagic&, SpellKind, std::int32_t, std::int32_t,
                   std::optional<ObjectId>, std::uint32_t, const GameData&, SpriteTables&) {
    return refuse(texts::not_available);
}

void complete_founding(Scene&, const Party&, const GameData&, SpriteTables&) {}

void story_item_taken(Scene&, std::optional<SidePair>, std::optional<ObjectId>, std::uint32_t,
                      std::uint8_t) {}

} // namespace saltmarch
