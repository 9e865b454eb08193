#pragma once
// The phases of the scene tick whose modules are not built yet. Each is one
// empty function that the tick calls at its place; the module that takes the
// phase over replaces the function.

#include "game/scene/combat/firing_pass.hpp"
#include "game/scene/tick/scene_tick.hpp"

namespace saltmarch {

struct GameData;
struct SpriteTables;

// Once per call, before the clocks move.
// pending: queued hazards
void wake_queued_hazards(Scene& scene, float dt, const GameData& data, SpriteTables& sprites);
// pending: arms condition lists
void fit_arms_condition_lists(Scene& scene, float dt, const GameData& data, SpriteTables& sprites);
// pending: fish shoals
void step_fish_shoals(Scene& scene, float dt, const GameData& data, SpriteTables& sprites);
// pending: gulls
void step_gulls(Scene& scene, float dt, const GameData& data, SpriteTables& sprites);
// pending: sparkles, ship wakes and amber glints
void step_sparkles(Scene& scene, float dt, const GameData& data, SpriteTables& sprites);
// pending: sheep
void step_sheep(Scene& scene, float dt, const GameData& data, SpriteTables& sprites);
// pending: purse counters
void step_purse_counters(Scene& scene, float dt, const GameData& data, SpriteTables& sprites);
// pending: gatherers sent back to port
void send_stopped_gatherers_to_port(Scene& scene, float dt, const GameData& data,
                                    SpriteTables& sprites);

// Once per fixed step of 0.04 s.
// pending: ruins
void step_ruins(Scene& scene, const GameData& data, SpriteTables& sprites);
// pending: fading houses
void step_house_fades(Scene& scene, const GameData& data, SpriteTables& sprites);
// pending: computer players' start and mission-script steps
void count_script_and_computer_steps(Scene& scene, const GameData& data, SpriteTables& sprites);
// pending: fleet tick and the mission brain's fleet turns
void step_fleets(Scene& scene, const GameData& data, SpriteTables& sprites);
// pending: fortress fire draws, ship healing, docking and mending
void step_ship_work(Scene& scene, const GameData& data, SpriteTables& sprites);
// pending: building repairs and fort re-arming
void step_building_repairs(Scene& scene, const GameData& data, SpriteTables& sprites);
void step_walkers(Scene& scene, const GameData& data, SpriteTables& sprites);
void step_flyers(Scene& scene, const GameData& data, SpriteTables& sprites);
void step_sirens_and_gorgons(Scene& scene, const GameData& data, SpriteTables& sprites);
// pending: castles
void step_castles(Scene& scene, const GameData& data, SpriteTables& sprites);
// pending: sinkings, wrecks and chests
void step_sinkings(Scene& scene, const GameData& data, SpriteTables& sprites);
void step_lairs(Scene& scene, const GameData& data, SpriteTables& sprites);
// pending: stone, charmed ships and building spells
void step_stone_and_charms(Scene& scene, const GameData& data, SpriteTables& sprites);
// pending: ship spells, shield pictures and ship fires
void step_ship_spells(Scene& scene, const GameData& data, SpriteTables& sprites);
// pending: the computer players' turn
void step_computer_players(Scene& scene, const GameData& data, SpriteTables& sprites);
// pending: ships being built
void step_ships_being_built(Scene& scene, const GameData& data, SpriteTables& sprites);
// pending: standing animations
void step_standing_animations(Scene& scene, const GameData& data, SpriteTables& sprites);
// pending: building fires
void step_building_fires(Scene& scene, const GameData& data, SpriteTables& sprites);
// pending: sold buildings leaving the map
void step_sold_buildings(Scene& scene, const GameData& data, SpriteTables& sprites);
// pending: buildings going up
void step_buildings_going_up(Scene& scene, const GameData& data, SpriteTables& sprites);
// pending: queued reefs and casts, brain flames and brews
void step_queued_reefs_and_casts(Scene& scene, const GameData& data, SpriteTables& sprites);
// pending: whirlpools, reefs and waterspouts
void step_sea_hazards(Scene& scene, const GameData& data, SpriteTables& sprites);
// pending: leviathans
void step_leviathans(Scene& scene, const GameData& data, SpriteTables& sprites);
// pending: hunting, closing in and loading runs
void step_hunting_and_loading(Scene& scene, const GameData& data, SpriteTables& sprites);
// pending: founding landings and parties ashore
void step_founding_landings(Scene& scene, const GameData& data, SpriteTables& sprites);
// pending: amber gathering
void step_amber_gathering(Scene& scene, const GameData& data, SpriteTables& sprites);
// pending: unloading gathered goods at ports
void step_unloading(Scene& scene, const GameData& data, SpriteTables& sprites);
// pending: removal of finished ruins and faded houses
void remove_finished_ruins(Scene& scene, const GameData& data, SpriteTables& sprites);
// pending: queued orders of the outbox
void run_queued_orders(Scene& scene, const GameData& data, SpriteTables& sprites);

// Once per call, after the fixed steps.
// pending: wind
void wind_step(Scene& scene, const TickCall& call, const GameData& data, SpriteTables& sprites);
// pending: spell study, flame brewing and effect positions
void step_spell_study(Scene& scene, const TickCall& call, const GameData& data,
                      SpriteTables& sprites);
// pending: fireballs
void step_fireballs(Scene& scene, const TickCall& call, const GameData& data,
                    SpriteTables& sprites);
// pending: lightning
void step_lightning(Scene& scene, const TickCall& call, const GameData& data,
                    SpriteTables& sprites);
// pending: sight points and stock repairs
void step_sight_points_and_stock_repairs(Scene& scene, const TickCall& call, const GameData& data,
                                         SpriteTables& sprites);
// pending: ship pictures by damage
void step_ship_pictures(Scene& scene, const TickCall& call, const GameData& data,
                        SpriteTables& sprites);
// pending: convoy, zone, scout and patrol routes
void step_routes(Scene& scene, const TickCall& call, const GameData& data, SpriteTables& sprites);
// pending: take tasks and fort healing
void step_take_tasks_and_fort_healing(Scene& scene, const TickCall& call, const GameData& data,
                                      SpriteTables& sprites);
// pending: sea monsters
void step_sea_monsters(Scene& scene, const TickCall& call, const GameData& data,
                       SpriteTables& sprites);
// pending: lime on ships, fetch tasks and load links
void step_lime_fetch_and_loads(Scene& scene, const TickCall& call, const GameData& data,
                               SpriteTables& sprites);
void clean_up_flyers_and_walkers(Scene& scene, const TickCall& call, const GameData& data,
                                 SpriteTables& sprites);
// pending: planks, sails, rocking and deposit regrowth
void step_planks_sails_and_rocking(Scene& scene, const TickCall& call, const GameData& data,
                                   SpriteTables& sprites);
// pending: waterspouts, summons and sea hazards against ships
void step_spouts_summons_and_hazards(Scene& scene, const TickCall& call, const GameData& data,
                                     SpriteTables& sprites);
// pending: armed buildings fire and volleys
void step_armed_buildings(Scene& scene, const TickCall& call, const GameData& data,
                          SpriteTables& sprites);
// pending: shots in flight and smoke trails
void step_shots(Scene& scene, const TickCall& call, const GameData& data, SpriteTables& sprites);
// pending: shot impacts
void step_shot_impacts(Scene& scene, const TickCall& call, const GameData& data,
                       SpriteTables& sprites);
// pending: volcanoes
void step_volcanoes(Scene& scene, const TickCall& call, const GameData& data,
                    SpriteTables& sprites);
// pending: sleeping objects wake
void wake_sleepers(Scene& scene, const TickCall& call, const GameData& data, SpriteTables& sprites);
// pending: grappling and boarding
void grapple_step(Scene& scene, const TickCall& call, const GameData& data, SpriteTables& sprites);
// pending: sailing
void step_sailing(Scene& scene, const TickCall& call, const GameData& data, SpriteTables& sprites);
// pending: after sailing: hazards struck, blockages, treasure, object timers, the sort
void step_after_sailing(Scene& scene, const TickCall& call, const GameData& data,
                        SpriteTables& sprites);

} // namespace saltmarch
