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

// Once per call, before the clocks move.
void step_purse_counters(Scene& scene, float dt, const GameData& data, SpriteTables& sprites);
void send_stopped_gatherers_to_port(Scene& scene, float dt, const GameData& data,
                                    SpriteTables& sprites);

// Once per fixed step of 0.04 s.
// The forts' fire draws, then ship healing, docking, mending and sales.
void step_ship_work(Scene& scene, const GameData& data, SpriteTables& sprites);
void step_founding_landings(Scene& scene, const GameData& data, SpriteTables& sprites);
// Amber carried aboard, then catches carried ashore at the ports.
void step_amber_gathering_and_unloading(Scene& scene, const GameData& data, SpriteTables& sprites);

// Once per call, after the fixed steps.
// The sight points, then the stock repairs.
void step_sight_points_and_stock_repairs(Scene& scene, const TickCall& call, const GameData& data,
                                         SpriteTables& sprites);
// Take tasks, then the forts that heal from their held treasures.
void step_take_tasks_and_fort_healing(Scene& scene, const TickCall& call, const GameData& data,
                                      SpriteTables& sprites);

} // namespace saltmarch
