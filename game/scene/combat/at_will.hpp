#pragma once
// A ship whose behaviour lets it ram or board by itself picks one of the
// enemy ships around it and closes on it through the order queue.

#include "game/scene/scene.hpp"

#include <cstddef>
#include <optional>
#include <vector>

namespace saltmarch {

void choose_at_will_target(Scene& scene, std::size_t index,
                           const std::vector<std::size_t>& candidates, bool may_ram,
                           bool may_board);
// The cell a seated side's ship is bound for: its route's end, else its own.
std::optional<Cell> at_will_goal_cell(const Scene& scene, std::size_t index);

} // namespace saltmarch
