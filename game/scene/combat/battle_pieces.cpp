#include "game/scene/combat/battle_pieces.hpp"

#include "game/scene/combat/damage_resolution.hpp"

#include <algorithm>

namespace saltmarch {

std::int32_t class_speed(std::uint32_t ship_class, std::int32_t hull, std::uint8_t armour) {
    const std::uint32_t c = ship_class % 12U;
    const std::int64_t full = std::max<std::int64_t>(std::int64_t{class_hull_figure[c]} * 650, 1);
    const std::int64_t percent = std::int64_t{hull} * 100 / full;
    const std::int64_t top = 8 * std::int64_t{class_speed_figure[c]};
    std::int64_t speed = top - top * (100 - percent) / 200;
    if (armour == 1) speed = speed * 85 / 100;
    if (armour == 2) speed = speed * 65 / 100;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(speed, INT32_MIN, INT32_MAX));
}

} // namespace saltmarch
