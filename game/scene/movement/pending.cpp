// The neutral answers of the services the group commands still wait for.

#include "game/scene/movement/pending.hpp"

#include "game/scene/scene.hpp"

namespace saltmarch {

std::int32_t threat_value(const Scene&, std::size_t) {
    return 0;
}

std::int32_t ship_firepower(const Scene&, std::size_t) {
    return 0;
}

std::int32_t fort_firepower(const Scene&, std::size_t) {
    return 0;
}

std::optional<std::size_t> strongest_target(const Scene&, std::uint32_t, std::uint32_t,
                                            std::uint32_t, std::uint32_t,
                                            const std::array<std::int32_t, 4>&) {
    return std::nullopt;
}

std::vector<RectTarget> targets_in_rect(const Scene&, std::int32_t, std::int32_t, std::int32_t,
                                        std::int32_t) {
    return {};
}

std::int32_t crew_strength(const Scene&, std::size_t) {
    return 0;
}

bool is_immune(const Scene&, std::size_t) {
    return false;
}

std::optional<SidePair> held_by_other_side(const Scene&, ObjectId) {
    return std::nullopt;
}

ClosestCell closest_listed_cell(const Scene&, const std::vector<CellXY>&, std::size_t,
                                std::int32_t) {
    return {};
}

void start_guard(Scene&, HumanGuard&, const std::array<std::int32_t, 4>&,
                 const std::optional<std::array<std::int32_t, 4>>&, std::uint32_t, std::uint8_t) {}

void fleet_guard_step(Scene&, HumanGuard&) {}

void fleet_found_step(Scene&, HumanFound&) {}

void gather_zone_step(Scene&, std::size_t) {}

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

void gorgon_strike(Scene&, ObjectId, std::uint32_t, const GameData&, SpriteTables&) {}

void complete_founding(Scene&, const Party&, const GameData&, SpriteTables&) {}

std::optional<ObjectId> nearest_own_port(const Scene&, std::size_t) {
    return std::nullopt;
}

Refusal route_to_port(Scene&, std::size_t, std::size_t, std::uint8_t) {
    return refuse(texts::not_available);
}

void head_for_port(Scene&, std::size_t, ObjectId) {}

void story_item_taken(Scene&, std::optional<SidePair>, std::optional<ObjectId>, std::uint32_t,
                      std::uint8_t) {}

} // namespace saltmarch
