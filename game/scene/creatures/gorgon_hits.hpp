#pragma once
// The blows a gorgon takes while it is above the surface.

#include "game/scene/scene.hpp"

#include <optional>

namespace saltmarch {

// Damage in hull points; with `take_target` the attacker (a ship or a
// building) becomes what the gorgon goes after.
void take_gorgon_blow(Scene& scene, ObjectId id, float damage, std::optional<Side> attacker,
                      bool take_target, std::optional<ObjectId> attacker_id);
// A blow whose attacker is known only by its side.
void hit_gorgon(Scene& scene, ObjectId id, float damage, std::optional<Side> attacker);

} // namespace saltmarch
