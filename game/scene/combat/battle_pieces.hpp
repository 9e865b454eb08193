#pragma once
// Small figures of the battle code: a ship's speed after damage.

#include <cstdint>

namespace saltmarch {

inline constexpr std::uint32_t class_speed_figure[12] = {150, 140, 80, 40,  90,  120,
                                                         120, 130, 90, 100, 120, 100};

// The speed figure of a ship of the class with `hull` points of its class's
// full hull and the armour kind (1 silver, 2 golden).
std::int32_t class_speed(std::uint32_t ship_class, std::int32_t hull, std::uint8_t armour);

} // namespace saltmarch
