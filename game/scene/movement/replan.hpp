#pragma once
// New routes for ships held up by other ships: around the nearby ships that
// will not give way, chosen by right of way and by how long the ship has
// waited, and a free substitute for a goal cell that is taken.

#include "game/scene/geometry.hpp"
#include "game/scene/movement/nav.hpp"
#include "game/scene/movement/sea_view.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace saltmarch {

struct Scene;
class StandingCells;

// Updates the ship's remembered obstacle cells whenever the ship exists; no
// route for an object without a ship part or when the planner finds none.
std::optional<PlannedRoute> replan_around_ships(Scene& scene, std::size_t index, float goal_x,
                                                float goal_y);
// The same over the objects' cells looked at already, none having moved
// since.
std::optional<PlannedRoute> replan_around_ships(Scene& scene, std::size_t index, float goal_x,
                                                float goal_y, StandingCells& standing);

// Whether a detour around the yielding ships (a points plus one) is taken
// over the direct route (b points plus one, 0 when there is none).
bool detour_worth(std::int64_t a, std::int64_t b);

struct RingSearch {
    Cell goal{};
    SeaView sea{};
    bool clear_water = false;
    // The cells kept off, in any order and with repeats: the few that lie
    // near a goal are sooner gone through than put in order.
    std::span<const Cell> occupied{};
    Point position{};
};

// The free usable cell at Chebyshev distance r from the goal nearest to the
// ship's position (the first in row order among equals).
std::optional<Cell> free_cell_on_ring(const RingSearch& search, std::int32_t r);

} // namespace saltmarch
