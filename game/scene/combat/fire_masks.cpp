// The neutral answers of the fire masks: no mask, so nothing catches fire,
// until the mission tables name them. Their own unit, so that a test can
// give masks of its own.

#include "game/scene/combat/combat_ii.hpp"

namespace saltmarch {

// pending: mission scripts
std::optional<MaskImage> building_fire_mask(const GameData&, std::uint32_t, std::uint32_t,
                                            std::uint32_t, std::uint32_t) {
    return std::nullopt;
}

// pending: mission scripts
std::optional<MaskImage> castle_fire_mask(const GameData&, std::uint32_t, std::uint32_t) {
    return std::nullopt;
}

// pending: mission scripts
std::optional<MaskImage> lair_fire_mask(const GameData&, std::uint32_t, std::uint32_t) {
    return std::nullopt;
}

} // namespace saltmarch
