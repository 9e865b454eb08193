#pragma once
// The sheep of the flocks: made the first time their flock is seen, they
// shuffle about their pen in steps of their own and play their idle and
// walking animations. Nothing else reads them; they draw from `gull_rng`.

#include "game/scene/scene.hpp"

#include <cstdint>

namespace saltmarch {

// 12 to 25 and 125 to 250 sheep steps, each from one draw.
std::uint32_t sheep_idle_delay(std::uint32_t& rng);
std::uint32_t sheep_move_delay(std::uint32_t& rng);

// Runs the sheep steps of dt, 0.04 s each.
void step_flocks(Scene& scene, float dt);

} // namespace saltmarch
