#pragma once
// The purse entry the order handlers write through; crediting, paying and a
// settlement's stock are the economy's.

#include "game/scene/economy/economy.hpp"
#include "game/scene/scene.hpp"

namespace saltmarch {

// The side's purse in the purse map, made empty when missing.
Purse& side_purse_entry(Scene& scene, Side side);

} // namespace saltmarch
