#include "game/saved/restore_pending.hpp"

#include <algorithm>

namespace saltmarch {

// pending: hero houses
void refresh_house_picture(Object&, std::uint8_t, const GameData&, SpriteTables&) {}

// pending: selling buildings
void set_selling_frames(Object&, const GameData&, SpriteTables&) {}

// pending: flyers
void flyer_sprite(Scene&, const Flyer&, const GameData&, SpriteTables&) {}

// pending: building pictures
std::vector<Frame> building_frames(const Object&, std::uint32_t, const GameData&, SpriteTables&) {
    return {};
}

} // namespace saltmarch
