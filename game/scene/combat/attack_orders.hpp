#pragma once
// The handlers of the attack, behaviour and fort orders, and the side tests
// they share.

#include "game/scene/refusal.hpp"
#include "game/scene/scene.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

Refusal order_attack(Scene& scene, ObjectId ship, ObjectId target);
Refusal order_behaviour(Scene& scene, ObjectId ship, std::uint8_t command);
Refusal order_fort_behaviour(Scene& scene, ObjectId site, std::uint8_t sub, std::uint32_t players,
                             std::uint32_t classes, std::uint32_t third);
Refusal order_fort_repair(Scene& scene, ObjectId site);

// The side putting up a building site: it holds the site in place of an
// owner.
std::optional<Side> builder_of(const Scene& scene, ObjectId id);
// A building site that another side is putting up, though it has no owner.
bool held_by_other_side(const Scene& scene, const Object& attacker, const Object& target);
bool are_hostile(const Object& a, const Object& b);
// 255 for no object, no owner or the neutral side.
std::uint8_t player_index_of(const std::vector<Object>& objects, ObjectId id);
void fort_take_target(Scene& scene, ObjectId fort, ObjectId target);

} // namespace saltmarch
