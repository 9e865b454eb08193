#pragma once
// Every tick each ship gets its firing turn: whether it shoots, at what and
// with which arms groups, and whether it sails after its aims' target.

#include "game/scene/combat/aim.hpp"
#include "game/scene/combat/firepower.hpp"
#include "game/scene/combat/occupancy.hpp"
#include "game/scene/movement/nav.hpp"
#include "game/scene/scene.hpp"

#include <cstddef>
#include <optional>

namespace saltmarch {

struct GameData;
struct SpriteTables;

// What a tick's firing turns share: the occupancy map, built in the pass's
// walk of the objects (else by the first turn that needs it), one list that
// every turn's candidates are found in, and the hazards the pursuits' routes
// keep off, found by the first that plans: no turn moves, makes or changes a
// whirlpool or reef.
struct FiringTurns {
    std::optional<OccupancyMap> map;
    Around around;
    std::optional<RouteHazards> hazards;
};

// One ship's turn.
void firing_turn(Scene& scene, ObjectId id, FiringTurns& turns, const GameData& data,
                 SpriteTables& sprites);

// Free fire: only at targets found around the ship, listed in `around`.
void ship_fire_pass(Scene& scene, std::size_t ship, const ReadyBits& ready, const OccupancyMap& map,
                    Around& around, const GameData& data, SpriteTables& sprites);

} // namespace saltmarch
