#pragma once
// What the scene's upkeep calls of the computer players, which are not built
// yet: the least answer its caller needs.

#include "game/scene/computer/computers.hpp"

namespace saltmarch {

struct Scene;

// A computer player for the side.
// pending: computer players
Computer new_computer(const Scene& scene, SidePair side);

} // namespace saltmarch
