// The neutral answers of the services still to come; each goes when its
// subsystem defines it.

#include "game/scene/orders/pending.hpp"

#include "game/assets/game_data.hpp"
#include "game/scene/sprites.hpp"

namespace saltmarch {

Expected<std::vector<std::vector<Frame>>> load_animation_set(const GameData&, SpriteTables&,
                                                             const std::string&) {
    return std::vector<std::vector<Frame>>{};
}

Refusal order_take(Scene&, ObjectId, ObjectId) {
    return refuse(texts::not_available);
}

Refusal order_ship_cast(Scene&, ObjectId, std::uint32_t, std::int32_t, std::int32_t,
                        std::optional<ObjectId>, const GameData&, SpriteTables&) {
    return refuse(texts::not_available);
}

void deliver_to_side(Scene&, ObjectId, const Treasure&) {}

void deliver_to_building(Scene&, ObjectId, const Treasure&) {}

void release_ships(Scene&, const std::vector<ObjectId>&) {}

void order_new_group(Scene&, const std::vector<ObjectId>&) {}

void order_join_group(Scene&, ObjectId, ObjectId) {}

Refusal order_gather_zone(Scene&, const std::vector<ObjectId>&, PointXY, PointXY, Resource) {
    return refuse(texts::not_available);
}

Refusal order_zone_waypoint(Scene&, const std::vector<ObjectId>&, std::int32_t, std::int32_t) {
    return refuse(texts::not_available);
}

Refusal order_unload(Scene&, ObjectId, ObjectId, std::uint8_t) {
    return refuse(texts::not_available);
}

Refusal order_gather(Scene&, ObjectId, ObjectId, ObjectId) {
    return refuse(texts::not_available);
}

Refusal order_gather_at(Scene&, const std::vector<ObjectId>&, ObjectId, std::uint8_t) {
    return refuse(texts::not_available);
}

Refusal order_found(Scene&, ObjectId, std::int32_t, std::int32_t, std::uint32_t) {
    return refuse(texts::not_available);
}

Refusal order_load_crew(Scene&, ObjectId) {
    return refuse(texts::not_available);
}

Refusal order_load_item(Scene&, ObjectId, ObjectId, std::uint8_t) {
    return refuse(texts::not_available);
}

Refusal order_sell_object(Scene&, ObjectId, ObjectId, const GameData&, SpriteTables&) {
    return refuse(texts::not_available);
}

Refusal order_sell_town(Scene&, ObjectId, const GameData&, SpriteTables&) {
    return refuse(texts::not_available);
}

Refusal order_upgrade(Scene&, ObjectId, const GameData&, SpriteTables&) {
    return refuse(texts::not_available);
}

Refusal order_place_building(Scene&, ObjectId, std::uint32_t, std::int32_t, std::int32_t,
                             std::optional<std::uint32_t>, const GameData&, SpriteTables&) {
    return refuse(texts::not_available);
}

std::optional<ObjectId> study_site_for(const Scene&, ObjectId, SidePair, const UpgradeKind&,
                                       std::uint32_t) {
    return {};
}

std::optional<std::vector<Frame>>
building_frames(const GameData&, SpriteTables&, const ObjectRecord&, std::uint32_t, std::uint32_t) {
    return {};
}

Refusal order_close(Scene&, ObjectId, ObjectId, bool) {
    return refuse(texts::not_available);
}

Refusal order_fort_cast(Scene&, ObjectId, SpellKind, std::int32_t, std::int32_t,
                        std::optional<ObjectId>, const GameData&, SpriteTables&) {
    return refuse(texts::not_available);
}

void order_town_spell(Scene&, ObjectId, std::uint32_t, CellXY,
                      std::optional<std::array<std::int32_t, 4>>, std::optional<ObjectId>,
                      std::uint32_t, const GameData&, SpriteTables&) {}

Refusal order_learn_spell(Scene&, TempleKind, std::optional<ObjectId>) {
    return refuse(texts::not_available);
}

Refusal order_cast_flame(Scene&, std::optional<ObjectId>) {
    return refuse(texts::not_available);
}

Refusal order_cast_wind(Scene&, std::uint32_t) {
    return refuse(texts::not_available);
}

Refusal order_cast_on(Scene&, SpellKind, ObjectId, const GameData&, SpriteTables&) {
    return refuse(texts::not_available);
}

Refusal order_cast_area(Scene&, SpellKind, std::int32_t, std::int32_t, const GameData&,
                        SpriteTables&) {
    return refuse(texts::not_available);
}

Refusal order_cast_hazard(Scene&, SpellKind, std::int32_t, std::int32_t, const GameData&,
                          SpriteTables&) {
    return refuse(texts::not_available);
}

Refusal order_fleet_found(Scene&, const std::vector<ObjectId>&, std::int32_t, std::int32_t,
                          std::uint8_t, std::uint8_t) {
    return refuse(texts::not_available);
}

void hero_joins(Scene&, std::optional<SidePair>, std::uint8_t) {}

bool miss007_switch(Scene&, ObjectId, std::uint32_t) {
    return false;
}

std::uint32_t mend_cost(std::uint32_t, std::uint8_t, std::uint32_t, std::uint32_t, std::uint32_t,
                        const std::array<std::uint32_t, 3>&) {
    return 0;
}

} // namespace saltmarch
