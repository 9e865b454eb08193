#pragma once
// A treasure left on the ground where something fell: on the open cell
// nearest to the point, found by the sea's cell search.

#include "game/scene/scene.hpp"
#include "game/scene/treasure.hpp"

namespace saltmarch {

struct GameData;
struct SpriteTables;

void drop_treasure_near(Scene& scene, Treasure treasure, float x, float y, const GameData& data,
                        SpriteTables& sprites);

} // namespace saltmarch
