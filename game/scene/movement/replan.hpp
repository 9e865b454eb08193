#pragma once
// New routes for ships held up by other ships: around the nearby ships that
// will not give way, chosen by right of way and by how long the ship has
// waited, and a free substitute for a goal cell that is taken.

#include "game/scene/geometry.hpp"
#include "game/scene/movement/cells_once.hpp"
#include "game/scene/movement/nav.hpp"
#include "game/scene/movement/sea_view.hpp"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <vector>

namespace saltmarch {

struct Scene;
class StandingCells;

// Room that the replanning of the ships of one call keeps from ship to ship:
// lists that keep their storage, the marks of the map's cells by which a
// ship's memory keeps each cell once, and the nodes of the planner's cell
// sets, handed from one ship's set to the next instead of being freed and
// taken again.
class ReplanRoom {
public:
    ReplanRoom(std::int64_t width, std::int64_t height) : marks(width, height) {}

    // Ready for another call over a map of the size, with the storage of the
    // calls before: no cell marked and no hazards found yet.
    void renew(std::int64_t width, std::int64_t height) {
        marks.renew(width, height);
        hazards_.reset();
    }

    // Fills an empty set with cells in order, each at its end.
    void fill(CellSet& set, std::span<const Cell> sorted) {
        for (Cell cell : sorted) {
            if (nodes_.empty()) {
                set.emplace_hint(set.end(), cell);
                continue;
            }
            CellSet::node_type node = std::move(nodes_.back());
            nodes_.pop_back();
            node.value() = cell;
            set.insert(set.end(), std::move(node));
        }
    }
    // Empties the set, keeping its nodes for the next.
    void drain(CellSet& set) {
        while (!set.empty())
            nodes_.push_back(set.extract(std::prev(set.end())));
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
    std::vector<Cell> obstacles;
    std::vector<Yielding> yielding;
    std::vector<Cell> kept_off;
    std::vector<Cell> remembered;
    std::vector<Cell> added;
    // The memories' cells in order, for the ships whose memories are due.
    std::vector<Cell> in_order;

private:
    std::vector<CellSet::node_type> nodes_;
    std::optional<RouteHazards> hazards_;
};

// Updates the ship's remembered obstacle cells whenever the ship exists; no
// route for an object without a ship part or when the planner finds none.
// Over the objects' cells looked at already (none having moved since) and
// with the room of the call's other ships.
std::optional<PlannedRoute> replan_around_ships(Scene& scene, std::size_t index, float goal_x,
                                                float goal_y, StandingCells& standing,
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

} // namespace saltmarch
