#pragma once
// What the scene's upkeep calls of the computer players, which are not built
// yet: the least answer its caller needs.

#include "game/scene/computer/computers.hpp"

#include <cstddef>
#include <cstdint>

namespace saltmarch {

struct Scene;

// A computer player for the side.
// pending: computer players
Computer new_computer(const Scene& scene, Side side);

// One planning step of a flotilla task other than the base manager.
// pending: computer flotilla tasks
void plan_flotilla_task(Scene& scene, Computer& computer, std::size_t flotilla, std::uint32_t tick);

} // namespace saltmarch
