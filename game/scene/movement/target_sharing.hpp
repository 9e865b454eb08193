#pragma once
// Dividing an attack group's ships among several targets: the nearest targets
// to the main one are kept, the nearest gets the largest share, and ships on
// one flank go for the targets on the same flank.

#include "game/scene/geometry.hpp"

#include <optional>
#include <span>
#include <vector>

namespace saltmarch {

// One target cell per ship, in the ships' order; none without targets or
// ships. The first target is the group's main target.
std::optional<std::vector<Cell>> share_targets(std::span<const Cell> targets,
                                               std::span<const Cell> ships);

// A centre cell of a group of cells: the midpoint of two (halved toward the
// reference coordinate), the mean of three or more (truncated toward zero).
Cell group_centre(std::span<const Cell> cells, Cell reference);

// Sorts by the key with the game's own quicksort (not a stable sort, and its
// order among equal keys is part of what the players see).
template <typename T, typename Key>
void game_quicksort(std::vector<T>& items, Key key);

} // namespace saltmarch

#include "game/scene/movement/target_sharing_sort.hpp"
