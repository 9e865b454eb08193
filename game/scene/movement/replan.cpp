#include "game/scene/movement/replan.hpp"

#include "game/scene/fetch_ahead.hpp"
#include "game/scene/movement/cells_once.hpp"
#include "game/scene/movement/standing_cells.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace saltmarch {

bool detour_worth(std::int64_t a, std::int64_t b) {
    if (b >= a) return true;
    const std::int64_t d = a - b;
    return d < 5 || (a <= 10 && d < 6) || (a <= 15 && d < 7) || (a < 21 && d < 8) || 2 * d < a;
}

std::optional<PlannedRoute> replan_around_ships(Scene& scene, std::size_t index, float goal_x,
                                                float goal_y, StandingCells& standing,
                                                ReplanRoom& room) {
    if (index >= scene.objects.size() || !scene.objects[index].ship) return std::nullopt;
    const Object& self = scene.objects[index];
    // The memory lies elsewhere and is read after the nearby ships are
    // looked at: its first line is asked for while they are.
    if (!self.ship->remembered.empty()) fetch_line(self.ship->remembered.data());
    const Cell here = position_cell(self);
    const std::uint8_t own = self.ship->priority;
    const std::uint32_t waited = saturating_cast<std::uint32_t>(self.ship->waited / tick_seconds);
    bool patient = waited <= 50;
    if (!patient) patient = draw(scene.tick.rng) % 30 + 50 >= waited;

    std::vector<Cell>& obstacles = room.obstacles;
    std::vector<ReplanRoom::Yielding>& yielding = room.yielding;
    obstacles.clear();
    yielding.clear();
    standing.ships_near(here, 3, [&](const StandingCells::ShipAt& at) {
        if (at.id == self.id) return;
        const Ship& ps = *scene.objects[at.index].ship;
        const std::uint8_t k = ps.priority;
        const bool moves = !ps.path.empty() && ps.stalled <= 0.0F;
        if ((k < own && own >= 51 && !moves) || (k == own && own >= 51 && at.id > self.id)) {
            yielding.push_back({at.cell, k, moves});
            return;
        }
        const bool keeps_moving = !ps.path.empty() && ps.stalled < 2.0F && !ps.grapple;
        if ((patient && !keeps_moving) || (!patient && !moves)) obstacles.push_back(at.cell);
    });

    // The remembered cells another object stands on stay remembered.
    const std::vector<Cell>& memory = self.ship->remembered;
    const StandingCells::Others held = standing.others_of(self.id, index);
    std::vector<Cell>& still_held = room.remembered;
    still_held.clear();
    for (const Cell cell : memory)
        if (held.contains(cell)) still_held.push_back(cell);
    // The cells kept off, put in order first: the set then takes each at its
    // end without a search.
    std::vector<Cell>& kept_off = room.kept_off;
    kept_off.clear();
    kept_off.insert(kept_off.end(), obstacles.begin(), obstacles.end());
    kept_off.insert(kept_off.end(), still_held.begin(), still_held.end());
    std::ranges::sort(kept_off);
    kept_off.erase(std::ranges::unique(kept_off).begin(), kept_off.end());
    CellSet avoid;
    room.fill(avoid, kept_off);
    // The new memory keeps each cell once through the marks when every cell
    // that may join it lies on the map, and through CellsOnce otherwise:
    // the two keep the same cells in the same order.
    CellMarks& marks = room.marks;
    const bool by_marks =
        std::ranges::all_of(obstacles, [&](Cell cell) { return marks.covers(cell); }) &&
        std::ranges::all_of(yielding,
                            [&](const ReplanRoom::Yielding& y) { return marks.covers(y.cell); }) &&
        marks.mark_once(still_held);
    std::optional<CellsOnce> once;
    if (!by_marks) once.emplace(still_held);
    auto remember = [&](Cell cell) {
        if (!by_marks)
            once->add(cell);
        else if (marks.mark(cell))
            still_held.push_back(cell);
    };
    for (Cell cell : obstacles)
        remember(cell);

    const float sx = self.x;
    const float sy = self.y;
    // The detour keeps off the yielding ships that stand still as well; they
    // are put into the cells kept off for it and taken out again for the
    // direct route, rather than copying the set. When none is new to it the
    // two questions are one, and so are their answers: the detour is then
    // worth its length and is taken when there is one. The answer is the
    // planner's route itself, or swapped into it: moved into an empty
    // optional, a deque leaves a new empty one behind to free.
    auto detour_or_direct = [&]() -> std::optional<PlannedRoute> {
        std::vector<Cell>& added = room.added;
        added.clear();
        for (const ReplanRoom::Yielding& y : yielding)
            if (!y.moves && y.priority >= own && avoid.insert(y.cell).second)
                added.push_back(y.cell);
        std::optional<PlannedRoute> a = plan_route(scene, index, sx, sy, goal_x, goal_y, avoid,
                                                   RouteMode::Approach, 0, room.hazards(scene));
        if (added.empty()) {
            if (!a) {
                for (const ReplanRoom::Yielding& y : yielding)
                    remember(y.cell);
            }
            return a;
        }
        for (Cell cell : added)
            avoid.erase(cell);
        std::optional<PlannedRoute> b = plan_route(scene, index, sx, sy, goal_x, goal_y, avoid,
                                                   RouteMode::Approach, 0, room.hazards(scene));
        const std::int64_t la = a ? static_cast<std::int64_t>(a->size()) + 1 : 0;
        const std::int64_t lb = b ? static_cast<std::int64_t>(b->size()) + 1 : 0;
        if (a && detour_worth(la, lb)) {
            if (!b && la > 7) a.reset();
            return a;
        }
        for (const ReplanRoom::Yielding& y : yielding)
            remember(y.cell);
        if (!b)
            a.reset();
        else if (a)
            a->swap(*b);
        else
            a = std::move(b);
        return a;
    };
    std::optional<PlannedRoute> answer =
        yielding.empty() ? plan_route(scene, index, sx, sy, goal_x, goal_y, avoid,
                                      RouteMode::Approach, 0, room.hazards(scene))
                         : detour_or_direct();
    room.drain(avoid);
    if (by_marks) marks.unmark(still_held);
    if (Object& again = scene.objects[index]; again.ship) {
        if (by_marks)
            again.ship->remembered.assign(still_held.begin(), still_held.end());
        else
            again.ship->remembered = std::move(*once).take();
    }
    return answer;
}

std::optional<Cell> free_cell_on_ring(const RingSearch& search, std::int32_t r) {
    return free_cell_on_ring(search, r, [&](Cell cell) {
        return std::ranges::find(search.occupied, cell) != search.occupied.end();
    });
}

} // namespace saltmarch
