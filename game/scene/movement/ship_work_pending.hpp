#pragma once
// What the ship work (treasure hunts, delivery and ship spells) calls of the
// mission scripts, which are not built yet.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"

#include <cstdint>
#include <optional>

namespace saltmarch {

struct Scene;

// The story's answer to a side's ship taking, using or delivering an item at
// a holder (none for the ship itself).
// pending: story responses
void story_item_taken(Scene& scene, std::optional<Side> side, std::optional<ObjectId> holder,
                      std::uint32_t param, std::uint8_t kind);

} // namespace saltmarch
