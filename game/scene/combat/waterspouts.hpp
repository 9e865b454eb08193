#pragma once
// Waterspouts the spell raises: they rise on the cast cell, wander from sea
// cell to sea cell leaning with the wind and strike each cell they reach.
// Their strikes hurt leviathans and ships; whirlpools and reefs wreck the
// ships that lie on them.

#include "game/scene/scene.hpp"

#include <optional>
#include <vector>

namespace saltmarch {

struct GameData;
struct SpriteTables;

struct SpoutStrike {
    Cell cell{};
    std::optional<Side> side;
    bool operator==(const SpoutStrike&) const = default;
};

// Frame windows by stage, each bound clamped to the last frame.
inline constexpr std::uint64_t spout_rise_end = 41;
inline constexpr std::uint64_t spout_wander_first = 42;
inline constexpr std::uint64_t spout_wander_end = 83;
inline constexpr std::uint64_t spout_vanish_first = 84;
inline constexpr std::uint64_t spout_vanish_end = 124;
// A blow on a leviathan, in fifteenths; the strength of a blow on a ship.
inline constexpr std::int32_t spout_leviathan_blow = 30000;
inline constexpr float spout_ship_blow = 2000.0F;
inline constexpr float spout_shielded_blow = 400.0F;

// A new waterspout on the centre of the cell, rising.
void add_waterspout(Scene& scene, std::vector<Frame> frames, Cell cell, std::optional<Side> side);

// Moves every waterspout on by dt; the strikes they made, in order.
std::vector<SpoutStrike> step_waterspouts(Scene& scene, float dt);
// The leviathans on struck cells are hurt and hurried under.
void strike_leviathans(Scene& scene, const std::vector<SpoutStrike>& strikes);
// Summoned objects whose time ran out leave the map.
void expire_summons(Scene& scene, float dt);
// Ships on a hazard's cell are wrecked; ships on struck cells take blows.
void hazards_against_ships(Scene& scene, const std::vector<SpoutStrike>& strikes,
                           const GameData& data, SpriteTables& sprites);

} // namespace saltmarch
