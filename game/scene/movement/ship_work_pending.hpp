#pragma once
// What the ship work (landings, treasure hunts, hunting, delivery and ship
// spells) calls of subsystems that are not built yet. Each gives the answer
// that changes nothing, or the least its caller needs.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/kinds.hpp"
#include "game/scene/orders/refusal.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace saltmarch {

struct Scene;
struct Party;
struct ShipMagic;
struct GameData;
struct SpriteTables;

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
std::optional<std::string>
summon_hazard(Scene& scene, SpellKind spell, CellXY cell, std::optional<SidePair> caster,
              std::optional<std::pair<std::uint32_t, std::uint32_t>> monster,
              std::optional<std::uint32_t> random, const GameData& data, SpriteTables& images);
// pending: spell casting
Refusal check_cast_reach(const Scene& scene, const ShipMagic& magic, CellXY caster, SpellKind spell,
                         std::int32_t cx, std::int32_t cy, std::optional<ObjectId> target);
// pending: spell casting
bool spell_affordable(const Scene& scene, const ShipMagic& magic, SpellKind spell);
// pending: spell casting
Refusal cast_spell(Scene& scene, ShipMagic& magic, SpellKind spell, std::int32_t cx,
                   std::int32_t cy, std::optional<ObjectId> target, std::uint32_t random,
                   const GameData& data, SpriteTables& images);
// A party that reached its site takes it: a treasure, a hero's house or a
// building site.
// pending: founding
void complete_founding(Scene& scene, const Party& party, const GameData& data,
                       SpriteTables& images);
// The story's answer to a side's ship taking, using or delivering an item at
// a holder (none for the ship itself).
// pending: story responses
void story_item_taken(Scene& scene, std::optional<SidePair> side, std::optional<ObjectId> holder,
                      std::uint32_t param, std::uint8_t kind);

} // namespace saltmarch
