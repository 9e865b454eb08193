#pragma once
// The movement's phases of the scene tick, at the places the tick calls them.

#include "game/scene/scene_tick.hpp"

namespace saltmarch {

struct GameData;
struct SpriteTables;

// Once per fixed step of 0.04 s.
// Fishing and hunting ships, ships closing in, loading runs.
void step_hunting_and_loading(Scene& scene, const GameData& data, SpriteTables& sprites);

// Once per call, after the fixed steps.
void step_routes(Scene& scene, const TickCall& call, const GameData& data, SpriteTables& sprites);
void step_planks_sails_and_rocking(Scene& scene, const TickCall& call, const GameData& data,
                                   SpriteTables& sprites);
void step_sailing(Scene& scene, const TickCall& call, const GameData& data, SpriteTables& sprites);
void step_after_sailing(Scene& scene, const TickCall& call, const GameData& data,
                        SpriteTables& sprites);

} // namespace saltmarch
