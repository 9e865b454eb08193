#pragma once
// What combat calls of services that are not built yet: a charge's meeting
// point and the guard tasks' candidates. Each gives the answer that changes
// nothing.

#include "game/scene/geometry.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace saltmarch {

struct Scene;

// How soon a ramming ship would meet the target at its cell (first) and at
// the cell it is entering (second); it charges at the cell when the first
// is the smaller.
// pending: charge meeting point
std::pair<std::int32_t, std::int32_t> charge_meeting_point(const Scene& scene, std::size_t rammer,
                                                           std::size_t target);
// Notes a candidate for ramming or boarding at will.
// pending: guard tasks
void fleet_guard_target(Scene& scene, std::size_t ship, std::size_t candidate, Cell cell,
                        std::optional<Cell> goal, std::vector<std::size_t>& at_will);

} // namespace saltmarch
