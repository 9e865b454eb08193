#include "game/saved/restore_pending.hpp"

#include <algorithm>

namespace saltmarch {

// pending: hero houses
void refresh_house_picture(Object&, std::uint8_t, const GameData&, SpriteTables&) {}

// pending: selling buildings
void set_selling_frames(Object&, const GameData&, SpriteTables&) {}

// pending: ship fires
bool add_fire(Scene& scene, ObjectId ship, std::uint8_t size, const GameData&, SpriteTables&) {
    auto& fires = scene.combat.fires;
    auto burning = std::find_if(fires.begin(), fires.end(),
                                [ship](const SavedFire& f) { return f.ship == ship; });
    if (burning != fires.end()) {
        burning->size = size;
    } else {
        fires.push_back({ship, size, 0, scene.tick.ticks});
    }
    return true;
}

// pending: building pictures
std::vector<Frame> building_frames(const Object&, std::uint32_t, const GameData&, SpriteTables&) {
    return {};
}

} // namespace saltmarch
