#pragma once
// The target tests the fleet tasks and combat share: whether a guarding
// ship notes a possible target, and the strongest enemy in a rectangle.

#include "game/scene/cell_rect.hpp"
#include "game/scene/geometry.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

struct Scene;

// Appends the candidate to the guarding ship's list when it is near the ship
// and the guard point and no other ship is locked onto it; at most 50.
void fleet_guard_target(Scene& scene, std::size_t ship, std::size_t candidate, Cell cell,
                        std::optional<Cell> goal, std::vector<std::size_t>& at_will);

// The object of the players and classes in the rectangle with the highest
// threat, not of the own side; a creature lair there wins over everything.
std::optional<std::size_t> strongest_target(const Scene& scene, Side own, std::uint32_t players,
                                            std::uint32_t classes, const CellRect& rect);

// Whether strongest_target finds any object, without weighing them.
bool any_target(const Scene& scene, Side own, std::uint32_t players, std::uint32_t classes,
                const CellRect& rect);

} // namespace saltmarch
