#pragma once
// Every tick each ship gets its firing turn: whether it shoots, at what and
// with which arms groups, and whether it sails after its aims' target.

#include "game/scene/combat/firepower.hpp"
#include "game/scene/combat/occupancy.hpp"
#include "game/scene/scene.hpp"

#include <cstddef>
#include <optional>

namespace saltmarch {

struct GameData;
struct SpriteTables;

// One ship's turn. The occupancy map is built by the first turn of the tick
// that needs it and serves the tick's later turns.
void firing_turn(Scene& scene, ObjectId id, std::optional<OccupancyMap>& map, const GameData& data,
                 SpriteTables& sprites);

// Free fire: only at targets found around the ship.
void ship_fire_pass(Scene& scene, std::size_t ship, const ReadyBits& ready, const OccupancyMap& map,
                    const GameData& data, SpriteTables& sprites);

} // namespace saltmarch
