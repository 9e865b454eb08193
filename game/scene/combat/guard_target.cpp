/*
 * Filters one possible target for a guarding ship and appends its index to the caller's list when
 * it passes. The checks run from the ship's own task through the two distances to the command
 * bits, and a failed check leaves the list as it was.
 */
#include "game/scene/combat/guard_target.hpp"

#include "game/scene/object.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <cstdlib>
#include <variant>

namespace saltmarch {

namespace {

struct Step {
    std::int64_t dx = 0;
    std::int64_t dy = 0;
};

Step step_between(Cell a, Cell b) {
    auto [ax, ay] = a;
    auto [bx, by] = b;
    return {std::abs(std::int64_t{ax} - bx), std::abs(std::int64_t{ay} - by)};
}

// 2 × the larger + the smaller difference; the exact (±2, ±2) diagonal
// counts as near whatever the distance says.
bool near_enough(Cell a, Cell b, std::int64_t reach) {
    // With a reach of 5, differences of (2, 1) give 5 and pass, (3, 0) gives 6 and fails.
    const Step s = step_between(a, b);
    if (s.dx == 2 && s.dy == 2) return true;
    return 2 * std::max(s.dx, s.dy) + std::min(s.dx, s.dy) <= reach;
}

bool is_busy_closing(const Object& object) {
    if (!object.ship || !object.ship->task) return false;
    const auto& task = object.ship->task->value;
    return std::holds_alternative<Task::Ram>(task) || std::holds_alternative<Task::Board>(task);
}

} // namespace

void fleet_guard_target(Scene& scene, std::size_t ship, std::size_t candidate, Cell cell,
                        std::optional<Cell> goal, std::vector<std::size_t>& at_will) {
    const Object& object = scene.objects[ship];
    if (is_busy_closing(object)) return;
    if (!near_enough(position_cell(object), cell, 5)) return;
    // Without a goal only the distance to the ship itself counts.
    if (goal && !near_enough(*goal, cell, 11)) return;
    if ((command_bits(scene, candidate) & 0x1000U) != 0 && at_will.size() <= 49)
        at_will.push_back(candidate);
}

} // namespace saltmarch
