#pragma once
// The orders' phase of the scene tick, at the places the tick calls them.

#include "game/scene/scene_tick.hpp"

namespace saltmarch {

struct GameData;
struct SpriteTables;

// Once per fixed step of 0.04 s.
void run_queued_orders(Scene& scene, const GameData& data, SpriteTables& sprites);

} // namespace saltmarch
