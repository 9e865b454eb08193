#pragma once
// Research and spell learning that a computer player's or a script's side
// starts at one of its towns, paid from that side's purse.

#include "game/scene/economy/levels.hpp"
#include "game/scene/kinds.hpp"
#include "game/scene/refusal.hpp"
#include "game/scene/scene.hpp"

#include <cstdint>

namespace saltmarch {

// The level of the side's research that the kind names (Special above 3
// and the grouped kinds above 2 read their last entry).
std::uint8_t research_level(const Levels& levels, const UpgradeKind& kind);

Refusal order_town_study(Scene& scene, ObjectId site, Side owner, const UpgradeKind& upgrade);
Refusal order_town_learn(Scene& scene, ObjectId site, Side owner, TempleKind temple);

} // namespace saltmarch
