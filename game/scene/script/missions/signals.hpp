#pragma once
// The hooks' strikes on the map shared by several missions: lightning cast
// at a cell by no one, and the volcano standing on a place set off.

#include "game/scene/geometry.hpp"

#include <cstdint>

namespace saltmarch {

struct Scene;

namespace missions {

// Appends a Lightning at the cell, with no caster side, to the casts the
// scene tick empties.
void queue_lightning(Scene& scene, Cell cell);

// The first Lava object whose record (8 words or more) names the place in
// words 6 and 7 erupts with the strength and goes dormant after; whether
// there was one.
bool erupt_volcano_at(Scene& scene, Cell place, std::uint32_t strength);

// The two draws of the hooks' clock: whether the brain's tick falls on the
// step the second draw picks among the five of 50 ticks.
bool hook_clock_passes(Scene& scene);

} // namespace missions
} // namespace saltmarch
