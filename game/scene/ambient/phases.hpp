#pragma once
// The ambient phases of the scene tick (shoals, gulls, sparkles and sheep), at the places the tick
// calls them.

#include "game/scene/scene_tick.hpp"

namespace saltmarch {

struct GameData;
struct SpriteTables;

// Once per call, before the clocks move.
void step_fish_shoals(Scene& scene, float dt, const GameData& data, SpriteTables& sprites);
void step_gulls(Scene& scene, float dt, const GameData& data, SpriteTables& sprites);
void step_sparkles(Scene& scene, float dt, const GameData& data, SpriteTables& sprites);
void step_sheep(Scene& scene, float dt, const GameData& data, SpriteTables& sprites);

} // namespace saltmarch
