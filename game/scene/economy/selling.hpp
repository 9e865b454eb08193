#pragma once
// What a side's buildings, stock pieces and fittings are worth when sold, and
// the sales of single pieces and fittings at a settlement.

#include "game/scene/economy/purse.hpp"
#include "game/scene/orders/refusal.hpp"

#include <cstdint>
#include <utility>

namespace saltmarch {

// 75 % of the type's price at full hull, in proportion below it.
std::uint32_t building_value(const Object& object);
// (amber, fish) of pieces sold with a fort or a settlement.
std::pair<std::uint32_t, std::uint32_t> stock_value(const Stock& stock);
// Amber for one piece sold on its own.
std::uint32_t piece_value(std::uint32_t item, std::uint32_t condition);
std::uint32_t fitting_value(bool ram, std::uint32_t level);

Refusal order_sell_item(Scene& scene, ObjectId site, std::uint8_t item);
Refusal order_sell_fitting(Scene& scene, ObjectId site, bool ram, std::uint8_t level);

} // namespace saltmarch
