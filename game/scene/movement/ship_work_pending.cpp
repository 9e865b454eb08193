// The neutral answer of the story, which the ship work still waits for.

#include "game/scene/movement/ship_work_pending.hpp"

namespace saltmarch {

void story_item_taken(Scene&, std::optional<Side>, std::optional<ObjectId>, std::uint32_t,
                      std::uint8_t) {}

} // namespace saltmarch
