// The neutral answers of the services still to come; each goes when its
// subsystem defines it.

#include "game/assets/game_data.hpp"
#include "game/scene/orders/story_pending.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/sprites.hpp"

namespace saltmarch {

void hero_joins(Scene&, std::optional<Side>, std::uint8_t) {}

bool miss007_switch(Scene&, ObjectId, std::uint32_t) {
    return false;
}

} // namespace saltmarch
