#pragma once
// The economy's phases of the scene tick, at the places the tick calls them.

#include "game/scene/scene_tick.hpp"

namespace saltmarch {

struct GameData;
struct SpriteTables;

// Once per call, before the clocks move: stored conditions match the counts.
void normalise_settlement_stocks(Scene& scene, float dt, const GameData& data,
                                 SpriteTables& sprites);
// Once per fixed step: the towns tables, then the yards' queues and launches.
void step_settlement_membership(Scene& scene, const GameData& data, SpriteTables& sprites);
void step_shipyards(Scene& scene, const GameData& data, SpriteTables& sprites);
// Once per fixed step, each at its place in the tick.
void step_building_repairs(Scene& scene, const GameData& data, SpriteTables& sprites);
void step_ships_being_built(Scene& scene, const GameData& data, SpriteTables& sprites);
void step_sold_buildings(Scene& scene, const GameData& data, SpriteTables& sprites);
void step_buildings_going_up(Scene& scene, const GameData& data, SpriteTables& sprites);
// Once per call, after the fixed steps: training, refits and research over
// the call's seconds.
void step_making_queues(Scene& scene, const TickCall& call, const GameData& data,
                        SpriteTables& sprites);

} // namespace saltmarch
