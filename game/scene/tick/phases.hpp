#pragma once
// The phases of the scene tick whose modules are not built yet. Each is one
// empty function that the tick calls at its place; the module that takes the
// phase over replaces the function.

#include "game/scene/combat/firing_pass.hpp"
#include "game/scene/scene_tick.hpp"

namespace saltmarch {

struct GameData;
struct SpriteTables;

// Once per call, before the clocks move.
void wake_queued_hazards(Scene& scene, float dt, const GameData& data, SpriteTables& sprites);
void fit_arms_condition_lists(Scene& scene, float dt, const GameData& data, SpriteTables& sprites);
void step_fish_shoals(Scene& scene, float dt, const GameData& data, SpriteTables& sprites);
void step_gulls(Scene& scene, float dt, const GameData& data, SpriteTables& sprites);
void step_sparkles(Scene& scene, float dt, const GameData& data, SpriteTables& sprites);
void step_sheep(Scene& scene, float dt, const GameData& data, SpriteTables& sprites);
void step_purse_counters(Scene& scene, float dt, const GameData& data, SpriteTables& sprites);
void send_stopped_gatherers_to_port(Scene& scene, float dt, const GameData& data,
                                    SpriteTables& sprites);

// Once per fixed step of 0.04 s.
void step_ruins(Scene& scene, const GameData& data, SpriteTables& sprites);
void step_house_fades(Scene& scene, const GameData& data, SpriteTables& sprites);
// pending: computer players' start and mission-script steps
void count_script_and_computer_steps(Scene& scene, const GameData& data, SpriteTables& sprites);
// pending: fleet tick and the mission brain's fleet turns
void step_fleets(Scene& scene, const GameData& data, SpriteTables& sprites);
// The forts' fire draws, then ship healing, docking, mending and sales.
void step_ship_work(Scene& scene, const GameData& data, SpriteTables& sprites);
void step_walkers(Scene& scene, const GameData& data, SpriteTables& sprites);
void step_flyers(Scene& scene, const GameData& data, SpriteTables& sprites);
void step_sirens_and_gorgons(Scene& scene, const GameData& data, SpriteTables& sprites);
void step_castles(Scene& scene, const GameData& data, SpriteTables& sprites);
void step_sinkings(Scene& scene, const GameData& data, SpriteTables& sprites);
void step_lairs(Scene& scene, const GameData& data, SpriteTables& sprites);
// Stone, the charmed ships, the spells on buildings and what thawed when
// quick lime wore off.
void step_stone_and_charms(Scene& scene, const GameData& data, SpriteTables& sprites);
// Ship spells and ship fires, then the shield pictures.
void step_ship_spells(Scene& scene, const GameData& data, SpriteTables& sprites);
// pending: the computer players' turn
void step_computer_players(Scene& scene, const GameData& data, SpriteTables& sprites);
void step_standing_animations(Scene& scene, const GameData& data, SpriteTables& sprites);
void step_building_fires(Scene& scene, const GameData& data, SpriteTables& sprites);
// Counts its timers by the call's whole dt, at every fixed step.
void step_queued_reefs_and_casts(Scene& scene, float dt, const GameData& data,
                                 SpriteTables& sprites);
void step_sea_hazards(Scene& scene, const GameData& data, SpriteTables& sprites);
void step_leviathans(Scene& scene, const GameData& data, SpriteTables& sprites);
// Fishing and hunting ships, ships closing in, loading runs.
void step_hunting_and_loading(Scene& scene, const GameData& data, SpriteTables& sprites);
void step_founding_landings(Scene& scene, const GameData& data, SpriteTables& sprites);
void step_amber_gathering(Scene& scene, const GameData& data, SpriteTables& sprites);
void step_unloading(Scene& scene, const GameData& data, SpriteTables& sprites);
void remove_finished_ruins(Scene& scene, const GameData& data, SpriteTables& sprites);
void run_queued_orders(Scene& scene, const GameData& data, SpriteTables& sprites);

// Once per call, after the fixed steps.
void wind_step(Scene& scene, const TickCall& call, const GameData& data, SpriteTables& sprites);
void step_spell_study(Scene& scene, const TickCall& call, const GameData& data,
                      SpriteTables& sprites);
void step_fireballs(Scene& scene, const TickCall& call, const GameData& data,
                    SpriteTables& sprites);
void step_lightning(Scene& scene, const TickCall& call, const GameData& data,
                    SpriteTables& sprites);
// The sight points, then the stock repairs.
void step_sight_points_and_stock_repairs(Scene& scene, const TickCall& call, const GameData& data,
                                         SpriteTables& sprites);
void step_ship_pictures(Scene& scene, const TickCall& call, const GameData& data,
                        SpriteTables& sprites);
void step_routes(Scene& scene, const TickCall& call, const GameData& data, SpriteTables& sprites);
// Take tasks, then the forts that heal from their held treasures.
void step_take_tasks_and_fort_healing(Scene& scene, const TickCall& call, const GameData& data,
                                      SpriteTables& sprites);
void step_sea_monsters(Scene& scene, const TickCall& call, const GameData& data,
                       SpriteTables& sprites);
// Lime on ships, fetch tasks and load links.
void step_lime_fetch_and_loads(Scene& scene, const TickCall& call, const GameData& data,
                               SpriteTables& sprites);
void clean_up_flyers_and_walkers(Scene& scene, const TickCall& call, const GameData& data,
                                 SpriteTables& sprites);
void step_planks_sails_and_rocking(Scene& scene, const TickCall& call, const GameData& data,
                                   SpriteTables& sprites);
void step_spouts_summons_and_hazards(Scene& scene, const TickCall& call, const GameData& data,
                                     SpriteTables& sprites);
// Armed buildings fire and volleys (combat/armed_buildings.cpp).
void step_armed_buildings(Scene& scene, const TickCall& call, const GameData& data,
                          SpriteTables& sprites);
// Shots in flight and smoke trails (combat/shot_flight.cpp).
void step_shots(Scene& scene, const TickCall& call, const GameData& data, SpriteTables& sprites);
// Shot impacts (combat/shot_impacts.cpp).
void step_shot_impacts(Scene& scene, const TickCall& call, const GameData& data,
                       SpriteTables& sprites);
void step_volcanoes(Scene& scene, const TickCall& call, const GameData& data,
                    SpriteTables& sprites);
void wake_sleepers(Scene& scene, const TickCall& call, const GameData& data, SpriteTables& sprites);
// The grapples, then the rocking of rammed ships and the ramming runs.
void grapple_step(Scene& scene, const TickCall& call, const GameData& data, SpriteTables& sprites);
void step_sailing(Scene& scene, const TickCall& call, const GameData& data, SpriteTables& sprites);
void step_after_sailing(Scene& scene, const TickCall& call, const GameData& data,
                        SpriteTables& sprites);

} // namespace saltmarch
