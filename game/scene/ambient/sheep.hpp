#pragma once
// The sheep of the flocks: made the first time their flock is seen, they
// shuffle about their pen in steps of their own and play their idle and
// walking animations. Nothing else reads them; they draw from `gull_rng`.

#include "game/scene/rng.hpp"
#include "game/scene/scene.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace saltmarch {

// 12 to 25 and 125 to 250 sheep steps, each from one draw.
std::uint32_t sheep_idle_delay(RngState& rng);
std::uint32_t sheep_move_delay(RngState& rng);

// The headings of the range, ascending, whose neighbouring sub-cell of the
// 4 × 4 pen lies inside it and is free.
std::vector<std::uint32_t> sheep_step(const std::array<std::uint8_t, 16>& pen, std::int32_t col,
                                      std::int32_t row, std::uint32_t first = 0,
                                      std::uint32_t last = 7);

// Runs the sheep steps of dt, 0.04 s each.
void step_flocks(Scene& scene, float dt);

} // namespace saltmarch
