#pragma once
// The creatures' phases of the scene tick, at the places the tick calls them.

#include "game/scene/scene_tick.hpp"

namespace saltmarch {

struct GameData;
struct SpriteTables;

// Once per fixed step of 0.04 s.
void step_walkers(Scene& scene, const GameData& data, SpriteTables& sprites);
void step_flyers(Scene& scene, const GameData& data, SpriteTables& sprites);
void step_sirens_and_gorgons(Scene& scene, const GameData& data, SpriteTables& sprites);
void step_lairs(Scene& scene, const GameData& data, SpriteTables& sprites);
void step_leviathans(Scene& scene, const GameData& data, SpriteTables& sprites);

// Once per call, after the fixed steps.
void step_sea_monsters(Scene& scene, const TickCall& call, const GameData& data,
                       SpriteTables& sprites);
void clean_up_flyers_and_walkers(Scene& scene, const TickCall& call, const GameData& data,
                                 SpriteTables& sprites);
void step_volcanoes(Scene& scene, const TickCall& call, const GameData& data,
                    SpriteTables& sprites);

} // namespace saltmarch
