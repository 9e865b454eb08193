#pragma once
// Buildings under repair regain a percent of their hull every second step,
// paid per percent by their owner; a fortress of a side no one plays buys new
// weapons once it stands whole again.

#include "game/scene/scene.hpp"

#include <cstdint>

namespace saltmarch {

// Amber per percent of hull; 0 for anything but building types 50 to 62.
std::uint32_t repair_price_per_percent(const Object& object);

void mend_buildings(Scene& scene);

} // namespace saltmarch
