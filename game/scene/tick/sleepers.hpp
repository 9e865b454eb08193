#pragma once
// Objects that start a mission asleep: every 0.6 s a sleeper looks around,
// and a ship or building of its own side next to it wakes it together with
// every sleeper of that side that touches an awake one.

#include "game/scene/numeric.hpp"
#include "game/scene/scene.hpp"

namespace saltmarch {

// Seconds between two look-arounds of a sleeper: 15 ticks, as f32.
inline constexpr float look_around_seconds = 15.0F * tick_seconds;

void step_sleepers(Scene& scene, float dt);

} // namespace saltmarch
