#pragma once
// What combat calls of services that are not built yet: the guard tasks'
// candidates. It gives the answer that changes nothing.

#include "game/scene/geometry.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace saltmarch {

struct Scene;

// Notes a candidate for ramming or boarding at will.
// pending: guard tasks
void fleet_guard_target(Scene& scene, std::size_t ship, std::size_t candidate, CellXY cell,
                        std::optional<CellXY> goal, std::vector<std::size_t>& at_will);

} // namespace saltmarch
