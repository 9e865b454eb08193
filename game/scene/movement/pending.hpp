#pragma once
// What the group commands call of subsystems that are not built yet: target
// measures and the guard, founding and gathering tasks of the computer
// players and the economy, and the combat queries. Each gives the answer that
// changes nothing.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/kinds.hpp"
#include "game/scene/orders/refusal.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace saltmarch {

struct Scene;
struct HumanGuard;
struct HumanFound;
struct Party;
struct ShipMagic;
struct GameData;
struct SpriteTables;

// pending: target measures
std::int32_t threat_value(const Scene& scene, std::size_t index);
// pending: target measures
std::int32_t ship_firepower(const Scene& scene, std::size_t index);
// pending: target measures
std::int32_t fort_firepower(const Scene& scene, std::size_t index);
// The best target in the rectangle (x, y, width, height in cells) of the
// sides in the players mask, not of the given side.
// pending: target measures
std::optional<std::size_t> strongest_target(const Scene& scene, std::uint32_t nation,
                                            std::uint32_t player, std::uint32_t players,
                                            std::uint32_t classes,
                                            const std::array<std::int32_t, 4>& rect);

struct RectTarget {
    CellXY cell{};
    std::size_t index = 0;
};
// The attackable objects from (x0, y0) up to (x1, y1), a building once per
// cell of its footprint, in object-list order.
// pending: combat targets
std::vector<RectTarget> targets_in_rect(const Scene& scene, std::int32_t x0, std::int32_t y0,
                                        std::int32_t x1, std::int32_t y1);
// pending: boarding strength
std::int32_t crew_strength(const Scene& scene, std::size_t index);
// An immune object takes no damage and is never a fleet's target.
// pending: immunity
bool is_immune(const Scene& scene, std::size_t index);
// pending: owner overrides
std::optional<SidePair> held_by_other_side(const Scene& scene, ObjectId id);

struct ClosestCell {
    std::optional<std::size_t> index;
    // 1 the reference cell is reached strictly better, 0 not, 2 no reference
    // cell or no listed cell.
    std::uint8_t comparison = 2;
};
// pending: sailing distances to listed cells
ClosestCell closest_listed_cell(const Scene& scene, const std::vector<CellXY>& cells,
                                std::size_t ship_index, std::int32_t reference);

// pending: guard task
void start_guard(Scene& scene, HumanGuard& guard, const std::array<std::int32_t, 4>& zone,
                 const std::optional<std::array<std::int32_t, 4>>& second, std::uint32_t flags,
                 std::uint8_t mode);
// pending: guard task
void fleet_guard_step(Scene& scene, HumanGuard& guard);
// pending: founding task
void fleet_found_step(Scene& scene, HumanFound& found);
// pending: gather zones
void gather_zone_step(Scene& scene, std::size_t zone);


// ---- What the ship work calls ----

// The land region's bounding rectangle (x, y, width, height in cells); until
// the regions are known, the whole map.
// pending: land regions
std::array<std::int32_t, 4> land_region_bounds(const Scene& scene, CellXY cell);
// The water cell ships land from at a building or house; (-1, -1) for none.
// pending: landing cells of buildings
CellXY water_cell_by_building(const Scene& scene, std::size_t index);
// What a sea spell summons at the cell: for a monster its (type, variant)
// choice; the caster's side otherwise. A failure text when nothing came.
// pending: sea spells
std::optional<std::string> summon_hazard(Scene& scene, SpellKind spell, CellXY cell,
                                         std::optional<SidePair> caster,
                                         std::optional<std::pair<std::uint32_t, std::uint32_t>> monster,
                                         std::optional<std::uint32_t> random, const GameData& data,
                                         SpriteTables& images);
// pending: spell casting
Refusal check_cast_reach(const Scene& scene, const ShipMagic& magic, CellXY caster, SpellKind spell,
                         std::int32_t cx, std::int32_t cy, std::optional<ObjectId> target);
// pending: spell casting
bool spell_affordable(const Scene& scene, const ShipMagic& magic, SpellKind spell);
// pending: spell casting
Refusal cast_spell(Scene& scene, ShipMagic& magic, SpellKind spell, std::int32_t cx,
                   std::int32_t cy, std::optional<ObjectId> target, std::uint32_t random,
                   const GameData& data, SpriteTables& images);
// pending: spell casting
void gorgon_strike(Scene& scene, ObjectId target, std::uint32_t strength, const GameData& data,
                   SpriteTables& images);
// A party that reached its site takes it: a treasure, a hero's house or a
// building site.
// pending: founding
void complete_founding(Scene& scene, const Party& party, const GameData& data,
                       SpriteTables& images);
// pending: unloading
std::optional<ObjectId> nearest_own_port(const Scene& scene, std::size_t ship);
// pending: unloading
Refusal route_to_port(Scene& scene, std::size_t ship, std::size_t port, std::uint8_t prio);
// pending: unloading
void head_for_port(Scene& scene, std::size_t ship, ObjectId deposit);
// The story's answer to a side's ship taking, using or delivering an item at
// a holder (none for the ship itself).
// pending: story responses
void story_item_taken(Scene& scene, std::optional<SidePair> side, std::optional<ObjectId> holder,
                      std::uint32_t param, std::uint8_t kind);

} // namespace saltmarch
