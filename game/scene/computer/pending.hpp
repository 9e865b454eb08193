#pragma once
// What the scene's upkeep calls of the computer players, which are not built
// yet: the least answer its caller needs.

#include "game/scene/computer/computers.hpp"

#include <cstddef>

namespace saltmarch {

struct Scene;

// A computer player for the side.
// pending: computer players
Computer new_computer(const Scene& scene, Side side);

// A computer player's flotilla takes a ship just launched for it.
// pending: computer flotillas
void add_to_flotilla(Scene& scene, std::size_t player, std::size_t flotilla, ObjectId ship);

} // namespace saltmarch
