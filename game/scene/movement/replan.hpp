#pragma once
// New routes for ships held up by other ships: around the nearby ships that
// will not give way, chosen by right of way and by how long the ship has
// waited, and a free substitute for a goal cell that is taken.

#include "game/scene/geometry.hpp"
#include "game/scene/movement/cells_once.hpp"
#include "game/scene/movement/nav.hpp"
#include "game/scene/movement/sea_view.hpp"
#include "game/scene/numeric.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace saltmarch {

struct Scene;
class StandingCells;

// Room that the replanning of the ships of one call keeps from ship to ship:
// lists that keep their storage and the marks of the map's cells by which a
// ship's memory keeps each cell once.
class ReplanRoom {
public:
    ReplanRoom(std::int64_t width, std::int64_t height)
        : marks(width, height), columns(width, height) {}

    // Ready for another call over a map of the size, with the storage of the
    // calls before: no cell marked and no hazards found yet.
    void renew(std::int64_t width, std::int64_t height) {
        marks.renew(width, height);
        columns.renew(width, height);
        hazards_.reset();
    }

    // The hazards the call's routes keep off, found for its first route:
    // replanning changes ships' routes alone, so no whirlpool or reef comes,
    // goes, moves or changes state until the call ends.
    const RouteHazards& hazards(const Scene& scene) {
        if (!hazards_) hazards_ = route_hazards(scene);
        return *hazards_;
    }

    struct Yielding {
        Cell cell{};
        std::uint8_t priority = 0;
        bool moves = false;
    };
    CellMarks marks;
    // What puts the cells a route keeps off in order.
    CellColumns columns;
    std::vector<Cell> obstacles;
    std::vector<Yielding> yielding;
    // The cells a route keeps off, in increasing order, each once, as the
    // planner takes them.
    std::vector<Cell> kept_off;
    std::vector<Cell> remembered;
    std::vector<Cell> added;
    // The memories' cells in order, for the ships whose memories are due.
    std::vector<Cell> in_order;
    // The sort keys of cells put in order where the columns do not serve.
    std::vector<std::uint64_t> keys;

private:
    std::optional<RouteHazards> hazards_;
};

// Updates the ship's remembered obstacle cells whenever the ship exists; no
// route for an object without a ship part or when the planner finds none.
// Over the objects' cells looked at already (none having moved since) and
// with the room of the call's other ships.
std::optional<PlannedRoute> replan_around_ships(Scene& scene, std::size_t index, float goal_x,
                                                float goal_y, StandingCells& standing,
                                                ReplanRoom& room);

// The memories of the ships at the indices, whose timers have come round:
// each keeps the remembered cells other objects still hold and the held
// cells within three of it, and a route crossing one of them is planned anew
// to the same end around them. Over the objects' cells looked at already
// (none having moved since) and with the room of the call's other ships.
void refresh_memories(Scene& scene, std::span<const std::size_t> due, StandingCells& standing,
                      ReplanRoom& room);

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
// The same with the cells kept off told by held(cell) rather than by the
// search's list, for a caller that can answer it without a walk.
template <class Held>
std::optional<Cell> free_cell_on_ring(const RingSearch& search, std::int32_t r, Held held);

template <class Held>
std::optional<Cell> free_cell_on_ring(const RingSearch& search, std::int32_t r, Held held) {
    if (r < 0) return std::nullopt;
    // The tick's only walk of a ring: the usable cells at exactly distance r
    // that no ship keeps, each weighed as it comes. The first nearest in row
    // order is the one a stable sort by distance puts first.
    std::optional<Cell> best;
    float best_distance = 0.0F;
    const std::int64_t gx = search.goal.x;
    const std::int64_t gy = search.goal.y;
    for (std::int64_t y = gy - r; y <= gy + r; ++y) {
        // Off the first and last rows only the two ends lie on the ring.
        const bool edge_row = y == gy - r || y == gy + r;
        const std::int64_t step = edge_row || r == 0 ? 1 : 2 * std::int64_t{r};
        for (std::int64_t x = gx - r; x <= gx + r; x += step) {
            if (x < 0 || y < 0 || x >= search.sea.width || y >= search.sea.height) continue;
            const Cell cell{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
            if (!sea_cell_ok(search.sea, cell.x, cell.y, search.clear_water)) continue;
            if (held(cell)) continue;
            const float dx = cell_centre(cell.x) - search.position.x;
            const float dy = cell_centre(cell.y) - search.position.y;
            const float distance = std::sqrt(dx * dx + dy * dy);
            if (!best || distance < best_distance) {
                best = cell;
                best_distance = distance;
            }
        }
    }
    return best;
}

} // namespace saltmarch
