#pragma once
// The small route services other modules ask for one ship, the window route
// search on a passability window the caller prepared, and the speed rule of
// ships.

#include "game/scene/geometry.hpp"
#include "game/scene/movement/nav.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace saltmarch {

struct Scene;
struct Object;
struct Ship;
struct Combatant;

// A rectangle of map cells with one value per cell (0 passable, −1 blocked),
// row by row, and a goal relative to its origin.
struct RouteWindow {
    Cell origin{};
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::int16_t> values;
    Cell goal{};
};

namespace window_route_variants {

struct Steps {
    PlannedRoute route;
    bool operator==(const Steps&) const = default;
};
// Nothing to plan: the ship is in the target cell, or the target may not end
// a route.
struct Here {
    bool operator==(const Here&) const = default;
};
// A path was found but holds no cell to sail to.
struct NoStep {
    bool operator==(const NoStep&) const = default;
};
struct Unreachable {
    bool operator==(const Unreachable&) const = default;
};

} // namespace window_route_variants

struct WindowRoute {
    using Steps = window_route_variants::Steps;
    using Here = window_route_variants::Here;
    using NoStep = window_route_variants::NoStep;
    using Unreachable = window_route_variants::Unreachable;

    std::variant<Steps, Here, NoStep, Unreachable> value;
    bool operator==(const WindowRoute&) const = default;
};

// From the ship's position to the pixel point (x, y), goal rule ToCell.
std::optional<PlannedRoute> route_to_cell(Scene& scene, std::size_t ship_index, float x, float y);
// The same with the goal rule NearestOpen.
std::optional<PlannedRoute> route_near_cell(Scene& scene, std::size_t ship_index, float x, float y);

// The window route search; the window itself is not changed. An index outside
// the object list is Unreachable.
WindowRoute path_in_field(Scene& scene, std::size_t ship_index, Cell target,
                          const RouteWindow& window, bool skip_target_test);

// The ship's speed from its class, its side's speed research and its hull;
// 0 for an object without a ship part (or an index outside the list).
std::int32_t ship_speed(const Scene& scene, std::size_t index);

// The side's speed research level, 0 for no side or a side without
// research.
std::uint8_t speed_research_level(const Scene& scene, std::optional<Side> side);

// ship_speed of an object with a ship part, its side's speed research level
// given: a caller asking for many ships looks each side's level up once.
std::int32_t ship_speed_at_level(const Scene& scene, const Object& object, std::uint8_t level);

} // namespace saltmarch
