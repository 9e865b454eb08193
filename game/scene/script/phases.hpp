#pragma once
// The mission script's phases of the scene tick, at the places the tick calls them.

#include "game/scene/scene_tick.hpp"

namespace saltmarch {

struct GameData;
struct SpriteTables;

// Once per fixed step of 0.04 s: the brain's and the computer players'
// clocks, and the computer players' making on their first step.
void count_script_and_computer_steps(Scene& scene, const GameData& data, SpriteTables& sprites);
// Every fleet's tick, then the brain's turns.
void step_fleets(Scene& scene, const GameData& data, SpriteTables& sprites);

// Once per call, after the fixed steps.
void wind_step(Scene& scene, const TickCall& call, const GameData& data, SpriteTables& sprites);

} // namespace saltmarch
