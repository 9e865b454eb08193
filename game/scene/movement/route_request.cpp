/*
 * Answers route and speed questions about one object picked by its index in the scene, with an
 * index outside the list caught before anything is read. Two thin wrappers pass a pixel target to
 * plan_route from the object's own position. The window search instead runs over a caller's grid:
 * it moves cells into window coordinates, searches, and turns the path back into map points. The
 * speed rule combines class, research level and remaining hull in integer steps.
 */
#include "game/scene/movement/route_request.hpp"

#include "game/scene/movement/walk_path.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/purse.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/ship_class.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace saltmarch {

namespace {

// Scales a class's base speed; level 2 and every level above it share the top factor.
std::int32_t research_factor(std::uint8_t level) {
    if (level == 0) return 400;
    return level == 1 ? 460 : 520;
}

// The old game's signed 32-bit products wrap; so do these, without the
// undefined behaviour of a signed overflow.
std::int32_t wrapping_mul_i32(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

} // namespace

std::optional<PlannedRoute> route_to_cell(Scene& scene, std::size_t ship_index, float x, float y) {
    if (ship_index >= scene.objects.size()) return std::nullopt;
    const Object& ship = scene.objects[ship_index];
    return plan_route(scene, ship_index, ship.x, ship.y, x, y, {}, RouteMode::ToCell, 0);
}

std::optional<PlannedRoute> route_near_cell(Scene& scene, std::size_t ship_index, float x,
                                            float y) {
    if (ship_index >= scene.objects.size()) return std::nullopt;
    const Object& ship = scene.objects[ship_index];
    return plan_route(scene, ship_index, ship.x, ship.y, x, y, {}, RouteMode::NearestOpen, 0);
}

WindowRoute path_in_field(Scene& scene, std::size_t ship_index, Cell target,
                          const RouteWindow& window, bool skip_target_test) {
    if (ship_index >= scene.objects.size()) return {WindowRoute::Unreachable{}};
    Object& object = scene.objects[ship_index];
    const Cell cell{cell_of(object.x), cell_of(object.y)};
    if (cell == target) return {WindowRoute::Here{}};
    if (!skip_target_test && !sea_view(scene).is_route_end(target.x, target.y))
        return {WindowRoute::Here{}};

    // A ship between cells is routed from the cell it is entering. When still, turning or under
    // way it starts from the cell it stands in, and its between mark is cleared here, even if the
    // search then fails.
    Cell start = cell;
    if (object.ship) {
        Ship& ship = *object.ship;
        if (ship.move_state == MoveState::Still || ship.move_state == MoveState::Turning ||
            ship.move_state == MoveState::UnderWay)
            ship.between = false;
        else if (ship.between)
            start = ship.entering;
    }
    std::vector<std::int16_t> values = window.values;
    const WalkGrid grid{window.width, window.height, values};
    const Cell from{start.x - window.origin.x, start.y - window.origin.y};
    // The bounds test comes first, so that no value is read outside the window.
    if (!grid.inside(from.x, from.y) || grid.at(from.x, from.y) == -1)
        return {WindowRoute::Unreachable{}};

    const Cell goal = window.goal;
    std::optional<WalkPath> path;
    // The near search runs only when the goal is blocked or outside the window. An open goal that
    // cannot be reached ends as Unreachable.
    if (grid.inside(goal.x, goal.y) && grid.at(goal.x, goal.y) != -1) {
        path = find_walk_path(grid, from, goal, 0);
    } else if (auto near = find_walk_path_near(grid, from, goal, 0, 1)) {
        path = std::move(near->path);
    }
    if (!path) return {WindowRoute::Unreachable{}};
    if (path->size() < 2 || (path->size() == 2 && path->front() == path->back()))
        return {WindowRoute::NoStep{}};

    // The start's centre, when the ship stands off it, leads the route.
    PlannedRoute route;
    // Enough for the leading centre and every path cell after the first.
    route.reserve(path->size());
    const Point centre = centre_of(start);
    const float dx = object.x - centre.x;
    const float dy = object.y - centre.y;
    if (root_above_half(dx * dx + dy * dy)) route.push_back(centre);
    // The path's first cell is the start itself, so the steps begin at the second.
    for (std::size_t i = 1; i < path->size(); ++i)
        route.push_back(
            centre_of({(*path)[i].x + window.origin.x, (*path)[i].y + window.origin.y}));
    return {WindowRoute::Steps{std::move(route)}};
}

std::uint8_t speed_research_level(const Scene& scene, std::optional<Side> side) {
    return research_levels_of(scene, side).speed;
}

std::int32_t ship_speed(const Scene& scene, std::size_t index) {
    if (index >= scene.objects.size()) return 0;
    const Object& object = scene.objects[index];
    if (!object.ship) return 0;
    return ship_speed_at_level(scene, object, speed_research_level(scene, object.owner));
}

// Sailing asks this of every ship under way at each step: the charm test
// is skipped while no ship is charmed.
std::int32_t ship_speed_at_level(const Scene& scene, const Object& object, std::uint8_t level) {
    // A charmed ship's speed ignores class, research and hull.
    const auto& charmed = scene.combat.charmed;
    if (!charmed.empty() && charmed.contains(object.id)) return 7000;
    const std::size_t c = object.ship->kind % 12U;
    const auto full = static_cast<std::int32_t>(ship_class_table[c].hull) * 650;
    std::int32_t left = full;
    if (object.combat) {
        // The floor of 1 keeps a zero maximum hull from dividing by zero.
        const float share = object.combat->hull / std::max(object.combat->max_hull, 1.0F);
        left = round_half_away<std::int32_t>(share * static_cast<float>(full));
    }
    const std::int32_t s =
        static_cast<std::int32_t>(ship_class_table[c].speed) * research_factor(level);
    const std::int32_t percent = trunc_div(wrapping_mul_i32(left, 100), full < 2 ? 1 : full);
    // Each percent of hull lost costs half a percent of speed. With s = 4000 and half the hull
    // left, percent is 50 and the result 4000 - 50 * 4000 / 200 = 3000; at no hull, half the speed
    // remains.
    return s - trunc_div(wrapping_mul_i32(100 - percent, s), 200);
}

} // namespace saltmarch
