#pragma once
// The spells a side's temples cast for computer players and mission
// scripts: which temple takes the cast, its price, and the cast itself.

#include "game/scene/cell_rect.hpp"
#include "game/scene/scene.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

namespace saltmarch {

struct GameData;
struct SpriteTables;

// Price rows: the twelve spells by SpellKind number, then the big reef.
inline constexpr std::uint32_t big_reef_row = 12;
// The fish price is this figure × 100.
inline constexpr std::array<std::uint32_t, 13> spell_fish_figures{1, 12, 12, 5, 15, 0, 25,
                                                                  7, 15, 1,  1, 1,  10};

struct TownSpell {
    std::uint32_t temple = 0;
    // The SpellKind number; none for the big reef.
    std::optional<std::uint32_t> spell;
    std::uint32_t row = 0;
};
// The town spell of an order's kind 5 to 16; none for any other.
std::optional<TownSpell> town_spell(std::uint32_t kind);

bool can_pay_spell(const Scene& scene, std::uint32_t nation, std::uint32_t player,
                   std::uint32_t row, std::uint32_t count, std::uint32_t discount);
void pay_spell(Scene& scene, std::uint32_t nation, std::uint32_t player, std::uint32_t row,
               std::uint32_t discount);

// The side's finished temples of the type whose cell lies within the range
// of the centre on both axes, in object order.
std::vector<ObjectId> collect_spell_targets(const std::vector<Object>& objects, Side side,
                                            std::uint32_t temple_type, const Scene& scene,
                                            Cell centre, std::int32_t range);
// (cell y, cell x, id) of each of the side's ships in the rectangle (x, y,
// width, height in cells), in object order.
std::vector<std::tuple<std::int32_t, std::int32_t, ObjectId>>
ships_in_rect(const std::vector<Object>& objects, Side side, const CellRect& rect);

// A spell cast at a cell: the sea spells on open water only, Lightning and
// Fireball anywhere, others nothing.
void cast_at_cell(Scene& scene, std::uint32_t spell, Cell cell, std::optional<Side> caster,
                  std::optional<std::uint32_t> value, const GameData& data, SpriteTables& sprites);

// Never refused: what cannot be cast is not.
void order_town_spell(Scene& scene, ObjectId site, std::uint32_t kind, Cell cell,
                      std::optional<CellRect> rect, std::optional<ObjectId> ship,
                      std::uint32_t discount, const GameData& data, SpriteTables& sprites);

// The voices that answer a temple's cast.
inline constexpr std::array<std::string_view, 4> temple_voices{"re_o2a", "re_o4a", "re_o5a",
                                                               "re_o6a"};

} // namespace saltmarch
