#pragma once
// The combat's phases of the scene tick, at the places the tick calls them.

#include "game/scene/scene_tick.hpp"

namespace saltmarch {

struct GameData;
struct SpriteTables;

// Once per call, before the clocks move.
void wake_queued_hazards(Scene& scene);
void fit_arms_condition_lists(Scene& scene, float dt, const GameData& data, SpriteTables& sprites);

// Once per fixed step of 0.04 s.
void step_castles(Scene& scene, const GameData& data, SpriteTables& sprites);
void step_sinkings(Scene& scene, const GameData& data, SpriteTables& sprites);
// Stone, the charmed ships, the spells on buildings and what thawed when
// quick lime wore off; then the ship spells and their shield pictures, and
// the ship fires.
void step_stone_charms_and_spells(Scene& scene, const GameData& data, SpriteTables& sprites);
void step_building_fires(Scene& scene, const GameData& data, SpriteTables& sprites);
// Counts its timers by the call's whole dt, at every fixed step.
void step_queued_reefs_and_casts(Scene& scene, float dt, const GameData& data,
                                 SpriteTables& sprites);
void step_sea_hazards(Scene& scene);
// A firing turn for every ship, in object-list order.
void step_firing_pass(Scene& scene, const GameData& data, SpriteTables& sprites);

// Once per call, after the fixed steps.
void step_spell_study(Scene& scene, const TickCall& call, const GameData& data,
                      SpriteTables& sprites);
void step_fireballs(Scene& scene, const TickCall& call, const GameData& data,
                    SpriteTables& sprites);
void step_lightning(Scene& scene, const TickCall& call, const GameData& data,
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
// The grapples, then the rocking of rammed ships and the ramming runs.
void grapple_step(Scene& scene, const TickCall& call, const GameData& data, SpriteTables& sprites);

} // namespace saltmarch
