#pragma once
// The target tests of the fleet tasks: the strongest enemy in a rectangle.

#include "game/scene/cell_rect.hpp"
#include "game/scene/geometry.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

struct Scene;
class TargetPlaces;

// The object of the players and classes in the rectangle with the highest
// threat, not of the own side; a creature lair there wins over everything.
// The objects' places are read from `places` when given.
std::optional<std::size_t> strongest_target(const Scene& scene, Side own, std::uint32_t players,
                                            std::uint32_t classes, const CellRect& rect,
                                            TargetPlaces* places = nullptr);

// Whether strongest_target finds any object, without weighing them.
bool any_target(const Scene& scene, Side own, std::uint32_t players, std::uint32_t classes,
                const CellRect& rect);

} // namespace saltmarch
