#pragma once
// The lairs that breed land creatures beside them.

#include "game/scene/scene.hpp"

namespace saltmarch {

struct GameData;
struct SpriteTables;

// Gives every lair object without an entry one.
void refresh_lairs(Scene& scene);
void lair_tick(Scene& scene, const GameData& data, SpriteTables& sprites);

} // namespace saltmarch
