#pragma once
// The human player's battle statistics, counted as objects are destroyed.

#include "game/scene/scene.hpp"

#include <cstddef>
#include <optional>

namespace saltmarch {

void record_destruction(Scene& scene, std::size_t index, std::optional<Side> by);

} // namespace saltmarch
