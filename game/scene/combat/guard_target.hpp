#pragma once
// Whether a guarding ship notes a possible target for its own attack at will
// in the firing pass.

#include "game/scene/geometry.hpp"

#include <cstddef>
#include <optional>
#include <vector>

namespace saltmarch {

struct Scene;

// Appends the candidate to the guarding ship's list when it is near the ship
// and the guard point and no other ship is locked onto it; at most 50.
void fleet_guard_target(Scene& scene, std::size_t ship, std::size_t candidate, Cell cell,
                        std::optional<Cell> goal, std::vector<std::size_t>& at_will);

} // namespace saltmarch
