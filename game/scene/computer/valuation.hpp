#pragma once
// One number per map object that the computer players and the attack
// commands compare: what a ship's or a fort's arms are worth, and how much
// an object counts as a threat. Pure reads of the scene.

#include "game/scene/geometry.hpp"

#include <cstddef>
#include <cstdint>

namespace saltmarch {

struct Scene;

// The object's worth as a threat or a target; 0 for anything unarmed.
std::int32_t threat_value(const Scene& scene, std::size_t index);
// A ship's arms in hundredths of fifteenths; 0 without a ship part.
std::uint32_t ship_firepower(const Scene& scene, std::size_t index);
// A fort's arms in fifteenths, half as much again while its owner burns.
std::uint32_t fort_firepower(const Scene& scene, std::size_t index);
// The time left of the side's brewed flame; the side burns while above 0.
float flame_value(const Scene& scene, Side side);

} // namespace saltmarch
