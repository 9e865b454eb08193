#pragma once
// The order handler of a subsystem that is not built yet: it refuses with an
// honest text.

#include "game/scene/ids.hpp"
#include "game/scene/orders/refusal.hpp"

#include <cstdint>
#include <vector>

namespace saltmarch {

struct Scene;

// pending: founding fleets
Refusal order_fleet_found(Scene& scene, const std::vector<ObjectId>& ships, std::int32_t x,
                          std::int32_t y, std::uint8_t code, std::uint8_t keys);

} // namespace saltmarch
