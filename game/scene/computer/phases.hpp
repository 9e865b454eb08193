#pragma once
// The computer players' phase of the scene tick, at the places the tick calls them.

#include "game/scene/scene_tick.hpp"

namespace saltmarch {

struct GameData;
struct SpriteTables;

// Once per fixed step of 0.04 s: every computer player's turn in list order.
void step_computer_players(Scene& scene, const GameData& data, SpriteTables& sprites);

} // namespace saltmarch
