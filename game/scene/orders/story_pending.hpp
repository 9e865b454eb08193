#pragma once
// What the cargo moves call of the mission script's story, which is not
// built yet: the answers that change nothing.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"

#include <cstdint>
#include <optional>

namespace saltmarch {

struct Scene;

// pending: story responses
void hero_joins(Scene& scene, std::optional<Side> side, std::uint8_t hero);
// pending: story responses
bool miss007_switch(Scene& scene, ObjectId id, std::uint32_t code);

} // namespace saltmarch
