#include "game/saved/restore_pending.hpp"

#include <algorithm>

namespace saltmarch {

// pending: building pictures
std::vector<Frame> building_frames(const Object&, std::uint32_t, const GameData&, SpriteTables&) {
    return {};
}

} // namespace saltmarch
