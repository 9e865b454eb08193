#pragma once
// Spells: what each costs and which mission bit offers it, who can pay or
// holds a charge, how far from its caster it may go and which cells a sea
// spell may take; the casting step every caster shares, the fort's cast
// order, and the effects the spells leave (hazards, bolts, protections).

#include "game/scene/refusal.hpp"
#include "game/scene/scene.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace saltmarch {

struct GameData;
struct SpriteTables;

// Kinds 0 to 11 are the spells; kind 12 exists only as a price, a permit and
// a held charge; kind 13 only as a held charge.
inline constexpr std::size_t priced_spell_kinds = 13;
inline constexpr std::size_t charge_kinds = 14;

struct SpellPrice {
    std::uint32_t amber = 0;
    std::uint32_t fish = 0;
    std::uint32_t permit = 0;
};

inline constexpr std::array<SpellPrice, priced_spell_kinds> spell_prices{{
    {400, 100, 59},
    {5000, 1200, 55},
    {5000, 1200, 54},
    {2000, 500, 57},
    {4000, 1500, 58},
    {250, 0, 60},
    {10000, 2500, 61},
    {3000, 700, 62},
    {6000, 1500, 63},
    {1000, 100, 64},
    {1000, 100, 66},
    {1000, 100, 67},
    {4000, 1000, 56},
}};

// The order in which each temple comes to know its spells.
inline constexpr std::array<std::uint8_t, 6> sea_temple_spells{0, 5, 3, 2, 1, 4};
inline constexpr std::array<std::uint8_t, 6> war_temple_spells{10, 9, 8, 11, 7, 6};

using SpellCharges = std::array<std::uint32_t, charge_kinds>;

bool spell_affordable(const Scene& scene, const SpellCharges& charges, std::optional<Side> owner,
                      std::uint32_t kind);
Refusal cast_spell(Scene& scene, const SpellCharges& charges, std::optional<Side> owner,
                   std::uint32_t kind, Cell cell, std::optional<ObjectId> target,
                   std::uint32_t random, const GameData& data, SpriteTables& sprites);
// The refusal may hold "{}" for the caster's name.
Refusal check_cast_reach(const Scene& scene, const SpellCharges& charges, std::optional<Side> owner,
                         Cell from, std::uint32_t kind, Cell cell, std::optional<ObjectId> target);
Refusal check_sea_target(const Scene& scene, std::uint32_t kind, Cell cell,
                         std::optional<Side> owner);
Refusal check_temple_reach(const Scene& scene, std::uint32_t kind, Point at);
// Pays the human side's price when its temple knows the spell.
Refusal temple_pay_spell(Scene& scene, std::uint32_t kind);
SpellCharges fort_charges(const std::vector<std::pair<ObjectId, Treasure>>& held, ObjectId fort);
Refusal order_fort_cast(Scene& scene, ObjectId site, SpellKind spell, std::int32_t cx,
                        std::int32_t cy, std::optional<ObjectId> target, const GameData& data,
                        SpriteTables& sprites);

// Whether the map cell is open water: a sea spell's target.
bool open_water(const Scene& scene, std::int64_t x, std::int64_t y);
// The distance of two cells rounded to whole cells.
std::uint64_t cell_distance(Cell a, Cell b);

// The reef, whirlpool, waterspout or sea monster a sea spell calls up.
Refusal summon_hazard(Scene& scene, std::uint32_t kind, Cell cell, std::optional<Side> owner,
                      std::optional<std::uint32_t> random, const GameData& data,
                      SpriteTables& sprites);
void lightning_strike(Scene& scene, Cell cell, std::optional<Side> owner);
void protect_object(Scene& scene, std::uint32_t kind, std::size_t index);

// The human player's spell orders.
Refusal order_learn_spell(Scene& scene, TempleKind temple, std::optional<ObjectId> site);
Refusal order_cast_flame(Scene& scene, std::optional<ObjectId> site);
Refusal order_cast_wind(Scene& scene, std::uint32_t direction);
Refusal order_cast_on(Scene& scene, SpellKind spell, ObjectId target);
Refusal order_cast_area(Scene& scene, SpellKind spell, std::int32_t cx, std::int32_t cy,
                        const GameData& data, SpriteTables& sprites);
Refusal order_cast_hazard(Scene& scene, SpellKind spell, std::int32_t cx, std::int32_t cy,
                          const GameData& data, SpriteTables& sprites);

// A refusal text with its one "{}" filled with a name.
std::string fill_name(std::string_view text, std::string_view name);

} // namespace saltmarch
