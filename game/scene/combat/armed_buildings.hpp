#pragma once
// Armed objects other than ships fire: forts and barbarian strongholds by
// their fire control, every other armed building straight at the nearest
// enemy ship in reach. Their volleys go to the battle code.

#include "game/scene/combat/strikes.hpp"
#include "game/scene/scene.hpp"

#include <cstddef>
#include <vector>

namespace saltmarch {

// The volleys of one shooter this tick, one per target, in the order in
// which their targets were first met. Advances its reloads by dt.
std::vector<Strike> building_volleys(Scene& scene, std::size_t index, float dt);

// Every effect animation ages by dt; the finished ones are dropped.
void age_effects(Scene& scene, float dt);

} // namespace saltmarch
