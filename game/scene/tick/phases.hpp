#pragma once
// The tick's own phases: the steps of the scene's common lists (ruins, house
// fades, standing animations, ship pictures, lime, fetches and loads,
// sleepers) and, through the headers below, the outcome countdown, the sight
// refresh, the step length and the bound on the call's view events. Each
// subsystem declares its phases in its own phases.hpp.

#include "game/scene/numeric.hpp"
#include "game/scene/scene_tick.hpp"
#include "game/scene/sight.hpp"
#include "game/scene/tick/outcome.hpp"
#include "game/scene/view_events.hpp"

namespace saltmarch {

struct GameData;
struct SpriteTables;

// Once per fixed step of 0.04 s.
void step_ruins(Scene& scene, const GameData& data, SpriteTables& sprites);
void step_house_fades(Scene& scene, const GameData& data, SpriteTables& sprites);
void step_standing_animations(Scene& scene, const GameData& data, SpriteTables& sprites);
void remove_finished_ruins(Scene& scene, const GameData& data, SpriteTables& sprites);

// Once per call, after the fixed steps.
void step_ship_pictures(Scene& scene, const TickCall& call, const GameData& data,
                        SpriteTables& sprites);
// Lime on ships, fetch tasks and load links.
void step_lime_fetch_and_loads(Scene& scene, const TickCall& call, const GameData& data,
                               SpriteTables& sprites);
void wake_sleepers(Scene& scene, const TickCall& call, const GameData& data, SpriteTables& sprites);

} // namespace saltmarch
