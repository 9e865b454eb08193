#pragma once
// Telling a warship to close on an enemy ship to board or ram it, the
// cursor's test whether it may, and the fighting strength of a ship's
// marines that boarding compares.

#include "game/scene/refusal.hpp"
#include "game/scene/scene.hpp"

#include <cstddef>
#include <cstdint>

namespace saltmarch {

Refusal order_close(Scene& scene, ObjectId ship, ObjectId target, bool board);
bool can_close_on(const Scene& scene, ObjectId ship, ObjectId target, bool board);
std::uint32_t crew_strength(const Scene& scene, std::size_t index);
// Marines, or a hero other than number 2, to board with.
bool has_boarders(const Ship& ship);

} // namespace saltmarch
