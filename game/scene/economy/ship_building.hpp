#pragma once
// Ships being built at their yards: hits taken while on the slip, a building
// step every eighth tick, the launch, and the taking apart of a build that
// lost its yard.

#include "game/scene/scene.hpp"

#include <cstddef>

namespace saltmarch {

struct GameData;
struct SpriteTables;

// Whether the ship lies beside the yard that builds it (a yard number of 200
// and up stands for no yard object and always holds).
bool ship_at_its_yard(const Scene& scene, std::size_t ship, ObjectId yard);

void grow_ships(Scene& scene, const GameData& data, SpriteTables& sprites);

} // namespace saltmarch
