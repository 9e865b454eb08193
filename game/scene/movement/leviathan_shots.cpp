#include "game/scene/movement/leviathan_shots.hpp"

#include "game/scene/scene.hpp"

namespace saltmarch {

void shoot_leviathan(Scene&, std::size_t, ObjectId, const GameData&, SpriteTables&) {}

} // namespace saltmarch
