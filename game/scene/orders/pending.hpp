#pragma once
// What the order road calls of subsystems that are not built yet. The order
// handlers among them refuse with an honest text; the services give the
// answer that changes nothing.

#include "formats/bytes.hpp"
#include "game/scene/movement/manoeuvre.hpp"
#include "game/scene/movement/nav.hpp"
#include "game/scene/orders/refusal.hpp"
#include "game/scene/scene.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace saltmarch {

struct GameData;
struct SpriteTables;

// ---- Scene ----

// An animation set by name as its list of frame sequences.
// pending: animation sets
Expected<std::vector<std::vector<Frame>>>
load_animation_set(const GameData& data, SpriteTables& images, const std::string& name);

// ---- Movement ----

// pending: treasure hunts
Refusal order_take(Scene& scene, ObjectId ship, ObjectId target);
// pending: ship spells
Refusal order_ship_cast(Scene& scene, ObjectId ship, std::uint32_t spell, std::int32_t cx,
                        std::int32_t cy, std::optional<ObjectId> target, const GameData& data,
                        SpriteTables& images);
// pending: cargo delivery
void deliver_to_side(Scene& scene, ObjectId fort, const Treasure& treasure);
// pending: cargo delivery
void deliver_to_building(Scene& scene, ObjectId store, const Treasure& treasure);

// ---- Economy ----

// pending: group commands
void release_ships(Scene& scene, const std::vector<ObjectId>& ships);
// pending: kept groups
void order_new_group(Scene& scene, const std::vector<ObjectId>& ships);
// pending: kept groups
void order_join_group(Scene& scene, ObjectId member, ObjectId ship);
// pending: gather zones
Refusal order_gather_zone(Scene& scene, const std::vector<ObjectId>& ships, PointXY a, PointXY b,
                          Resource resource);
// pending: gather zones
Refusal order_zone_waypoint(Scene& scene, const std::vector<ObjectId>& ships, std::int32_t x,
                            std::int32_t y);
// pending: unloading
Refusal order_unload(Scene& scene, ObjectId ship, ObjectId port, std::uint8_t prio);
// pending: gathering
Refusal order_gather(Scene& scene, ObjectId ship, ObjectId deposit, ObjectId port);
// pending: gathering
Refusal order_gather_at(Scene& scene, const std::vector<ObjectId>& ships, ObjectId deposit,
                        std::uint8_t keys);
// pending: founding
Refusal order_found(Scene& scene, ObjectId ship, std::int32_t cx, std::int32_t cy,
                    std::uint32_t class_id);
// pending: crews
Refusal order_load_crew(Scene& scene, ObjectId ship);
// pending: settlement stock
Refusal order_load_item(Scene& scene, ObjectId site, ObjectId ship, std::uint8_t item);
// pending: trade
Refusal order_sell_object(Scene& scene, ObjectId site, ObjectId target, const GameData& data,
                          SpriteTables& images);
// pending: trade
Refusal order_sell_town(Scene& scene, ObjectId site, const GameData& data, SpriteTables& images);
// pending: building upgrades
Refusal order_upgrade(Scene& scene, ObjectId id, const GameData& data, SpriteTables& images);
// pending: building placement
Refusal order_place_building(Scene& scene, ObjectId site, std::uint32_t class_id, std::int32_t cx,
                             std::int32_t cy, std::optional<std::uint32_t> facing,
                             const GameData& data, SpriteTables& images);
// pending: research
std::optional<ObjectId> study_site_for(const Scene& scene, ObjectId site, SidePair owner,
                                       const UpgradeKind& kind, std::uint32_t level);
// pending: building pictures
std::optional<std::vector<Frame>> building_frames(const GameData& data, SpriteTables& images,
                                                  const ObjectRecord& record, std::uint32_t set,
                                                  std::uint32_t stage);

// ---- Combat ----

// pending: combat orders
Refusal order_close(Scene& scene, ObjectId ship, ObjectId target, bool board);
// pending: fort orders
Refusal order_fort_cast(Scene& scene, ObjectId site, SpellKind spell, std::int32_t cx,
                        std::int32_t cy, std::optional<ObjectId> target, const GameData& data,
                        SpriteTables& images);
// pending: spells
void order_town_spell(Scene& scene, ObjectId site, std::uint32_t kind, CellXY cell,
                      std::optional<std::array<std::int32_t, 4>> rect, std::optional<ObjectId> ship,
                      std::uint32_t discount, const GameData& data, SpriteTables& images);
// pending: spells
Refusal order_learn_spell(Scene& scene, TempleKind temple, std::optional<ObjectId> site);
// pending: spells
Refusal order_cast_flame(Scene& scene, std::optional<ObjectId> site);
// pending: spells
Refusal order_cast_wind(Scene& scene, std::uint32_t direction);
// pending: spells
Refusal order_cast_on(Scene& scene, SpellKind spell, ObjectId target, const GameData& data,
                      SpriteTables& images);
// pending: spells
Refusal order_cast_area(Scene& scene, SpellKind spell, std::int32_t cx, std::int32_t cy,
                        const GameData& data, SpriteTables& images);
// pending: spells
Refusal order_cast_hazard(Scene& scene, SpellKind spell, std::int32_t cx, std::int32_t cy,
                          const GameData& data, SpriteTables& images);
// The weight an arms item has in the choice of what to mend next.
// pending: mending costs
std::uint32_t mend_cost(std::uint32_t kind, std::uint8_t group_level, std::uint32_t value,
                        std::uint32_t flag, std::uint32_t mode,
                        const std::array<std::uint32_t, 3>& percentages);

// ---- Computer players ----

// pending: founding fleets
Refusal order_fleet_found(Scene& scene, const std::vector<ObjectId>& ships, std::int32_t x,
                          std::int32_t y, std::uint8_t code, std::uint8_t keys);

// ---- Mission scripts ----

// pending: story responses
void hero_joins(Scene& scene, std::optional<SidePair> side, std::uint8_t hero);
// pending: story responses
bool miss007_switch(Scene& scene, ObjectId id, std::uint32_t code);

} // namespace saltmarch
